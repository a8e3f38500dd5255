#include "DataTransfer/SendOperator.h"

#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/SDKInterface.h"

namespace kvr {

namespace {
constexpr std::int32_t kSendClearBoardOrder = 8;
}

std::shared_ptr<SendOperator> SendOperator::create(std::shared_ptr<DoodleMainManager> board) {
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return std::shared_ptr<SendOperator>(new SendOperator(std::move(board)));
}

std::shared_ptr<SDKInterface> SendOperator::allowed() const { return board_->canTouch() ? delegate() : nullptr; }

void SendOperator::doDoodle(const std::shared_ptr<DoodleAction>& stroke) {
    if (auto session = allowed()) session->doDoodle(stroke);
}

void SendOperator::clean(std::int32_t) {
    if (auto session = allowed()) session->clean(board_->pageId());
}

void SendOperator::cleanWithoutSend(std::int32_t pageId) {
    if (auto session = delegate()) session->cleanWithoutSend(pageId);
}

void SendOperator::scrollContentOffsetPageId(float fraction, std::uint64_t pageId) {
    if (auto session = allowed()) session->scrollContentOffsetPageId(fraction, static_cast<std::int32_t>(pageId));
}

void SendOperator::sendImageUrl(const std::string& url) {
    if (auto session = allowed()) session->sendImageWithUrlPage(url, board_->pageId());
}

void SendOperator::sendImageWithUrlsPageUserUri(const std::string& list, std::uint64_t, const std::string& account) {
    if (auto session = allowed()) session->sendImageWithUrlsPageUserUri(list, board_->pageId(), account);
}

void SendOperator::sendState(std::int32_t order) {
    if (auto session = allowed()) session->sendState(order);
}

void SendOperator::sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account) {
    auto session = delegate();
    if (!session) return;
    if (order == kSendClearBoardOrder)
        session->sendState(order);
    else
        session->sendStateAndUserUri(order, account);
}

void SendOperator::selectPage(std::int32_t pageId) {
    if (auto session = allowed()) session->selectPage(pageId);
}

void SendOperator::selectPageNoSendCmd(std::int32_t pageId) {
    if (auto session = delegate()) session->selectPageNoSendCmd(pageId);
}

void SendOperator::sendImageToTeacherWithImageUrl(const std::string& url) {
    if (auto session = delegate()) session->delegateSendImageToTeacherWithImageUrl(url);
}

void SendOperator::teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool accepted,
                                                                                      const std::string& url,
                                                                                      std::uint64_t pageId,
                                                                                      const std::string& account) {
    if (auto session = delegate())
        session->delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(accepted, url, pageId,
                                                                                            account);
}

}  // namespace kvr
