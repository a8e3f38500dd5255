// The tablet user centre: stacks per entry kept while switching, key sets by role, the
// header and the upload-manager notification.

#include <gtest/gtest.h>

#include <optional>

#include "Base/Screens/BaseNavigationController.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"
#include "TAVUCenter/Cells/PersonalHeaderView.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/UCenterFixture.h"

namespace kvr::testing {
namespace {

// The helpers go through centre_, so showCentre() comes first, and signIn() before that, because
// the menu and the stacks depend on the role. The stacks are compared as pointers: equality with
// an entry of dictionary() means that very stack is shown, not one like it.
class PadUCenter : public UCenterFixture {
protected:
    // The fixture's window is kept and resized, after usePad(), so that the bounds asked for are
    // the tablet's.
    std::shared_ptr<UCenterMainViewControllerForPad> showCentre() {
        usePad();
        window_->setFrame(ui::Screen::mainScreen().bounds());
        centre_ = UCenterMainViewControllerForPad::create();
        window_->setRootViewController(centre_);
        settle(1);
        return centre_;
    }
    // Names the first screen of the stack, so a page pushed on top does not change the answer. A
    // missing or empty detail side gives "-", which fails a comparison readably where an index
    // would crash.
    std::string detailRoot() const {
        if (centre_->viewControllers().size() != 2) return "-";
        auto nav = std::dynamic_pointer_cast<ui::NavigationController>(centre_->viewControllers()[1]);
        return nav && !nav->viewControllers().empty() ? ScreenClassRegistry::classNameOf(*nav->viewControllers().front())
                                                      : "-";
    }
    std::shared_ptr<ui::NavigationController> detail() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(centre_->viewControllers().at(1));
    }
    // Looks the row up by its title, because its place differs from role to role. It calls the
    // menu directly and so leaves the table's marking alone; the tests about the marked row use
    // tap() instead.
    void choose(const std::string& title) {
        auto menu = centre_->myInformationMainVC();
        const auto& rows = menu->dataSource();
        for (long s = 0; s < static_cast<long>(rows.size()); ++s)
            for (long r = 0; r < static_cast<long>(rows[s].size()); ++r)
                if (rows[s][r].title == title) {
                    menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {s, r});
                    pf::testing::runFor(1);
                    // Returning at once also means that the loops do not go on over a list the
                    // choice may have changed.
                    return;
                }
        ADD_FAILURE() << "no row " << title;
    }
    // The menu row of the title, tapped as a person does (the table marks it, then tells the menu).
    std::optional<ui::IndexPath> tap(const std::string& title) {
        auto menu = centre_->myInformationMainVC();
        const auto& rows = menu->dataSource();
        for (long s = 0; s < static_cast<long>(rows.size()); ++s)
            for (long r = 0; r < static_cast<long>(rows[s].size()); ++r)
                if (rows[s][r].title == title) {
                    // A row that is not on the screen has no cell and cannot be touched. The break
                    // leaves the inner loop alone; the other sections are still searched, and
                    // without a match the failure below is recorded.
                    auto cell = menu->tableView()->cellForRowAtIndexPath({s, r});
                    if (!cell) break;
                    pf::testing::tap(cell);
                    pf::testing::runFor(1);
                    return ui::IndexPath{s, r};
                }
        ADD_FAILURE() << "no visible row " << title;
        // The recorded failure does not stop the test by itself. The empty result lets the caller
        // do so with an assertion.
        return std::nullopt;
    }
    std::shared_ptr<UCenterMainViewControllerForPad> centre_;
};

TEST_F(PadUCenter, EachEntryKeepsItsStackAndTheHeaderShowsTheProfile) {
    ASSERT_TRUE(signIn("13800000004"));
    showCentre();
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    choose("设置");
    EXPECT_EQ(detailRoot(), "StudentSettingViewController");
    // An empty page stands for whatever the user had opened there. It is pushed without animation,
    // so it counts at once.
    detail()->pushViewControllerAnimated(BaseViewController::create(), false);
    // The way out and back: the stack must come back with two screens, the settings and the page
    // on it.
    choose("设备检测");
    choose("设置");
    EXPECT_EQ(detail()->viewControllers().size(), 2u) << "the pushed screen is still there";
    // The profile is opened from the header here and not from a menu row.
    centre_->myInformationMainVC()->headerViewClicked();
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    // The learner set has no upload manager; the notification changes nothing.
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
    EXPECT_TRUE(centre_->myInformationMainVC()->headerView()->nameLabel()->text() == "小明");
    picture("pad-centre-student");
}

