#pragma once
// A row of page dots. A tap right of the centre moves to the next page, left of it to the
// previous one, and sends value changed when the page moved.

#include <memory>
#include <optional>

#include "Platform/UI/Control.h"

namespace ui {

class PageControl : public Control {
public:
    static std::shared_ptr<PageControl> create(const Rect& frame = {}) { return make<PageControl>(frame); }

    long numberOfPages() const { return numberOfPages_; }
    // Negative counts as 0; the current page is kept within the pages.
    void setNumberOfPages(long count);
    long currentPage() const { return currentPage_; }
    // Clamped to 0 .. pages − 1; sends nothing.
    void setCurrentPage(long page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    // nullopt: white at 20 % (other pages), white (current page).
    std::optional<Color> pageIndicatorTintColor() const { return pageTint_; }
    void setPageIndicatorTintColor(std::optional<Color> c);
    std::optional<Color> currentPageIndicatorTintColor() const { return currentTint_; }
    void setCurrentPageIndicatorTintColor(std::optional<Color> c);

    // Width of the dots for `pageCount` pages, height 37.
    Size sizeForNumberOfPages(long pageCount) const;
    // Whether the dots are shown now (a single page hides them when asked to).
    bool showsIndicators() const { return !(hidesForSinglePage_ && numberOfPages_ <= 1) && numberOfPages_ > 0; }

    Size sizeThatFits(Size) const override { return sizeForNumberOfPages(numberOfPages_); }
    Size intrinsicContentSize() const override { return sizeForNumberOfPages(numberOfPages_); }
    void drawRect(GraphicsContext& ctx, const Rect& rect) override;
    void endTrackingWithTouchWithEvent(Touch* touch, Event* event) override;

    static constexpr Float kDotDiameter = 7;
    static constexpr Float kDotSpacing = 9;

protected:
    explicit PageControl(const Rect& frame) : Control(frame) { setOpaque(false); }

private:
    long numberOfPages_ = 0;
    long currentPage_ = 0;
    bool hidesForSinglePage_ = false;
    std::optional<Color> pageTint_, currentTint_;
};

using PageControlPtr = std::shared_ptr<PageControl>;

}  // namespace ui
