// The result panel's ranking fed from quizzes and answers kept in the real quiz tables.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "Platform/UI/ImageView.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "CourseHandle/DoodleMainManager.h"
#include "QuizViewsFixture.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Quiz/CourseWareViewExamFlow.h"
#include "TAVCourse/Quiz/CourseExamAnswerStudentCell.h"
#include "TAVCourse/Quiz/CourseExamAnswerPeopleListView.h"
#include "TAVCourse/Quiz/CourseExamMainView.h"

namespace quiztest {
namespace {

// The untimed answer's JSON spells this id out again, so a change here has to be made there too.
constexpr const char* kQuizRankCourse = "C-rank";

// Gives a test its own quiz tables in a new home directory and feeds them answers through the same
// insert call that takes a received answer.
class QuizRankingStoreTest : public QuizViewsTest {
protected:
    void SetUp() override {
        QuizViewsTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The directory is named after the suite and the test, so answers stored by one test
        // cannot count in another. Home is set before the databases are opened. A failed ASSERT in
        // SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(pf::AppFolders::setHome(
            pf::testing::freshDirectory(std::string("TAVCourse/") + info->test_suite_name() + "." + info->name())));
        auto helper = kvr::GlobalDbHelper::sharedGlobalDbHelper();
        ASSERT_TRUE(helper->initWithPublicDb());
        ASSERT_TRUE(helper->initWithOutRoleDb());
    }
    void TearDown() override {
        kvr::GlobalDbHelper::setDocumentsDirectory("");
        QuizViewsTest::TearDown();
    }

    kvr::ExamModuleData& exams() { return *kvr::ExamModuleData::sharedExamModuleData(); }

    // An answer as it arrives from a student over the lesson channel.
    bool answerFrom(const std::string& identity, const std::string& name, std::uint64_t option, std::int64_t ms) {
        auto r = kvr::ReplyExamModel::create();
        r->setCourseId(std::string(kQuizRankCourse));
        // Both tests publish their quiz with order 1 and the same course id; an answer has to
        // carry the same pair to belong to it.
        r->setExamOrder(1);
        r->setUserId(identity);
        r->setDisplayName(name);
        r->setAnswer({option});
        r->setConsumeTime(ms);
        // The identity serves as both the answer's user and its sender. The result is handed back
        // for the caller to assert; the resend below ignores it and is judged by the ranking
        // instead.
        return exams().insertReceivedReplyExamFromSender(r, identity);
    }
};

TEST_F(QuizRankingStoreTest, ThePanelRanksTheFastestFiveRightAnswersFromTheStore) {
    signIn(1);
    // The answer key is "[1]", so option 1 is right and option 2 is wrong.
    auto quiz = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string(kQuizRankCourse), 3, "[1]");
    quiz->setExamType(1);
    quiz->setItemCount(4);
    quiz->setExamOrder(1);
    quiz->setCreateTime(pf::Date::now());
    ASSERT_TRUE(exams().insertPublishExam(quiz));

    // With the untimed answer, the right ones sort as 0, 1500, 1500, 4200, 6100, 6100 and 9000 ms.
    // Five places therefore cut between the two at 6100.
    ASSERT_TRUE(answerFrom("30001_4", "甲", 1, 4200));
    ASSERT_TRUE(answerFrom("30002_4", "乙", 1, 1500));
    ASSERT_TRUE(answerFrom("30003_4", "丙", 1, 1500));
    ASSERT_TRUE(answerFrom("30004_4", "丁", 2, 300));  // fastest, but wrong
    ASSERT_TRUE(answerFrom("30005_4", "戊", 1, 9000));
    ASSERT_TRUE(answerFrom("30006_4", "己", 1, 6100));
    ASSERT_TRUE(answerFrom("30008_4", "庚", 1, 6100));
    // A peer's answer that carries no time at all.
    auto untimed = kvr::BaseModel::modelWithJsonText<kvr::ReplyExamModel>(
        R"({"courseId":"C-rank","id":1,"userId":"30007_4","displayName":"无时","answer":[1]})");
    ASSERT_TRUE(untimed);
    ASSERT_TRUE(exams().insertReceivedReplyExamFromSender(untimed, "30007_4"));
    // A resent, faster answer does not improve a rank: the first one stands.
    answerFrom("30005_4", "戊", 1, 10);

    // One student is online, under a longer name than the stored answer has. The ranking has to
    // show the online name for that identity and the stored names for the others.
    kvr::ExamModuleData::OnlineUsers online;
    auto member = kvr::ParticipantModel::create();
    member->setDisplayName("30001_4_甲同学");
    member->displayModel()->setName("甲同学");
    online["30001_4"] = member;
    auto result = exams().getExamResultWithPublishExamModelOnlineUsers(quiz, online);
    ASSERT_TRUE(result);

    auto board = ui::View::create({0, 0, 1024, 768});
    window_->addSubview(board);
    auto panel = kvr::CourseExamMainView::create();
    panel->setType(1);
    panel->showInView(board);
    panel->setExamResultModel(result);
    panel->refreshIfNeed(nullptr);
    pf::testing::runFor(0.4);
    window_->layoutIfNeeded();
    // Seven identities through answerFrom plus the untimed one make eight. The wrong answer
    // counts, and the resend from 30005_4 adds nobody.
    EXPECT_EQ(panel->labelAnswerNum()->text(), "答题人数：8");

    auto list = panel->rightContainer();
    const auto& rows = list->rows();
    ASSERT_EQ(rows.size(), 5u);
    auto cell = [&](long r) {
        return std::dynamic_pointer_cast<kvr::CourseExamAnswerStudentCell>(
            list->tableViewUserList()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(r, 0)));
    };
    // No time counts as no time taken; ties keep both places; the fifth place is one of
    // the two tied at 6.1 s, and neither the wrong nor the slowest answer is listed.
    EXPECT_EQ(rows[0]->displayName(), "无时");
    // Two equal times have no fixed order, so rows 1 and 2 are compared as a set, which also fails
    // if one student fills both.
    EXPECT_EQ((std::set<std::string>{rows[1]->displayName().value_or(""), rows[2]->displayName().value_or("")}),
              (std::set<std::string>{"乙", "丙"}));
    EXPECT_EQ(rows[3]->displayName(), "甲同学");
    EXPECT_TRUE(rows[4]->displayName() == "己" || rows[4]->displayName() == "庚") << rows[4]->displayName().value_or("");
    // Times are cut to whole seconds, not rounded: 1500 ms reads 00:01. Both candidates for the
    // last row took 6100 ms, so its text is the same whichever is listed.
    const std::vector<std::string> times{"00:00", "00:01", "00:01", "00:04", "00:06"};
    for (long r = 0; r < 5; ++r) {
        ASSERT_TRUE(cell(r)) << r;
        EXPECT_EQ(cell(r)->labelTime()->text(), times[std::size_t(r)]) << r;
        EXPECT_EQ(cell(r)->labelName()->text(), rows[std::size_t(r)]->displayName().value_or("")) << r;
    }
    EXPECT_TRUE(list->imageAnswerNo()->isHidden());
}

