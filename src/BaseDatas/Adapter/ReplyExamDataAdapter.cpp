/*
 * Stores members' quiz answers and evaluates them in the database: counts per quiz, per option and
 * per answer set, and the fastest replies. A single reply is addressed by lesson, quiz number and
 * member. quizAnswers builds the condition the counts and the ranking share, and a member or an
 * option is added to it where needed. Counts of answer sets end in
 * getReplyExamCountWithCourseIdExamOrderAnswersUserId, which handles blank input for them.
 */
#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"

#include <limits>

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

namespace {


// Used when the caller passes a limit of 0.
constexpr std::uint64_t kDefaultFastLimit = 5;

DbValue text(const OptText& value) { return DbValue(value); }

// The answers of one quiz, narrowed to those equal to `answers` when it is not empty.
DbCondition quizAnswers(const OptText& courseId, std::uint64_t examOrder, const ReplyExamModel::AnswerList& answers) {
    // The answer is compared as one whole text, so a reply with options 1 and 2 does not match a
    // search for 1 alone.
    SQLiteMapper::Assignments equals{{"courseId", text(courseId)}, {"examOrder", examOrder}};
    if (!answers.empty()) equals.emplace_back("answer", ReplyExamModel::answerText(answers));
    return DbCondition::columnsEqual(std::move(equals));
}

}  // namespace

bool ReplyExamDataAdapter::insertWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply) {
    // The first answer of a member stands: a resent one (to improve a rank) is ignored.
    return reply && SQLiteMapper::insertWhenAbsent(*reply);
}

std::shared_ptr<ReplyExamModel> ReplyExamDataAdapter::getReplyExamWithCourseIdExamOrderUserId(
    const OptText& courseId, std::uint64_t examOrder, const OptText& userId) {
    return SQLiteMapper::searchOneAs<ReplyExamModel>(DbCondition::columnsEqual(
        {{"courseId", text(courseId)}, {"examOrder", examOrder}, {"userId", text(userId)}}));
}

bool ReplyExamDataAdapter::isExistReplyExamWithCourseIdExamOrderUserId(const OptText& courseId,
                                                                       std::uint64_t examOrder,
                                                                       const OptText& userId) {
    return SQLiteMapper::count(ReplyExamModel::schema(), DbCondition::columnsEqual({{"courseId", text(courseId)},
                                                                   {"examOrder", examOrder},
                                                                   {"userId", text(userId)}})) > 0;
}

std::int64_t ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrder(const OptText& courseId,
                                                                          std::uint64_t examOrder) {
    // The empty answer list means no narrowing, so all replies to the quiz count.
    return SQLiteMapper::count(ReplyExamModel::schema(), quizAnswers(courseId, examOrder, {}));
}

std::int64_t ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswer(const OptText& courseId,
                                                                                std::uint64_t examOrder,
                                                                                std::uint64_t option) {
    // The lesson and quiz equalities stay in the condition beside the instr text. SQLite's instr
    // gives a 1-based position, or 0 when nothing is found: option 2 is at 3 in ",1,2,3,". The
    // stored answer must have a comma at both ends for this to work. A reply with several options
    // counts for each of them, so the option counts can add up to more than the number of replies.
    DbCondition where = quizAnswers(courseId, examOrder, {});
    where.where = "instr(answer, ?) > 0";
    // The option framed by commas, so that 1 is not found inside ",12,".
    std::string framed(1, ',');
    framed.append(std::to_string(option)).push_back(',');
    where.args = {framed};
    return SQLiteMapper::count(ReplyExamModel::schema(), where);
}

std::int64_t ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswers(const OptText& courseId,
                                                                                 std::uint64_t examOrder,
                                                                                 const AnswerList& answers) {
    // No user id means that all members are counted.
    return getReplyExamCountWithCourseIdExamOrderAnswersUserId(courseId, examOrder, answers, std::nullopt);
}

std::int64_t ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrderAnswersUserId(const OptText& courseId,
                                                                                       std::uint64_t examOrder,
                                                                                       const AnswerList& answers,
                                                                                       const OptText& userId) {
    // Without a lesson, or with quiz number 0, the count is 0 and no query runs.
    if (isNullOrEmpty(courseId) || examOrder == 0) return 0;
    DbCondition where = quizAnswers(courseId, examOrder, answers);
    // A blank user adds no condition, so the count then spans all members.
    if (!isNullOrEmpty(userId)) where.equals.emplace_back("userId", *userId);
    return SQLiteMapper::count(ReplyExamModel::schema(), where);
}

bool ReplyExamDataAdapter::isAnswerRightWithCourseIdExamOrderUserIdAnswers(const OptText& courseId,
                                                                           std::uint64_t examOrder,
                                                                           const OptText& userId,
                                                                           const AnswerList& answers) {
    return getReplyExamCountWithCourseIdExamOrderAnswersUserId(courseId, examOrder, answers, userId) > 0;
}

std::optional<ReplyExamDataAdapter::ReplyList>
ReplyExamDataAdapter::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(const OptText& courseId,
                                                                            std::uint64_t examOrder,
                                                                            const AnswerList& answers,
                                                                            std::uint64_t limit) {
    // None marks an unusable request, while a quiz without matching replies gives an empty list.
    if (isNullOrEmpty(courseId) || examOrder == 0) return std::nullopt;
    if (limit == 0) limit = kDefaultFastLimit;
    // The clamp comes before the cast because a larger value would not fit in int: with a 32-bit
    // int, a limit of 3000000000 becomes 2147483647.
    int rows = limit > std::uint64_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(limit);
    // Shortest consumeTime comes first, so the row limit keeps the fastest replies.
    return SQLiteMapper::searchAs<ReplyExamModel>(quizAnswers(courseId, examOrder, answers), "consumeTime ASC", 0,
                                                  rows);
}

}  // namespace kvr
