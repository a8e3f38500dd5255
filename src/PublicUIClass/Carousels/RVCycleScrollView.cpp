/*
 * Makes an endless pager out of a strip only three slots wide, whose resting offset is one page
 * width, so the current page sits in the middle. When scrolling reaches either end,
 * scrollViewDidScroll moves currentPageIndex_ by one with wrap-around, and configContentViews
 * fetches the three pages again and puts the offset back in the middle. Finger drags and timer
 * ticks both take that path, since a tick merely animates the offset. The fetch callback has to be
 * in place before setTotalPagesCount, which builds the pages, the dots and the scroll extent and
 * starts the timer.
 */
#include "PublicUIClass/Carousels/RVCycleScrollView.h"

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Carousels/CarouselTimer.h"
#include "RVUtils/NSCategory/NSTimerAddition.h"

namespace kvr {

std::shared_ptr<RVCycleScrollView> RVCycleScrollView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RVCycleScrollView>(frame);
}

std::shared_ptr<RVCycleScrollView> RVCycleScrollView::initWithFrameAnimationDuration(const ui::Rect& frame,
                                                                                   double interval) {
    auto view = initWithFrame(frame);
    if (interval > 0) {
        view->animationDuration_ = interval;
        // The timer needs a finished shared_ptr to take its weak reference from, so it is made
        // after the view. It is paused at once because a tick would scroll a strip that has no
        // pages yet; setTotalPagesCount resumes it when there are two or more.
        view->animationTimer_ = carouselAdvanceTimer(view, interval);
        NSTimerAddition::pauseTimer(view->animationTimer_);
    }
    return view;
}

RVCycleScrollView::~RVCycleScrollView() {
    // Ends the timer right away; otherwise it would stay scheduled until a later tick found its
    // weak reference expired.
    if (animationTimer_) animationTimer_->invalidate();
}

void RVCycleScrollView::init() {
    View::init();
    setAutoresizesSubviews(true);
    const ui::Size size = frame().size;
    scrollView_ = ui::ScrollView::create(ui::Rect(0, 0, size.width, size.height));
    scrollView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleWidth |
                                     ui::ViewAutoresizingFlexibleRightMargin | ui::ViewAutoresizingFlexibleTopMargin |
                                     ui::ViewAutoresizingFlexibleHeight | ui::ViewAutoresizingFlexibleBottomMargin);
    scrollView_->setContentMode(ui::ContentMode::Center);
    scrollView_->setContentSize({3 * size.width, size.height});
    scrollView_->setDelegate(std::static_pointer_cast<ui::ScrollViewDelegate>(sharedAs<RVCycleScrollView>()));
    // Rests on the middle slot. A scroll report caused by this line is ignored, because
    // totalPageCount_ is still 0 here.
    scrollView_->setContentOffset({size.width, 0});
    scrollView_->setPagingEnabled(true);
    addSubview(scrollView_);
    currentPageIndex_ = 0;
}

void RVCycleScrollView::setTotalPagesCount(const PageCount& count) {
    if (!count) return;
    totalPageCount_ = count();
    if (totalPageCount_ <= 0) return;
    // A page past a smaller count no longer exists: start again at the first.
    if (currentPageIndex_ >= totalPageCount_) currentPageIndex_ = 0;
    // Dots made for another count would show pages that are not there.
    if (dotView_ && static_cast<std::int64_t>(dotView_->subviews().size()) != totalPageCount_) {
        dotView_->removeFromSuperview();
        dotView_.reset();
    }
    configContentViews();
    if (totalPageCount_ < 2) {
        // A timer left running by an earlier count would turn the one page into empty space.
        NSTimerAddition::pauseTimer(animationTimer_);
        scrollView_->setContentSize(scrollView_->frame().size);
        // configContentViews has just left the offset at the middle slot, which lies outside the
        // shrunken strip. Slot 0 can stand in for it because with one page all three slots hold
        // page 0. The scroll report this causes is dropped by the page count test in
        // scrollViewDidScroll.
        scrollView_->setContentOffset({0, 0});
        return;
    }
    // Three pages again after a count of one had shrunk the strip to one.
    const ui::Size size = scrollView_->frame().size;
    scrollView_->setContentSize({3 * size.width, size.height});
    NSTimerAddition::resumeTimerAfterTimeInterval(animationTimer_, animationDuration_);
}

std::int64_t RVCycleScrollView::getValidNextPageIndexWithPageIndex(std::int64_t index) const {
    // Wraps one step past either end and nothing further: with 5 pages, -1 gives 4 and 5 gives 0,
    // while other values come back unchanged.
    if (index == -1) return totalPageCount_ - 1;
    if (index == totalPageCount_) return 0;
    return index;
}

void RVCycleScrollView::setScrollViewContentDataSource() {
    const std::int64_t previous = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
    const std::int64_t next = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
    contentViews_.clear();
    if (!fetchContentViewAtIndex_) return;
    // With two pages, previous and next are the same index, so the callback is asked for that page
    // twice in one pass. It must return two separate views, as a single one would keep only the
    // frame set last and leave a slot empty.
    for (std::int64_t index : {previous, currentPageIndex_, next}) {
        auto view = fetchContentViewAtIndex_(index);
        // A page the owner could not make shows as an empty page of the pager's size.
        if (!view) view = ui::View::create(ui::Rect({}, scrollView_->frame().size));
        contentViews_.push_back(std::move(view));
    }
}

