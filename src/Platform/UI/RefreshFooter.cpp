/*
 * Drives the pull-up footer from the scroll view's drag callbacks. Each drag change records the
 * current bottom inset, moves the footer below the content and compares the offset with a trigger
 * point. The Back style goes through Pulling and starts on release, while Automatic starts during
 * the drag. setState carries the side effects: it grows the bottom inset on entering Refreshing,
 * restores it on leaving, and switches the arrow and the spinner. originalInset_.bottom links
 * these steps, so it must hold the inset without the footer's own share whenever positions are
 * computed.
 */
#include "Platform/UI/RefreshFooter.h"

#include <algorithm>

#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshFooter> RefreshFooter::footerWithRefreshingBlock(Block block, RefreshFooterStyle style) {
    auto footer = make<RefreshFooter>(Rect{{0, 0}, {0, kHeight}}, style);
    footer->setRefreshingBlock(std::move(block));
    return footer;
}

std::shared_ptr<RefreshFooter> RefreshFooter::footerOfScrollView(const ScrollView& scrollView) {
    return attachedTo<RefreshFooter>(scrollView);
}

void RefreshFooter::init() {
    RefreshComponent::init();
    arrowView_ = ImageView::create();
    addSubview(arrowView_);
    loadingView_ = ActivityIndicatorView::create();
    addSubview(loadingView_);
    // The arrow and spinner exist by now because setState uses both. Images registered in prepare
    // are then already known when the idle state decides whether the arrow shows.
    prepare();
    setState(RefreshState::Idle);
}

void RefreshFooter::attachToScrollView(ScrollView& scrollView) {
    attachAs<RefreshFooter>(scrollView);
}

Float RefreshFooter::happenOffset(const ScrollView& sv) const {
    // Content 1000 high in a view of 600 without insets gives 400. A list shorter than the view
    // gives -inset.top, its resting offset.
    const EdgeInsets inset = sv.contentInset();
    return std::max(sv.contentSize().height + originalInset_.bottom - sv.bounds().size.height, -inset.top);
}

void RefreshFooter::placeSubviews() {
    if (auto sv = scrollView()) {
        // With content 200 high in a view of 600 and no insets, Back places the footer at 600,
        // just out of sight, and Automatic places it at 200, right under the content.
        const EdgeInsets inset = sv->contentInset();
        Float y = sv->contentSize().height;
        if (style_ == RefreshFooterStyle::Back)
            y = std::max(y, sv->bounds().size.height - inset.top - originalInset_.bottom);
        Rect f = frame();
        f.origin.y = y;
        setFrame(f);
    }
    RefreshComponent::placeSubviews();
    const Rect b = bounds();
    const Float side = 30;
    const Float left = b.size.width / 2 - 100 - side / 2;
    arrowView_->setFrame({{left, (b.size.height - side) / 2}, {side, side}});
    loadingView_->setFrame({{left, (b.size.height - 20) / 2}, {20, 20}});
    gifView()->setFrame({{left - 15, 0}, {60, b.size.height}});
}

