#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::UserLevelHelper;

class UserLevelTest : public ::testing::Test {
protected:
    void TearDown() override { kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr); }
    void signIn(std::int64_t level, std::uint64_t role) {
        auto user = kvr::UserModel::create();
        user->setUid("42");
        user->setLevel(level);
        user->setRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
};

TEST_F(UserLevelTest, TableByLevel) {
    struct Case {
        const char* key;
        std::int64_t level;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"LevelFor_NotBuyCourse", 1, true},
        {"LevelFor_NotBuyCourse", 0, false},
        {"LevelFor_HiddenFuncForSubmitAppstore", 2, false},
        {"LevelFor_HiddenFuncForSubmitAppstore", -10, true},
        {"LevelFor_HiddenFuncForSubmitAppstore", 0, true},
        {"LevelFor_HiddenFuncForSubmitAppstore", 1, true},
        {"LevelFor_HiddenFuncForSubmitAppstore", 3, true},
        {"LevelFor_HiddenFuncForSubmitAppstore", 19, true},
        {"LevelFor_HiddenFuncForSubmitAppstore", -11, false},
        {"LevelFor_HiddenFuncForSubmitAppstore", 20, false},
        {"LevelForBlockIMMsg", 2, true},
        {"LevelForBlockIMMsg", 1, false},
        {"LevelForBlockIMMsgAndSendNotice", 3, true},
        {"LevelForCanCloseADBanner", 4, true},
        {"LevelForCanCloseADBanner", 3, false},
        {"LevelForSearchAllCourse", 5, true},
        {"LevelForSearchAllCourse", 4, false},
        {"NoSuchFeature", -99, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.level));
        EXPECT_EQ(UserLevelHelper::isCanDoWithFunctionNameLevel(c.key, c.level), c.allowed);
        signIn(c.level, 4);
        EXPECT_EQ(UserLevelHelper::isCanDoWithFunctionName(c.key), c.allowed);
    }
    EXPECT_EQ(UserLevelHelper::table().size(), 6u);
    EXPECT_EQ(UserLevelHelper::table().at("LevelFor_HiddenFuncForSubmitAppstore")->levels.size(), 29u);
}

TEST_F(UserLevelTest, SignedOutIsRefusedEveryRowButNotUnknownKeys) {
    std::vector<std::int64_t> heard;
    for (auto& [key, info] : UserLevelHelper::table()) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(UserLevelHelper::haveLevelToDoWithFunctionNameNotPermissionBlock(
            key, [&](std::int64_t level) { heard.push_back(level); }));
    }
    EXPECT_EQ(heard, std::vector<std::int64_t>(6, -99));
    EXPECT_TRUE(UserLevelHelper::isCanDoWithFunctionName("SomethingNew"));
}

TEST_F(UserLevelTest, TeacherRule) {
    signIn(0, 1);
    EXPECT_TRUE(UserLevelHelper::isCanDoWithFunctionName("LevelForBlockIMMsg"));
    EXPECT_FALSE(UserLevelHelper::isCanDoWithFunctionName("LevelForBlockIMMsgAndSendNotice"));
    EXPECT_FALSE(UserLevelHelper::isCanDoWithFunctionNameLevel("LevelForBlockIMMsg", 1));
    EXPECT_TRUE(UserLevelHelper::isCanDoWithFunctionNameLevelRole("LevelForBlockIMMsg", 1, 1));
    EXPECT_FALSE(UserLevelHelper::isCanDoWithFunctionNameLevelRole("LevelForBlockIMMsgAndSendNotice", 1, 1));
}

TEST_F(UserLevelTest, RefusalToastOnlyForAText) {
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    signIn(0, 4);
    int calls = 0;
    auto count = [&](std::int64_t level) {
        EXPECT_EQ(level, 0);
        ++calls;
    };
    EXPECT_FALSE(UserLevelHelper::isCanDoWithFunctionNameNotPermissionBlockShowText("LevelForSearchAllCourse", count,
                                                                                   std::string(" ")));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(kvr::ProgressHUD::HUDForView(window));
    EXPECT_FALSE(UserLevelHelper::haveLevelToDoWithFunctionNameNotPermissionBlockShowText(
        "LevelForSearchAllCourse", count, std::string("无权限")));
    EXPECT_EQ(calls, 2);
    auto hud = kvr::ProgressHUD::HUDForView(window);
    ASSERT_TRUE(hud);
    EXPECT_EQ(hud->detailsLabelText(), "无权限");
    pf::testing::runFor(3);
}

}  // namespace