void RVCycleScrollView::configContentViews() {
    // Loops over a copy of the list, because each removal changes the scroll view's own.
    for (auto subviews = scrollView_->subviews(); const auto& view : subviews) view->removeFromSuperview();
    setScrollViewContentDataSource();
    const ui::Float w = scrollView_->frame().size.width;
    std::weak_ptr<RVCycleScrollView> weak = sharedAs<RVCycleScrollView>();
    for (std::size_t k = 0; k < contentViews_.size(); ++k) {
        const auto& view = contentViews_[k];
        view->setUserInteractionEnabled(true);
        view->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
            if (auto self = weak.lock()) self->contentViewTapAction();
        }));
        ui::Rect f = view->frame();
        // Only the position is imposed; the page keeps the size its owner gave it.
        view->setFrame(ui::Rect(static_cast<ui::Float>(k) * w, 0, f.size.width, f.size.height));
        scrollView_->addSubview(view);
    }
    // Back to the middle slot, which now holds the new current page. This offset meets neither end
    // test in scrollViewDidScroll, so a report from here does not turn another page.
    scrollView_->setContentOffset({w, 0});
    createDotView();
}

void RVCycleScrollView::createDotView() {
    const std::int64_t n = totalPageCount_;
    if (n < 2) return;
    if (dotView_) {
        const auto& dots = dotView_->subviews();
        // An existing row only has its selection moved. That works because setTotalPagesCount
        // drops the row whenever the number of dots no longer matches the count.
        for (std::size_t j = 0; j < dots.size(); ++j) {
            if (auto* dot = dynamic_cast<ui::Button*>(dots[j].get()))
                dot->setSelected(static_cast<std::int64_t>(j) == currentPageIndex_);
        }
        bringSubviewToFront(dotView_);
        return;
    }
    const ui::Size size = scrollView_->frame().size;
    // Each dot takes 11 points, 6 for itself and 5 of space. With 4 dots in a width of 320 the row
    // is 44 wide and starts at 320 - 44 - 20 = 256, its bottom edge 10 above the pager's.
    const ui::Float d = 11 * static_cast<ui::Float>(n);
    dotView_ = ui::View::create(ui::Rect(size.width - d - 20, size.height - 6 - 10, d, 6));
    auto normal = BaseHelper::themeImageWithImageName("feature_point");
    auto selected = BaseHelper::themeImageWithImageName("feature_point_cur");
    for (std::int64_t i = 0; i < n; ++i) {
        auto dot = ui::Button::create(ui::Rect(11 * static_cast<ui::Float>(i), 0, 6, 6));
        dot->setImageForState(normal, ui::ControlStateNormal);
        dot->setImageForState(selected, ui::ControlStateSelected);
        dot->setSelected(i == currentPageIndex_);
        // Lets a tap on a dot reach the recognizer of the whole row instead of being taken by the
        // button.
        dot->setUserInteractionEnabled(false);
        dotView_->addSubview(dot);
    }
    std::weak_ptr<RVCycleScrollView> weak = sharedAs<RVCycleScrollView>();
    dotView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->contentViewTapAction();
    }));
    addSubview(dotView_);
    bringSubviewToFront(dotView_);
}

void RVCycleScrollView::scrollViewDidScroll(ui::ScrollView& scrollView) {
    if (totalPageCount_ < 2) return;
    const ui::Float w = scrollView_->frame().size.width;
    // Dropping the fraction makes the two ends differ slightly. With a width of 320, 639.9 becomes
    // 639 and does not yet turn the page, while 0.6 becomes 0 and already turns back.
    const auto x = static_cast<ui::Float>(std::trunc(scrollView.contentOffset().x));
    if (x >= 2 * w) {
        currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ + 1);
        configContentViews();
    }
    if (x <= 0) {
        currentPageIndex_ = getValidNextPageIndexWithPageIndex(currentPageIndex_ - 1);
        configContentViews();
    }
}

void RVCycleScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    if (totalPageCount_ < 2) return;
    // Settles the strip on the middle slot in case the drag came to rest off it.
    scrollView_->setContentOffsetAnimated({scrollView_->frame().size.width, 0}, true);
}

void RVCycleScrollView::scrollViewWillBeginDragging(ui::ScrollView&) {
    if (totalPageCount_ < 2) return;
    NSTimerAddition::pauseTimer(animationTimer_);
}

void RVCycleScrollView::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView&, bool) {
    if (totalPageCount_ < 2) return;
    NSTimerAddition::resumeTimerAfterTimeInterval(animationTimer_, animationDuration_);
}

void RVCycleScrollView::animationTimerDidFired() {
    const ui::Point offset = scrollView_->contentOffset();
    // From rest at one width this animates to two widths, where scrollViewDidScroll advances the
    // index and recentres the strip. The index is therefore not touched here.
    scrollView_->setContentOffsetAnimated({offset.x + scrollView_->frame().size.width, offset.y}, true);
}

void RVCycleScrollView::contentViewTapAction() {
    // Pages and dot row share this handler, so a tap reports the current index whichever view
    // received it.
    if (tapActionBlock_) tapActionBlock_(currentPageIndex_);
}

}  // namespace kvr
