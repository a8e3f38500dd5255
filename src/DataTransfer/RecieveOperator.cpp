/*
 * Hands received board commands to the view that the board state holds at that moment, and drops
 * them when it holds none. The board commands are plain forwards, while quiz commands are first
 * parsed from JSON into a model or dictionary. Published quizzes and answers get a missing course
 * id from the board state and go through the shared ExamModuleData store before the view sees
 * them. Text that cannot be used ends in a log row, since the methods return nothing to the
 * caller. A resend request runs the other way: the stored answer is looked up and handed to the
 * delegate after a delay.
 */
#include "DataTransfer/RecieveOperator.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "CourseHandle/DoodleBoardTarget.h"
#include "CourseHandle/DoodleMainManager.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

constexpr std::uint64_t kRecieveLogLevel = 4;
constexpr std::uint64_t kRecieveLogModule = 2;

// The quiz number of a close or resend command; none (and a log row) when the text is
// unreadable or names no quiz.
std::optional<nlohmann::json> recieveQuizCommand(const std::string& json, const char* what) {
    auto dic = NSDictionaryCategory::DeserializeWithJsonString(json);
    // The object test comes before the key lookup, so an array or a bare number is turned away
    // just like unreadable text, and so is {"id": 0}.
    if (!dic || !dic->is_object() || NSDictionaryCategory::getNSUIntWithKey(*dic, "id") == 0) {
        LogService::saveLocalLogWithLevelModuleText(kRecieveLogLevel, kRecieveLogModule, what);
        return std::nullopt;
    }
    return dic;
}

// Appends the raw command text to the message, so the row shows the payload that failed;
// recieveQuizCommand logs its message alone.
void recieveQuizLog(const std::string& what, const std::string& json) {
    LogService::saveLocalLogWithLevelModuleText(kRecieveLogLevel, kRecieveLogModule, what + json);
}

// Finished: a non-zero status of only the result-sent and ended bits.
bool recieveQuizFinished(std::uint64_t status) {
    constexpr std::uint64_t done = ExamModuleData::kExamResultSent | ExamModuleData::kExamEnded;
    // The mask strips the two finishing bits. Any other bit left over keeps the quiz open, even
    // when the ended bit is set beside it.
    return status != 0 && (status & ~done) == 0;
}

}  // namespace

std::shared_ptr<RecieveOperator> RecieveOperator::create(std::shared_ptr<DoodleMainManager> board) {
    if (!board) board = DoodleMainManager::shareDoodleMainManager();
    // The constructor is private, so std::make_shared cannot reach it and the object is created
    // with new here.
    return std::shared_ptr<RecieveOperator>(new RecieveOperator(std::move(board)));
}

// Callers keep the returned pointer in their if statement, which holds the view alive until the
// forwarded call is over.
std::shared_ptr<DoodleBoardTarget> RecieveOperator::doodleMainView() const { return board_->doodleMainView(); }

void RecieveOperator::procClean() {
    if (auto view = doodleMainView()) view->cleanImages(0);
}

void RecieveOperator::proScroll(float fraction) {
    if (auto view = doodleMainView()) view->srcollAction(fraction);
}

void RecieveOperator::procSelect(std::int32_t pageId) {
    if (auto view = doodleMainView()) view->receiveSelectPage(pageId);
}

void RecieveOperator::proDoodleAction(const std::shared_ptr<DoodleAction>& stroke) {
    if (auto view = doodleMainView()) view->proDoodleAction(stroke);
}

void RecieveOperator::procState(std::int32_t order) {
    if (auto view = doodleMainView()) view->recieveState(order);
}

void RecieveOperator::procStateAndUserUri(std::int32_t order, const std::string& account) {
    if (auto view = doodleMainView()) view->recieveStateAndUserUri(order, account);
}

void RecieveOperator::receiveImageUrlAndPageId(const std::string& url, std::int32_t pageId) {
    if (auto view = doodleMainView()) view->receiveImageUrlAndPageId(url, pageId);
}

void RecieveOperator::procImageUrlsForUserUri(const std::string& list, const std::string& account) {
    if (auto view = doodleMainView()) view->proImageUrlsUserUri(list, account);
}

void RecieveOperator::procSelectForUserUri(std::int32_t pageId, const std::string& account) {
    if (auto view = doodleMainView()) view->receiveSelectPageForUserUri(pageId, account);
}

void RecieveOperator::procRestorePageStrokes(std::int32_t pageId,
                                            const std::vector<std::shared_ptr<DoodleAction>>& strokes) {
    if (auto view = doodleMainView()) view->restorePageStrokes(pageId, strokes);
}

// An identity function that was set wins over the signed-in user. With neither, the result is an
// empty string, which receiveResendReplyExamCmd takes as a reason to stop.
std::string RecieveOperator::userIdentity() const {
    if (userIdentity_) return userIdentity_();
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    return user ? user->getUserId() : std::string();
}

