#pragma once
// One picture of the floating video window: a plain view the media session draws into,
// pinned to its superview's bottom-right corner, sized by one of two constraint sets (the
// big picture's or the small picture's).

#include <memory>
#include <vector>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/View.h"

namespace ui {
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class KVRVideoCommonHotView : public ui::View {
public:
    using Constraints = std::vector<std::shared_ptr<ui::LayoutConstraint>>;

    // Big model: the other party's stream; small model: the own camera.
    static std::shared_ptr<KVRVideoCommonHotView> initWithShowBigVideoModel(bool isBig);

    bool isBigVideoModel() const { return isBigVideoModel_; }
    // Shown as the big picture of the window now.
    bool isFullScreen() const { return isFullScreen_; }
    void setIsFullScreen(bool on) { isFullScreen_ = on; }

    // Once it is a subview: pins its right and bottom edges to the superview's, builds both
    // size sets and installs the one of its model. Nothing without a superview.
    void setupCommonVideoViewMaskIntoConstraints(ui::Size bigSize, ui::Size smallSize);
    // true: the big size; false: the small size.
    void changeCurrentMaskIntoConstraints(bool big);
    // The size set installed now (true: big).
    bool hasBigSize() const { return hasBigSize_; }

    const Constraints& fullScreenConstraints() const { return fullScreenConstraints_; }
    const Constraints& smallScreenConstraints() const { return smallScreenConstraints_; }

protected:
    explicit KVRVideoCommonHotView(const ui::Rect& frame) : View(frame) {}

private:
    bool isBigVideoModel_ = false;
    bool isFullScreen_ = false;
    bool hasBigSize_ = false;
    Constraints fullScreenConstraints_;
    Constraints smallScreenConstraints_;
    Constraints edgeConstraints_;
};

}  // namespace kvr
