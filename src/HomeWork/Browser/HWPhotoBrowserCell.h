#pragma once
// One page of the homework picture browser: the picture in a zooming scroll view (pinch
// between 1 and 5 times, a double tap toggles 1.5), progress and completion of its load
// passed on to the browser, and a long press that offers to save the picture to the photo
// album (a sheet on a phone, a button over a cover on a pad).

#include <memory>
#include <string>

#include "HomeWork/Browser/HWPhoto.h"
#include "HomeWork/Picture/HomeWorkImageView.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/ScrollView.h"

namespace ui {
class Button;
}

namespace kvr {

class HWPhotoBrowserCell;

class HWPhotoBrowserCellDelegate {
public:
    virtual ~HWPhotoBrowserCellDelegate() = default;
    virtual void photoBrowserCellDidClickCell(HWPhotoBrowserCell& cell) { (void)cell; }
    virtual void photoBrowserCellProgressViewWithProgress(double progress) { (void)progress; }
    virtual void photoBrowserCellLoadCompleted() {}
};

class HWPhotoBrowserCell : public ui::CollectionViewCell,
                           public ui::ScrollViewDelegate,
                           public HomeWorkImageViewDelegate,
                           public KVRActionSheetViewDelegate {
public:
    static constexpr long kSaveCoverTag = 198767;
    static constexpr long kSaveButtonTag = 198766;
    static constexpr double kMaximumZoom = 5;
    static constexpr double kDoubleTapZoom = 1.5;
    static constexpr const char* kSaveTitle = "保存图片";
    static constexpr const char* kSavedToast = "已保存到系统相册";
    // Saving without a loaded picture, and a write the album refused.
    static constexpr const char* kNotLoadedToast = "图片未加载完成，无法保存";
    static constexpr const char* kSaveFailedToast = "保存失败";
    static constexpr const char* kAlbumRefused = "请在设备的\"设置-隐私-照片\"中允许访问照片";

    static std::shared_ptr<HWPhotoBrowserCell> create(const ui::Rect& frame = {}) {
        return ui::make<HWPhotoBrowserCell>(frame);
    }
    static std::string identifier() { return "HWPhotoBrowserCell"; }

    std::shared_ptr<HWPhotoBrowserCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<HWPhotoBrowserCellDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<HomeWorkImageView>& iconImgView() const { return iconImgView_; }
    const HWPhotoPtr& imageSouce() const { return imageSouce_; }
    void setImageSouce(const HWPhotoPtr& photo);
    bool isDoubleTap() const { return doubleTap_; }

    void handleSingleTap();
    void handleDoubleTap();
    // Acts when the press begins.
    void handleLongPress();
    void cancelSaveImg();
    void saveImg();

    // The key window's save cover and (pad) save button, when made.
    static std::shared_ptr<ui::View> saveCover();
    static std::shared_ptr<ui::View> saveButton();

    void homeWorkImageLoadingAndExpectedSize(std::int64_t receivedSize, std::int64_t expectedSize) override;
    void homeWorkImageLoadCompleted() override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    std::shared_ptr<ui::View> viewForZoomingInScrollView(ui::ScrollView& scrollView) override;
    void layoutSubviews() override;

protected:
    explicit HWPhotoBrowserCell(const ui::Rect& frame) : ui::CollectionViewCell(frame) {}
    void init() override;

private:
    void setup();
    void imageDidChange();
    void showSaveCover(bool pad);

    std::weak_ptr<HWPhotoBrowserCellDelegate> delegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<HomeWorkImageView> iconImgView_;
    HWPhotoPtr imageSouce_;
    bool doubleTap_ = false;
};

}  // namespace kvr
