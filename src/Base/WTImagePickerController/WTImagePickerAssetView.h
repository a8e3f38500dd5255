/*
 * Declares the views that make up a grid row and the summary under it. WTImagePickerAssetView
 * holds the photo, the mode and the tick state, and stacks the picture, the duration strip and the
 * tick overlay. It decides nothing about limits itself: it asks its weakly held delegate. Each
 * view makes its subviews in init.
 */
#pragma once
// The slots of the web album grid: a thumbnail slot with its tick overlay (several at once)
// or pressed look (one at a time), the video-duration strip, and the summary label.

#include <memory>
#include <string>

#include "Platform/UI/PhotoAlbumLibrary.h"
#include "Platform/UI/View.h"

namespace ui {
class Image;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class WTImagePickerAssetView;

// In multiple selection assetViewCanBeSelected is asked before a tick and the change is reported
// once it is done. In single selection the question decides about the pressed look, and
// assetViewDidPicked replaces the change report.
class WTImagePickerAssetViewDelegate {
public:
    virtual ~WTImagePickerAssetViewDelegate() = default;
    virtual bool assetViewCanBeSelected(WTImagePickerAssetView& view) = 0;
    virtual void assetViewDidChangeSelectionState(WTImagePickerAssetView& view, bool selected) = 0;
    virtual void assetViewDidPicked(WTImagePickerAssetView& view) = 0;
};

class WTImagePickerVideoInfoView : public ui::View {
public:
    static std::shared_ptr<WTImagePickerVideoInfoView> create(const ui::Rect& frame) {
        return ui::make<WTImagePickerVideoInfoView>(frame);
    }
    // The last value passed to setDuration, which may differ from the label if that value was out
    // of the printable range.
    double duration() const { return duration_; }
    // "m:ss" under an hour, "h:mm:ss" under 60 hours; other values keep the old text.
    void setDuration(double seconds);
    const std::shared_ptr<ui::Label>& durationLabel() const { return durationLabel_; }

protected:
    explicit WTImagePickerVideoInfoView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    double duration_ = 0;
    std::shared_ptr<ui::Label> durationLabel_;
};

class WTImagePickerFooterView : public ui::View {
public:
    static std::shared_ptr<WTImagePickerFooterView> create(const ui::Rect& frame) {
        return ui::make<WTImagePickerFooterView>(frame);
    }
    // Null until init has run; the owner writes the summary text straight into this label.
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

protected:
    explicit WTImagePickerFooterView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

class WTImagePickerAssetView : public ui::View {
public:
    static std::shared_ptr<WTImagePickerAssetView> create(const ui::Rect& frame) {
        return ui::make<WTImagePickerAssetView>(frame);
    }
    std::shared_ptr<WTImagePickerAssetViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<WTImagePickerAssetViewDelegate>& d) { delegate_ = d; }
    const ui::PhotoAssetPtr& asset() const { return asset_; }
    void setAsset(const ui::PhotoAssetPtr& asset);
    bool assetSelected() const { return assetSelected_; }
    // For setting the look from code: it skips the delegate's question and report, which belong to
    // touches.
    void setAssetSelected(bool on);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    // Only stores the mode. An overlay already shown or hidden stays that way until the next
    // setAssetSelected, so set the mode first.
    void setAllowsMultipleSelection(bool on) { allowsMultipleSelection_ = on; }
    // Looks in the cache and never starts a load, so it can be null for a photo that is still on
    // its way.
    std::shared_ptr<ui::Image> thumbnail() const;
    std::shared_ptr<ui::Image> tintedThumbnail() const;
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::ImageView>& overlayImageView() const { return overlayImageView_; }
    const std::shared_ptr<WTImagePickerVideoInfoView>& videoInfoView() const { return videoInfoView_; }

    void touchesBeganWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesEndedWithEvent(const ui::TouchSet& touches, ui::Event* event) override;
    void touchesCancelledWithEvent(const ui::TouchSet& touches, ui::Event* event) override;

protected:
    explicit WTImagePickerAssetView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // Weak, because the delegate is the cell that owns this slot.
    std::weak_ptr<WTImagePickerAssetViewDelegate> delegate_;
    // Also serves as the check for late loads: an image is shown only if its photo is still this
    // one.
    ui::PhotoAssetPtr asset_;
    bool assetSelected_ = false;
    bool allowsMultipleSelection_ = false;
    std::shared_ptr<ui::ImageView> imageView_, overlayImageView_;
    std::shared_ptr<WTImagePickerVideoInfoView> videoInfoView_;
};

}  // namespace kvr
