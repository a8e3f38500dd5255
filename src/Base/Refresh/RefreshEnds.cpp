/*
 * Puts the refresh operations of a list on top of RefreshDrive. Each method asks the subclass for
 * its current list, holds it for the length of the call and passes it on, or returns when there is
 * none. Nothing is cached, so a list that is replaced needs its ends installed again.
 */
#include "Base/Refresh/RefreshEnds.h"

#include "Base/Refresh/RefreshDrive.h"
#include "Platform/UI/ScrollView.h"

namespace kvr {

// Without a list the block is dropped, not kept for later, so the list must exist before this is
// called.
void RefreshEnds::initDownPullRefreshWithBlock(Block block) {
    if (auto list = refreshScrollView()) RefreshDrive::installDownPull(*list, std::move(block));
}
void RefreshEnds::initUpPullRefreshWithBlock(Block block) {
    if (auto list = refreshScrollView()) RefreshDrive::installUpPull(*list, std::move(block));
}
void RefreshEnds::headerBeginRefreshing() {
    if (auto list = refreshScrollView()) RefreshDrive::headerBeginRefreshing(*list);
}
void RefreshEnds::footerBeginRefreshing() {
    if (auto list = refreshScrollView()) RefreshDrive::footerBeginRefreshing(*list);
}
void RefreshEnds::headerEndRefreshing() {
    if (auto list = refreshScrollView()) RefreshDrive::headerEndRefreshing(*list);
}
void RefreshEnds::footerEndRefreshing() {
    if (auto list = refreshScrollView()) RefreshDrive::footerEndRefreshing(*list);
}
// Hiding changes visibility only and does not end a refresh that is running.
void RefreshEnds::hiddenRefreshHeader() {
    if (auto list = refreshScrollView()) RefreshDrive::setHeaderHidden(*list, true);
}
void RefreshEnds::hiddenRefreshFooter() {
    if (auto list = refreshScrollView()) RefreshDrive::setFooterHidden(*list, true);
}
void RefreshEnds::showRefreshHeader() {
    if (auto list = refreshScrollView()) RefreshDrive::setHeaderHidden(*list, false);
}
void RefreshEnds::showRefreshFooter() {
    if (auto list = refreshScrollView()) RefreshDrive::setFooterHidden(*list, false);
}
void RefreshEnds::noticeNoMoreData() {
    if (auto list = refreshScrollView()) RefreshDrive::noticeNoMoreData(*list);
}
void RefreshEnds::resetNoMoreData() {
    if (auto list = refreshScrollView()) RefreshDrive::resetNoMoreData(*list);
}
// An offset set before the header is installed is not remembered; install first, then set it.
void RefreshEnds::setRefreshHeaderOffsetY(double offsetY) {
    if (auto list = refreshScrollView()) RefreshDrive::setHeaderOffsetY(*list, offsetY);
}

}  // namespace kvr
