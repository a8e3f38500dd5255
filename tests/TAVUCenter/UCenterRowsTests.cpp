// The user-centre menus by role and level on both kinds, and the rows' own rules.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Progress/RLProgressView.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/Cells/StudyProgressCell.h"
#include "TAVUCenter/Pad/MyInformationMainViewController.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

namespace kvr {
namespace {

// Checks the user-centre menus, names and title lookups as plain functions of the signed-in user,
// and two row cells by their frames, all without a server. signInAs() stores a hand-made user in
// the global state, and the menu, name and key functions read it from there, so it has to run
// before them; teardown removes the user again. titlesOf() reduces a menu section to its titles in
// order, so that a whole section can be compared at once and a missing, extra or moved row fails.
std::vector<std::string> titlesOf(const UCenterSection& section) {
    std::vector<std::string> out;
    for (const auto& e : section) out.push_back(e.title);
    return out;
}

class UCenterRows : public ::testing::Test {
protected:
    // The user, screen and device overrides are global, so anything left here would change the
    // menus in later tests.
    void TearDown() override {
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // A null nickname or name leaves that field unset, which is a different case from a blank
    // string. Each call installs a new user, so nothing carries over from the previous one.
    static void signInAs(std::uint64_t role, std::int64_t level, const char* nickname = "小明",
                         const char* name = "张小明") {
        auto user = UserModel::create();
        user->setUid(std::string("u1"));
        user->setRole(role);
        user->setLevel(level);
        if (nickname) user->setNickname(std::string(nickname));
        if (name) user->setName(std::string(name));
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    pf::testing::VirtualClockScope clock_;
};

TEST_F(UCenterRows, MenusFollowRoleAndLevelOnPhoneAndPad) {
    struct Case {
        std::uint64_t role;
        std::int64_t level;
        std::vector<std::string> phoneLessons;  // the phone's section 2 (a teacher's section 1)
        std::vector<std::string> padFirstGroup;
    };
    const std::vector<std::string> learner = {"我的离线课程", "我的作业"};
    const std::vector<std::string> withReplays = {"我的离线课程", "我的作业", "全部课程回放"};
    // Levels 3 and 5 give a student the replays row but level 4 does not, so the rule is a set of
    // levels and not a minimum.
    const Case cases[] = {
        {4, 1, learner, learner},
        {4, 3, withReplays, withReplays},
        {4, 5, withReplays, withReplays},
        {4, 4, learner, learner},
        // A parent's level gives the phone the replays row; the tablet keeps them for students.
        {2, 3, withReplays, learner},
        {2, 1, learner, learner},
        {3, 3, withReplays, {"作业检查"}},
        {1, 3, {"上传管理", "我的作业"}, {"上传管理", "作业检查"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "role " << c.role << " level " << c.level);
        signInAs(c.role, c.level);
        auto phone = UCenterMainViewControllerForPhone::menuForCurrentUser();
        // A teacher's phone menu lacks the progress section: it has three sections instead of
        // four, and the lessons move from index 2 to 1. The size is asserted first because the
        // lines after it index into the menu.
        if (c.role == 1) {
            ASSERT_EQ(phone.size(), 3u);
            EXPECT_EQ(titlesOf(phone[1]), c.phoneLessons);
        } else {
            ASSERT_EQ(phone.size(), 4u);
            EXPECT_EQ(titlesOf(phone[1]), std::vector<std::string>{"总学习进度"});
            EXPECT_EQ(titlesOf(phone[2]), c.phoneLessons);
        }
        // The closing group is the same for each role in the table, on the phone as on the tablet.
        EXPECT_EQ(titlesOf(phone.back()), (std::vector<std::string>{"客服与反馈", "设备检测", "设置"}));
        auto pad = MyInformationMainViewController::menuForCurrentRole();
        ASSERT_EQ(pad.size(), 2u);
        EXPECT_EQ(titlesOf(pad[0]), c.padFirstGroup);
        EXPECT_EQ(titlesOf(pad[1]), (std::vector<std::string>{"客服与反馈", "设备检测", "设置"}));
    }
}

TEST_F(UCenterRows, HeaderNameFallsBackFromNicknameToName) {
    // A nickname of blanks counts as missing, so the name is used; with both unset the result is
    // an empty string.
    signInAs(4, 1, "  ", "张小明");
    EXPECT_EQ(UCenterMainViewControllerForPhone::displayName(), "张小明");
    signInAs(4, 1, nullptr, nullptr);
    EXPECT_EQ(UCenterMainViewControllerForPhone::displayName(), "");
    signInAs(4, 1, "小明", "张小明");
    EXPECT_EQ(UCenterMainViewControllerForPhone::displayName(), "小明");
    EXPECT_EQ(UCenterMainViewControllerForPhone::menuForCurrentUser()[0][0].url, "");
}

// A title is looked up among the current role's own rows: "上传管理" gives a key for the teacher and
// an empty string for the student. An unknown title gives an empty string too.
TEST_F(UCenterRows, PadTitlesReachTheKeysOfTheirSet) {
    signInAs(1, 1);
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("上传管理"), "UploadsVideoManager");
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("作业检查"), "HomeWork");
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("我的离线课程"), "");
    signInAs(4, 3);
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("上传管理"), "");
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("全部课程回放"), "AllCoursePlayBack");
    EXPECT_EQ(UCenterMainViewControllerForPad::screenKeyForTitle("未知"), "");
}

