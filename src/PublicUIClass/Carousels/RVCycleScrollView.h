#pragma once
// A cycling pager that holds three page views at a time (previous, current, next) from
// its owner's callbacks, with page dots, tap reports and an optional advance timer that
// holds the pager weakly and stops when the pager goes.

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/Timer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace kvr {

class RVCycleScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    using PageCount = std::function<std::int64_t()>;
    using FetchContentView = std::function<std::shared_ptr<ui::View>(std::int64_t pageIndex)>;
    using TapAction = std::function<void(std::int64_t pageIndex)>;

    static std::shared_ptr<RVCycleScrollView> initWithFrame(const ui::Rect& frame);
    // A positive interval makes a repeating timer, paused until there are two pages.
    static std::shared_ptr<RVCycleScrollView> initWithFrameAnimationDuration(const ui::Rect& frame, double interval);
    ~RVCycleScrollView() override;

    // Set before the page count.
    void setFetchContentViewAtIndex(FetchContentView fetch) { fetchContentViewAtIndex_ = std::move(fetch); }
    // Called once, now; builds the window when it gives a positive count.
    void setTotalPagesCount(const PageCount& count);
    void setTapActionBlock(TapAction action) { tapActionBlock_ = std::move(action); }

    std::int64_t currentPageIndex() const { return currentPageIndex_; }
    std::int64_t totalPageCount() const { return totalPageCount_; }
    const std::vector<std::shared_ptr<ui::View>>& contentViews() const { return contentViews_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& dotView() const { return dotView_; }
    const std::shared_ptr<pf::Timer>& animationTimer() const { return animationTimer_; }

    std::int64_t getValidNextPageIndexWithPageIndex(std::int64_t index) const;
    void animationTimerDidFired();
    void contentViewTapAction();

    void scrollViewDidScroll(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;
    void scrollViewWillBeginDragging(ui::ScrollView& scrollView) override;
    void scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scrollView, bool decelerate) override;

protected:
    explicit RVCycleScrollView(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    void configContentViews();
    void setScrollViewContentDataSource();
    void createDotView();

    std::shared_ptr<ui::ScrollView> scrollView_;
    std::vector<std::shared_ptr<ui::View>> contentViews_;
    std::int64_t currentPageIndex_ = 0;
    std::int64_t totalPageCount_ = 0;
    std::shared_ptr<pf::Timer> animationTimer_;
    double animationDuration_ = 0;
    FetchContentView fetchContentViewAtIndex_;
    TapAction tapActionBlock_;
    std::shared_ptr<ui::View> dotView_;
};

}  // namespace kvr
