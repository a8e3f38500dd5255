/*
 * Checks which push tags and aliases are set when users sign in, sign out and switch roles. Tests
 * put users into the shared VNTGlobal, post a notification and read back what PushService
 * recorded; the helper's observers link the two. Users must therefore be set before the
 * notification is posted. The objects outlive a single test, so the fixture clears users and
 * recorded calls before and after each one.
 */
#include <gtest/gtest.h>

#include "BaseDatas/Helper/GTMessagePushHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Services/PushService.h"

namespace kvr {
namespace {

using pf::PushCall;
using pf::PushService;
using Tags = std::vector<std::string>;

// The defaults give a full profile, so a test names just the values it wants missing or odd.
std::shared_ptr<UserModel> user(const std::string& uid, std::uint64_t role, std::optional<std::string> school = "S1",
                                std::int64_t section = 2, std::optional<std::string> grade = "G7") {
    auto u = UserModel::create();
    u->setUid(uid);
    u->setRole(role);
    u->setSchoolCode(std::move(school));
    u->setSectionId(section);
    u->setGradeCode(std::move(grade));
    return u;
}

class PushTagsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PushService::reset();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        helper_ = GTMessagePushHelper::sharedGTMessagePushHelper();
        helper_->registerNotificationsForSetAlias();
        // Registering already sets the start-up tags, so the record is cleared again and each test
        // starts without them.
        PushService::reset();
    }
    void TearDown() override {
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
        PushService::reset();
    }
    static void post(const char* name, std::any object = {}) {
        pf::NotificationCenter::defaultCenter().postNotificationName(name, std::move(object));
    }
    // Keeps the recorded order, which lets tests compare whole alias lists.
    static std::vector<std::string> callsOf(PushCall::Kind kind) {
        std::vector<std::string> out;
        for (auto& c : PushService::recordedCalls())
            if (c.kind == kind) out.push_back(c.alias);
        return out;
    }
    std::shared_ptr<GTMessagePushHelper> helper_;
};

