#include "Platform/UI/PageControl.h"

#include <algorithm>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Touch.h"

namespace ui {

void PageControl::setNumberOfPages(long count) {
    numberOfPages_ = std::max(0L, count);
    currentPage_ = std::clamp(currentPage_, 0L, std::max(0L, numberOfPages_ - 1));
    setNeedsDisplay();
    invalidateIntrinsicContentSize();
}

void PageControl::setCurrentPage(long page) {
    currentPage_ = std::clamp(page, 0L, std::max(0L, numberOfPages_ - 1));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(std::optional<Color> c) {
    pageTint_ = c;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(std::optional<Color> c) {
    currentTint_ = c;
    setNeedsDisplay();
}

Size PageControl::sizeForNumberOfPages(long pageCount) const {
    if (pageCount <= 0) return {0, 37};
    return {pageCount * kDotDiameter + (pageCount - 1) * kDotSpacing, 37};
}

void PageControl::endTrackingWithTouchWithEvent(Touch* touch, Event* event) {
    Control::endTrackingWithTouchWithEvent(touch, event);
    if (!touch || !isTouchInside() || !showsIndicators()) return;
    long page = touch->locationInView(this).x < bounds().midX() ? currentPage_ - 1 : currentPage_ + 1;
    if (page < 0 || page >= numberOfPages_) return;
    setCurrentPage(page);
    sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::drawRect(GraphicsContext& ctx, const Rect&) {
    if (!showsIndicators()) return;
    Rect b = bounds();
    Size s = sizeForNumberOfPages(numberOfPages_);
    Float x = b.midX() - s.width / 2;
    Float y = b.midY() - kDotDiameter / 2;
    for (long i = 0; i < numberOfPages_; ++i) {
        ctx.setFillColor(i == currentPage_ ? currentTint_.value_or(Color::whiteColor())
                                           : pageTint_.value_or(Color::white(1, 0.2)));
        ctx.fillEllipseInRect(Rect(x + i * (kDotDiameter + kDotSpacing), y, kDotDiameter, kDotDiameter));
    }
}

}  // namespace ui
