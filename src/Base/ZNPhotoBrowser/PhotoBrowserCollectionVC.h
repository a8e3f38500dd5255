#pragma once
// The paged, zoomable photo browser: pushed (show type 0), presented in a navigation
// controller (1) or laid over the key window (2, 3), where it grows the tapped thumbnail
// into the page and a single tap flies the photo back. A bottom bar shows title, "i/n"
// and description.

#include <cstdint>
#include <memory>
#include <vector>

#include "Base/ZNPhotoBrowser/PhotoBrowserBars.h"
#include "Base/ZNPhotoBrowser/PhotoBrowserItemCell.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/ViewController.h"

namespace ui {
class Button;
}

namespace kvr {

class PhotoBrowserCollectionVC : public ui::ViewController,
                                 public ui::CollectionViewDataSource,
                                 public ui::CollectionViewDelegate,
                                 public PhotoBroswerNavigationDelegate,
                                 public PhotoBrowserItemCellDelegate,
                                 public PhotoBottomContentViewDelegate {
public:
    static std::shared_ptr<PhotoBrowserCollectionVC> create() { return ui::make<PhotoBrowserCollectionVC>(); }

    std::vector<PhotoBrowserModelPtr> dataSources;
    long photoType = 0;
    std::int64_t showIndex = 0;
    long showType = 2;
    bool isHiddenBar = true;
    std::int64_t page() const { return page_; }

    void showPhotoBrowserView();
    void updateForNewDataSource(std::vector<PhotoBrowserModelPtr> list);
    void zoomInWithAnim();
    void handleShowAnimThumbNailSize(const std::shared_ptr<ui::ImageView>& view, ui::Size thumbnailSize);
    void handleRotationAanim(bool animated);
    void updateBottomContentValue(std::int64_t index);
    void dismissPrepare() { dismissPrepareAnimated(true); }
    void dismissPrepareAnimated(bool animated);
    // Saves the photo of the current page to the saved photos and says how it went.
    void saveImage();

    const std::shared_ptr<ui::CollectionView>& mainCollectionView();
    const std::shared_ptr<PhotoBottomContentView>& photoBottomContentView();
    const std::shared_ptr<ui::Button>& dismissBtn();
    const std::shared_ptr<ui::Button>& saveButton();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void photoViewSingleTap(PhotoBrowserItemCell& cell) override;
    void photoViewDidEndZoom(PhotoBrowserItemCell& cell) override;

protected:
    PhotoBrowserCollectionVC() = default;

private:
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<PhotoBrowserLayout> flowLayout_;
    std::shared_ptr<PhotoBottomContentView> bottom_;
    std::shared_ptr<ui::Button> dismissBtn_, saveButton_;
    std::int64_t page_ = 0;
    bool isStatusBarHidden_ = false;
};

}  // namespace kvr
