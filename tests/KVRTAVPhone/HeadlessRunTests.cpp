// The headless client against an in-process sandbox: the sample student's course home
// in the summary, and a clear message when a step fails.

#include "KVRTAVPhone/KVRHeadlessRun.h"
#include "BaseDatas/Model/PullParams.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/TimeZone.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

class HeadlessRun : public SandboxClientFixture {
protected:
    // Options for a run that should succeed; a test changes just the field it is about. The role
    // is left at its default.
    static KVRHeadlessRun::Options student(const std::string& password = kPassword) {
        KVRHeadlessRun::Options options;
        options.username = "student01";
        options.password = password;
        options.timeoutSeconds = 30;
        return options;
    }

    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

    // A member, so the zone holds from before SetUp until after TearDown, whatever zone the
    // machine has.
    pf::TimeZoneScope zone_{"Asia/Shanghai"};
};

TEST_F(HeadlessRun, SummarisesTheSampleStudentsCourseHome) {
    auto run = KVRHeadlessRun::create(student());
    ASSERT_EQ(run->run(), 0) << run->error();
    const std::string summary = run->summary();
    EXPECT_TRUE(has(summary, "学生: 张小明 (40001)")) << summary;
    EXPECT_TRUE(has(summary, "七年级数学同步提高 | 王建国 | 已上 6/20 课时")) << summary;
    EXPECT_TRUE(has(summary, "英语口语体验课 | 陈立华 | 已上 0/1 课时")) << summary;
    // Only the start of the heading is checked, which leaves the number of recent lessons open.
    EXPECT_TRUE(has(summary, "最近课程 (")) << summary;
    EXPECT_TRUE(has(summary, " 二元一次方程组 [上课中]")) << summary;
    EXPECT_TRUE(has(summary, "横幅 (2)")) << summary;
    EXPECT_TRUE(has(summary, "AD1001")) << summary;
    EXPECT_TRUE(has(summary, "公告: ")) << summary;
    EXPECT_TRUE(has(summary, "未读消息: ")) << summary;
    EXPECT_FALSE(has(summary, kPassword));

    // Signed in as the student, with what the clients store in its database.
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->uid(), "40001");
    EXPECT_EQ(user->role(), 4u);
    // Two stored courses, matching the two course lines of the summary; the two stored ads below
    // match its banner count in the same way.
    EXPECT_EQ(TAVScheduleModuleData::loadSketchListFromDb().size(), 2u);
    EXPECT_EQ(TAVCommonModuleData::sharedTAVCommonModuleData()->getLocalAdverisementModelList(1).size(), 2u);
    EXPECT_FALSE(server_->requestsTo("user/getLevel").empty()) << "the session is restored";
}

TEST_F(HeadlessRun, TheSummaryEndsWhenAScreenAsksTheSameListMeanwhile) {
    auto options = student();
    // The dropped reply is made up by asking again; sooner than the 10 s a person's run waits.
    options.askAgainSeconds = 1;
    auto run = KVRHeadlessRun::create(options);
    // The full run signs in first, so that summarise() can be called by itself below with a
    // session in place.
    ASSERT_EQ(run->run(), 0) << run->error();
    // The course home coming back asks its recent lessons again right after the summary
    // did: the summary's reply is stale then, and is dropped.
    bool screenAnswered = false;
    // Queued rather than called: the request goes out once summarise() lets the main loop run, not
    // before it has started.
    pf::RunLoop::main().post([&] {
        auto params = PullParams::create();
        params->setPageNo(1);
        params->setPageSize(10);
        // A failed request leaves `screenAnswered` false, so the empty failure callback still
        // shows up in the last check.
        TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestRecentCourseListParamsStartSuccessFailure(
            params, nullptr, [&](const auto&) { screenAnswered = true; }, [&](const std::string&) {});
    });
    ASSERT_EQ(run->summarise(), 0) << run->error();
    EXPECT_TRUE(has(run->summary(), "最近课程 (")) << run->summary();
    // The screen's request must get its reply as well: the summary may not finish at its expense.
    EXPECT_TRUE(screenAnswered);
}

TEST_F(HeadlessRun, TheSummaryNamesTheSignedInRole) {
    struct Case {
        const char* account;
        std::uint64_t role;
        const char* line;
    } cases[] = {
        {"teacher01", 1, "老师: 王建国 (10001)"},
        {"student01", 4, "学生: 张小明 (40001)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account);
        auto options = student();
        options.username = c.account;
        // Set together with the account, since the run signs in under the role it is given: 1 for
        // the teacher here, 4 for the student.
        options.role = c.role;
        auto run = KVRHeadlessRun::create(options);
        ASSERT_EQ(run->run(), 0) << run->error();
        // rfind from position 0 can match only at the very start, so the result is 0 when the
        // summary opens with this line and npos when the line comes later or is absent.
        EXPECT_EQ(run->summary().rfind(c.line, 0), 0u) << run->summary();
    }
}

TEST_F(HeadlessRun, AFailedStepEndsWithItsReason) {
    auto wrong = KVRHeadlessRun::create(student("not-the-password"));
    EXPECT_EQ(wrong->run(), 1);
    EXPECT_EQ(wrong->error(), "登录失败: 账号/密码错误");
    // A run that fails at sign-in leaves no partial summary behind.
    EXPECT_TRUE(wrong->summary().empty());

    // Default options carry no user name; the error has to name the setting that is missing, while
    // the rest of its wording is free.
    KVRHeadlessRun::Options none;
    auto missing = KVRHeadlessRun::create(none);
    EXPECT_EQ(missing->run(), 1);
    EXPECT_NE(missing->error().find("run.username"), std::string::npos);

    kvr::sandbox::Fault fault;
    fault.httpStatus = 500;
    // Only the ad list fails. Sign-in still works, so the run gets as far as the banners, and its
    // error must open with that step's label; the reason after it is left open.
    server_->setFault("baseData/adlist", fault);
    auto broken = KVRHeadlessRun::create(student());
    EXPECT_EQ(broken->run(), 1);
    EXPECT_EQ(broken->error().rfind("横幅失败: ", 0), 0u) << broken->error();
}

}  // namespace
}  // namespace kvr::testing
