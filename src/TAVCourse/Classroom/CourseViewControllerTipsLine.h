#pragma once
// The tablet classroom's tips line: one line of short status texts under the top strip.
// The classroom owns one and routes its showTips: through it: each text shows for 2.5 s,
// and a new one replaces the one on screen at once with its own full 2.5 s.
//
// Hook: the classroom keeps a CourseViewControllerTipsLine made with its root view and
// calls showTips(text) wherever it raises a tip; the line is created and placed over
// everything on the root view on the first tip. Main thread only.

#include <memory>
#include <string>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Label;
class View;
}  // namespace ui

namespace kvr {

class CourseViewControllerTipsLine : public std::enable_shared_from_this<CourseViewControllerTipsLine> {
public:
    static constexpr pf::TimeInterval kTipsSeconds = 2.5;
    // The left column's width, the top strip's height, the gap to the right edge, the height.
    static constexpr ui::Float kTipsLeft = 90;
    static constexpr ui::Float kTipsTop = 20;
    static constexpr ui::Float kTipsRightGap = 28;
    static constexpr ui::Float kTipsHeight = 30;

    // `rootView` is the classroom's root view; held weakly (the screen owns both).
    static std::shared_ptr<CourseViewControllerTipsLine> create(const std::shared_ptr<ui::View>& rootView);
    ~CourseViewControllerTipsLine();

    // The line, created and placed on first use (nullptr once the root view is gone).
    std::shared_ptr<ui::View> tipsView();
    void showTips(const std::string& text);
    void dismissTips(const std::shared_ptr<ui::View>& view);

    // The line's label (its first subview), or nullptr before the first use.
    std::shared_ptr<ui::Label> tipsLabel() const;
    bool isShowing() const;

private:
    CourseViewControllerTipsLine() = default;
    void cancelDismiss();

    std::weak_ptr<ui::View> rootView_;
    std::shared_ptr<ui::View> tipsView_;
    pf::RunLoop::TaskId dismissTask_ = 0;
};

}  // namespace kvr
