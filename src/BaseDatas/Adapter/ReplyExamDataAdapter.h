#pragma once
// Table access of quiz answers ("ReplyExamTable", user database), keyed by lesson,
// quiz number and member. Option lists compare as sets.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/ReplyExamModel.h"

namespace kvr {

class ReplyExamDataAdapter : public DataAdapter {
public:
    using AnswerList = ReplyExamModel::AnswerList;
    using ReplyList = std::vector<std::shared_ptr<ReplyExamModel>>;

    // Replaces the member's earlier answer to the same quiz.
    static bool insertWithReplyExamModel(const std::shared_ptr<ReplyExamModel>& reply);
    static std::shared_ptr<ReplyExamModel> getReplyExamWithCourseIdExamOrderUserId(const OptText& courseId,
                                                                                 std::uint64_t examOrder,
                                                                                 const OptText& userId);
    static bool isExistReplyExamWithCourseIdExamOrderUserId(const OptText& courseId, std::uint64_t examOrder,
                                                            const OptText& userId);
    static std::int64_t getReplyExamCountWithCourseIdExamOrder(const OptText& courseId, std::uint64_t examOrder);
    // Answers that include the option.
    static std::int64_t getReplyExamCountWithCourseIdExamOrderAnswer(const OptText& courseId, std::uint64_t examOrder,
                                                                     std::uint64_t option);
    static std::int64_t getReplyExamCountWithCourseIdExamOrderAnswers(const OptText& courseId, std::uint64_t examOrder,
                                                                      const AnswerList& answers);
    // Answers equal to the list (any answer for an empty list), of one member when a user
    // id is given; 0 without a lesson id or quiz number.
    static std::int64_t getReplyExamCountWithCourseIdExamOrderAnswersUserId(const OptText& courseId,
                                                                            std::uint64_t examOrder,
                                                                            const AnswerList& answers,
                                                                            const OptText& userId);
    static bool isAnswerRightWithCourseIdExamOrderUserIdAnswers(const OptText& courseId, std::uint64_t examOrder,
                                                                const OptText& userId, const AnswerList& answers);
    // The quickest answers (equal to the list when one is given), at most `limit`
    // (0 means 5); none without a lesson id or quiz number.
    static std::optional<ReplyList> getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(const OptText& courseId,
                                                                                          std::uint64_t examOrder,
                                                                                          const AnswerList& answers,
                                                                                          std::uint64_t limit);
    static std::string answerChangeToSql(const AnswerList& answers) { return ReplyExamModel::answerText(answers); }
};

}  // namespace kvr
