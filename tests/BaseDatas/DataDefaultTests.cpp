#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

class DataDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("BaseDatas/DataDefault.") +
                                                                        info->name())));
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
    }
    void TearDown() override { VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr); }

    static std::shared_ptr<UserModel> user(const std::string& uid, std::uint64_t role) {
        auto u = UserModel::create();
        u->setUid(uid);
        u->setRole(role);
        return u;
    }
};

TEST_F(DataDefaultTest, PrivateKeysCarryTheUserIdentity) {
    EXPECT_EQ(DataDefault::getRoleKeyWithRoleKeyIsPrivate(user("1024", 4), "K", true), "K_1024_4");
    EXPECT_EQ(DataDefault::getRoleKeyWithRoleKeyIsPrivate(user("1024", 2), "K", true), "K_1024_2");
    EXPECT_EQ(DataDefault::getRoleKeyWithRoleKeyIsPrivate(user("1024", 4), "K", false), "K");
    EXPECT_EQ(DataDefault::getRoleKeyWithRoleKeyIsPrivate(nullptr, "K", true), "K");

    DataDefault::setStringForKeyIsPrivate(std::string("before"), "note", true);  // signed out: bare key
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().stringForKey("note"), "before");
    VNTGlobal::sharedVNTGlobal()->setUserModel(user("1024", 4));
    EXPECT_EQ(DataDefault::getKeyWithRoleInfo("note"), "note_1024_4");
    EXPECT_FALSE(DataDefault::stringForKeyIsPrivate("note", true));
    EXPECT_EQ(DataDefault::stringForKeyIsPrivate("note", false).value_or(""), "before");
    DataDefault::setIntegerForKeyIsPrivate(7, "count", true);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user("1024", 2));
    EXPECT_EQ(DataDefault::integerForKeyIsPrivate("count", true), 0);
    VNTGlobal::sharedVNTGlobal()->setUserModel(user("1024", 4));
    EXPECT_EQ(DataDefault::integerForKeyIsPrivate("count", true), 7);
}

TEST_F(DataDefaultTest, EmptyWritesLeaveValuesAndRemoveDeletes) {
    DataDefault::setObjectForKeyIsPrivate(nlohmann::json{{"a", 1}}, "obj", false);
    DataDefault::setObjectForKeyIsPrivate(nullptr, "obj", false);
    EXPECT_EQ(DataDefault::objectForKeyIsPrivate("obj", false), (nlohmann::json{{"a", 1}}));
    DataDefault::setStringForKeyIsPrivate(std::nullopt, "text", false);
    EXPECT_FALSE(DataDefault::stringForKeyIsPrivate("text", false));
    DataDefault::setStringForKeyIsPrivate(std::string(), "text", false);
    EXPECT_EQ(DataDefault::stringForKeyIsPrivate("text", false), std::optional<std::string>(""));
    DataDefault::removeWithKeyIsPrivate("obj", false);
    EXPECT_TRUE(DataDefault::objectForKeyIsPrivate("obj", false).is_null());
    DataDefault::setBoolForKeyIsPrivate(true, "flag", false);
    EXPECT_TRUE(DataDefault::boolForKeyIsPrivate("flag", false));
    EXPECT_FALSE(DataDefault::boolForKeyIsPrivate("missing", false));
}

TEST_F(DataDefaultTest, OnceADayFlagExpiresWithTheDay) {
    pf::testing::VirtualClockScope clock;
    DataDefault::setBoolForTodayDoForKeyIsPrivate(true, "today", true);
    DataDefault::setBoolForTodayDoForKeyIsPrivate(false, "todayOff", true);
    EXPECT_TRUE(DataDefault::boolForTodayDoWithKeyIsPrivate("today", true));
    EXPECT_FALSE(DataDefault::boolForTodayDoWithKeyIsPrivate("todayOff", true));
    DataDefault::setBoolForKeyIsPrivate(true, "plain", false);
    EXPECT_FALSE(DataDefault::boolForTodayDoWithKeyIsPrivate("plain", false));
    pf::testing::runFor(24 * 3600);
    EXPECT_FALSE(DataDefault::boolForTodayDoWithKeyIsPrivate("today", true));
}

}  // namespace
}  // namespace kvr
