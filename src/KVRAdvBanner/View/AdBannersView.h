/*
 * Declares the carousel view and the cell that holds one picture. The view is its own collection
 * view's data source and delegate, so the overrides below are called by the strip, not by the
 * owner. An owner creates it through the factory, sets the two callbacks, and then steers it with
 * the reload, show, dismiss and timer methods. List, page index and dot row belong together: the
 * index is kept within the list, and the row has one dot per banner.
 */
#pragma once
// The auto-scrolling banner strip of the course home and the booking screen: full-width
// pages in a paging strip of 20 copies of the list (wrapping without end by an occasional
// jump of the offset), a timer that advances one page, page dots, an optional close
// button, and the tap and close callbacks. The owner decides what a tap opens.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "KVRAdvBanner/DataModel/AdBannersDataModel.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"

namespace pf {
class Timer;
}

namespace ui {
class Button;
class ImageView;
}  // namespace ui

namespace kvr {

// Fills itself with a single image view; the carousel loads the picture into it each time the cell
// is handed out.
class AdBannersCell : public ui::CollectionViewCell {
public:
    static std::shared_ptr<AdBannersCell> create(const ui::Rect& frame = {}) { return ui::make<AdBannersCell>(frame); }
    // Set by init, not by the constructor, so it is null until init has run.
    const std::shared_ptr<ui::ImageView>& adImage() const { return adImage_; }

protected:
    explicit AdBannersCell(const ui::Rect& frame) : CollectionViewCell(frame) {}
    void init() override;

private:
    std::shared_ptr<ui::ImageView> adImage_;
};

class AdBannersView : public ui::View,
                      public ui::CollectionViewDataSource,
                      public ui::CollectionViewDelegateFlowLayout {
public:
    // changeOffset has the middle copies 10 and 11 written out, so a change here must be matched
    // there.
    static constexpr int kCopies = 20;
    using DataList = std::vector<std::shared_ptr<AdBannersDataModel>>;

    // Entries of the list may be null; such a page shows the grey placeholder. A duration of 0
    // means 3 seconds.
    static std::shared_ptr<AdBannersView> initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                   const DataList& list,
                                                                                   double duration, bool allowClose);
    ~AdBannersView() override;

    void reloadCollectionViewWithDataList(const DataList& list);
    void showAdBannerView();
    void dismissAdBannerView();
    // Changes only the button; the value of allowCloseAd() stays as it was.
    void updateCloseButtonStatus(bool show);
    void closeButtonAction();
    void invalidateTimer();
    void pauseTimer();
    void startTimer();
    void animationTimerDidFired();

    const DataList& dataSource() const { return dataSource_; }
    // Zero-based position in the list, not the section number in the strip.
    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    double animationDuration() const { return animationDuration_; }
    std::int64_t dotViewStyle() const { return dotViewStyle_; }
    // Read when the dot row is built, so a row already on screen keeps its look until a reload
    // replaces it. Style 1 is centred, others sit at the right.
    void setDotViewStyle(std::int64_t style) { dotViewStyle_ = style; }
    bool allowCloseAd() const { return allowCloseAd_; }
    // buildViews reads this flag once, inside the factory; afterwards updateCloseButtonStatus is
    // what shows or hides the button.
    void setAllowCloseAd(bool allow) { allowCloseAd_ = allow; }
    // The block receives the current banner's index in dataSource().
    void setTapActionBlock(std::function<void(std::int64_t)> block) { TapActionBlock_ = std::move(block); }
    void setCloseActionBlock(std::function<void()> block) { closeActionBlock_ = std::move(block); }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<pf::Timer>& animationTimer() const { return animationTimer_; }
    // The dot row (nullptr with fewer than two banners) and the close button.
    const std::shared_ptr<ui::View>& dotView() const { return dotView_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    // --- The strip ---
    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::EdgeInsets> collectionViewLayoutInsetForSectionAtIndex(ui::CollectionView& collectionView,
                                                                             ui::CollectionViewLayout& layout,
                                                                             long section) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;
    void layoutSubviews() override;

protected:
    // Only stores the frame; the subviews and timer come from the factory.
    explicit AdBannersView(const ui::Rect& frame) : View(frame) {}

private:
    void buildViews();
    void createDotView();
    void changeOffset();
    void setUITableViewScrollEnabled(bool enabled);
    // Signed on purpose: the page number can be negative, and an unsigned count would spoil the
    // remainder in scrollViewDidScroll.
    long count() const { return static_cast<long>(dataSource_.size()); }
    // Can be zero before the view has a size, so the methods that divide by it check first.
    ui::Float pageWidth() const { return bounds().size.width; }

    // The models are shared with the caller's list, while the vector is a copy: adding or removing
    // entries in the caller's list has no effect here.
    DataList dataSource_;
    std::int64_t currentPageIndex_ = 0;
    double animationDuration_ = 3;
    std::int64_t dotViewStyle_ = 0;
    bool allowCloseAd_ = false;
    std::function<void(std::int64_t)> TapActionBlock_;
    std::function<void()> closeActionBlock_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    // Null once invalidateTimer has run, so each use checks it.
    std::shared_ptr<pf::Timer> animationTimer_;
    std::shared_ptr<ui::View> dotView_;
    std::shared_ptr<ui::Button> closeButton_;
};

}  // namespace kvr
