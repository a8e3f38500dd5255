#pragma once
// An endless banner carousel on a collection view: 20 copies of the list side by side,
// started in the middle and re-centred near either end, advanced by a repeating timer,
// with a row of page dots, tap reports and an optional dark title bar per banner.
// The timer holds the carousel weakly and is stopped when the carousel goes.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "Platform/UI/View.h"

namespace kvr {

// The application's activity notifications the carousel follows once asked to.
inline constexpr const char* kApplicationWillResignActiveNotification = "UIApplicationWillResignActiveNotification";
inline constexpr const char* kApplicationDidBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

class ADScrollView : public ui::View,
                     public ui::CollectionViewDataSource,
                     public ui::CollectionViewDelegateFlowLayout {
public:
    using TapAction = std::function<void(std::int64_t pageIndex)>;

    static std::shared_ptr<ADScrollView> initWithFrame(const ui::Rect& frame);
    // A positive interval starts a repeating timer whose first tick is one interval away.
    static std::shared_ptr<ADScrollView> initWithFrameAnimationDurationAdList(const ui::Rect& frame, double interval,
                                                                             std::vector<std::string> adList);
    ~ADScrollView() override;

    // A banner: "<image address>" or "<image address>,<title>" (the last piece is the title).
    const std::vector<std::string>& dataSource() const { return dataSource_; }
    void reloadCollectionViewWithNewList(std::vector<std::string> list);

    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    double animationDuration() const { return animationDuration_; }
    const std::shared_ptr<pf::Timer>& animationTimer() const { return animationTimer_; }
    bool isShowTitle() const { return isShowTitle_; }
    void setIsShowTitle(bool on) { isShowTitle_ = on; }
    void setPlaceImage(std::shared_ptr<ui::Image> image) { placeImage_ = std::move(image); }
    void setTapActionBlock(TapAction action) { tapActionBlock_ = std::move(action); }
    std::int64_t dotViewStyle() const { return dotViewStyle_; }
    void setDotViewStyle(std::int64_t style) { dotViewStyle_ = style; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& dotView() const { return dotView_; }

    void pauseTimer();
    void startTimer();
    void stopTimer();
    void addNotification();
    void removeNotification();

    // The banner's image address and title (none when the text has no ",").
    static std::pair<std::string, std::optional<std::string>> splitBanner(const std::string& banner);

    // --- Collection view roles ---
    long numberOfSectionsInCollectionView(ui::CollectionView& collectionView) override;
    long collectionViewNumberOfItemsInSection(ui::CollectionView& collectionView, long section) override;
    ui::CollectionViewCellPtr collectionViewCellForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                   const ui::IndexPath& indexPath) override;
    void collectionViewDidSelectItemAtIndexPath(ui::CollectionView& collectionView,
                                                const ui::IndexPath& indexPath) override;
    std::optional<ui::Size> collectionViewLayoutSizeForItemAtIndexPath(ui::CollectionView& collectionView,
                                                                       ui::CollectionViewLayout& layout,
                                                                       const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

    // One tick of the timer (also what a test drives).
    void animationTimerDidFired();
    void changeOffset();

protected:
    ADScrollView(const ui::Rect& frame, std::vector<std::string> list = {})
        : View(frame), dataSource_(std::move(list)) {}
    void init() override;

private:
    long count() const { return static_cast<long>(dataSource_.size()); }
    void createDotView();
    void setUITableViewScrollEnabled(bool enabled);

    std::vector<std::string> dataSource_;
    std::int64_t currentPageIndex_ = 0;
    std::shared_ptr<pf::Timer> animationTimer_;
    double animationDuration_ = 0;
    bool isShowTitle_ = false;
    std::shared_ptr<ui::Image> placeImage_;
    TapAction tapActionBlock_;
    std::int64_t dotViewStyle_ = 0;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::shared_ptr<ui::View> dotView_;
    std::vector<pf::NotificationCenter::ObserverId> observers_;
};

}  // namespace kvr
