/*
 * Draws one thumbnail and turns touches on it into ticks or picks. The photo is shown from the
 * cache or loaded later, and a late image is dropped if the slot has moved on to another photo. In
 * multiple selection the slot asks its delegate before it ticks, changes its own state and then
 * reports it. In single selection it darkens while pressed and reports the pick when the touch
 * ends.
 */
#include "Base/WTImagePickerController/WTImagePickerAssetView.h"

#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"

namespace kvr {

void WTImagePickerVideoInfoView::init() {
    ui::View::init();
    const ui::Size s = bounds().size;
    setBackgroundColor(ui::Color::black().withAlpha(0.65));
    auto icon = ui::ImageView::create({6, (s.height - 8) / 2, 14, 8});
    icon->setImage(BaseHelper::imageFromBundleName("Base", "image_selected_overlay"));
    icon->setAutoresizingMask(ui::ViewAutoresizingFlexibleRightMargin);
    addSubview(icon);
    // The icon ends at x = 20; the label starts 6 points after it and stops 6 short of the right
    // edge, since 26 + (width - 32) = width - 6.
    durationLabel_ = ui::Label::create({26, 0, s.width - 32, s.height});
    durationLabel_->setBackgroundColor(ui::Color::clear());
    durationLabel_->setTextAlignment(ui::TextAlignment::Right);
    durationLabel_->setTextColor(ui::Color::whiteColor());
    durationLabel_->setFont(ui::Font::boldSystemFontOfSize(12));
    durationLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin | ui::ViewAutoresizingFlexibleWidth);
    addSubview(durationLabel_);
}

// Fractions are cut off, not rounded: 59.9 gives "0:59". 125 gives "2:05", and 3725 gives
// "1:02:05". The number is stored even when the text is left alone, which is the case for negative
// values, NaN and 216000 or more.
void WTImagePickerVideoInfoView::setDuration(double d) {
    duration_ = d;
    char text[32];
    if (d >= 0 && d < 3600) {
        const long m = static_cast<long>(d / 60);
        std::snprintf(text, sizeof text, "%ld:%02ld", m, static_cast<long>(d - 60.0 * m));
    } else if (d >= 3600 && d < 216000) {
        const long h = static_cast<long>(d / 3600);
        // Minutes come from what is left after whole hours: 3725 leaves 125 seconds, so 2 minutes
        // and then 5 seconds.
        const long m = static_cast<long>((d - 3600.0 * h) / 60);
        std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", h, m, static_cast<long>(d - 3600.0 * h - 60.0 * m));
    } else {
        return;
    }
    durationLabel_->setText(text);
}

void WTImagePickerFooterView::init() {
    ui::View::init();
    titleLabel_ = ui::Label::create(bounds());
    titleLabel_->setFont(ui::Font::fontWithNameSize("HelveticaNeue-Light", 20));
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::rgba(0.502, 0.533, 0.58));
    titleLabel_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(titleLabel_);
}

void WTImagePickerAssetView::init() {
    ui::View::init();
    const ui::Size s = bounds().size;
    imageView_ = ui::ImageView::create(bounds());
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    // This light grey shows in the slot until a thumbnail arrives.
    imageView_->setBackgroundColor(ui::Color::white(0.93));
    imageView_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    addSubview(imageView_);
    videoInfoView_ = WTImagePickerVideoInfoView::create({0, s.height - 17, s.width, 17});
    videoInfoView_->setHidden(true);
    addSubview(videoInfoView_);
    // Added last, so the tick overlay lies above both the picture and the strip.
    overlayImageView_ = ui::ImageView::create(bounds());
    overlayImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    overlayImageView_->setClipsToBounds(true);
    overlayImageView_->setImage(BaseHelper::imageFromBundleName("Base", "image_selected_overlay"));
    overlayImageView_->setHidden(true);
    addSubview(overlayImageView_);
}