TEST_F(PushTagsTest, TagsFollowTheRoleAndTheSchool) {
    struct Case {
        const char* what;
        std::shared_ptr<UserModel> user;
        Tags expected;
    };
    const std::vector<Case> cases = {
        {"nobody", nullptr, {"TEST_TOPIC_ALL"}},
        {"teacher", user("1", 1),
         {"TEST_TOPIC_ALL", "TEST_TOPIC_TEACHER", "TEST_TOPIC_SCHOOL_S1", "TEST_TOPIC_SECTION_2", "TEST_TOPIC_GRADE_G7"}},
        {"student", user("4", 4),
         {"TEST_TOPIC_ALL", "TEST_TOPIC_STUDENT", "TEST_TOPIC_SCHOOL_S1", "TEST_TOPIC_SECTION_2", "TEST_TOPIC_GRADE_G7"}},
        {"parent", user("2", 2), {"TEST_TOPIC_ALL", "TEST_TOPIC_SCHOOL_S1", "TEST_TOPIC_SECTION_2", "TEST_TOPIC_GRADE_G7"}},
        {"assistant", user("3", 3), {"TEST_TOPIC_ALL", "TEST_TOPIC_SCHOOL_S1", "TEST_TOPIC_SECTION_2", "TEST_TOPIC_GRADE_G7"}},
        {"institution", user("8", 8), {"TEST_TOPIC_ALL", "TEST_TOPIC_SCHOOL_S1", "TEST_TOPIC_SECTION_2", "TEST_TOPIC_GRADE_G7"}},
        {"no school or grade", user("5", 4, std::nullopt, 1, std::string()),
         {"TEST_TOPIC_ALL", "TEST_TOPIC_STUDENT", "TEST_TOPIC_SECTION_1"}},
        {"blank school and grade", user("7", 4, std::string("  "), 1, std::string("\t\u3000")),
         {"TEST_TOPIC_ALL", "TEST_TOPIC_STUDENT", "TEST_TOPIC_SECTION_1"}},
        {"negative section", user("6", 4, "S2", -5, "G1"),
         {"TEST_TOPIC_ALL", "TEST_TOPIC_STUDENT", "TEST_TOPIC_SCHOOL_S2", "TEST_TOPIC_SECTION_-5", "TEST_TOPIC_GRADE_G1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GTMessagePushHelper::getPushTag(c.user), c.expected);
    }
    EXPECT_EQ(GTMessagePushHelper::aliasOf(*user("123", 4)), "test_123_4");
}

TEST_F(PushTagsTest, StartUpBeforeTheSessionIsLoadedSetsOnlyTheCommonTag) {
    // Registering again neither doubles the observers nor skips the start-up tags.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    // SetUp wiped the tags of the first registration, so the ones read next come from this call.
    helper_->registerNotificationsForSetAlias();
    EXPECT_EQ(PushService::tags(), Tags{"TEST_TOPIC_ALL"});
    VNTGlobal::sharedVNTGlobal()->setUserModel(user("40001", 4));
    post(GTMessagePushHelper::kLoginSuccessNotification);
    // One sign-in must bind once; a second set of observers would show up here as a repeated
    // alias.
    EXPECT_EQ(callsOf(PushCall::Kind::BindAlias), std::vector<std::string>{"test_40001_4"});
}

TEST_F(PushTagsTest, SignInBindsThenSignOutUnbindsAndLeavesTheCommonTag) {
    auto student = user("40001", 4);
    VNTGlobal::sharedVNTGlobal()->setUserModel(student);
    post(GTMessagePushHelper::kLoginSuccessNotification);
    EXPECT_EQ(PushService::boundAliases(), std::vector<std::string>{"test_40001_4"});
    // Five tags: common, student, school, section and grade.
    EXPECT_EQ(PushService::tags().size(), 5u);

    // The user is gone from VNTGlobal before the notification is posted, so the alias to unbind
    // has to come from the record passed along with it.
    VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    post(GTMessagePushHelper::kLogoutSuccessNotification, student);
    EXPECT_TRUE(PushService::boundAliases().empty());
    EXPECT_EQ(PushService::tags(), Tags{"TEST_TOPIC_ALL"});

    // A sign-out without a record unbinds nothing.
    post(GTMessagePushHelper::kLogoutSuccessNotification);
    EXPECT_EQ(callsOf(PushCall::Kind::UnbindAlias).size(), 1u);
}

TEST_F(PushTagsTest, RoleSwitchUnbindsEveryRoleThenBindsTheNewOne) {
    VNTGlobal::sharedVNTGlobal()->setUsers({user("7", 1), user("7", 2), user("8", 4)});
    VNTGlobal::sharedVNTGlobal()->setUserModel(user("7", 2));
    post(GTMessagePushHelper::kChangeRoleSuccessNotification);

    // Every entry of the user list is unbound, so test_8_4 goes although its uid differs from the
    // new user's, and test_7_2 is both unbound and bound.
    EXPECT_EQ(callsOf(PushCall::Kind::UnbindAlias), (std::vector<std::string>{"test_7_1", "test_7_2", "test_8_4"}));
    EXPECT_EQ(callsOf(PushCall::Kind::BindAlias), std::vector<std::string>{"test_7_2"});
    auto calls = PushService::recordedCalls();
    ASSERT_FALSE(calls.empty());
    // The tags have to be the last call, after the alias changes.
    EXPECT_EQ(calls.back().kind, PushCall::Kind::SetTags);
    EXPECT_EQ(calls.back().tags[0], "TEST_TOPIC_ALL");
    for (auto& c : calls)
        if (c.kind != PushCall::Kind::SetTags) {
            // std::stoi throws on text that does not start with a number, which fails the test as
            // well.
            int n = std::stoi(c.sequenceNum);
            EXPECT_TRUE(n >= 0 && n <= 99) << c.sequenceNum;
        }
}

}  // namespace
}  // namespace kvr
