#pragma once
// The in-class quiz: numbers and stores the teacher's quizzes and announces them,
// stores answers, computes the statistics and ranking, and reports an ended quiz. It
// keeps no state of its own (the quiz tables hold everything) and sends through the
// shared course client.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class ExamResultModel;
class ParticipantModel;
class PublishExamModel;
class ReplyExamModel;
class UserModel;

class ExamModuleData : public BaseModuleData {
public:
    // Members online, by identity text (user id and role joined by "_").
    using OnlineUsers = std::map<std::string, std::shared_ptr<ParticipantModel>>;

    // Quiz states written by updateExamStatus.
    static constexpr std::uint64_t kExamOpen = 0;
    static constexpr std::uint64_t kExamResultSent = 2;
    static constexpr std::uint64_t kExamEnded = 4;
    // Statistics count at most this many options, whatever a quiz row claims.
    static constexpr std::uint64_t kMaxItemCount = 64;
    static constexpr std::size_t kRankLimit = 5;

    static std::shared_ptr<ExamModuleData> sharedExamModuleData() { return sharedInstance<ExamModuleData>(); }
    // Direct creation; nullptr once the shared instance exists.
    static std::shared_ptr<ExamModuleData> create() { return allocInstance<ExamModuleData>(); }

    // Single choice 1, multiple choice 2, yes/no 4, or a combination of them (1 to 7).
    static bool isSupportExamType(std::uint64_t type) { return type != 0 && (type & ~std::uint64_t(7)) == 0; }

    // ---- Teacher's device ----
    // Numbers the quiz (highest number of its lesson + 1), stores it and announces it
    // ("postTest") without waiting for the reply.
    bool teacherSaveExam(const std::shared_ptr<PublishExamModel>& exam);
    bool teacherCreatePublishExam(const std::shared_ptr<PublishExamModel>& exam);
    // Marks the quiz ended, computes its statistics with the members online and reports
    // them ("reportTest"). Nothing at all happens when the quiz is unknown.
    void exitExamWithCourseIdExamOrderOnlineUsers(const std::string& courseId, std::uint64_t examOrder,
                                                 const OnlineUsers& onlineUsers);
    // An answer that came over the channel from `senderIdentity` (taken from the
    // sender's signalling account, "uid_role"). It is stored under that identity, and
    // dropped when the sender is no student, its own userId names someone else, or its
    // quiz is unknown or no longer open.
    bool insertReceivedReplyExamFromSender(const std::shared_ptr<ReplyExamModel>& reply,
                                           const std::string& senderIdentity);

    // ---- Both sides ----
    // A quiz as received from the teacher, with the teacher's number.
    bool insertPublishExam(const std::shared_ptr<PublishExamModel>& exam);
    // Writes the row's examStatus to the stored quiz of the same lesson and number.
    bool updateExamStatus(const std::shared_ptr<PublishExamModel>& exam);
    std::shared_ptr<PublishExamModel> getLastPublishExamWithCourseId(const std::string& courseId);
    std::shared_ptr<PublishExamModel> getPublishExamWithCourseIdExamOrder(const std::string& courseId,
                                                                         std::uint64_t examOrder);
    // The lesson's latest quiz is completed; false when it has none.
    bool examIsCompleteWithCourseId(const std::string& courseId);

    // Refuses an answer without member, lesson or quiz number, and logs the refusal.
    bool insertReplyExam(const std::shared_ptr<ReplyExamModel>& reply);
    std::shared_ptr<ReplyExamModel> getReplyExamWithCourseIdExamOrderUserId(const std::string& courseId,
                                                                           std::uint64_t examOrder,
                                                                           const std::string& userId);
    bool isExistReplyExamWithCourseIdExamOrderUserId(const std::string& courseId, std::uint64_t examOrder,
                                                     const std::string& userId);

    // ---- Statistics ----
    // nullptr when the quiz is unknown.
    std::shared_ptr<ExamResultModel> getExamResultWithCourseIdExamOrderOnlineUsers(const std::string& courseId,
                                                                                 std::uint64_t examOrder,
                                                                                 const OnlineUsers& onlineUsers);
    // An empty right answer makes every answer right.
    std::shared_ptr<ExamResultModel> getExamResultWithPublishExamModelOnlineUsers(
        const std::shared_ptr<PublishExamModel>& exam, const OnlineUsers& onlineUsers);
    // Marks the signed-in user's ranked row, or appends the user's own right answer
    // ("我的用时") when it is outside the ranking.
    void sortUserForExamResult(const std::shared_ptr<ExamResultModel>& result);
    // The same for `user` (a board's own user).
    void sortUserForExamResultForUser(const std::shared_ptr<ExamResultModel>& result,
                                      const std::shared_ptr<UserModel>& user);

protected:
    ExamModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
