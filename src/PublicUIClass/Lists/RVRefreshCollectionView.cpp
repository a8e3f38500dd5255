#include "PublicUIClass/Lists/RVRefreshCollectionView.h"

namespace kvr {

void RVRefreshCollectionView::noticeNoMoreData() {
    showRefreshFooter();
    RefreshEnds::noticeNoMoreData();
}

void RVRefreshCollectionView::resetNoMoreData() {
    showRefreshFooter();
    RefreshEnds::resetNoMoreData();
}

}  // namespace kvr
