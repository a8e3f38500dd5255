#pragma once
// The refresh drive the list bases share: installs the application's header and the
// standard pull-back footer on a scroll view and keeps the two ends from loading together
// (a pull that starts while the other end is refreshing is ended at once, its block not run).

#include <functional>
#include <memory>

namespace ui {
class RefreshComponent;
class RefreshFooter;
class ScrollView;
}  // namespace ui

namespace kvr {

class MJAnimationHeader;

struct RefreshDrive {
    using Block = std::function<void()>;

    // A new MJAnimationHeader (last-updated time hidden) replacing the scroll view's header.
    static std::shared_ptr<MJAnimationHeader> installDownPull(ui::ScrollView& scrollView, Block block);
    // A new standard pull-back footer (captions and themed arrow) replacing the footer.
    static std::shared_ptr<ui::RefreshFooter> installUpPull(ui::ScrollView& scrollView, Block block);

    // The guarded step of one end: when `other` is refreshing, `self` ends at once and the
    // block does not run.
    static void runUnlessOtherRefreshes(ui::RefreshComponent& self, const ui::RefreshComponent* other,
                                        const Block& block);

    static std::shared_ptr<MJAnimationHeader> header(const ui::ScrollView& scrollView);
    static std::shared_ptr<ui::RefreshFooter> footer(const ui::ScrollView& scrollView);

    // Each does nothing when that end has nothing installed.
    static void headerBeginRefreshing(const ui::ScrollView& scrollView);
    static void footerBeginRefreshing(const ui::ScrollView& scrollView);
    static void headerEndRefreshing(const ui::ScrollView& scrollView);
    static void footerEndRefreshing(const ui::ScrollView& scrollView);
    static void noticeNoMoreData(const ui::ScrollView& scrollView);
    static void resetNoMoreData(const ui::ScrollView& scrollView);
    static void setHeaderHidden(const ui::ScrollView& scrollView, bool hidden);
    static void setFooterHidden(const ui::ScrollView& scrollView, bool hidden);
    static void setHeaderOffsetY(const ui::ScrollView& scrollView, double offsetY);
};

}  // namespace kvr
