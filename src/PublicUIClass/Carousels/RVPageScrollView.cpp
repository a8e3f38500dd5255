/*
 * Shows a fixed number of pages side by side and tells a weakly held observer which one is in
 * view. Creation makes just the scroll view; the pages wait for setSelfDelegate, because the
 * observer fills each one as it is built. After that currentPage_, the dots and the observer are
 * updated together, either when a swipe comes to rest or from nextPage.
 */
#include "PublicUIClass/Carousels/RVPageScrollView.h"

#include <cmath>

#include "Base/Layout/UIViewCategory.h"
#include "PublicUIClass/Carousels/RVDotView.h"

namespace kvr {

std::shared_ptr<RVPageScrollView> RVPageScrollView::initWithFrameWithCountHasDotView(const ui::Rect& frame,
                                                                                   std::uint64_t count,
                                                                                   bool hasDotView) {
    return ui::make<RVPageScrollView>(frame, count, hasDotView, true);
}

std::shared_ptr<RVPageScrollView> RVPageScrollView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RVPageScrollView>(frame, std::uint64_t{0}, false, false);
}

void RVPageScrollView::init() {
    View::init();
    // Without paging scrollView_ stays null, which setSelfDelegate and nextPage both test for.
    if (!paged_) return;
    const ui::Size size = frame().size;
    scrollView_ = ui::ScrollView::create(ui::Rect(0, 0, size.width, size.height));
    scrollView_->setContentSize({size.width * static_cast<ui::Float>(pViewCount_), size.height});
    scrollView_->setPagingEnabled(true);
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<RVPageScrollView>()));
    scrollView_->setShowsHorizontalScrollIndicator(false);
    addSubview(scrollView_);
}

void RVPageScrollView::setSelfDelegate(const std::shared_ptr<RVPageScrollViewDelegate>& observer) {
    // While the held observer is alive any other is ignored, null included. Once it has gone a new
    // one is accepted, but pagesBuilt_ keeps the pages from being built again, so it receives page
    // changes only.
    if (selfDelegate_.lock()) return;
    selfDelegate_ = observer;
    if (!observer || pagesBuilt_ || !scrollView_) return;
    pagesBuilt_ = true;
    buildPages();
}

void RVPageScrollView::buildPages() {
    const ui::Size size = frame().size;
    for (std::uint64_t i = 0; i < pViewCount_; ++i) {
        auto page = ui::View::create(ui::Rect(static_cast<ui::Float>(i) * size.width, 0, size.width, size.height));
        page->setBackgroundColor(ui::Color::clear());
        scrollView_->addSubview(page);
        // The page is already sized and in the scroll view when the observer gets it. The observer
        // is locked again for each page, so it stays alive during its own call.
        if (auto observer = selfDelegate())
            observer->pageViewForSelfViewWithPageViewWithIndex(*this, *page, static_cast<std::int32_t>(i));
    }
    if (!pHasDotView_) return;
    dotView_ = RVDotView::initWithFrame(ui::Rect((size.width - 80) / 2, size.height, 80, 20));
    dotView_->setDotCount(pViewCount_);
    // The dots sit just below the pages, so the view grows by their 20 points to contain them: a
    // height of 200 becomes 220. The size read at the top is the height before this.
    UIViewCategory::setFrameHeight(*this, size.height + 20);
    addSubview(dotView_);
}

void RVPageScrollView::scrollViewDidEndDecelerating(ui::ScrollView& scrollView) {
    const ui::Float w = scrollView.frame().size.width;
    // Guards the division below.
    if (w <= 0) return;
    // With pages 320 wide, an offset of 640 gives page 2. An offset left of the first page gives a
    // negative number, which is raised to 0.
    auto page = static_cast<std::int32_t>(std::floor(scrollView.contentOffset().x / w));
    if (page < 0) page = 0;
    currentPage_ = page;
    if (dotView_) dotView_->setSelectedIndex(page);
    if (auto observer = selfDelegate()) observer->scrollViewDidEndDeceleratingCurrentIndex(*this, page);
}

void RVPageScrollView::nextPage() {
    // Adding 1 to the index rather than subtracting from the unsigned count keeps a count of 0
    // from wrapping round.
    if (!scrollView_ || static_cast<std::uint64_t>(currentPage_) + 1 >= pViewCount_) return;
    ++currentPage_;
    const ui::Point offset = scrollView_->contentOffset();
    // The target comes from the page index and not from the present offset, so a call during a
    // running animation still lands on a page edge.
    scrollView_->setContentOffsetAnimated(
        {static_cast<ui::Float>(currentPage_) * scrollView_->frame().size.width, offset.y}, true);
    // A scroll started by code does not end in a deceleration report, so the dots and the observer
    // are told here, while the animation is still under way.
    if (dotView_) dotView_->setSelectedIndex(currentPage_);
    if (auto observer = selfDelegate()) observer->scrollViewDidEndDeceleratingCurrentIndex(*this, currentPage_);
}

}  // namespace kvr