TEST_F(UCenterRows, RoleNamesWithTheStudentAsDefault) {
    // The last pair, 9, has no name of its own and falls back to the student's.
    const std::pair<std::uint64_t, const char*> names[] = {{1, "老师"}, {2, "家长"}, {3, "辅导员"},
                                                           {4, "学生"}, {8, "教育机构"}, {9, "学生"}};
    for (const auto& [role, text] : names)
        EXPECT_EQ(AccountManagerViewController::rolesNameWithRolesType(role), text) << role;
}

TEST_F(UCenterRows, StudyProgressShowsTakenOfAllHours) {
    auto cell = StudyProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "p");
    cell->setFrame({0, 0, 375, StudyProgressCell::getContentCellHeight()});
    // A null model must give 0/0 and a progress of 0, with no division by the zero total.
    cell->setProgressCellValue(nullptr);
    EXPECT_EQ(cell->progressLB()->text(), "已学习0/0课时");
    EXPECT_EQ(cell->progress(), 0);
    auto model = StudyProgressModel::create();
    model->setCourseCount(12);
    model->setPastCourseCount(3);
    cell->setProgressCellValue(model);
    EXPECT_EQ(cell->progressLB()->text(), "已学习3/12课时");
    EXPECT_DOUBLE_EQ(cell->progress(), 0.25);
    // 15 taken of 12 gives 1.25: the cell passes on a value above 1 and does not clamp it.
    model->setPastCourseCount(15);
    cell->setProgressCellValue(model);
    EXPECT_GT(cell->progress(), 1.0);
    cell->layoutIfNeeded();
    // The phone's layout: title at 15, bar at 45, buttons from 75.5.
    EXPECT_EQ(cell->titleLB()->frame().origin.y, 15);
    EXPECT_EQ(cell->progressView()->frame().origin.y, 45);
    EXPECT_DOUBLE_EQ(cell->appointBtn()->frame().origin.y, 75.5);
    EXPECT_EQ(cell->appointBtn()->tag(), 1);
    EXPECT_EQ(cell->buyBtn()->tag(), 2);
    // Without a delegate a tap goes nowhere.
    cell->buttonClicked(*cell->buyBtn());
}

TEST_F(UCenterRows, AccountRowCutsLongNamesAndMarksTheRoleInUse) {
    auto cell = ChangeAccountCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "a");
    cell->setFrame({0, 0, 375, 60});
    // Sixty wide letters need far more than the row offers, so the name is held at 375 - 100 = 275
    // and the role label follows 10 points after it.
    cell->nameLabel()->setText(std::string(60, 'W'));
    cell->roleLabel()->setText("学生");
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->nameLabel()->frame().size.width, 375 - 100);
    EXPECT_EQ(cell->roleLabel()->frame().origin.x, cell->nameLabel()->frame().maxX() + 10);
    // Without a second line the name is centred alone.
    const auto name = cell->nameLabel()->frame();
    // The row is 60 high, so its middle is 30; half a point is allowed for rounding.
    EXPECT_NEAR(name.origin.y + name.size.height / 2, 30, 0.5);
    EXPECT_TRUE(cell->selecedImageView()->isHidden());
    cell->setIsSelected(true);
    // The mark is placed during layout, so a new pass is needed after the selection changes; it
    // then starts at 375 - 29 - 20 = 326.
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->selecedImageView()->isHidden());
    EXPECT_EQ(cell->selecedImageView()->frame().origin.x, 375 - 29 - 20);
}

}  // namespace
}  // namespace kvr