// Coming back from another entry keeps a stack as it was, but choosing the entry already shown, or
// going to the upload manager by notification, returns to the first screen. The pushed pages make
// that difference visible.
TEST_F(PadUCenter, TheEntryShownChosenAgainAndTheWayToTheUploadManagerShowTheirFirstScreens) {
    ASSERT_TRUE(signIn("13800000001"));
    showCentre();
    choose("设置");
    detail()->pushViewControllerAnimated(BaseViewController::create(), false);
    pf::testing::runFor(1);
    // Settings is already on show with two screens, so this second choice has to bring it down to
    // one.
    choose("设置");
    EXPECT_EQ(detail(), centre_->dictionary()["StutentSetting"]);
    EXPECT_EQ(detail()->viewControllers().size(), 1u) << "the settings' root, not the page pushed on it";

    // A page left on the upload manager's stack: the clear-cache page's way there shows the list.
    choose("上传管理");
    // The page is left there while another entry is shown, so the notification has to do two
    // things: switch to this stack and take it back to its list.
    detail()->pushViewControllerAnimated(BaseViewController::create(), false);
    pf::testing::runFor(1);
    choose("设置");
    detail()->pushViewControllerAnimated(BaseViewController::create(), false);
    pf::testing::runFor(1);
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    pf::testing::runFor(1);
    EXPECT_EQ(detail(), centre_->dictionary()["UploadsVideoManager"]);
    // Two screens before the notification, one after it; the name below then shows that the one
    // left is the list.
    EXPECT_EQ(detail()->viewControllers().size(), 1u);
    EXPECT_EQ(detailRoot(), "UploadVideoManagerViewController");
}

TEST_F(PadUCenter, TeacherMenuOpensTheStaffStacksAndTheUploadManager) {
    ASSERT_TRUE(signIn("13800000001"));
    showCentre();
    EXPECT_EQ(centre_->dictionary().count("UploadsVideoManager"), 1u);
    // count() asks without adding the key, which [] would do to a map.
    EXPECT_EQ(centre_->dictionary().count("MyCourseDownloadList"), 0u);
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    pf::testing::runFor(1);
    EXPECT_EQ(detail(), centre_->dictionary()["UploadsVideoManager"]);
    // The homework row marks homework as opened and hides its point.
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
    // The observer keeps a reference to this list, so it is declared before it.
    std::vector<bool> posted;
    pf::NotificationCenter::defaultCenter().addObserver(
        this, UCenterMainViewControllerForPhone::kHomeworkStateNotification,
        [&](const pf::Notification& n) { posted.push_back(n.objectAs<bool>(true)); });
    choose("作业检查");
    EXPECT_EQ(detail(), centre_->dictionary()["HomeWork"]);
    // Exactly one notification, with false. A notification without an object would be recorded as
    // true because of the default, and so would fail here.
    EXPECT_EQ(posted, std::vector<bool>{false});
    // The stored flag has to go as well as the notification being sent, or the point would come
    // back when it is next read.
    EXPECT_FALSE(KeyValueService::getBoolWithKey("homeworkRedPoint"));
    EXPECT_TRUE(TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->homeworkMenuIsSelected());
    picture("pad-centre-teacher");
}

TEST_F(PadUCenter, TheMarkedMenuRowIsTheOneWhoseScreenIsShownAlsoForHomework) {
    ASSERT_TRUE(signIn("13800000004"));
    showCentre();
    KeyValueService::saveWithKeyBoolVal("homeworkRedPoint", true);
    // Homework comes twice, the first time with its red point set. Another entry lies between the
    // two, so the mark has to move there and back.
    for (const char* title : {"设置", "我的作业", "设备检测", "我的作业"}) {
        auto tapped = tap(title);
        ASSERT_TRUE(tapped);
        // Read after the tap's second has passed, so a reload of the menu that lost the mark or
        // moved it would show.
        auto marked = centre_->myInformationMainVC()->tableView()->indexPathForSelectedRow();
        ASSERT_TRUE(marked) << title;
        EXPECT_EQ(marked->section, tapped->section) << title;
        EXPECT_EQ(marked->row, tapped->row) << title;
    }
    EXPECT_EQ(detail(), centre_->dictionary()["HomeWork"]);
    picture("pad-centre-homework-marked");
    // The header shows the profile: after the menu reloads no row is marked again.
    centre_->myInformationMainVC()->headerViewClicked();
    // Sent by hand to make the menu reload while the profile is shown. The homework row was the
    // last one marked, so it is the one that could wrongly come back.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        UCenterMainViewControllerForPhone::kHomeworkStateNotification, false);
    pf::testing::runFor(1);
    EXPECT_FALSE(centre_->myInformationMainVC()->tableView()->indexPathForSelectedRow());
    EXPECT_EQ(detail(), centre_->dictionary()["MyDetailedInformation"]);
}

TEST_F(PadUCenter, TheUploadManagerOpenedByNotificationStaysMarkedThroughAReload) {
    ASSERT_TRUE(signIn("13800000001"));
    showCentre();
    // Homework is opened first so that there is an older mark and an older selected state, both of
    // which the notification has to replace.
    ASSERT_TRUE(tap("作业检查"));
    pf::NotificationCenter::defaultCenter().postNotificationName(ClearCacheViewController::kManagerCacheNotification);
    pf::testing::runFor(1);
    EXPECT_FALSE(TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->homeworkMenuIsSelected());
    // A second reload, now with the upload manager on show: the mark has to follow the screen,
    // although no row was tapped to get there.
    pf::NotificationCenter::defaultCenter().postNotificationName(
        UCenterMainViewControllerForPhone::kHomeworkStateNotification, false);
    pf::testing::runFor(1);
    auto menu = centre_->myInformationMainVC();
    auto marked = menu->tableView()->indexPathForSelectedRow();
    ASSERT_TRUE(marked);
    // The marked place is turned back into its title, since the row's number depends on the role.
    EXPECT_EQ(menu->dataSource().at(marked->section).at(marked->row).title, "上传管理");
    EXPECT_EQ(detail(), centre_->dictionary()["UploadsVideoManager"]);
}

}  // namespace
}  // namespace kvr::testing
