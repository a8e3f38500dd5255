/*
 * Runs the quizzes of a lesson: numbers and stores them, takes in answers, computes the statistics
 * and reports start and result to the server. A quiz is identified by lesson id plus order number,
 * and a reply by these two plus the user id. The adapters hold the state, so the statistics are
 * recomputed from stored replies at each call. The usual path is teacherSaveExam, then received
 * replies while the quiz is open, then exitExamWithCourseIdExamOrderOnlineUsers. Marking the
 * user's own row is a separate step on a finished result.
 */
#include "BaseDatas/Module/ExamModuleData.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/PublishExamDataAdapter.h"
#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/PublishTestParam.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Model/ReportTestResultParam.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

bool blank(const OptText& text) { return NSStringCategory::isNullOrEmpty(text); }

}  // namespace

// ---- Quizzes ----

bool ExamModuleData::teacherCreatePublishExam(const std::shared_ptr<PublishExamModel>& exam) {
    // The numbering below runs per lesson, so a quiz without a lesson id can't be given an order;
    // the check also guards the dereference.
    if (!exam || blank(exam->courseId())) return false;
    // Overwrites any order the caller had set: with 3 as the lesson's highest stored order, this
    // quiz becomes 4. The number stays on the caller's object, where later steps read it.
    exam->setExamOrder(PublishExamDataAdapter::getMaxExamOrderWithCourseId(*exam->courseId()) + 1);
    return PublishExamDataAdapter::insertWithPublishExamModel(exam);
}

// The result tells only whether the quiz was stored locally. The server request follows a
// successful insert, and its outcome is merely printed, so a true return doesn't mean the server
// accepted the quiz.
bool ExamModuleData::teacherSaveExam(const std::shared_ptr<PublishExamModel>& exam) {
    if (!teacherCreatePublishExam(exam)) return false;
    // Built after the insert step because the exam has its order number only from then on.
    auto param = PublishTestParam::createWithPublishExamModel(exam);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestPublishTestWithParam(
        param, nullptr, [](const nlohmann::json&) { std::fprintf(stderr, "%s[行号:%d] 发起测验请求成功\n", __func__, __LINE__); },
        [](const std::string&) { std::fprintf(stderr, "%s[行号:%d] 发起测验请求失败\n", __func__, __LINE__); });
    return true;
}

// Unlike teacherCreatePublishExam, keeps the order number the exam already carries.
bool ExamModuleData::insertPublishExam(const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam || blank(exam->courseId())) return false;
    return PublishExamDataAdapter::insertWithPublishExamModel(exam);
}

bool ExamModuleData::updateExamStatus(const std::shared_ptr<PublishExamModel>& exam) {
    if (!exam || blank(exam->courseId())) return false;
    return PublishExamDataAdapter::updateResultComplete(exam);
}

std::shared_ptr<PublishExamModel> ExamModuleData::getLastPublishExamWithCourseId(const std::string& courseId) {
    return PublishExamDataAdapter::getLastPublishExamWithCourseId(courseId);
}

std::shared_ptr<PublishExamModel> ExamModuleData::getPublishExamWithCourseIdExamOrder(const std::string& courseId,
                                                                                      std::uint64_t examOrder) {
    return PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder(courseId, examOrder);
}

// Looks at the lesson's last quiz only. False means either that it isn't completed or that the
// lesson has no quiz, so callers can't tell the two apart here.
bool ExamModuleData::examIsCompleteWithCourseId(const std::string& courseId) {
    auto exam = getLastPublishExamWithCourseId(courseId);
    return exam && exam->isCompleted();
}

// ---- Answers ----

bool ExamModuleData::insertReplyExam(const std::shared_ptr<ReplyExamModel>& reply) {
    // All three parts of the reply's key must be present; order 0 counts as unset, and a refusal
    // is logged.
    if (!reply || blank(reply->userId()) || blank(reply->courseId()) || reply->examOrder() == 0) {
        // Missing parts stay empty but keep their separators: user "12_4" without a lesson and
        // with order 0 gives "12_4__0", and a null reply gives "__0".
        std::string text = (reply ? reply->userId().value_or("") : std::string()) + "_" +
                           (reply ? reply->courseId().value_or("") : std::string()) + "_" +
                           std::to_string(reply ? reply->examOrder() : 0);
        LogService::saveLocalLogWithLevelModuleKeywordText(4, 2, "insertReplyExam_Error", text);
        return false;
    }
    return ReplyExamDataAdapter::insertWithReplyExamModel(reply);
}

