/*
 * Makes one controller the hub between its pages, header and animator: it owns them and is at the
 * same time their data source or delegate, through weak links back. Those callbacks are public
 * because the interfaces call them, while the caller's part is the setters, showing and closing.
 * The picture list is held jointly with the caller, and the remaining state says which page is
 * current and whether the ring or the browser has finished its run.
 */
#pragma once
// The homework picture browser: full screen, paged sideways, opened out of the tapped
// thumbnail and closed back into the current page's one. The header shows "2/5", a close
// button and, in editing mode, a delete button whose confirmed deletion hands the picture
// to the caller and removes it from the caller's own list.
//
// Use: create (or initWithEditting), setPhotos, setCurrentIndex, optionally
// setDeletePicBlock, then showWithPresentingVc.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "HomeWork/Browser/HWBrowserAnimateDelegate.h"
#include "HomeWork/Browser/HWPhoto.h"
#include "HomeWork/Browser/HWPhotoBrowserCell.h"
#include "HomeWork/Browser/HWProgressCircleView.h"
#include "HomeWork/Browser/HomeWorkHeaderView.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/IndexPath.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

// Lets an outside object hear of selected pages; the empty default body makes overriding optional.
class HWPhotoBrowserDelegate {
public:
    virtual ~HWPhotoBrowserDelegate() = default;
    virtual void photoBrowserDidClickImageForIndexPath(const ui::IndexPath& indexPath) { (void)indexPath; }
};

class HWPhotoBrowser : public ui::ViewController,
                       public ui::CollectionViewDataSource,
                       public ui::CollectionViewDelegate,
                       public HWPhotoBrowserCellDelegate,
                       public HWBrowserAnimateDelegateProtocol,
                       public HomeWorkHeaderViewDelegate {
public:
    using PhotoList = std::vector<HWPhotoPtr>;
    using DeletePicBlock = std::function<void(const HWPhotoPtr& photo)>;
    // Strip at the top kept for the header; the pages fill the rest, 603 of 667 points.
    static constexpr ui::Float kHeaderHeight = 64;
    static constexpr const char* kDeleteMessage = "确定要删除这张图片?";

    static std::shared_ptr<HWPhotoBrowser> create() { return initWithEditting(false); }
    // The constructor is protected, so instances come from the factories and are owned by a
    // shared_ptr, as shared_from_this() requires.
    static std::shared_ptr<HWPhotoBrowser> initWithEditting(bool isEditting) {
        return ui::make<HWPhotoBrowser>(isEditting);
    }
    ~HWPhotoBrowser() override;

    // The caller's own list: deletions change it.
    const std::shared_ptr<PhotoList>& photos() const { return photos_; }
    // Shares the list and does not copy it. After changing it from outside while the view is
    // loaded, call this again so that the pages reload. Null gives the browser an empty list of
    // its own.
    void setPhotos(const std::shared_ptr<PhotoList>& photos);
    std::int64_t currentIndex() const { return currentIndex_; }
    // Zero-based, and clamped to the list held at the time of the call.
    void setCurrentIndex(std::int64_t index);
    bool isEditting() const { return isEditting_; }
    void setDeletePicBlock(DeletePicBlock block) { deletePicBlock_ = std::move(block); }
    std::shared_ptr<HWPhotoBrowserDelegate> delegate() const { return delegate_.lock(); }
    // The caller must keep the delegate alive; once it is gone, delegate() returns null and
    // selections go unreported.
    void setDelegate(const std::weak_ptr<HWPhotoBrowserDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    // This and the next two getters build their object on the first call and return the same one
    // afterwards.
    const std::shared_ptr<HomeWorkHeaderView>& homeWorkHeaderView();
    const std::shared_ptr<HWProgressCircleView>& progressView();
    const std::shared_ptr<HWBrowserAnimateDelegate>& browserAnimateDelegate();
    const ui::IndexPath& startIndexPath() const { return startIndexPath_; }
    std::shared_ptr<ui::View> endImageView() const { return endImageView_.lock(); }

    // Does nothing for a null presenter.
    void showWithPresentingVc(const std::shared_ptr<ui::ViewController>& presentingVc);
    // Closing flight, then the browser is dismissed; a second call while closing does nothing.
    void dismissBrowser();
    // The confirmed deletion of the picture shown (what "确定" runs).
    void deleteCurrentPhoto();

    void viewDidLoad() override;
    // deleteCurrentPhoto also calls this directly, so it must stay harmless when run several times
    // in a row.
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;

    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void photoBrowserCellDidClickCell(HWPhotoBrowserCell& cell) override;
    void photoBrowserCellProgressViewWithProgress(double progress) override;
    void photoBrowserCellLoadCompleted() override;
    void homeWorkHeaderViewCloseBtnClicked(ui::Button& button) override;
    void homeWorkHeaderViewDeleteBtnClicked(ui::Button& button) override;

    std::shared_ptr<ui::View> browserAnimateFirstShowImageView() override;
    // The opening flight runs from the thumbnail's frame in its window to the picture fitted to
    // the screen's width.
    ui::Rect browserAnimationFromRect() override;
    ui::Rect browserAnimationToRect() override;
    std::shared_ptr<ui::View> browserAnimateEndShowImageView() override;
    ui::Rect browserAnimateEndRect() override;

protected:
    explicit HWPhotoBrowser(bool isEditting);
    void init() override;

private:
    std::shared_ptr<ui::View> currentSource() const;
    std::shared_ptr<ui::View> flyingViewOfCurrentSource() const;
    void setPageText(std::int64_t page);

    // Not null after init().
    std::shared_ptr<PhotoList> photos_;
    // Zero-based; the header shows it plus 1.
    std::int64_t currentIndex_ = 0;
    // Fixed at construction; when false, the delete handler returns before asking anything.
    bool isEditting_ = false;
    // Optional: without it the picture is still removed from the list.
    DeletePicBlock deletePicBlock_;
    std::weak_ptr<HWPhotoBrowserDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<HomeWorkHeaderView> homeWorkHeaderView_;
    std::shared_ptr<HWProgressCircleView> progressView_;
    std::shared_ptr<HWBrowserAnimateDelegate> browserAnimateDelegate_;
    // Target of the scroll in each layout pass, kept on the same item as currentIndex_.
    ui::IndexPath startIndexPath_ = ui::IndexPath::indexPathForItemInSection(0, 0);
    // Written when the closing frame is asked for; weak because the thumbnail belongs to another
    // screen.
    std::weak_ptr<ui::View> endImageView_;
    // Set once a visible ring has been completed and not reset, so this browser shows no second
    // one.
    bool progressRetired_ = false;
    // Set by the first dismissBrowser(), so another tap during the flight cannot start a second
    // one.
    bool closing_ = false;
};

}  // namespace kvr
