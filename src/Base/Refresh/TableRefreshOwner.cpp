/*
 * Keeps one stored action for each end of a table and runs it when that end is pulled. The
 * installed block reaches the owner through a weak pointer and calls headerAction or
 * footererAction, which test the opposite end before running the action.
 */
#include "Base/Refresh/TableRefreshOwner.h"

#include "Base/Refresh/MJAnimationHeader.h"
#include "Base/Refresh/RefreshDrive.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/TableView.h"

namespace kvr {

std::shared_ptr<ui::ScrollView> TableRefreshOwner::refreshScrollView() const { return refreshTableView(); }

void TableRefreshOwner::initDownPullRefreshWithTargetAction(Block action) {
    // The block reads the stored action when it fires, so replacing the member also changes what
    // an installed header runs.
    headerAction_ = std::move(action);
    auto weak = weakRefreshOwner();
    initDownPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->headerAction();
    });
}

void TableRefreshOwner::initUpPullRefreshWithTargetAction(Block action) {
    footerAction_ = std::move(action);
    auto weak = weakRefreshOwner();
    initUpPullRefreshWithBlock([weak] {
        if (auto self = weak.lock()) self->footererAction();
    });
}

void TableRefreshOwner::headerEndRefreshing() {
    RefreshEnds::headerEndRefreshing();
    resetNoMoreData();
}

void TableRefreshOwner::hiddenTableViewHeader() {
    // This is the override above, so hiding the header also clears the no-more-data state.
    headerEndRefreshing();
    hiddenRefreshHeader();
}

void TableRefreshOwner::hiddenTableViewFooter() {
    footerEndRefreshing();
    hiddenRefreshFooter();
}

// The test is repeated here because this method can also be called directly, without a pull. With
// a table but no header there is nothing to end, so the action runs untested.
void TableRefreshOwner::headerAction() {
    auto table = refreshTableView();
    auto header = table ? RefreshDrive::header(*table) : nullptr;
    if (header) {
        RefreshDrive::runUnlessOtherRefreshes(*header, RefreshDrive::footer(*table).get(), headerAction_);
    } else if (table && headerAction_) {
        headerAction_();
    }
}

void TableRefreshOwner::footererAction() {
    auto table = refreshTableView();
    auto footer = table ? RefreshDrive::footer(*table) : nullptr;
    if (footer) {
        RefreshDrive::runUnlessOtherRefreshes(*footer, RefreshDrive::header(*table).get(), footerAction_);
    } else if (table && footerAction_) {
        footerAction_();
    }
}

}  // namespace kvr
