// The board following the others' page, scroll and state, and telling them its own.
#include "TAVCourse/Board/CourseWareView.h"

#include <iostream>

#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleMainView.h"
#include "TAVCourse/Board/CourseWareCache.h"
#include "TAVCourse/Board/CourseWareViewParts.h"

namespace kvr {

// --- Following ---

void CourseWareView::receivePageId(std::int32_t pageId) {
    auto where = pages_.locate(pageId);
    // An id that belongs to no kind has no page to show. A repeat of lastDoodlePage_ is dropped so
    // the kind switch does not run again: with 7 held there, a received 7 ends here and
    // receiveDoodlePage_ keeps its old value.
    if (!where || pageId == lastDoodlePage_) return;
    receiveDoodlePage_ = pageId;
    drawMainView_->setPageId(pageId);
    std::cout << "receivePageId [行号:" << __LINE__ << "] 收到pageID:" << pageId << std::endl;
    // Both indexes must be stored before the switch below, because the changeTo methods take no
    // page and can learn it only from the model.
    pages_.setRememberedIndex(where->kind, where->index);
    pages_.setNowPageIndex(where->index);
    switch (where->kind) {
        case CourseWarePageModel::kKindAssistant: changeToAssistant(); break;
        case CourseWarePageModel::kKindTeacher: changeToDefault(); break;
        case CourseWarePageModel::kKindPaper: changeToPaper(true); break;
        // Camera pages land here, and so would any kind added without a case of its own.
        default: changeToCamera(true); break;
    }
}

void CourseWareView::recieveScroll(float fraction) {
    // The page cells have no scrollable height of their own: the position is kept.
    offSetPoint_ = ui::Point{0, 0};
    (void)fraction;
}

void CourseWareView::setImageContentOffset(ui::Point offset) {
    offSetPoint_ = offset;
    drawMainView_->setContentOffsetWithAnimated(offset, true);
    // Saved under the lesson and the user identity together, so two users of one lesson keep
    // separate positions.
    CourseWareCache::setCacheCourseIdAndOffsetPoint(courseId_, offset, cacheIdentity());
}

void CourseWareView::recieveState(std::int32_t order) {
    // An order without a sender is marked by nullopt, not by an empty account.
    tellDelegate([order](CourseWareViewDelegate& d) { d.receiveOrderAndUserUri(order, std::nullopt); });
}

void CourseWareView::recieveStateAndUserUri(std::int32_t order, const std::string& account) {
    tellDelegate([&](CourseWareViewDelegate& d) { d.receiveOrderAndUserUri(order, account); });
}

// --- Sending ---

void CourseWareView::sendSelectPage() { drawMainView_->tellSelectPage(board_->pageId()); }
void CourseWareView::sendSelectPageNoSendCmd() { drawMainView_->tellSelectPageNoSendCmd(board_->pageId()); }
void CourseWareView::sendPageAndUrlsToUserUri(const std::string& account) {
    // The photo addresses are read at the moment of sending, so the receiver gets the current
    // list.
    drawMainView_->sendPageAndImagesUserUri(getCameraImageUrls(), account);
}
void CourseWareView::sendScrollOffSet() { drawMainView_->tellScrollOffSet(); }
// The drawing view takes 32 bits, so an order above 2147483647 would not keep its value.
void CourseWareView::sendOrder(std::int64_t order) { drawMainView_->tellState(static_cast<std::int32_t>(order)); }
void CourseWareView::sendOrderWithLoginUri(std::int64_t order) {
    drawMainView_->tellStateAndUserUri(static_cast<std::int32_t>(order), ParticipantDisplayModel::getDiaplayNameJson());
}
void CourseWareView::recordCleanCommandWithPage(std::int64_t pageId) {
    drawMainView_->recordCleanCommandWithPage(static_cast<std::int32_t>(pageId));
}

}  // namespace kvr