void RecieveOperator::receiveTeacherExam(const std::string& json) {
    auto exam = BaseModel::modelWithJsonText<PublishExamModel>(json);
    auto exams = ExamModuleData::sharedExamModuleData();
    if (exam) {
        // Filled in before the lookup and the insert, so that both work with the same course and
        // the dereference below has a value to read.
        if (!exam->courseId() || exam->courseId()->empty()) exam->setCourseId(board_->courseId());
        if (exams->isExistReplyExamWithCourseIdExamOrderUserId(*exam->courseId(), exam->examOrder(), userIdentity()))
            return;  // answered already
    }
    // A quiz that parsed but could not be stored is logged and still shown; only unreadable text
    // ends the method here.
    if (!exam || !exams->insertPublishExam(exam)) recieveQuizLog("接收老师发的测验题目失败:", json);
    if (!exam) return;
    if (auto view = doodleMainView()) view->receiveTeacherExam(exam);
}

void RecieveOperator::receiveStudentAnswer(const std::string& json, const std::optional<std::string>& senderIdentity) {
    auto reply = BaseModel::modelWithJsonText<ReplyExamModel>(json);
    if (!reply) {
        recieveQuizLog("接收学生的测验答案失败:", json);
        return;
    }
    if (!reply->courseId() || reply->courseId()->empty()) reply->setCourseId(board_->courseId());
    // The sender's identity takes precedence over the user id written in the answer. That id is
    // used only when no sender is given, and a missing one becomes an empty string.
    const std::string who = senderIdentity.value_or(reply->userId().value_or(""));
    auto exams = ExamModuleData::sharedExamModuleData();
    // The first stored answer of a user to a quiz stands: a repeated one is neither stored nor
    // shown again.
    if (exams->isExistReplyExamWithCourseIdExamOrderUserId(*reply->courseId(), reply->examOrder(), who)) return;
    const bool stored = senderIdentity ? exams->insertReceivedReplyExamFromSender(reply, *senderIdentity)
                                       : exams->insertReplyExam(reply);
    if (!stored) {
        recieveQuizLog("保存学生答案数据失败:", json);
        return;
    }
    auto exam = exams->getPublishExamWithCourseIdExamOrder(*reply->courseId(), reply->examOrder());
    // An answer that arrives after the quiz has finished is already stored by now, but the view is
    // not told. When the quiz itself is not in the store, its state is unknown and the answer is
    // shown.
    if (exam && recieveQuizFinished(exam->examStatus())) return;
    if (auto view = doodleMainView()) view->receiveStudentAnswer(reply);
}

void RecieveOperator::receiveExamResult(const std::string& json) {
    auto result = BaseModel::modelWithJsonText<ExamResultModel>(json);
    if (!result) {
        recieveQuizLog("接收测验结果失败:", json);
        return;
    }
    // A result is not written to the store here; it only gets its course and goes to the view.
    if (!result->courseId() || result->courseId()->empty()) result->setCourseId(board_->courseId());
    if (auto view = doodleMainView()) view->receiveExamResult(result);
}

void RecieveOperator::receiveExitExamCmd(const std::string& json) {
    auto dic = recieveQuizCommand(json, "老师的结束测验的命令所带参数有误");
    if (!dic) return;
    const auto examOrder = NSDictionaryCategory::getNSUIntWithKey(*dic, "id");
    // The view hears of the end first; the status in the store is changed only after its call has
    // returned.
    if (auto view = doodleMainView())
        view->receiveExitExamCmdWithExamOrderPageId(examOrder, NSDictionaryCategory::getNSUIntWithKey(*dic, "pageId"));
    auto exams = ExamModuleData::sharedExamModuleData();
    // The quiz is looked up under the board's current course, since the command is read only for
    // its quiz number and page.
    if (auto exam = exams->getPublishExamWithCourseIdExamOrder(board_->courseId(), examOrder)) {
        // With this status recieveQuizFinished holds for the quiz, so answers arriving later are
        // stored without being shown.
        exam->setExamStatus(ExamModuleData::kExamEnded);
        exams->updateExamStatus(exam);
    }
}

void RecieveOperator::receiveResendReplyExamCmd(const std::string& json) {
    auto dic = recieveQuizCommand(json, "学生收到老师要求再发一次测验答案的指令所带参数有误");
    if (!dic) return;
    const std::string course = board_->courseId(), identity = userIdentity();
    // The stored answer is found by course, quiz number and user together, so without a course or
    // a user there is nothing to look up.
    if (course.empty() || identity.empty()) return;
    auto reply = ExamModuleData::sharedExamModuleData()->getReplyExamWithCourseIdExamOrderUserId(
        course, NSDictionaryCategory::getNSUIntWithKey(*dic, "id"), identity);
    if (!reply) return;
    // Held weakly so that the waiting block does not keep the session alive; if it goes away
    // within the second, nothing is sent. The delegate is the one set when the command arrived,
    // and the block does not capture this, so the operator itself may be gone by then.
    std::weak_ptr<RecieveOperatorDelegate> weak = delegate_;
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        nullptr,
        [weak, reply] {
            if (auto delegate = weak.lock()) delegate->sendAnswerToTeacherWithModel(reply);
        },
        1.0);
}

void RecieveOperator::proRecieveImageFromStudentWithImageUrlAndAccount(const std::string& url,
                                                                      const std::string& account) {
    if (auto view = doodleMainView()) view->recieveImageFromStudentWithImageUrlAddAccount(url, account);
}

void RecieveOperator::proRecieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAndAccount(
    bool accepted, const std::string& url, std::int64_t pageId, const std::string& account) {
    if (auto view = doodleMainView())
        view->recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(accepted, url, pageId,
                                                                                         account);
}

}  // namespace kvr
