/*
 * Applies layout attributes to reusable views and keeps a cell's layers in order: background at
 * the back, selected background above it, content on top. Both state setters end in updateLooks,
 * which alone puts the selected background into the view tree.
 */
#include "Platform/UI/CollectionViewCell.h"

namespace ui {

void CollectionReusableView::applyLayoutAttributes(const CollectionViewLayoutAttributes& a) {
    setFrame(a.frame);
    setAlpha(a.alpha);
    setHidden(a.hidden);
    layer()->setZPosition(static_cast<Float>(a.zIndex));
}

// Must run before any layout pass, as layoutSubviews uses contentView_ without a null test.
void CollectionViewCell::init() {
    CollectionReusableView::init();
    contentView_ = View::create(bounds());
    contentView_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    addSubview(contentView_);
}

void CollectionViewCell::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Index 0 keeps it behind the content and also behind a selected background that is
        // already showing.
        insertSubviewAtIndex(backgroundView_, 0);
    }
}

void CollectionViewCell::setSelectedBackgroundView(std::shared_ptr<View> view) {
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    // The new view has to appear at once if the cell is already selected or highlighted.
    updateLooks();
}

void CollectionViewCell::setSelected(bool on) {
    selected_ = on;
    updateLooks();
}

void CollectionViewCell::setHighlighted(bool on) {
    highlighted_ = on;
    updateLooks();
}

void CollectionViewCell::updateLooks() {
    if (!selectedBackgroundView_) return;
    // Either state is enough, so ending a highlight on a selected cell leaves the view in place.
    if (selected_ || highlighted_) {
        selectedBackgroundView_->setFrame(bounds());
        // Skips the insertion when the view is already in this cell, so repeated state changes do
        // not reorder subviews.
        if (selectedBackgroundView_->superview().get() != this)
            insertSubviewBelowSubview(selectedBackgroundView_, contentView_);
    } else {
        selectedBackgroundView_->removeFromSuperview();
    }
}

// Goes through the virtual setters so that subclass overrides see the reset too. Content and
// background views are left as they were.
void CollectionViewCell::prepareForReuse() {
    setHighlighted(false);
    setSelected(false);
}

void CollectionViewCell::layoutSubviews() {
    CollectionReusableView::layoutSubviews();
    contentView_->setFrame(bounds());
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
}

}  // namespace ui
