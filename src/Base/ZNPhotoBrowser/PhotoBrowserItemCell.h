#pragma once
// A page of the paged photo browser: one zoomable photo (fitted, double tap zooms in to
// twice or back out), a network photo loaded with a progress ring or a failure text, and
// over the window a single tap flies the photo back onto its thumbnail.

#include <memory>

#include "Base/ZNPhotoBrowser/PhotoBrowserModel.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ScrollView.h"

namespace ui {
class Image;
class ImageView;
class TapGestureRecognizer;
}  // namespace ui

namespace kvr {

class PhotoBrowserItemCell;
class PhotoLoadingView;

class PhotoBrowserItemCellDelegate {
public:
    virtual ~PhotoBrowserItemCellDelegate() = default;
    virtual void photoViewShowSimImage() {}
    virtual void photoViewSingleTap(PhotoBrowserItemCell& cell) { (void)cell; }
    virtual void photoViewDidEndZoom(PhotoBrowserItemCell& cell) { (void)cell; }
    virtual void photoViewImageFinishLoad(PhotoBrowserItemCell& cell) { (void)cell; }
};

class PhotoBrowserItemCell : public ui::CollectionViewCell, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<PhotoBrowserItemCell> create(const ui::Rect& frame = {}) {
        return ui::make<PhotoBrowserItemCell>(frame);
    }
    ~PhotoBrowserItemCell() override;

    void setDelegate(const std::weak_ptr<PhotoBrowserItemCellDelegate>& d) { delegate_ = d; }
    const PhotoBrowserModelPtr& photoListModel() const { return model_; }
    void setPhotoListModel(const PhotoBrowserModelPtr& model);
    long showType = 2;
    bool isHiddenBar = true;
    const std::shared_ptr<ui::ScrollView>& scrolllView() const { return scrollView_; }
    const std::shared_ptr<ui::ImageView>& photoImageView() const { return photoImageView_; }
    const std::shared_ptr<PhotoLoadingView>& loadingView() const { return loadingView_; }

    void showImage();
    void photoDidFinishLoadWithImage(const std::shared_ptr<ui::Image>& image);
    void imageIsLoadedUpdateFrame();
    void handleSingleTap();
    void handleDoubleTap(ui::Point point);
    void hide();
    void reset();
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void scrollViewDidZoom(ui::ScrollView& scrollView) override;
    void layoutSubviews() override;

protected:
    explicit PhotoBrowserItemCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    std::weak_ptr<PhotoBrowserItemCellDelegate> delegate_;
    PhotoBrowserModelPtr model_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::ImageView> photoImageView_;
    std::shared_ptr<PhotoLoadingView> loadingView_;
    bool doubleTapped_ = false;
    std::uint64_t loadGeneration_ = 0;
};

}  // namespace kvr
