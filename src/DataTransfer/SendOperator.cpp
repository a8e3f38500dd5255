/*
 * Stands between the board and the session and decides which commands may pass. Commands that
 * depend on the drawing permission fetch the session through allowed(), the others through
 * delegate(), and both give null when the session is gone. Quiz calls also need the session to be
 * a LessonCommandSession and return its answer. The session is locked anew for each call and kept
 * alive until that call ends.
 */
#include "DataTransfer/SendOperator.h"

#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/SDKInterface.h"

namespace kvr {

namespace {
// The one order for which sendStateAndUserUri drops the account and calls sendState.
constexpr std::int32_t kSendClearBoardOrder = 8;
}

std::shared_ptr<SendOperator> SendOperator::create(std::shared_ptr<DoodleMainManager> board) {
    // allowed() uses board_ without a null check, so the fallback has to be chosen before
    // construction.
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    return std::shared_ptr<SendOperator>(new SendOperator(std::move(board)));
}

// The permission is asked on every call, so a change in the board state takes effect with the next
// command. Callers get the same null for a refused permission and for a missing session, and drop
// the command silently in both cases.
std::shared_ptr<SDKInterface> SendOperator::allowed() const { return board_->canTouch() ? delegate() : nullptr; }

void SendOperator::doDoodle(const std::shared_ptr<DoodleAction>& stroke) {
    if (auto session = allowed()) session->doDoodle(stroke);
}

// The parameter is left unnamed because the page comes from the board state.
void SendOperator::clean(std::int32_t) {
    if (auto session = allowed()) session->clean(board_->pageId());
}

// Unlike clean, this uses the page it is given and does not ask for the drawing permission.
void SendOperator::cleanWithoutSend(std::int32_t pageId) {
    if (auto session = delegate()) session->cleanWithoutSend(pageId);
}

void SendOperator::scrollContentOffsetPageId(float fraction, std::uint64_t pageId) {
    // The session takes 32-bit page ids, so the caller's page is converted here; it is not
    // replaced by the board's current page as in clean.
    if (auto session = allowed()) session->scrollContentOffsetPageId(fraction, static_cast<std::int32_t>(pageId));
}

void SendOperator::sendImageUrl(const std::string& url) {
    if (auto session = allowed()) session->sendImageWithUrlPage(url, board_->pageId());
}

// As in clean, the given page is ignored and the board's current one is sent along with the list.
void SendOperator::sendImageWithUrlsPageUserUri(const std::string& list, std::uint64_t, const std::string& account) {
    if (auto session = allowed()) session->sendImageWithUrlsPageUserUri(list, board_->pageId(), account);
}

void SendOperator::sendState(std::int32_t order) {
    if (auto session = allowed()) session->sendState(order);
}

void SendOperator::sendStateAndUserUri(std::int32_t order, const std::optional<std::string>& account) {
    auto session = delegate();
    if (!session) return;
    // With order 8 and an account, the session gets sendState(8) and the account is lost; with
    // order 3 it gets sendStateAndUserUri(3, account). Calling the session directly matters,
    // because this class's own sendState would stop the order while drawing is not allowed.
    if (order == kSendClearBoardOrder)
        session->sendState(order);
    else
        session->sendStateAndUserUri(order, account);
}

void SendOperator::selectPage(std::int32_t pageId) {
    if (auto session = allowed()) session->selectPage(pageId);
}

// Not tied to the drawing permission, so the session can still be moved to another page when
// selectPage would be refused.
void SendOperator::selectPageNoSendCmd(std::int32_t pageId) {
    if (auto session = delegate()) session->selectPageNoSendCmd(pageId);
}

void SendOperator::sendImageToTeacherWithImageUrl(const std::string& url) {
    if (auto session = delegate()) session->delegateSendImageToTeacherWithImageUrl(url);
}

void SendOperator::teacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(bool accepted,
                                                                                      const std::string& url,
                                                                                      std::int64_t pageId,
                                                                                      const std::string& account) {
    if (auto session = delegate())
        session->delegateTeacherConfirmRecieveImageOrNotWithRecieveImageUrlPageIdAndAccount(accepted, url, pageId,
                                                                                            account);
}

void SendOperator::stopRecord() {
    if (auto session = delegate()) session->stopRecord();
}

namespace {
// Gives null both for a null session and for one of another class, so the quiz calls below need a
// single check. The result shares ownership with the session passed in.
std::shared_ptr<LessonCommandSession> sendQuizSession(const std::shared_ptr<SDKInterface>& session) {
    return std::dynamic_pointer_cast<LessonCommandSession>(session);
}
}  // namespace

bool SendOperator::publishExamWithPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) {
    auto session = sendQuizSession(delegate());
    // False can mean that there is no suitable session or that the session reported failure; the
    // caller cannot tell which. The same holds for the quiz calls below.
    return session && session->publishExamWithPublishExamModel(exam);
}

bool SendOperator::publishExamWithUserUriPublishExamModel(const std::string& account,
                                                          const std::shared_ptr<PublishExamModel>& exam) {
    auto session = sendQuizSession(delegate());
    return session && session->publishExamWithUserUriPublishExamModel(account, exam);
}

bool SendOperator::republishExamWithUserUriPublishExamModel(const std::string& account,
                                                            const std::shared_ptr<PublishExamModel>& exam) {
    auto session = sendQuizSession(delegate());
    return session && session->republishExamWithUserUriPublishExamModel(account, exam);
}

bool SendOperator::sendMyExamAnswerToTeacherWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply) {
    auto session = sendQuizSession(delegate());
    return session && session->sendMyExamAnswerToTeacherWithReplyExamModel(reply);
}

bool SendOperator::requireStudentResendAnswerWithExamOrder(std::uint64_t examOrder) {
    auto session = sendQuizSession(delegate());
    return session && session->requireStudentResendAnswerWithExamOrder(examOrder);
}

bool SendOperator::publishExamResultWithExamResult(const std::shared_ptr<ExamResultModel>& result) {
    auto session = sendQuizSession(delegate());
    return session && session->publishExamResultWithExamResult(result);
}

bool SendOperator::exitExamWithCourseIdExamOrderOnlineUsersPageId(const std::string& courseId,
                                                                  std::uint64_t examOrder,
                                                                  const ExamModuleData::OnlineUsers& onlineUsers,
                                                                  std::uint64_t pageId) {
    // The course id is the caller's; the board state is not consulted for it.
    auto session = sendQuizSession(delegate());
    return session && session->exitExamWithCourseIdExamOrderOnlineUsersPageId(courseId, examOrder, onlineUsers, pageId);
}

}  // namespace kvr
