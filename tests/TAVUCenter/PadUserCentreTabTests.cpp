// The user-centre tab of the launched app on a tablet: the split view with the role's menu,
// and every screen its menu opens shown beside the menu, over the tab bar, so that the
// user always has a way to the other entries and tabs.

#include <gtest/gtest.h>

#include "Base/Routing/ScreenClassRegistry.h"
#include "KVRTAVPhone/AppLaunchFixture.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"

namespace kvr::testing {
namespace {

class PadUserCentreTab : public AppLaunchFixture {
protected:
    std::shared_ptr<UCenterMainViewControllerForPad> openCentre(const std::string& account) {
        ui::configureScreenForDevice(ui::ShellDevice::Pad);
        markInstalled();
        storeSignedIn(account);
        launch();
        EXPECT_TRUE(pf::testing::runUntil([&] { return tabs() != nullptr; }, 20));
        if (!tabs()) return nullptr;
        tabs()->setSelectedIndex(2);
        auto centre = std::dynamic_pointer_cast<UCenterMainViewControllerForPad>(tabs()->viewControllers().at(2));
        EXPECT_TRUE(centre) << "the tablet's third tab is the split-view user centre";
        if (centre) EXPECT_TRUE(pf::testing::runUntil([&] { return centre->viewControllers().size() == 2; }, 10));
        return centre;
    }
    static std::vector<std::vector<std::string>> menuTitles(UCenterMainViewControllerForPad& centre) {
        std::vector<std::vector<std::string>> out;
        for (const auto& group : centre.myInformationMainVC()->dataSource()) {
            out.emplace_back();
            for (const auto& row : group) out.back().push_back(row.title);
        }
        return out;
    }
    // Chooses every row in turn: its screen is the pane's root beside the menu, with the
    // tab bar still on screen.
    void everyRowOpensBesideTheMenu(UCenterMainViewControllerForPad& centre, const std::string& name) {
        auto menu = centre.myInformationMainVC();
        const auto rows = menu->dataSource();
        for (long s = 0; s < static_cast<long>(rows.size()); ++s)
            for (long r = 0; r < static_cast<long>(rows[s].size()); ++r) {
                SCOPED_TRACE(rows[s][r].title);
                menu->tableViewDidSelectRowAtIndexPath(*menu->tableView(), {s, r});
                pf::testing::runFor(1);
                ASSERT_EQ(centre.viewControllers().size(), 2u);
                EXPECT_TRUE(menu->view()->window()) << "the menu stays beside the screen";
                auto pane = std::dynamic_pointer_cast<ui::NavigationController>(centre.viewControllers()[1]);
                ASSERT_TRUE(pane);
                EXPECT_TRUE(pane->topViewController()->view()->window());
                EXPECT_FALSE(tabs()->tabBar()->isHidden());
                EXPECT_TRUE(tabs()->tabBar()->window()) << "the tab bar leads to the other tabs";
                EXPECT_EQ(pane->navigationBar()->window(), pane->view()->window()) << "the pane shows its own bar";
                if (rows[s][r].title == "上传管理" || rows[s][r].title == "作业检查") {
                    pf::testing::runFor(1);
                    ui::render(delegate_->window(),
                               pf::testing::outputDirectory() + "/pad-tab-" + name + "-" +
                                   ScreenClassRegistry::classNameOf(*pane->topViewController()) + ".png",
                               1);
                }
            }
    }
};

// The assistant and the teacher on a tablet: their staff menus, never the phone's study
// progress with its booking and buying buttons; every entry's screen keeps the menu and
// the tab bar beside it (the upload manager and the homework screens have no back item).
TEST_F(PadUserCentreTab, AssistantSeesTheStaffMenuAndEveryEntryKeepsAWayBack) {
    auto centre = openCentre("13800000003");
    ASSERT_TRUE(centre);
    EXPECT_EQ(menuTitles(*centre), (std::vector<std::vector<std::string>>{{"作业检查"}, {"客服与反馈", "设备检测", "设置"}}));
    everyRowOpensBesideTheMenu(*centre, "assistant");
}

TEST_F(PadUserCentreTab, TeacherSeesTheStaffMenuAndEveryEntryKeepsAWayBack) {
    auto centre = openCentre("13800000001");
    ASSERT_TRUE(centre);
    EXPECT_EQ(menuTitles(*centre),
              (std::vector<std::vector<std::string>>{{"上传管理", "作业检查"}, {"客服与反馈", "设备检测", "设置"}}));
    everyRowOpensBesideTheMenu(*centre, "teacher");
}

}  // namespace
}  // namespace kvr::testing