// A student's board given the statistics: its own answer is marked where it is ranked, and
// shown as its own time below the ranking where it is right but outside it.
TEST_F(QuizRankingStoreTest, AStudentsPanelMarksItsOwnAnswer) {
    auto quiz = kvr::PublishExamModel::initWithCourseIdAndPageIdAndAnswer(std::string(kQuizRankCourse), 3, "[1]");
    quiz->setExamType(1);
    quiz->setItemCount(4);
    quiz->setExamOrder(1);
    ASSERT_TRUE(exams().insertPublishExam(quiz));
    for (int i = 1; i <= 5; ++i)
        ASSERT_TRUE(answerFrom("3000" + std::to_string(i) + "_4", "快" + std::to_string(i), 1, 1000 * i));
    ASSERT_TRUE(answerFrom("30009_4", "我", 1, 9000));  // right, and sixth
    // At 500 ms this would lead the list if speed alone decided.
    ASSERT_TRUE(answerFrom("30010_4", "错", 2, 500));   // wrong
    struct Case {
        const char* uid;
        std::size_t rows;
        long selfRow;  // -1: no own row
        bool ownTimeShown;
    };
    // Answers take 1 to 5 s in order of uid, so 30002 sits at row 1. 30009 is right but sixth: it
    // gets an extra row at index 5, outside the rank. 30010 is wrong and gets no row, which leaves
    // the five ranked ones.
    const Case cases[] = {{"30002", 5, 1, false}, {"30009", 6, 5, true}, {"30010", 5, -1, false}};
    for (const auto& c : cases) {
        auto user = kvr::UserModel::create();
        user->setUid(std::string(c.uid));
        // Uid and role are set apart here, while the answers are stored under the two joined, as
        // in "30002_4". Both must agree with the stored identity for the own row to be found.
        user->setRole(4);
        auto board = kvr::DoodleMainManager::create();
        auto view = kvr::CourseWareView::initCourseId(kQuizRankCourse, {[user] { return user; }, board});
        view->setFrame({0, 0, 1024, 768});
        window_->addSubview(view);
        // The result is fetched anew for each student, so an own mark or extra row from one case
        // cannot carry over to the next.
        view->examFlow().receiveExamResult(exams().getExamResultWithPublishExamModelOnlineUsers(quiz, {}));
        pf::testing::runFor(1.1);
        auto panel = std::dynamic_pointer_cast<kvr::CourseExamMainView>(view->examFlow().courseExamMainView()->view());
        ASSERT_TRUE(panel) << c.uid;
        const auto& rows = panel->examResultModel()->listUsers();
        ASSERT_EQ(rows.size(), c.rows) << c.uid;
        // The index is made signed so that it compares with -1, which matches no row: for 30010 no
        // row may be marked. For the others exactly one is.
        for (std::size_t r = 0; r < rows.size(); ++r)
            EXPECT_EQ(rows[r]->isSelf(), long(r) == c.selfRow) << c.uid << " row " << r;
        // The guard keeps -1 from turning into a huge unsigned index.
        if (c.selfRow >= 0) EXPECT_EQ(rows[std::size_t(c.selfRow)]->isInRank(), !c.ownTimeShown) << c.uid;
        window_->layoutIfNeeded();
        EXPECT_EQ(!panel->rightContainer()->myAnswerTimeView()->isHidden(), c.ownTimeShown) << c.uid;
        if (c.ownTimeShown) EXPECT_EQ(panel->rightContainer()->timeLabel()->text(), "00:09");
        // The view leaves the window before the next student's is added, so boards do not pile up
        // there.
        view->removeFromSuperview();
        board->setDoodleMainView(nullptr);
    }
}

}  // namespace
}  // namespace quiztest
