#pragma once
// A translucent top bar for a classroom: back on the left, full screen on the right, the
// lesson title in the middle over a button that reads how many people are online. It
// places itself at the top of a parent, below the status bar, and only reports taps.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class CourseNavViewDelegate {
public:
    virtual ~CourseNavViewDelegate() = default;
    // 0 back, 1 full screen, 2 member list.
    virtual void courseNavViewOperationAction(long action) { (void)action; }
};

class CourseNavView : public ui::View {
public:
    using Constraints = std::vector<std::shared_ptr<ui::LayoutConstraint>>;
    static constexpr ui::Float kCourseNavHeight = 44;

    static std::shared_ptr<CourseNavView> create() { return ui::make<CourseNavView>(ui::Rect{}); }
    ~CourseNavView() override;

    // Nothing when the bar is already shown in `view`.
    void showInView(const std::shared_ptr<ui::View>& view);
    void close();
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    void setPeopleNumber(long count);
    long peopleNumber() const { return peopleNumber_; }
    void setDelegate(const std::weak_ptr<CourseNavViewDelegate>& delegate) { delegate_ = delegate; }

    // The status bar's height in a portrait orientation, 0 in a landscape one.
    static ui::Float getStatusBarHeight();
    static ui::Float getButtonWidthAndHasImageWidth(const ui::Button& button, bool hasImage);
    // The room the text needs in a box (0: no limit), rounded up; zero for blank text.
    static ui::Size getSizeWithStringFontContentWidthContentHeight(const std::string& text, const ui::FontPtr& font,
                                                                   ui::Float width, ui::Float height);
    void resetButtonWidth(const std::shared_ptr<ui::Button>& button);
    void setButtonEdgeInsets(const std::shared_ptr<ui::Button>& button);

    void clickBlack() { report(0); }
    void setFull() { report(1); }
    void jumpToMemberVC() { report(2); }

    // Held weakly: the parent holds the bar, so a strong hold would keep both alive.
    std::shared_ptr<ui::View> parentView() const { return parentView_.lock(); }
    const std::shared_ptr<ui::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<ui::Button>& fullScreenButton() const { return fullScreenButton_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Button>& userListButton() const { return userListButton_; }
    const Constraints& mainConstraints() const { return mainConstraints_; }
    const Constraints& mainConstraintsFullScreen() const { return mainConstraintsFullScreen_; }

protected:
    explicit CourseNavView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void initUI();
    void report(long action);

    std::weak_ptr<ui::View> parentView_;
    std::string title_;
    long peopleNumber_ = 0;
    std::weak_ptr<CourseNavViewDelegate> delegate_;
    std::shared_ptr<ui::Button> backButton_;
    std::shared_ptr<ui::Button> fullScreenButton_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Button> userListButton_;
    Constraints mainConstraints_;
    Constraints mainConstraintsFullScreen_;
    Constraints placeConstraints_;  // the full-width rule in the parent
};

}  // namespace kvr
