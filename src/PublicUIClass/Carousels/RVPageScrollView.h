#pragma once
// A horizontal pager of a fixed number of equal pages that its observer fills, with an
// optional dot row below the pages. Pages and dots are built once, for the first observer.

#include <cstdint>
#include <memory>

#include "Platform/UI/ScrollView.h"
#include "Platform/UI/View.h"

namespace kvr {

class RVDotView;
class RVPageScrollView;

// Both optional.
class RVPageScrollViewDelegate {
public:
    virtual ~RVPageScrollViewDelegate() = default;
    virtual void pageViewForSelfViewWithPageViewWithIndex(RVPageScrollView& pager, ui::View& pageView,
                                                          std::int32_t index) {
        (void)pager, (void)pageView, (void)index;
    }
    virtual void scrollViewDidEndDeceleratingCurrentIndex(RVPageScrollView& pager, std::int32_t index) {
        (void)pager, (void)index;
    }
};

class RVPageScrollView : public ui::View, public ui::ScrollViewDelegate {
public:
    static std::shared_ptr<RVPageScrollView> initWithFrameWithCountHasDotView(const ui::Rect& frame,
                                                                             std::uint64_t count, bool hasDotView);
    static std::shared_ptr<RVPageScrollView> initWithFrameWithCount(const ui::Rect& frame, std::uint64_t count) {
        return initWithFrameWithCountHasDotView(frame, count, false);
    }
    // A plain view: no scroll view, no pages.
    static std::shared_ptr<RVPageScrollView> initWithFrame(const ui::Rect& frame);

    std::shared_ptr<RVPageScrollViewDelegate> selfDelegate() const { return selfDelegate_.lock(); }
    // Kept only while none is held; the first one also gets the pages built.
    void setSelfDelegate(const std::shared_ptr<RVPageScrollViewDelegate>& observer);

    std::uint64_t pViewCount() const { return pViewCount_; }
    std::int32_t currentPage() const { return currentPage_; }
    bool pHasDotView() const { return pHasDotView_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<RVDotView>& dotView() const { return dotView_; }

    void nextPage();
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

protected:
    RVPageScrollView(const ui::Rect& frame, std::uint64_t count, bool hasDotView, bool paged)
        : View(frame), pViewCount_(count), pHasDotView_(hasDotView), paged_(paged) {}
    void init() override;

private:
    void buildPages();

    std::uint64_t pViewCount_;
    std::int32_t currentPage_ = 0;
    bool pHasDotView_;
    bool paged_;
    bool pagesBuilt_ = false;
    std::weak_ptr<RVPageScrollViewDelegate> selfDelegate_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<RVDotView> dotView_;
};

}  // namespace kvr
