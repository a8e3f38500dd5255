/*
 * Installs the two refresh ends on a scroll view and forwards later operations to whichever ends
 * it finds there. It keeps no state: each call looks the header or footer up from the scroll view
 * again. The installed blocks do the same when a pull fires, and pass the opposite end to one
 * shared test that decides whether the caller's block runs.
 */
#include "Base/Refresh/RefreshDrive.h"

#include "Base/Refresh/MJAnimationHeader.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/ScrollView.h"

namespace kvr {

std::shared_ptr<MJAnimationHeader> RefreshDrive::installDownPull(ui::ScrollView& scrollView, Block block) {
    std::weak_ptr<ui::ScrollView> weak = scrollView.sharedAs<ui::ScrollView>();
    // The header is made with an empty block because the real one needs a weak pointer to the
    // finished header. A strong pointer would make the header own itself through its block and
    // never be released.
    auto header = MJAnimationHeader::headerWithRefreshingBlock({});
    std::weak_ptr<MJAnimationHeader> weakHeader = header;
    header->setRefreshingBlock([weak, weakHeader, block] {
        auto sv = weak.lock();
        // The footer is looked up when the pull fires, not at installation, so the ends may be
        // installed in either order and a replaced footer is still seen.
        if (auto self = weakHeader.lock(); sv && self) runUnlessOtherRefreshes(*self, footer(*sv).get(), block);
    });
    header->lastUpdatedTimeLabel()->setHidden(true);
    header->attachToScrollView(scrollView);
    return header;
}

std::shared_ptr<ui::RefreshFooter> RefreshDrive::installUpPull(ui::ScrollView& scrollView, Block block) {
    std::weak_ptr<ui::ScrollView> weak = scrollView.sharedAs<ui::ScrollView>();
    auto footerView = ui::RefreshFooter::footerWithRefreshingBlock({}, ui::RefreshFooterStyle::Back);
    std::weak_ptr<ui::RefreshFooter> weakFooter = footerView;
    // As with the header, both captures are weak, and the block does nothing once the scroll view
    // or the footer is gone.
    footerView->setRefreshingBlock([weak, weakFooter, block] {
        auto sv = weak.lock();
        if (auto self = weakFooter.lock(); sv && self) runUnlessOtherRefreshes(*self, header(*sv).get(), block);
    });
    footerView->setTitleForState("上拉加载更多", ui::RefreshState::Idle);
    footerView->setTitleForState("松开加载更多", ui::RefreshState::Pulling);
    footerView->setTitleForState("加载中...", ui::RefreshState::Refreshing);
    footerView->setTitleForState("已经全部加载完毕", ui::RefreshState::NoMoreData);
    footerView->arrowView()->setImage(BaseHelper::themeImageWithImageName("Refresh.pics/arrow"));
    footerView->attachToScrollView(scrollView);
    return footerView;
}

// A null `other` counts as not refreshing, so a list with one end installed still loads. When the
// block runs, `self` is not ended here; that is left to a later call such as headerEndRefreshing.
void RefreshDrive::runUnlessOtherRefreshes(ui::RefreshComponent& self, const ui::RefreshComponent* other,
                                           const Block& block) {
    if (other && other->state() == ui::RefreshState::Refreshing) {
        self.endRefreshing();
        return;
    }
    if (block) block();
}

// A header of another class reads as null here, so the header operations below leave it alone.
std::shared_ptr<MJAnimationHeader> RefreshDrive::header(const ui::ScrollView& scrollView) {
    return std::dynamic_pointer_cast<MJAnimationHeader>(ui::RefreshHeader::headerOfScrollView(scrollView));
}

std::shared_ptr<ui::RefreshFooter> RefreshDrive::footer(const ui::ScrollView& scrollView) {
    return ui::RefreshFooter::footerOfScrollView(scrollView);
}

void RefreshDrive::headerBeginRefreshing(const ui::ScrollView& scrollView) {
    if (auto h = header(scrollView)) h->beginRefreshing();
}
void RefreshDrive::footerBeginRefreshing(const ui::ScrollView& scrollView) {
    if (auto f = footer(scrollView)) f->beginRefreshing();
}
void RefreshDrive::headerEndRefreshing(const ui::ScrollView& scrollView) {
    if (auto h = header(scrollView)) h->endRefreshing();
}
void RefreshDrive::footerEndRefreshing(const ui::ScrollView& scrollView) {
    if (auto f = footer(scrollView)) f->endRefreshing();
}
void RefreshDrive::noticeNoMoreData(const ui::ScrollView& scrollView) {
    if (auto f = footer(scrollView)) f->endRefreshingWithNoMoreData();
}
void RefreshDrive::resetNoMoreData(const ui::ScrollView& scrollView) {
    if (auto f = footer(scrollView)) f->resetNoMoreData();
}
void RefreshDrive::setHeaderHidden(const ui::ScrollView& scrollView, bool hidden) {
    if (auto h = header(scrollView)) h->setHidden(hidden);
}
void RefreshDrive::setFooterHidden(const ui::ScrollView& scrollView, bool hidden) {
    if (auto f = footer(scrollView)) f->setHidden(hidden);
}
void RefreshDrive::setHeaderOffsetY(const ui::ScrollView& scrollView, double offsetY) {
    if (auto h = header(scrollView)) h->setOffsetY(offsetY);
}

}  // namespace kvr