// The gate for replies that come from another member; they are checked against the sender's
// identity and the stored quiz before insertReplyExam sees them. Refusals made here return false
// without a log entry.
bool ExamModuleData::insertReceivedReplyExamFromSender(const std::shared_ptr<ReplyExamModel>& reply,
                                                       const std::string& senderIdentity) {
    if (!reply || NSStringCategory::isNullOrEmpty(senderIdentity)) return false;
    // Only students answer: a parent's or an assistant's reply counts for nothing.
    const auto cut = senderIdentity.find('_');
    // The role is all that follows the first underscore: "15_4" passes, while "15_3", "15" and
    // "15_4_1" are refused.
    if (cut == std::string::npos || senderIdentity.substr(cut + 1) != "4") return false;
    // Nobody answers in another member's name.
    if (!blank(reply->userId()) && *reply->userId() != senderIdentity) return false;
    if (blank(reply->courseId())) return false;
    auto exam = getPublishExamWithCourseIdExamOrder(*reply->courseId(), reply->examOrder());
    // Ending a quiz sets kExamEnded, so once that status is stored a late answer is turned away,
    // as is one for an unknown order.
    if (!exam || exam->examStatus() != kExamOpen) return false;
    // Fills in the id when the reply came without one; a different id has already been refused
    // above.
    reply->setUserId(senderIdentity);
    return insertReplyExam(reply);
}

std::shared_ptr<ReplyExamModel> ExamModuleData::getReplyExamWithCourseIdExamOrderUserId(const std::string& courseId,
                                                                                        std::uint64_t examOrder,
                                                                                        const std::string& userId) {
    return ReplyExamDataAdapter::getReplyExamWithCourseIdExamOrderUserId(courseId, examOrder, userId);
}

bool ExamModuleData::isExistReplyExamWithCourseIdExamOrderUserId(const std::string& courseId,
                                                                 std::uint64_t examOrder,
                                                                 const std::string& userId) {
    return ReplyExamDataAdapter::isExistReplyExamWithCourseIdExamOrderUserId(courseId, examOrder, userId);
}

// ---- Statistics ----

std::shared_ptr<ExamResultModel> ExamModuleData::getExamResultWithCourseIdExamOrderOnlineUsers(
    const std::string& courseId, std::uint64_t examOrder, const OnlineUsers& onlineUsers) {
    auto exam = getPublishExamWithCourseIdExamOrder(courseId, examOrder);
    if (!exam) return nullptr;
    return getExamResultWithPublishExamModelOnlineUsers(exam, onlineUsers);
}

// Null comes back only for a null exam; a quiz nobody answered still yields a result.
std::shared_ptr<ExamResultModel> ExamModuleData::getExamResultWithPublishExamModelOnlineUsers(
    const std::shared_ptr<PublishExamModel>& exam, const OnlineUsers& onlineUsers) {
    if (!exam) return nullptr;
    const OptText& courseId = exam->courseId();
    const std::uint64_t examOrder = exam->examOrder();
    // Parsed once and used for both the ranking and the right count, so the two judge by the same
    // answer.
    const auto rightAnswer = ReplyExamModel::answerFromJsonText(exam->answer());

    auto result = ExamResultModel::create();
    result->setAttendCount(
        static_cast<std::uint64_t>(ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrder(courseId, examOrder)));

    std::vector<std::shared_ptr<ExamResultItem>> details;
    // Options are numbered from 0: an item count of 4 gives rows 0 to 3, including options nobody
    // chose. The cap bounds the number of queries whatever count the quiz carries.
    const std::uint64_t options = std::min(exam->itemCount(), kMaxItemCount);
    for (std::uint64_t option = 0; option < options; ++option) {
        auto count = ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswer(courseId, examOrder, option);
        details.push_back(ExamResultItem::createWithAnswerCount(option, static_cast<std::uint64_t>(count)));
    }
    result->setAnswerDetails(std::move(details));

    std::vector<std::shared_ptr<ExamRankUser>> ranking;
    auto fastest = ReplyExamDataAdapter::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(courseId, examOrder,
                                                                                               rightAnswer, kRankLimit);
    // No list from the adapter is treated as an empty ranking.
    for (auto& reply : fastest.value_or(ReplyExamDataAdapter::ReplyList{})) {
        auto row = ExamRankUser::createExamRankUserWithReplyExamModel(reply);
        // The values stored with the reply come first, as the fallback for members who have left
        // or whose entry is null.
        row->setImage(reply->userImage());
        row->setDisplayName(reply->displayName());
        // A member still online shows as the lesson knows them now.
        auto member = onlineUsers.find(reply->userId().value_or(""));
        if (member != onlineUsers.end() && member->second) {
            row->setImage(member->second->getUAvatar());
            row->setDisplayName(member->second->getUName());
        }
        ranking.push_back(row);
    }
    result->setListUsers(std::move(ranking));
    // Counted by its own query, since the ranking stops at kRankLimit and its size can't stand for
    // the number of right answers.
    result->setRightCount(static_cast<std::uint64_t>(
        ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswers(courseId, examOrder, rightAnswer)));

    // sortUserForExamResultForUser later finds the user's reply and the right answer through these
    // copied fields, without the exam at hand.
    result->setCourseId(courseId);
    result->setExamOrder(examOrder);
    result->setPageId(exam->pageId());
    result->setExamType(exam->examType());
    result->setAnswer(exam->answer());
    result->setCourseImageUrl(exam->courseImageUrl());
    // The members online at this moment, not those who answered: with 20 replies stored and 15
    // members left online, the attend count is 20 and the total 15.
    result->setTotal(onlineUsers.size());
    return result;
}