// Leaves the tick state as it was; the caller sets that separately.
void WTImagePickerAssetView::setAsset(const ui::PhotoAssetPtr& asset) {
    asset_ = asset;
    // Slots are reused, so the previous photo is cleared first. Otherwise it would stay visible
    // while the new one loads.
    imageView_->setImage(nullptr);
    // The library lists pictures only: no duration strip.
    videoInfoView_->setHidden(true);
    if (!asset) return;
    if (auto cached = asset->cachedThumbnail()) {
        imageView_->setImage(cached);
        return;
    }
    // The load may finish after the slot is gone or holds another photo. The weak pointer covers
    // the first case, the comparison with asset_ the second: if a slot went from photo A to photo
    // B, A's late image is ignored.
    std::weak_ptr<WTImagePickerAssetView> weak = sharedAs<WTImagePickerAssetView>();
    asset->loadThumbnail([weak, asset](std::shared_ptr<ui::Image> image) {
        auto self = weak.lock();
        if (self && self->asset_ == asset) self->imageView_->setImage(image);
    });
}

// The state is stored in both modes, but the overlay shows only in multiple selection. Calling
// this does not inform the delegate.
void WTImagePickerAssetView::setAssetSelected(bool on) {
    assetSelected_ = on;
    overlayImageView_->setHidden(!(allowsMultipleSelection_ && on));
}

std::shared_ptr<ui::Image> WTImagePickerAssetView::thumbnail() const { return asset_ ? asset_->cachedThumbnail() : nullptr; }

// Gives null when no thumbnail is cached, and the plain thumbnail when no bitmap context can be
// made.
std::shared_ptr<ui::Image> WTImagePickerAssetView::tintedThumbnail() const {
    auto thumb = thumbnail();
    if (!thumb) return nullptr;
    auto ctx = ui::GraphicsContext::createBitmap(thumb->size(), thumb->scale(), false);
    if (!ctx) return thumb;
    const ui::Rect r{0, 0, thumb->size().width, thumb->size().height};
    ctx->drawImageInRect(*thumb, r);
    // This mode paints the half-black only where the thumbnail already has pixels, so transparent
    // parts stay transparent.
    ctx->setBlendMode(ui::BlendMode::SourceAtop);
    ctx->setFillColor(ui::Color::black().withAlpha(0.5));
    ctx->fillRect(r);
    return ui::Image::imageWithBitmap(ctx->makeBitmap(), thumb->scale());
}

// The pressed look belongs to single selection. It needs both the delegate's consent and a cached
// thumbnail; otherwise the picture stays as it is.
void WTImagePickerAssetView::touchesBeganWithEvent(const ui::TouchSet&, ui::Event*) {
    if (allowsMultipleSelection_) return;
    if (auto d = delegate(); d && d->assetViewCanBeSelected(*this))
        if (auto tinted = tintedThumbnail()) imageView_->setImage(tinted);
}

void WTImagePickerAssetView::touchesEndedWithEvent(const ui::TouchSet&, ui::Event*) {
    auto d = delegate();
    if (!allowsMultipleSelection_) {
        if (d) d->assetViewDidPicked(*this);
        return;
    }
    // Unticking asks no permission, so a user who has reached the maximum can still free a place.
    if (assetSelected_) {
        setAssetSelected(false);
        if (d) d->assetViewDidChangeSelectionState(*this, false);
        return;
    }
    if (d && d->assetViewCanBeSelected(*this)) {
        // The state changes before the report, so a delegate that reads the slot during the call
        // sees it ticked.
        setAssetSelected(true);
        if (auto thumb = thumbnail()) imageView_->setImage(thumb);
        d->assetViewDidChangeSelectionState(*this, true);
    }
}

// Undoes the pressed look when the system takes the touch away, for example because the table
// starts to scroll. No pick or tick is reported.
void WTImagePickerAssetView::touchesCancelledWithEvent(const ui::TouchSet&, ui::Event*) {
    if (auto thumb = thumbnail()) imageView_->setImage(thumb);
}

}  // namespace kvr
