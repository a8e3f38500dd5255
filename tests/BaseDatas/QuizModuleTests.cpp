/*
 * Checks the quiz life cycle through ExamModuleData: a teacher saves and announces a quiz, answers
 * are stored, and statistics are computed, reported and marked with the signed-in user's own row.
 * Tests fill the tables through the module, then compare its results, the stored rows and the
 * requests that reached the two routes. A quiz row must exist before its answers can be evaluated,
 * and requests go out asynchronously, so tests wait before looking at them. The final tests cover
 * the type check, the single instance and picture addresses without the client fixture.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"
#include "BaseDatas/Adapter/PublishExamDataAdapter.h"
#include "BaseDatas/Adapter/ReplyExamDataAdapter.h"
#include "BaseDatas/Model/ExamRankUser.h"
#include "BaseDatas/Model/ExamResultItem.h"
#include "BaseDatas/Model/ExamResultModel.h"
#include "BaseDatas/Model/KVRLogModel.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/ParticipantModel.h"
#include "BaseDatas/Model/PublishExamModel.h"
#include "BaseDatas/Model/ReplyExamModel.h"
#include "BaseDatas/Module/ExamModuleData.h"
#include "ClientFixture.h"
#include "Platform/Foundation/Config.h"

namespace kvr::testing {
namespace {

using Answer = ReplyExamModel::AnswerList;
constexpr const char* kCdn = "https://img.cdn.test/";

class QuizModuleTest : public ClientFixture {
protected:
    // Both routes need a reply before a test saves or ends a quiz, since those calls send
    // requests.
    void SetUp() override {
        ClientFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before going on.
        if (IsSkipped() || HasFatalFailure()) return;
        // Two picture hosts are configured: addresses on either one are shortened to paths, and
        // full addresses are built on the CDN base.
        ASSERT_TRUE(pf::Config::shared().mergeText(
            json{{"picture", {{"cdnBase", kCdn}, {"storageBucketHost", "https://bucket.test/"}}}}.dump()));
        route("course/postTest", replyJson("200"));
        route("course/reportTest", replyJson("200"));
    }

    ExamModuleData& exams() { return *ExamModuleData::sharedExamModuleData(); }

    // Order 0 leaves the number open for teacherSaveExam to assign; tests that use
    // insertPublishExam pass the number themselves.
    std::shared_ptr<PublishExamModel> quiz(const std::string& course, std::uint64_t items, const std::string& answer,
                                           std::uint64_t order = 0) {
        auto q = PublishExamModel::initWithCourseIdAndPageIdAndAnswer(course, 7, answer);
        q->setItemCount(items);
        q->setExamType(2);
        q->setCourseImageUrl("https://img.cdn.test/page7.png");
        q->setExamOrder(order);
        q->setCreateTime(pf::Date::now());
        return q;
    }
    // Name and picture start with "stored", so a result shows whether they came from the answer
    // row or from an online member.
    std::shared_ptr<ReplyExamModel> answer(const std::string& user, Answer options, std::int64_t ms,
                                           std::uint64_t order = 1, const std::string& course = "c1") {
        auto r = ReplyExamModel::create();
        r->setCourseId(course);
        r->setExamOrder(order);
        r->setUserId(user);
        r->setDisplayName("stored " + user);
        r->setUserImage(std::string(kCdn) + "stored/" + user + ".png");
        r->setAnswer(std::move(options));
        r->setConsumeTime(ms);
        return r;
    }
    // The account goes into the member's own displayName, while the name and picture shown to
    // users sit in its displayModel.
    static std::shared_ptr<ParticipantModel> member(const std::string& account, const std::string& name,
                                                    const std::string& avatar) {
        auto m = ParticipantModel::create();
        m->setDisplayName(account);
        m->displayModel()->setName(name);
        m->displayModel()->setHeadImg(avatar);
        return m;
    }

    pf::testing::VirtualClockScope clock_;
};

TEST_F(QuizModuleTest, TeacherNumbersQuizzesPerLessonAndAnnouncesThem) {
    auto first = quiz("c1", 4, "[1]");
    EXPECT_TRUE(exams().teacherSaveExam(first));
    pf::testing::runFor(0.01);
    auto second = quiz("c1", 4, "[2]");
    auto other = quiz("c2", 2, "[0]");
    EXPECT_TRUE(exams().teacherSaveExam(second));
    EXPECT_TRUE(exams().teacherSaveExam(other));
    // The number is written back into the model passed in, and each lesson counts for itself: c1
    // gets 1 and 2, c2 starts at 1 again.
    EXPECT_EQ(first->examOrder(), 1u);
    EXPECT_EQ(second->examOrder(), 2u);
    EXPECT_EQ(other->examOrder(), 1u);
    EXPECT_EQ(exams().getLastPublishExamWithCourseId("c1")->examOrder(), 2u);

    // Saving returns before the announcement has arrived, so the test waits for three requests, up
    // to the limit of 5.
    ASSERT_TRUE(pf::testing::runUntil([&] { return seenAt("course/postTest").size() == 3; }, 5));
    // The announcements go out side by side, so they may arrive in any order.
    std::multiset<std::pair<std::string, int>> announced;
    // Holds the request for quiz 1 of c1, whichever place it arrived in; if none matches it stays
    // null and the is_object check stops the test.
    json fields;
    for (const auto& r : seenAt("course/postTest")) {
        announced.insert({r.fields.value("courseId", ""), r.fields.value("testOrder", 0)});
        if (r.fields.value("courseId", "") == "c1" && r.fields.value("testOrder", 0) == 1) fields = r.fields;
    }
    // A multiset keeps repeats, so a quiz announced twice would not pass unnoticed.
    EXPECT_EQ(announced, (std::multiset<std::pair<std::string, int>>{{"c1", 1}, {"c1", 2}, {"c2", 1}}));
    ASSERT_TRUE(fields.is_object());
    EXPECT_EQ(fields["testType"], 2);
    EXPECT_EQ(fields["pageId"], 7);
    EXPECT_EQ(fields["courseImage"], "https://img.cdn.test/page7.png");
    // The answer is the text "[1]" in the model but has to arrive as a JSON array.
    EXPECT_EQ(fields["answer"], json::array({1}));
}

TEST_F(QuizModuleTest, StorageRefusesRowsWithoutLesson) {
    // An empty lesson id and one of white space are refused alike, by saving, inserting and
    // updating.
    for (const char* blank : {"", "  \n"}) {
        auto q = quiz(blank, 2, "[0]");
        EXPECT_FALSE(exams().teacherSaveExam(q)) << '"' << blank << '"';
        EXPECT_FALSE(exams().insertPublishExam(q));
        EXPECT_FALSE(exams().updateExamStatus(q));
    }
    EXPECT_FALSE(exams().teacherSaveExam(nullptr));
    EXPECT_FALSE(exams().insertPublishExam(nullptr));
    EXPECT_FALSE(exams().examIsCompleteWithCourseId("c1"));
    // Gives a wrongly sent announcement time to arrive; checking at once could pass too early.
    pf::testing::runFor(0.2);
    EXPECT_TRUE(seenAt("course/postTest").empty());
}

TEST_F(QuizModuleTest, ReceivedQuizKeepsTeachersNumberAndStatusWritesReplace) {
    // A received quiz already has its number, and 5 must survive although the lesson has no
    // quizzes 1 to 4.
    auto q = quiz("c1", 2, "[0]", 5);
    ASSERT_TRUE(exams().insertPublishExam(q));
    EXPECT_FALSE(exams().examIsCompleteWithCourseId("c1"));
    // Both statuses count as complete, and the second write has to replace the first rather than
    // add to it.
    for (std::uint64_t status : {ExamModuleData::kExamResultSent, ExamModuleData::kExamEnded}) {
        q->setExamStatus(status);
        ASSERT_TRUE(exams().updateExamStatus(q));
        EXPECT_EQ(exams().getPublishExamWithCourseIdExamOrder("c1", 5)->examStatus(), status);
        EXPECT_TRUE(exams().examIsCompleteWithCourseId("c1"));
    }
}

TEST_F(QuizModuleTest, RefusedAnswersAreLogged) {
    struct Case {
        const char* what;
        std::shared_ptr<ReplyExamModel> reply;
        const char* text;
    };
    // The logged text is member, lesson and number joined by underscores, with blank parts kept as
    // they are: an empty lesson gives "u1_4__3".
    const Case cases[] = {
        {"quiz number 0", answer("u1_4", {1}, 100, 0), "u1_4_c1_0"},
        {"no member", answer(" ", {1}, 100, 3), " _c1_3"},
        {"no lesson", answer("u1_4", {1}, 100, 3, ""), "u1_4__3"},
    };
    for (auto& c : cases) {
        EXPECT_FALSE(exams().insertReplyExam(c.reply)) << c.what;
        auto rows = KVRLogModelDataAdapter::getAllLog();
        ASSERT_FALSE(rows.empty()) << c.what;
        // The newest log row comes last, so back() belongs to the insert just refused.
        EXPECT_EQ(rows.back()->keyword(), "insertReplyExam_Error") << c.what;
        EXPECT_EQ(rows.back()->content(), c.text) << c.what;
        EXPECT_EQ(rows.back()->logLevel(), 4u);
        EXPECT_EQ(rows.back()->moduleType(), 2u);
    }
    auto good = answer("u1_4", {1}, 100);
    EXPECT_TRUE(exams().insertReplyExam(good));
    EXPECT_TRUE(exams().isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "u1_4"));
    EXPECT_EQ(exams().getReplyExamWithCourseIdExamOrderUserId("c1", 1, "u1_4")->consumeTime(), 100u);
}

TEST_F(QuizModuleTest, ReceivedAnswerOfAStudentIsStoredUnderItsSenderOnlyWhileTheQuizIsOpen) {
    ASSERT_TRUE(exams().insertPublishExam(quiz("c1", 3, "[1]", 1)));
    auto ended = quiz("c1", 3, "[1]", 2);
    ended->setExamStatus(ExamModuleData::kExamEnded);
    ASSERT_TRUE(exams().insertPublishExam(ended));

    struct Case {
        const char* what;
        std::shared_ptr<ReplyExamModel> reply;
        const char* sender;
        bool stored;
    };
    // Without a user id in the body, the answer is filed under its sender, here 40002_4.
    auto unnamed = answer("", {1}, 50);
    unnamed->setUserId(std::nullopt);
    // The sender's suffix is the role, and role 4 alone is accepted; 1, 2, 3 or no suffix is
    // refused. A user id in the body must equal the sender, and the quiz must be stored and still
    // open, so numbers 2 (ended) and 9 (unknown) fail.
    const Case cases[] = {
        {"own answer", answer("40001_4", {1}, 300), "40001_4", true},
        {"no userId in the body", unnamed, "40002_4", true},
        {"answer in another's name", answer("40009_4", {0}, 10), "40003_4", false},
        {"no sender", answer("40004_4", {1}, 10), "", false},
        {"ended quiz", answer("40005_4", {1}, 10, 2), "40005_4", false},
        {"unknown quiz", answer("40006_4", {1}, 10, 9), "40006_4", false},
        {"a parent by class code", answer("0_2", {1}, 5), "0_2", false},
        {"the assistant", answer("30001_3", {1}, 6), "30001_3", false},
        {"a teacher", answer("10001_1", {1}, 7), "10001_1", false},
        {"a sender without role", answer("", {1}, 8), "40007", false},
    };
    for (auto& c : cases) EXPECT_EQ(exams().insertReceivedReplyExamFromSender(c.reply, c.sender), c.stored) << c.what;

    // The two rows are 40001_4 and 40002_4.
    EXPECT_EQ(ReplyExamDataAdapter::getReplyExamCountWithCourseIdExamOrder(std::string("c1"), 1), 2);
    EXPECT_TRUE(exams().isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "40002_4"));
    EXPECT_FALSE(exams().isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "40009_4"));
    // The mismatched answer is stored neither under the claimed name nor under its real sender.
    EXPECT_FALSE(exams().isExistReplyExamWithCourseIdExamOrderUserId("c1", 1, "40003_4"));
}

TEST_F(QuizModuleTest, StatisticsCountOptionsRankFastestRightAnswersAndPreferOnlineMembers) {
    auto q = quiz("c1", 4, "[0,2]", 1);
    ASSERT_TRUE(exams().insertPublishExam(q));
    // Entry i is the time of member r<i>_4, all with the right answer; the order is mixed so that
    // the ranking has to sort.
    const std::int64_t times[] = {900, 300, 500, 700, 100, 800};
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(exams().insertReplyExam(answer("r" + std::to_string(i) + "_4", {0, 2}, times[i])));
    // Faster than every right answer but incomplete, so this one counts for option 2 and stays out
    // of the ranking.
    ASSERT_TRUE(exams().insertReplyExam(answer("w1_4", {2}, 50)));
    // An empty answer counts as taking part and adds to no option.
    ASSERT_TRUE(exams().insertReplyExam(answer("w2_4", {}, 60)));

    // The map is keyed by user id, while the member's account carries one more part, as in r4_4
    // and r4_4_991.
    ExamModuleData::OnlineUsers online{{"r4_4", member("r4_4_991", "在线名", "https://other.test/a.png")},
                                       {"x_4", member("x_4_992", "x", "")}};
    auto result = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, online);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->attendCount(), 8u);
    EXPECT_EQ(result->rightCount(), 6u);
    EXPECT_EQ(result->total(), 2u);
    ASSERT_EQ(result->answerDetails().size(), 4u);
    // Options 0 and 2 get six votes from the right answers, and option 2 one more from w1_4.
    const std::uint64_t perOption[] = {6, 0, 7, 0};
    for (std::uint64_t i = 0; i < 4; ++i) {
        EXPECT_EQ(result->answerDetails()[i]->answer(), i);
        EXPECT_EQ(result->answerDetails()[i]->count(), perOption[i]) << i;
    }
    ASSERT_EQ(result->listUsers().size(), 5u);
    // Five places at most: of 100, 300, 500, 700, 800 and 900 the slowest drops out.
    const std::uint64_t ranked[] = {100, 300, 500, 700, 800};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(result->listUsers()[i]->time(), ranked[i]);
    // r4_4 is online, so the live name and picture win over the stored ones; a picture on a
    // foreign host keeps its whole address.
    auto& online0 = result->listUsers()[0];
    EXPECT_EQ(online0->userId(), "r4_4");
    EXPECT_EQ(online0->displayName(), "在线名");
    EXPECT_EQ(online0->image(), "https://other.test/a.png");
    // r1_4 is not online, so the stored values are used; the CDN base is cut from the picture and
    // put back by fullImage().
    auto& left = result->listUsers()[1];
    EXPECT_EQ(left->displayName(), "stored r1_4");
    EXPECT_EQ(left->image(), "stored/r1_4.png");
    EXPECT_EQ(left->fullImage(), std::string(kCdn) + "stored/r1_4.png");

    EXPECT_EQ(result->courseId(), "c1");
    EXPECT_EQ(result->examOrder(), 1u);
    EXPECT_EQ(result->pageId(), 7u);
    EXPECT_EQ(result->examType(), 2u);
    json dict = result->toDictionary();
    EXPECT_EQ(dict["answer"], json::array({0, 2}));
    EXPECT_EQ(dict["id"], 1);
    EXPECT_EQ(dict["answerDetails"][2], (json{{"answer", 2}, {"count", 7}}));
    // The mark for the user's own row is local and must not go into the JSON.
    EXPECT_FALSE(dict["listUsers"][0].contains("isSelf"));
}

// With "[]" as the right answer nothing is filtered out, so all three members are right and
// ranked, even the one who chose nothing.
TEST_F(QuizModuleTest, EmptyRightAnswerMakesEveryAnswerRight) {
    ASSERT_TRUE(exams().insertPublishExam(quiz("c1", 2, "[]", 1)));
    ASSERT_TRUE(exams().insertReplyExam(answer("a_4", {0}, 30)));
    ASSERT_TRUE(exams().insertReplyExam(answer("b_4", {1}, 20)));
    ASSERT_TRUE(exams().insertReplyExam(answer("c_4", {}, 10)));
    auto result = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->rightCount(), result->attendCount());
    EXPECT_EQ(result->listUsers().size(), 3u);
}

TEST_F(QuizModuleTest, UnknownQuizHasNoStatisticsAndEndsWithoutReport) {
    EXPECT_EQ(exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 4, {}), nullptr);
    // Ending an unknown quiz must do nothing: there are no statistics, so no report may go out.
    exams().exitExamWithCourseIdExamOrderOnlineUsers("c1", 4, {});
    pf::testing::runFor(0.2);
    EXPECT_TRUE(seenAt("course/reportTest").empty());
}

TEST_F(QuizModuleTest, OptionCountOfAQuizRowIsBounded) {
    // The largest 64-bit value stands in for a bad item count. One entry is made per option, so
    // without the upper bound the list would exhaust memory. The quiz has no answers, yet a result
    // still comes back.
    ASSERT_TRUE(exams().insertPublishExam(quiz("c1", ~std::uint64_t(0), "[0]", 1)));
    auto result = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->answerDetails().size(), ExamModuleData::kMaxItemCount);
}

TEST_F(QuizModuleTest, EndingAQuizMarksItAndReportsItsStatistics) {
    ASSERT_TRUE(exams().insertPublishExam(quiz("c1", 2, "[1]", 1)));
    ASSERT_TRUE(exams().insertReplyExam(answer("a_4", {1}, 30)));
    ASSERT_TRUE(exams().insertReplyExam(answer("b_4", {0}, 20)));
    // Ending the quiz changes the stored status at once, while the report arrives later and has to
    // be waited for.
    exams().exitExamWithCourseIdExamOrderOnlineUsers("c1", 1, {{"a_4", member("a_4_1", "甲", "")}});
    EXPECT_EQ(exams().getPublishExamWithCourseIdExamOrder("c1", 1)->examStatus(), ExamModuleData::kExamEnded);

    ASSERT_TRUE(pf::testing::runUntil([&] { return !seenAt("course/reportTest").empty(); }, 5));
    json fields = seenAt("course/reportTest").front().fields;
    EXPECT_EQ(fields["courseId"], "c1");
    EXPECT_EQ(fields["testOrder"], 1);
    EXPECT_EQ(fields["testType"], 2);
    EXPECT_EQ(fields["answerTotalCount"], 1);
    EXPECT_EQ(fields["answerCount"], 2);
    EXPECT_EQ(fields["rightCount"], 1);
    // Each option was chosen once: 1 by a_4 and 0 by b_4.
    EXPECT_EQ(fields["answerDetails"], (json{{{"answer", 0}, {"count", 1}}, {{"answer", 1}, {"count", 1}}}));
    ASSERT_EQ(fields["answerMemberRank"].size(), 1u);
    // b_4 was faster but wrong, so a_4 is ranked alone. The online member's empty picture is used
    // in place of the stored one.
    EXPECT_EQ(fields["answerMemberRank"][0], (json{{"userId", "a_4"}, {"displayName", "甲"}, {"time", 30}, {"image", ""}}));
}

TEST_F(QuizModuleTest, SignedInUsersOwnRowIsMarkedOrAppended) {
    ASSERT_TRUE(exams().insertPublishExam(quiz("c1", 2, "[1]", 1)));
    // Times run from 100 for r0_4 to 600 for r5_4, so the first five members fill the ranking.
    for (int i = 0; i < 6; ++i)
        ASSERT_TRUE(exams().insertReplyExam(answer("r" + std::to_string(i) + "_4", {1}, 100 * (i + 1))));
    auto user = signIn("r2", 4);
    user->setHeadImg(std::string(kCdn) + "me.png");

    auto ranked = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, {});
    // Works on the result passed in: r2_4 is third with 300, so its existing row is marked and no
    // row is added.
    exams().sortUserForExamResult(ranked);
    ASSERT_EQ(ranked->listUsers().size(), 5u);
    EXPECT_TRUE(ranked->listUsers()[2]->isSelf());
    EXPECT_TRUE(ranked->listUsers()[2]->isInRank());

    // r5_4 needed 600 and misses the five places, so an extra row is appended at index 5 with a
    // fixed label, marked as the user's own but not as ranked.
    signIn("r5", 4);
    auto outside = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, {});
    exams().sortUserForExamResult(outside);
    ASSERT_EQ(outside->listUsers().size(), 6u);
    auto& own = outside->listUsers()[5];
    EXPECT_EQ(own->displayName(), "我的用时");
    EXPECT_EQ(own->time(), 600u);
    EXPECT_TRUE(own->isSelf());
    EXPECT_FALSE(own->isInRank());

    // A wrong own answer, or none, adds nothing.
    ASSERT_TRUE(exams().insertReplyExam(answer("w_4", {0}, 5)));
    // w_4 answered wrongly though fastest, and nobody_4 did not answer, so the list keeps its five
    // rows.
    for (const char* uid : {"w", "nobody"}) {
        signIn(uid, 4);
        auto other = exams().getExamResultWithCourseIdExamOrderOnlineUsers("c1", 1, {});
        exams().sortUserForExamResult(other);
        EXPECT_EQ(other->listUsers().size(), 5u) << uid;
    }
}

TEST(QuizExamType, SupportedTypesAreNonZeroCombinationsOfTheThreeKinds) {
    // The kinds are the bits 1, 2 and 4, so 1 to 7 are valid. 0 has no kind, and a value such as 9
    // fails because of bit 8 although it also holds 1.
    for (std::uint64_t t = 0; t < 16; ++t) EXPECT_EQ(ExamModuleData::isSupportExamType(t), t >= 1 && t <= 7) << t;
}

TEST(QuizExamModule, IsOneInstance) {
    auto shared = ExamModuleData::sharedExamModuleData();
    EXPECT_EQ(ExamModuleData::sharedExamModuleData(), shared);
    // create() gives null, which leaves the shared instance as the one to use.
    EXPECT_EQ(ExamModuleData::create(), nullptr);
}

TEST(QuizRankUser, PictureHostAddressesAreStoredAsPaths) {
    // This test runs without the fixture, so it has to set the picture hosts itself.
    ASSERT_TRUE(pf::Config::shared().mergeText(
        json{{"picture", {{"cdnBase", kCdn}, {"storageBucketHost", "https://bucket.test/"}}}}.dump()));
    struct Case {
        const char* stored;
        const char* path;
        const char* full;
    };
    // An address on the storage bucket is shortened too, but its full form comes back on the CDN
    // base; a foreign address passes through unchanged.
    const Case cases[] = {
        {"https://img.cdn.test/head/a.png", "head/a.png", "https://img.cdn.test/head/a.png"},
        {"https://bucket.test/head/b.png", "head/b.png", "https://img.cdn.test/head/b.png"},
        {"https://elsewhere.test/c.png", "https://elsewhere.test/c.png", "https://elsewhere.test/c.png"},
    };
    for (auto& c : cases) {
        auto row = ExamRankUser::create();
        row->setImage(std::string(c.stored));
        EXPECT_EQ(row->image(), c.path);
        EXPECT_EQ(row->fullImage(), c.full);
        // Reading from JSON has to shorten the address just as the setter does.
        auto read = BaseModel::modelWithJson<ExamRankUser>(json{{"image", c.stored}});
        ASSERT_TRUE(read);
        EXPECT_EQ(read->image(), c.path);
    }
}

}  // namespace
}  // namespace kvr::testing