void ExamModuleData::exitExamWithCourseIdExamOrderOnlineUsers(const std::string& courseId, std::uint64_t examOrder,
                                                             const OnlineUsers& onlineUsers) {
    auto exam = getPublishExamWithCourseIdExamOrder(courseId, examOrder);
    if (!exam) return;
    // The status changes before the statistics are taken, so that replies arriving afterwards are
    // refused instead of missing from the reported figures.
    exam->setExamStatus(kExamEnded);
    updateExamStatus(exam);
    auto result = getExamResultWithPublishExamModelOnlineUsers(exam, onlineUsers);
    auto param = ReportTestResultParam::createWithPublishExamModel(result);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requsetRoportTestResultWithParam(
        param, nullptr,
        [](const nlohmann::json&) { std::fprintf(stderr, "%s[行号:%d] 发布测验结果请求成功\n", __func__, __LINE__); },
        [](const std::string&) { std::fprintf(stderr, "%s[行号:%d] 发布测验结果请求失败\n", __func__, __LINE__); });
}

void ExamModuleData::sortUserForExamResult(const std::shared_ptr<ExamResultModel>& result) {
    sortUserForExamResultForUser(result, VNTGlobal::sharedVNTGlobal()->userModel());
}

// Three outcomes: a user already in the ranking has that row marked; one who answered rightly but
// isn't listed gets a row at the end; one without a reply or with a wrong answer leaves the result
// unchanged. An empty ranking is left alone too.
void ExamModuleData::sortUserForExamResultForUser(const std::shared_ptr<ExamResultModel>& result,
                                                  const std::shared_ptr<UserModel>& user) {
    if (!result || result->listUsers().empty()) return;
    if (!user) return;
    const std::string identity = user->getUserId();
    auto own = ReplyExamDataAdapter::getReplyExamWithCourseIdExamOrderUserId(result->courseId(), result->examOrder(),
                                                                            identity);
    if (!own) return;
    // A copy of the list whose pointers still share the rows. Marking a row therefore shows in the
    // result at once, while an added row needs setListUsers at the end.
    auto rows = result->listUsers();
    for (auto& row : rows) {
        if (row && row->userId() == identity) {
            row->setIsSelf(true);
            row->setIsInRank(true);
            return;
        }
    }
    const auto rightAnswer = ReplyExamModel::answerFromJsonText(result->answer());
    if (!ReplyExamDataAdapter::isAnswerRightWithCourseIdExamOrderUserIdAnswers(result->courseId(),
                                                                              result->examOrder(), identity,
                                                                              rightAnswer))
        return;
    auto row = ExamRankUser::createExamRankUserWithReplyExamModel(own);
    row->setImage(user->headImg());
    // The label "我的用时" (my time) replaces the user's name, and the in-rank flag isn't set here,
    // which sets this row apart from a ranked one.
    row->setDisplayName(std::string("我的用时"));
    row->setIsSelf(true);
    rows.push_back(row);
    result->setListUsers(std::move(rows));
}

}  // namespace kvr
