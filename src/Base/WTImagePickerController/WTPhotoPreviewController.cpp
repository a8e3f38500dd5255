/*
 * Lays out one image view for each photo in a horizontally paged scroll view and keeps a tick
 * button in step with the page in view. The ticked state is not stored here: it is asked of
 * source_ each time, and changes go back through selectionChanged. currentIndex_ joins the two
 * halves, since swiping and setCurrentIndex move it and toggleSelection acts on it.
 */
#include "Base/WTImagePickerController/WTPhotoPreviewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"

namespace kvr {

void WTPhotoPreviewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::black());
    const ui::Rect b = view()->bounds();
    pager_ = ui::ScrollView::create(b);
    pager_->setPagingEnabled(true);
    pager_->setShowsHorizontalScrollIndicator(false);
    pager_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<WTPhotoPreviewController>()));
    // An unset count means no pages. Calling an empty std::function would throw.
    const std::size_t n = source_.count ? source_.count() : 0;
    for (std::size_t i = 0; i < n; ++i) {
        // With a width of 320, the page at index 2 starts at x = 640.
        auto page = ui::ImageView::create({b.size.width * static_cast<ui::Float>(i), 0, b.size.width, b.size.height});
        page->setContentMode(ui::ContentMode::ScaleAspectFit);
        if (auto asset = source_.photoAtIndex(i)) page->setImage(asset->aspectRatioThumbnail());
        pager_->addSubview(page);
    }
    pager_->setContentSize({b.size.width * static_cast<ui::Float>(n), b.size.height});
    view()->addSubview(pager_);
    tickButton_ = ui::Button::create({b.size.width - 50, 70, 40, 40});
    tickButton_->setImageForState(BaseHelper::themeImageWithImageName("choose_no_icon"), ui::ControlStateNormal);
    tickButton_->setImageForState(BaseHelper::themeImageWithImageName("choose_icon"), ui::ControlStateSelected);
    // The controller owns the button, so a strong capture would keep both alive for good.
    std::weak_ptr<WTPhotoPreviewController> weak = sharedAs<WTPhotoPreviewController>();
    tickButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->toggleSelection();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(tickButton_);
    updateTick();
}

void WTPhotoPreviewController::setCurrentIndex(std::size_t index) {
    currentIndex_ = index;
    if (pager_) pager_->setContentOffset({pager_->bounds().size.width * static_cast<ui::Float>(index), 0});
    updateTick();
}

void WTPhotoPreviewController::scrollViewDidEndDecelerating(ui::ScrollView& scroll) {
    const ui::Float w = scroll.bounds().size.width;
    // Adding 0.5 rounds to the nearest page: offset 650 at width 320 gives 2.53, so page 2. The
    // width check avoids dividing by zero.
    currentIndex_ = w > 0 ? static_cast<std::size_t>(scroll.contentOffset().x / w + 0.5) : 0;
    updateTick();
}

void WTPhotoPreviewController::toggleSelection() {
    // Only count is tested, so a source that sets it must set isSelected and selectionChanged too.
    if (!source_.count || currentIndex_ >= source_.count()) return;
    const bool now = !source_.isSelected(currentIndex_);
    source_.selectionChanged(currentIndex_, now);
    // Asks the source again instead of using now, so a change the source did not accept is not
    // shown as ticked.
    updateTick();
}

void WTPhotoPreviewController::updateTick() {
    // setCurrentIndex may come before the view is loaded, when there is no button yet.
    if (!tickButton_) return;
    const bool valid = source_.count && currentIndex_ < source_.count();
    tickButton_->setSelected(valid && source_.isSelected(currentIndex_));
}

}  // namespace kvr
