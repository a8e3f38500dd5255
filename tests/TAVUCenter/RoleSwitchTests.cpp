// A role switch in the launched app: the settings' account screen signs the other role
// in, and every tab is a new screen of the new role; nothing of the old one is kept.

#include <gtest/gtest.h>

#include "KVRTAVPhone/AppLaunchFixture.h"
#include "Platform/Testing/ControllerTestingSupport.h"
#include "Platform/UI/TableView.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "Platform/UI/Label.h"

namespace kvr::testing {
namespace {

class RoleSwitch : public AppLaunchFixture {
protected:
    // Animations and timers run on the virtual clock: a pause after a tap still lets the
    // sandbox's replies in flight land, without its idle seconds.
    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};

    // Signs the two-role account in as its student and stores it as the sign-in does.
    void storeStudentOfTwoRoles() {
        SandboxClientFixture::openDatabases();
        auto service = UserModuleData::sharedUserModuleData();
        VNTGlobal::UserList users;
        ASSERT_FALSE(awaitValue(users, [&](auto deliver, auto fail) {
            service->requestLoginWithUsernamePasswordStartSuccessFailure("multi02", kPassword, nullptr, deliver, fail);
        }));
        ASSERT_EQ(users.size(), 2u);
        auto student = users[0]->role() == 4 ? users[0] : users[1];
        std::string token;
        ASSERT_FALSE(awaitValue(token, [&](auto deliver, auto fail) {
            service->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
                student->uid().value_or(""), student->validToken().value_or(""), 4, false, nullptr, deliver, fail);
        }));
        student->setAccess_token(token);
        service->saveLoginUserToDisk(users);
        service->saveSelectedUserToDisk(student);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
    }
    std::shared_ptr<ui::NavigationController> tabNav(long index) const {
        auto t = tabs();
        if (!t || index >= static_cast<long>(t->viewControllers().size())) return nullptr;
        return std::dynamic_pointer_cast<ui::NavigationController>(t->viewControllers()[index]);
    }
    std::shared_ptr<UCenterMainViewControllerForPhone> userCentre() const {
        auto nav = tabNav(2);
        return nav ? std::dynamic_pointer_cast<UCenterMainViewControllerForPhone>(nav->viewControllers().front())
                   : nullptr;
    }
    std::string headerName() const {
        auto centre = userCentre();
        if (!centre) return "-";
        centre->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<ChangeAccountCell>(centre->tableView()->cellForRowAtIndexPath({0, 0}));
        return cell ? cell->nameLabel()->text() : "-";
    }
};

TEST_F(RoleSwitch, EveryTabShowsTheNewRoleAndTheOldScreensAreGone) {
    markInstalled();
    storeStudentOfTwoRoles();
    launch();
    ASSERT_TRUE(tabs());
    ASSERT_TRUE(pf::testing::runUntil([&] { return headerName() == "小雨"; }, 10)) << headerName();

    std::vector<std::weak_ptr<ui::ViewController>> oldScreens;
    for (const auto& vc : tabs()->viewControllers()) oldScreens.push_back(vc);
    ASSERT_TRUE(pf::testing::tapTab(2));
    auto nav = tabNav(2);
    ASSERT_TRUE(nav);
    nav->pushViewControllerAnimated(StudentSettingViewController::create(), false);
    auto account = AccountManagerViewController::create();
    nav->pushViewControllerAnimated(account, false);
    pf::testing::runFor(1);
    oldScreens.push_back(account);
    // The phone lists both roles; the student is in use.
    ASSERT_EQ(account->userRoles().size(), 2u);
    const long parentRow = account->userRoles()[0]->role() == 2 ? 0 : 1;
    EXPECT_FALSE(account->sectionArray()[0][parentRow]->isSelected);
    int switched = 0;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification,
        [&](const pf::Notification&) { ++switched; });
    server_->clearRequestLog();
    account->tableViewDidSelectRowAtIndexPath(*account->tableView(), {0, parentRow});
    account.reset();
    nav.reset();
    ASSERT_TRUE(pf::testing::runUntil([&] { return switched > 0; }, 10));
    pf::testing::runFor(2);
    pf::NotificationCenter::defaultCenter().removeObserver(this);

    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->role(), 2u);
    EXPECT_FALSE(server_->requestsTo("user/loginByUid").empty());
    // A new main screen on the course home tab, whose every tab is a new screen.
    ASSERT_TRUE(tabs());
    EXPECT_EQ(tabs()->selectedIndex(), 0);
    for (std::size_t i = 0; i < oldScreens.size(); ++i)
        EXPECT_TRUE(oldScreens[i].expired()) << "screen " << i << " of the old role is still alive";
    ASSERT_TRUE(pf::testing::runUntil([&] { return headerName() == "小雨爸爸"; }, 10)) << headerName();
    // The stored session is the parent's too.
    auto stored = UserModuleData::sharedUserModuleData()->getSelectedUserFromDisk();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->role(), 2u);
}

}  // namespace
}  // namespace kvr::testing
