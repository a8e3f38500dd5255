/*
 * Shows a grid of items and slides itself in and out at the bottom of the screen by animating its
 * own frame. The item list feeds the collection view, for which the panel is both data source and
 * delegate. The showing_ flag ties show and dismiss together: it changes at once, while the frame
 * takes a quarter of a second to follow. Taps and highlight changes refer to items by their index
 * in the list.
 */
#include "TAVCourse/Chat/AddView.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Chat/AddViewCell.h"

namespace kvr {

void AddView::init() {
    View::init();
    initUI();
}

void AddView::initUI() {
    auto layout = ui::CollectionViewFlowLayout::create();
    // With these sizes a row of n items needs 50n + 10 points, so a panel 375 wide fits 7 (360),
    // and a single row needs a height of 80.
    layout->setItemSize({40, 60});
    layout->setMinimumLineSpacing(10);
    layout->setMinimumInteritemSpacing(10);
    layout->setSectionInset({10, 10, 10, 10});
    collectionView_ = ui::CollectionView::create(bounds(), layout);
    collectionView_->setBackgroundColor(ui::Color::whiteColor());
    collectionView_->registerClassForCellWithReuseIdentifier<AddViewCell>(kAddViewCellIdentifier);
    // sharedAs needs an object already owned by a shared_ptr, which is why this is set up from
    // init and not in the constructor.
    collectionView_->setDataSource(sharedAs<ui::CollectionViewDataSource>());
    collectionView_->setDelegate(sharedAs<ui::CollectionViewDelegate>());
    addSubview(collectionView_);
}

void AddView::setImageNames(std::vector<std::shared_ptr<AddViewModel>> items) {
    imageNames_ = std::move(items);
    collectionView_->reloadData();
}

// Slides from wherever the frame is now to the bottom edge: on a screen 667 high, a panel of
// height 200 ends at y 467. The height is kept and the width becomes the screen's.
void AddView::show() {
    // Set before the animation so that the completion of an earlier dismiss, if still pending,
    // sees it.
    showing_ = true;
    if (auto window = ui::Application::shared().keyWindow()) window->addSubview(sharedView());
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    std::weak_ptr<AddView> weak = sharedAs<AddView>();
    ui::View::animateWithDurationAnimations(0.25, [weak, screen] {
        auto self = weak.lock();
        if (!self) return;
        const ui::Float h = self->frame().size.height;
        self->setFrame({0, screen.size.height - h, screen.size.width, h});
    });
}

// Moves the panel just below the screen, to y 667 on a screen 667 high, and takes it out of the
// window only when the animation completes. Removing it sooner would cut the slide short.
void AddView::dismiss() {
    showing_ = false;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    std::weak_ptr<AddView> weak = sharedAs<AddView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [weak, screen] {
            auto self = weak.lock();
            if (!self) return;
            self->setFrame({0, screen.size.height, screen.size.width, self->frame().size.height});
        },
        [weak](bool) {
            // A show in the meantime keeps the panel in the window.
            if (auto self = weak.lock(); self && !self->showing_) self->removeFromSuperview();
        });
}

void AddView::reloadItemsAtIndexWithStatus(long index, bool status) {
    // The grid uses section 0 alone. An index without a loaded cell gives null here and the call
    // does nothing; the status is not stored.
    auto cell = std::dynamic_pointer_cast<AddViewCell>(
        collectionView_->cellForItemAtIndexPath(ui::IndexPath::indexPathForItemInSection(index, 0)));
    if (!cell) return;
    if (status)
        cell->resetUI();
    else
        cell->changeUI();
}

long AddView::collectionViewNumberOfItemsInSection(ui::CollectionView&, long) {
    return static_cast<long>(imageNames_.size());
}

ui::CollectionViewCellPtr AddView::collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                        const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<AddViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifierForIndexPath(kAddViewCellIdentifier, indexPath));
    const long item = indexPath.item();
    // Guards the vector access, as the index path comes from the collection view and not from the
    // list.
    if (cell && item >= 0 && item < static_cast<long>(imageNames_.size()))
        cell->setModel(imageNames_[static_cast<std::size_t>(item)]);
    return cell;
}

void AddView::collectionViewDidSelectItemAtIndexPath(ui::CollectionView&, const ui::IndexPath& indexPath) {
    // The delegate is held weakly; once it is gone, taps are dropped.
    if (auto d = delegate_.lock()) d->addViewItemDidSelected(indexPath.item());
}

}  // namespace kvr
