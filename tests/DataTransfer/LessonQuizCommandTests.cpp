// Quiz commands both ways: what is stored before a quiz or an answer goes out, and
// what a received quiz, answer, result or close does with the stored ones.

#include "CommandFixture.h"

namespace commandtest {
namespace {

using LessonQuiz = CommandTest;

kvr::ExamModuleData& quizStore() { return *kvr::ExamModuleData::sharedExamModuleData(); }

TEST_F(LessonQuiz, StoredBeforeSent) {
    // A published quiz gets the next number of its lesson and goes out with it.
    auto exam = sampleExam("QZ1", 0);
    ASSERT_TRUE(commands_->publishExamWithPublishExamModel(exam));
    auto out = sent(1);
    EXPECT_EQ(out[0].second["ActionTypeKey"], "send_exam");
    EXPECT_EQ(out[0].second["data"]["id"], exam->examOrder());
    EXPECT_TRUE(quizStore().getPublishExamWithCourseIdExamOrder("QZ1", exam->examOrder()));

    // An answer is stored, then sent; one to a quiz not known here is not sent.
    auto reply = kvr::ReplyExamModel::create();
    reply->setCourseId("QZ1");
    reply->setExamOrder(exam->examOrder());
    reply->setUserId("49999_4");
    reply->setAnswer({1});
    ASSERT_TRUE(commands_->sendMyExamAnswerToTeacherWithReplyExamModel(reply));
    EXPECT_EQ(sent(2)[1].second["data"]["userId"], "49999_4");
    EXPECT_TRUE(quizStore().isExistReplyExamWithCourseIdExamOrderUserId("QZ1", exam->examOrder(), "49999_4"));
    reply->setExamOrder(exam->examOrder() + 40);
    EXPECT_FALSE(commands_->sendAnswerToTeacherWithModel(reply));
    pf::testing::runFor(0.1);
    EXPECT_EQ(sendCount(), 2u);
}

TEST_F(LessonQuiz, ReceivedQuizzesAnswersAndCloses) {
    board_->setCourseId("QZ2");
    // A quiz without a lesson id takes the board's, is stored and shown.
    receiveCommand(kCmdTeacher, "send_exam", {{"id", 1}, {"pageId", 2}, {"type", 1}, {"itemCount", 4}});
    EXPECT_EQ(view_->lines, std::vector<std::string>{"exam 1 QZ2"});
    EXPECT_TRUE(quizStore().getPublishExamWithCourseIdExamOrder("QZ2", 1));

    // Answers: stored under the sender and shown; a second one of the same member is ignored.
    view_->lines.clear();
    receiveCommand(kCmdStudent, "answer_exam", {{"id", 1}, {"userId", "40001_4"}, {"answer", {2}}});
    receiveCommand(kCmdStudent, "answer_exam", {{"id", 1}, {"userId", "40001_4"}, {"answer", {3}}});
    EXPECT_EQ(view_->lines, std::vector<std::string>{"answer 1 40001_4"});
    auto stored = quizStore().getReplyExamWithCourseIdExamOrderUserId("QZ2", 1, "40001_4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->answer(), (kvr::ReplyExamModel::AnswerList{2}));

    // The close marks the quiz ended; a late answer is then not shown.
    view_->lines.clear();
    receiveCommand(kCmdTeacher, "complete_exam", {{"id", 1}, {"pageId", 2}});
    EXPECT_EQ(quizStore().getPublishExamWithCourseIdExamOrder("QZ2", 1)->examStatus(),
              kvr::ExamModuleData::kExamEnded);
    receiveCommand(kCmdParent, "answer_exam", {{"id", 1}, {"userId", "20001_2"}, {"answer", {1}}});
    EXPECT_EQ(view_->lines, std::vector<std::string>{"examEnd 1"});

    // A quiz this user has answered is not shown again.
    auto mine = kvr::ReplyExamModel::create();
    mine->setCourseId("QZ2");
    mine->setExamOrder(5);
    mine->setUserId("49999_4");
    ASSERT_TRUE(quizStore().insertReplyExam(mine));
    receiveCommand(kCmdTeacher, "send_exam", {{"id", 5}, {"type", 1}});
    EXPECT_EQ(view_->lines, std::vector<std::string>{"examEnd 1"});

    // A result takes the board's lesson id.
    receiveCommand(kCmdTeacher, "report_exam", {{"id", 5}, {"total", 1}});
    EXPECT_EQ(view_->lines.back(), "result 5");
}

TEST_F(LessonQuiz, AnswersAreSentAgainASecondLaterWhenStored) {
    pf::testing::VirtualClockScope clock;
    board_->setCourseId("QZ3");
    ASSERT_TRUE(quizStore().insertPublishExam(sampleExam("QZ3", 1)));
    auto mine = kvr::ReplyExamModel::create();
    mine->setCourseId("QZ3");
    mine->setExamOrder(1);
    mine->setUserId("49999_4");
    mine->setAnswer({1});
    ASSERT_TRUE(quizStore().insertReplyExam(mine));

    receiveCommand(kCmdTeacher, "require_exam_result", {{"id", 2}});  // not answered here
    receiveCommand(kCmdTeacher, "require_exam_result", {{"id", 1}});
    pf::testing::runFor(0.95);
    EXPECT_EQ(sendCount(), 0u);
    pf::testing::runFor(0.1);
    auto out = sent(1);
    EXPECT_EQ(out[0].second["ActionTypeKey"], "answer_exam");
    EXPECT_EQ(out[0].second["data"]["userId"], "49999_4");
    pf::testing::runFor(1);
    pf::testing::runUntil([] { return false; }, 0.1);
    EXPECT_EQ(sendCount(), 1u);
}

}  // namespace
}  // namespace commandtest