void RefreshFooter::setState(RefreshState state) {
    const RefreshState old = this->state();
    auto sv = scrollView();
    // Only a real entry into Refreshing counts. Entering twice would save the already grown inset
    // as the original, and the extra space would never go away.
    if (sv && state == RefreshState::Refreshing && old != RefreshState::Refreshing) {
        // Saved before placeSubviews, which reads it to position the footer of a short list.
        originalInset_.bottom = sv->contentInset().bottom;
        // The content may have changed since the last drag.
        placeSubviews();
        EdgeInsets inset = sv->contentInset();
        // A short list also needs the gap down to the footer.
        const Float gap = std::max<Float>(0, frame().origin.y - sv->contentSize().height);
        // For the 200 high list in a 600 view the gap is 400, so the inset becomes 444 and the
        // Back style scrolls to 200 + 444 - 600 = 44, exactly the footer's height.
        inset.bottom = originalInset_.bottom + frame().size.height + gap;
        sv->setContentInset(inset);
        if (style_ == RefreshFooterStyle::Back)
            sv->setContentOffsetAnimated({sv->contentOffset().x, sv->contentSize().height + inset.bottom -
                                                                     sv->bounds().size.height}, true);
    } else if (sv && old == RefreshState::Refreshing && state != RefreshState::Refreshing) {
        // The current inset is read again and only its bottom edge put back, so changes made to
        // the other edges during the refresh survive.
        EdgeInsets inset = sv->contentInset();
        inset.bottom = originalInset_.bottom;
        sv->setContentInset(inset);
        // With the footer's space gone, the offset may lie past the end. Content 1000 high in a
        // view of 600 scrolls from 444 back to 400, while a user who has scrolled further up stays
        // put.
        const Float max = std::max(sv->contentSize().height + inset.bottom - sv->bounds().size.height, -inset.top);
        if (sv->contentOffset().y > max) sv->setContentOffsetAnimated({sv->contentOffset().x, max}, true);
    }
    // Images for the new state take the arrow's place, and the Automatic style never shows an
    // arrow.
    const bool backArrow = style_ == RefreshFooterStyle::Back && imagesForState(state).empty();
    arrowView_->setHidden(!backArrow || state == RefreshState::Refreshing || state == RefreshState::NoMoreData);
    arrowView_->setTransform(state == RefreshState::Pulling ? AffineTransform::makeRotation(0)
                                                            : AffineTransform::makeRotation(3.14159265358979));
    if (state == RefreshState::Refreshing && imagesForState(state).empty()) {
        loadingView_->setHidden(false);
        loadingView_->startAnimating();
    } else {
        loadingView_->stopAnimating();
        loadingView_->setHidden(true);
    }
    // The base call comes last, after the inset work that depends on the old state.
    RefreshComponent::setState(state);
}

void RefreshFooter::endRefreshingWithNoMoreData() {
    // Its caption shows from now on: below the content as it is now.
    placeSubviews();
    setState(RefreshState::NoMoreData);
}

void RefreshFooter::resetNoMoreData() {
    // Does nothing in other states, so a refresh in progress is not cut short.
    if (state() == RefreshState::NoMoreData) setState(RefreshState::Idle);
}

void RefreshFooter::scrollViewDragChanged(ScrollView& scrollView) {
    // While refreshing, the bottom inset includes the footer. Recording it below as the original
    // would make it grow with each refresh.
    if (isRefreshing() || state() == RefreshState::NoMoreData) return;
    originalInset_.bottom = scrollView.contentInset().bottom;
    placeSubviews();
    const Float offset = scrollView.contentOffset().y;
    const Float happen = happenOffset(scrollView);
    if (style_ == RefreshFooterStyle::Automatic) {
        // An empty list already rests at the trigger offset, so without the height test any drag
        // on it would start loading.
        if (offset >= happen && scrollView.contentSize().height > 0) beginRefreshing();
        return;
    }
    // The offset at which the whole footer shows.
    const Float threshold =
        frame().origin.y + frame().size.height + originalInset_.bottom - scrollView.bounds().size.height;
    // Content 1000 high in a view of 600 gives a threshold of 444. Sliding back to 444 or less
    // before release returns to Idle and cancels the refresh.
    if (state() == RefreshState::Idle && offset > threshold) {
        setState(RefreshState::Pulling);
    } else if (state() == RefreshState::Pulling && offset <= threshold) {
        setState(RefreshState::Idle);
    }
}

void RefreshFooter::scrollViewDragEnded(ScrollView& scrollView) {
    (void)scrollView;
    // The Automatic style never enters Pulling here, so lifting the finger matters to the Back
    // style only.
    if (state() == RefreshState::Pulling) beginRefreshing();
}

}  // namespace ui
