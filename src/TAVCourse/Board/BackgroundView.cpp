/*
 * Makes the layer clear but touchable, and on a touch's start either calls the delegate or removes
 * the layer.
 */
#include "TAVCourse/Board/BackgroundView.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/Touch.h"

namespace kvr {

void BackgroundView::init() {
    View::init();
    setBackgroundColor(ui::Color::clear());
    setUserInteractionEnabled(true);
}

void BackgroundView::touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event*) {
    // Held while it removes itself.
    auto self = sharedAs<BackgroundView>();
    if (touches.empty()) return;
    const ui::Point at = (*touches.begin())->locationInView(this);
    // Without a delegate, a touch inside btnRect_ removes the layer too.
    auto owner = delegate();
    if (owner && btnRect_.containsPoint(at)) {
        owner->btnClick();
        return;
    }
    removeFromSuperview();
}

}  // namespace kvr
