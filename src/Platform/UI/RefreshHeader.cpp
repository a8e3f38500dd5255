/*
 * Turns drags past the top of a scroll view into a refresh. A drag change records the top inset,
 * places the header just above it and switches between Idle and Pulling; releasing in Pulling
 * begins refreshing. setState then adds the header's height to the top inset and scrolls to show
 * it, and undoes both on leaving. originalInset_.top must stay free of the header's own height,
 * which is why it is not recorded during a refresh.
 */
#include "Platform/UI/RefreshHeader.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ScrollView.h"

namespace ui {

std::shared_ptr<RefreshHeader> RefreshHeader::headerWithRefreshingBlock(Block block) {
    auto header = make<RefreshHeader>(Rect{{0, -kHeight}, {0, kHeight}});
    header->setRefreshingBlock(std::move(block));
    return header;
}

std::shared_ptr<RefreshHeader> RefreshHeader::headerOfScrollView(const ScrollView& scrollView) {
    return attachedTo<RefreshHeader>(scrollView);
}

void RefreshHeader::init() {
    RefreshComponent::init();
    stillWhenIdle_ = true;
    lastUpdatedTimeLabel_ = Label::create();
    lastUpdatedTimeLabel_->setFont(Font::boldSystemFontOfSize(14));
    lastUpdatedTimeLabel_->setTextAlignment(TextAlignment::Center);
    addSubview(lastUpdatedTimeLabel_);
    // The time label is created first, so an override of prepare can already style or hide it.
    prepare();
    setState(RefreshState::Idle);
}

void RefreshHeader::attachToScrollView(ScrollView& scrollView) {
    attachAs<RefreshHeader>(scrollView);
}

void RefreshHeader::placeSubviews() {
    Rect f = frame();
    // With a top inset of 64 and a height of 54 the header starts at -118 and ends at -64, just
    // out of view at the resting offset.
    f.origin.y = -f.size.height - originalInset_.top;
    setFrame(f);
    RefreshComponent::placeSubviews();
    const Rect b = bounds();
    const bool showTime = !lastUpdatedTimeLabel_->isHidden();
    const bool showTitle = !stateLabel()->isHidden();
    // Both labels share the height, 27 points each at the default 54. Hiding either one takes
    // effect at the next placement.
    if (showTime && showTitle) {
        stateLabel()->setFrame({{0, 0}, {b.size.width, b.size.height / 2}});
        lastUpdatedTimeLabel_->setFrame({{0, b.size.height / 2}, {b.size.width, b.size.height / 2}});
    } else {
        lastUpdatedTimeLabel_->setFrame(b);
    }
    // The animation stands left of the centred caption (in the middle without one).
    const Float imageWidth = 60;
    // In a header 375 wide the animation starts at 97.5 beside a caption and at 157.5 without one.
    const Float left = showTitle ? b.size.width / 2 - 60 - imageWidth / 2 : b.size.width / 2 - imageWidth / 2;
    gifView()->setFrame({{left, 0}, {imageWidth, b.size.height}});
}

void RefreshHeader::setState(RefreshState state) {
    const RefreshState old = this->state();
    auto sv = scrollView();
    if (sv && state == RefreshState::Refreshing && old != RefreshState::Refreshing) {
        // Read here as well as during drags, since a refresh begun from code has no drag before
        // it. The test above keeps a repeated entry from saving the grown inset.
        originalInset_.top = sv->contentInset().top;
        EdgeInsets inset = sv->contentInset();
        inset.top = originalInset_.top + frame().size.height;
        sv->setContentInset(inset);
        sv->setContentOffsetAnimated({sv->contentOffset().x, -inset.top}, true);
    } else if (sv && old == RefreshState::Refreshing && state != RefreshState::Refreshing) {
        EdgeInsets inset = sv->contentInset();
        // Only the top edge is put back, because a footer may have changed the bottom one
        // meanwhile.
        inset.top = originalInset_.top;
        sv->setContentInset(inset);
        // At the top too: the scroll that began the refresh may still be running when a
        // fast reply ends it, and would otherwise leave the header showing.
        if (sv->contentOffset().y <= -originalInset_.top)
            sv->setContentOffsetAnimated({sv->contentOffset().x, -originalInset_.top}, true);
    }
    RefreshComponent::setState(state);
}

void RefreshHeader::scrollViewDragChanged(ScrollView& scrollView) {
    if (isRefreshing()) return;
    originalInset_.top = scrollView.contentInset().top;
    placeSubviews();
    const Float offset = scrollView.contentOffset().y;
    // For an inset of 64 and a height of 54 this is -118. The offset must go strictly beyond it to
    // reach Pulling, and returning to -118 cancels.
    const Float threshold = -originalInset_.top - frame().size.height;
    if (state() == RefreshState::Idle && offset < threshold) {
        setState(RefreshState::Pulling);
    } else if (state() == RefreshState::Pulling && offset >= threshold) {
        setState(RefreshState::Idle);
    }
}

void RefreshHeader::scrollViewDragEnded(ScrollView& scrollView) {
    (void)scrollView;
    // A release in Idle starts nothing, and the scroll view springs back by itself.
    if (state() == RefreshState::Pulling) beginRefreshing();
}

}  // namespace ui
