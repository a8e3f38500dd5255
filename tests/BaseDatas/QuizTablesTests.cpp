/*
 * Checks how answers are stored, counted and ranked by ReplyExamDataAdapter, and how the answer
 * and quiz models convert their values. An option list is stored as a sorted text with commas
 * around each number, and counting, set comparison and ranking build on that form. Tests write
 * rows with reply(), then query by lesson, quiz number and member, in some cases reading the raw
 * column to see the stored text. Rows live in the signed-in user's role database.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/PublishExamDataAdapter.h"
#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"
#include "DbFixture.h"

using nlohmann::json;

namespace kvr {
namespace {

using Answer = ReplyExamModel::AnswerList;
using R = ReplyExamDataAdapter;

class QuizTablesTest : public kvr::testing::DbFixture {
protected:
    // Stores the answer at once. The insert is expected to succeed, so tests of refused answers
    // build the model by hand.
    std::shared_ptr<ReplyExamModel> reply(const std::string& user, Answer answer, std::int64_t consumeTime = 1000,
                                          std::uint64_t examOrder = 1, const std::string& course = "c1") {
        auto r = ReplyExamModel::create();
        r->setCourseId(course);
        r->setExamOrder(examOrder);
        r->setUserId(user);
        r->setDisplayName("name " + user);
        r->setExamType(2);
        r->setAnswer(std::move(answer));
        r->setConsumeTime(consumeTime);
        r->setCreateTime(pf::Date::now());
        EXPECT_TRUE(R::insertWithReplyExamModel(r));
        return r;
    }
    pf::testing::VirtualClockScope clock_;
};

TEST(QuizAnswerText, ListsBecomeComparableSetTexts) {
    struct Case {
        Answer list;
        const char* text;
    };
    // Numbers are sorted, repeats dropped and commas put at both ends: {2, 0, 2} becomes ",0,2,".
    // An empty list gives an empty text, not a lone comma.
    const Case cases[] = {
        {{}, ""}, {{3}, ",3,"}, {{0, 2}, ",0,2,"}, {{2, 0}, ",0,2,"}, {{2, 0, 2}, ",0,2,"}, {{10, 1}, ",1,10,"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(R::answerChangeToSql(c.list), c.text);
        // Reading the text and writing it again must give the same text, or stored answers would
        // stop matching.
        Answer sorted = ReplyExamModel::answerFromText(c.text);
        EXPECT_EQ(R::answerChangeToSql(sorted), c.text);
    }
}

TEST(QuizStatus, CompletedAndPublishedBits) {
    struct Case {
        std::uint64_t status;
        bool completed, published;
    };
    // The status is not a plain bit test: 3 contains 2 but counts as neither completed nor
    // published, and 6 (2 and 4) is completed but not published. Published holds for 2 alone.
    for (auto c : {Case{0, false, false}, Case{1, false, false}, Case{2, true, true}, Case{3, false, false},
                   Case{4, true, false}, Case{6, true, false}, Case{8, false, false}}) {
        auto exam = PublishExamModel::create();
        exam->setExamStatus(c.status);
        EXPECT_EQ(exam->isCompleted(), c.completed) << c.status;
        EXPECT_EQ(exam->isPublished(), c.published) << c.status;
    }
}

TEST_F(QuizTablesTest, OptionCountsAndSetEquality) {
    reply("1_4", {0, 2});
    reply("2_4", {2, 0});
    reply("3_4", {1});
    reply("4_4", {});
    reply("5_4", {12});
    reply("6_4", {0}, 1000, 2);  // another quiz

    // Five, because the answer to quiz 2 is left out and the empty answer of 4_4 still counts.
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrder("c1", 1), 5);
    // Counts the rows that contain the option, whatever else was chosen; option 2 appears in the
    // answers of 1_4 and 2_4.
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswer("c1", 1, 2), 2);
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswer("c1", 1, 0), 2);
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswer("c1", 1, 1), 1);  // not inside ",12,"
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswer("c1", 1, 3), 0);

    // Option lists compare as sets: both orders are the same answer.
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswers("c1", 1, {0, 2}), 2);
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswers("c1", 1, {2, 0, 0}), 2);
    // The whole set has to match: option 0 was chosen twice, but each time together with 2.
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswers("c1", 1, {0}), 0);
    // An empty list means no filter here, so it counts all five rows and not just the empty
    // answer.
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswers("c1", 1, {}), 5);
    EXPECT_TRUE(R::isAnswerRightWithCourseIdExamOrderUserIdAnswers("c1", 1, "2_4", {0, 2}));
    EXPECT_FALSE(R::isAnswerRightWithCourseIdExamOrderUserIdAnswers("c1", 1, "3_4", {0, 2}));
    // Even without a filter the member needs a stored answer, and 9_4 has none.
    EXPECT_FALSE(R::isAnswerRightWithCourseIdExamOrderUserIdAnswers("c1", 1, "9_4", {}));
}

TEST_F(QuizTablesTest, CountGuardsAndUserFilter) {
    reply("1_4", {1});
    reply("2_4", {1});
    reply("3_4", {0});
    struct Case {
        OptText course;
        std::uint64_t examOrder;
        Answer answers;
        OptText user;
        std::int64_t count;
    };
    // Lesson and quiz number are required, so a missing lesson or number 0 counts 0 instead of
    // everything. The answer list and the user id narrow the count when given: 3_4 chose option 0
    // and so gives 0 for {1}, but 1 for an empty list. The text with quotes is an unknown lesson,
    // not a condition.
    const Case cases[] = {
        {"c1", 1, {1}, std::nullopt, 2},
        {"c1", 1, {1}, "1_4", 1},
        {"c1", 1, {1}, "3_4", 0},
        {"c1", 1, {}, "3_4", 1},
        {"c1", 1, {}, " ", 3},  // a blank user id filters nothing
        {"c1", 0, {}, std::nullopt, 0},
        {"", 1, {}, std::nullopt, 0},
        {std::nullopt, 1, {}, std::nullopt, 0},
        {"c1' OR '1'='1", 1, {}, std::nullopt, 0},
    };
    for (auto& c : cases)
        EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrderAnswersUserId(c.course, c.examOrder, c.answers, c.user),
                  c.count)
            << c.course.value_or("(none)") << " " << c.examOrder << " " << c.user.value_or("(none)");
}

TEST_F(QuizTablesTest, FastestAnswers) {
    const std::int64_t times[] = {700, 100, 900, 300, 500, 200, 800};
    // Odd members choose 1 and even members choose 0, so option 1 has the times 100, 300 and 200.
    for (int i = 0; i < 7; ++i) reply(std::to_string(i) + "_4", i % 2 ? Answer{1} : Answer{0}, times[i]);

    // A limit of 0 falls back to five rows; of the seven times, 800 and 900 are cut.
    auto fastest = R::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit("c1", 1, {}, 0);
    ASSERT_TRUE(fastest);
    ASSERT_EQ(fastest->size(), 5u);
    std::vector<std::uint64_t> order;
    for (auto& r : *fastest) order.push_back(r->consumeTime());
    EXPECT_EQ(order, (std::vector<std::uint64_t>{100, 200, 300, 500, 700}));

    auto right = R::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit("c1", 1, {1}, 2);
    ASSERT_TRUE(right);
    ASSERT_EQ(right->size(), 2u);
    // With the filter {1}, the members 1_4 (100) and 5_4 (200) are fastest, and 3_4 (300) falls
    // outside the limit of 2.
    EXPECT_EQ((*right)[0]->userId(), "1_4");
    EXPECT_EQ((*right)[1]->userId(), "5_4");

    // Quiz number 0 or a blank lesson gives no list at all, while a valid key without answers
    // gives an empty one, so callers have to tell the two apart.
    EXPECT_FALSE(R::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit("c1", 0, {}, 3));
    EXPECT_FALSE(R::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit(" ", 1, {}, 3));
    auto none = R::getFastReplyExamModelsWithCourseIdExamOrderAnswerLimit("c2", 1, {}, 3);
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
}

TEST_F(QuizTablesTest, SecondAnswerOfAMemberIsIgnoredAndLeavesTheQuizRow) {
    auto exam = PublishExamModel::initWithCourseIdAndPageIdAndAnswer("c1", 3, "[1]");
    exam->setExamOrder(1);
    exam->setExamStatus(0);
    ASSERT_TRUE(PublishExamDataAdapter::insertWithPublishExamModel(exam));

    reply("1_4", {0}, 900);
    EXPECT_TRUE(R::isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "1_4"));
    EXPECT_FALSE(R::isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "2_4"));
    // Differs from the stored row in options and time and has no name or create time, so even a
    // partial overwrite would show in the checks.
    auto resent = ReplyExamModel::create();
    resent->setCourseId("c1");
    resent->setExamOrder(1);
    resent->setUserId("1_4");
    resent->setAnswer({1, 2});
    resent->setConsumeTime(400);
    // The first answer stands: a second one for the same lesson, quiz and member is refused, not
    // merged.
    EXPECT_FALSE(R::insertWithReplyExamModel(resent));
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrder("c1", 1), 1);
    auto stored = R::getReplyExamWithCourseIdExamOrderUserId("c1", 1, "1_4");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->answer(), (Answer{0}));
    EXPECT_EQ(stored->consumeTime(), 900u);
    EXPECT_EQ(stored->displayName(), "name 1_4");
    EXPECT_TRUE(stored->createTime());
    EXPECT_FALSE(R::getReplyExamWithCourseIdExamOrderUserId("c1", 2, "1_4"));

    // Storing answers must leave the quiz row alone, so its status 0 and answer "[1]" are still
    // there.
    auto quiz = PublishExamDataAdapter::getPublishExamWithCourseIdExamOrder("c1", 1);
    ASSERT_TRUE(quiz);
    EXPECT_EQ(quiz->examStatus(), 0u);
    EXPECT_EQ(quiz->answer(), "[1]");
}

TEST_F(QuizTablesTest, JsonBodyUsesIdAndTypeAndClampsTime) {
    auto parsed = BaseModel::modelWithJson<ReplyExamModel>(json{{"id", 3},
                                                                {"type", 2},
                                                                {"courseId", "c1"},
                                                                {"userId", "12_4"},
                                                                {"answer", {2, 0, -1, "x"}},
                                                                {"consumeTime", -250}});
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->examOrder(), 3u);
    EXPECT_EQ(parsed->examType(), 2u);
    // The negative number and the text are dropped and the rest keeps its order; sorting happens
    // when the list is turned into the stored text.
    EXPECT_EQ(parsed->answer(), (Answer{2, 0}));
    // A negative time becomes 0; converted straight to the unsigned type, -250 would turn into a
    // huge value.
    EXPECT_EQ(parsed->consumeTime(), 0u);

    parsed->setConsumeTime(1500);
    json dict = parsed->toDictionary();
    EXPECT_EQ(dict["id"], 3);
    EXPECT_EQ(dict["type"], 2);
    EXPECT_EQ(dict["answer"], json({2, 0}));
    EXPECT_EQ(dict["consumeTime"], 1500);
    // The JSON uses id, type and answer, so these other names must not appear beside them.
    for (auto key : {"examOrder", "examType", "answerList"}) EXPECT_FALSE(dict.contains(key)) << key;

    // Every key may be missing.
    auto empty = BaseModel::modelWithJson<ReplyExamModel>(json::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->answer().empty());
    // Stored as the comparable text, read back as the list.
    ASSERT_TRUE(R::insertWithReplyExamModel(parsed));
    std::vector<DbRow> rows;
    // Reads the column directly, since the model would turn the text back into a list and hide the
    // stored form {2, 0} takes.
    ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb()->query(
        "SELECT answer FROM ReplyExamTable WHERE userId = ?", {"12_4"}, rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].textValue("answer"), ",0,2,");
}

TEST_F(QuizTablesTest, EmptyAnswerIsStoredAsEmptyText) {
    reply("1_4", {});
    std::vector<DbRow> rows;
    ASSERT_TRUE(GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb()->query("SELECT answer FROM ReplyExamTable", {},
                                                                            rows));
    ASSERT_EQ(rows.size(), 1u);
    // NULL and empty text are different in SQL: an empty answer must be a real value, so that it
    // still counts as an answer given.
    EXPECT_FALSE(rows[0].isNull("answer"));
    EXPECT_EQ(rows[0].textValue("answer"), "");
    EXPECT_TRUE(R::getReplyExamWithCourseIdExamOrderUserId("c1", 1, "1_4")->answer().empty());
}

TEST_F(QuizTablesTest, AnswersBelongToTheSignedInUser) {
    signIn("12", 1);
    reply("1_4", {0});
    // Signing in as another user switches the role database, so the same lesson and quiz show no
    // answers.
    signIn("13", 1);
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrder("c1", 1), 0);
    // The row of the first user has to survive the switch and be found again.
    signIn("12", 1);
    EXPECT_EQ(R::getReplyExamCountWithCourseIdExamOrder("c1", 1), 1);
    std::vector<DbRow> rows;
    // The query must fail on the public database, which shows that answers are not kept where
    // every user shares them.
    EXPECT_FALSE(
        GlobalDbHelper::sharedGlobalDbHelper()->getPublicDb()->query("SELECT * FROM ReplyExamTable", {}, rows));
}

}  // namespace
}  // namespace kvr
