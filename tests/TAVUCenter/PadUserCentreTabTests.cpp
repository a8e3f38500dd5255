// The user-centre tab of the launched app on a tablet: the split view with the role's menu,
// and every screen its menu opens shown beside the menu, over the tab bar, so that the
// user always has a way to the other entries and tabs.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "Base/Routing/ScreenClassRegistry.h"
#include "KVRTAVPhone/AppLaunchFixture.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr::testing {
namespace {

class PadUserCentreTab : public AppLaunchFixture {
protected:
    // Animations and timers run on the virtual clock: a pause after a tap still lets the
    // sandbox's replies in flight land, without its idle seconds.
    pf::testing::VirtualClockScope clock_;
    SandboxWorkScope sandboxWork_{server_};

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
    // A pane's content spans the detail column beside the menu, with the same margin at
    // both sides: reckoned 70 points narrower, it left a strip of background at its right.
    static void expectContentSpansTheColumn(ui::NavigationController& pane) {
        auto top = pane.topViewController();
        SCOPED_TRACE(ScreenClassRegistry::classNameOf(*top));
        // The span of what the screen shows: a table, a form, or tiles side by side.
        ui::Float minX = 0, maxX = 0;
        bool any = false;
        for (const auto& v : top->view()->subviews()) {
            if (v->isHidden() || v->frame().size.width <= 0 || v->frame().size.height <= 0) continue;
            const ui::Rect r = v->convertRectToView(v->bounds(), nullptr);
            minX = any ? std::min(minX, r.minX()) : r.minX();
            maxX = any ? std::max(maxX, r.maxX()) : r.maxX();
            any = true;
        }
        ASSERT_TRUE(any);
        const ui::Rect column = pane.view()->convertRectToView(pane.view()->bounds(), nullptr);
        const ui::Rect content(minX, 0, maxX - minX, 1);
        EXPECT_GT(content.size.width, column.size.width / 2);
        EXPECT_NEAR(column.maxX() - content.maxX(), content.minX() - column.minX(), 1)
            << "content " << content.minX() << ".." << content.maxX() << " in the column " << column.minX() << ".."
            << column.maxX();
    }
    static std::shared_ptr<ui::TableView> tableOf(ui::ViewController& vc) {
        for (const auto& v : vc.view()->subviews())
            if (auto table = std::dynamic_pointer_cast<ui::TableView>(v)) return table;
        return nullptr;
    }
    static bool ownCancelInside(ui::ViewController& screen, ui::NavigationController& pane) {
        const ui::Rect column = pane.view()->convertRectToView(pane.view()->bounds(), nullptr);
        std::function<bool(const ui::View&)> find = [&](const ui::View& v) {
            if (v.isHidden()) return false;
            if (auto b = dynamic_cast<const ui::Button*>(&v); b && b->titleForState(ui::ControlStateNormal) == "取消") {
                const ui::Rect r = b->convertRectToView(b->bounds(), nullptr);
                return r.minX() >= column.minX() && r.maxX() <= column.maxX() && r.size.width > 0;
            }
            for (const auto& sub : v.subviews())
                if (find(*sub)) return true;
            return false;
        };
        return find(*screen.view());
    }
    // Opens each row of the pane's top screen that pushes a screen, checks that screen's
    // width and its back item, and goes back; down to `depth` levels. The role rows of the
    // account screen are skipped: they switch the role.
    void walkPushedScreens(ui::NavigationController& pane, int depth, const std::string& name) {
        auto top = pane.topViewController();
        auto table = tableOf(*top);
        if (!table || depth == 0) return;
        const std::string cls = ScreenClassRegistry::classNameOf(*top);
        for (long s = cls == "AccountManagerViewController" ? 1 : 0; s < table->numberOfSections(); ++s)
            for (long r = 0; r < table->numberOfRowsInSection(s); ++r) {
                const auto before = pane.viewControllers().size();
                table->tableDelegate()->tableViewDidSelectRowAtIndexPath(*table, {s, r});
                pf::testing::runFor(1);
                if (pane.viewControllers().size() <= before) continue;
                auto pushed = pane.topViewController();
                const std::string pushedName = ScreenClassRegistry::classNameOf(*pushed);
                SCOPED_TRACE(cls + " > " + pushedName);
                if (pane.isNavigationBarHidden()) {
                    // A screen with a bar of its own (the school search) leads back by its 取消.
                    EXPECT_TRUE(ownCancelInside(*pushed, pane)) << "a pushed screen without the bar shows its way back";
                } else {
                    EXPECT_TRUE(pushed->navigationItem()->leftBarButtonItem() ||
                                !pushed->navigationItem()->hidesBackButton())
                        << "a pushed screen has its way back";
                }
                expectContentSpansTheColumn(pane);
                ui::render(delegate_->window(), pf::testing::outputDirectory() + "/pad-tab-" + name + "-" + pushedName + ".png",
                           1);
                walkPushedScreens(pane, depth - 1, name);
                pane.popViewControllerAnimated(false);
                pf::testing::runFor(1);
            }
    }
    // Chooses every row in turn: its screen is the pane's root beside the menu, with the
    // tab bar still on screen.
    void everyRowOpensBesideTheMenu(UCenterMainViewControllerForPad& centre, const std::string& name) {
        auto menu = centre.myInformationMainVC();
        {
            SCOPED_TRACE("the profile");
            menu->headerViewClicked();
            pf::testing::runFor(1);
            auto pane = std::dynamic_pointer_cast<ui::NavigationController>(centre.viewControllers().at(1));
            ASSERT_TRUE(pane);
            expectContentSpansTheColumn(*pane);
            ui::render(delegate_->window(), pf::testing::outputDirectory() + "/pad-tab-" + name + "-profile.png", 1);
            // Titled like the other panes, its cards 30 points inside the column on both sides.
            EXPECT_EQ(pane->navigationBar()->titleLabel()->text(), "个人信息");
            EXPECT_FALSE(pane->navigationBar()->titleLabel()->isHidden());
            if (auto table = tableOf(*pane->topViewController())) {
                const ui::Rect column = pane->view()->convertRectToView(pane->view()->bounds(), nullptr);
                auto first = table->cellForRowAtIndexPath({0, 0});
                ASSERT_TRUE(first);
                const ui::Rect card = first->convertRectToView(first->bounds(), nullptr);
                auto shot = ui::renderToImage(*delegate_->window(), 1, true);
                ASSERT_TRUE(shot);
                const auto margin = shot->rgbaAtPixel(int(column.maxX()) - 10, int(card.midY()));
                const auto inside = shot->rgbaAtPixel(int(column.maxX()) - 40, int(card.midY()));
                EXPECT_NE(margin, inside) << "the card runs to the column's right edge";
                EXPECT_NEAR(card.minX() - column.minX(), 30, 0.5);
                EXPECT_NEAR(column.maxX() - card.maxX(), 30, 0.5);
                // Its rows are laid out in the card: the title inside its left edge, the
                // arrow of an editable row inside its right edge.
                if (auto row = std::dynamic_pointer_cast<kvr::DetailedInformationCell>(first)) {
                    const ui::Rect title = row->titleLabel()->convertRectToView(row->titleLabel()->bounds(), nullptr);
                    EXPECT_GE(title.minX() - card.minX(), 10);
                    EXPECT_LE(title.minX() - card.minX(), 30);
                    ASSERT_FALSE(row->arrowImgView()->isHidden());
                    const ui::Rect arrow = row->arrowImgView()->convertRectToView(row->arrowImgView()->bounds(), nullptr);
                    EXPECT_LE(arrow.maxX(), card.maxX() - 10) << "the arrow is cut off at the card's edge";
                    EXPECT_GE(arrow.maxX(), card.maxX() - 30);
                }
            } else {
                ADD_FAILURE() << "no profile table";
            }
            walkPushedScreens(*pane, 3, name);
        }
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
                pf::testing::runFor(1);
                expectContentSpansTheColumn(*pane);
                ui::render(delegate_->window(),
                           pf::testing::outputDirectory() + "/pad-tab-" + name + "-" +
                               ScreenClassRegistry::classNameOf(*pane->topViewController()) + ".png",
                           1);
                if (rows[s][r].title == "设置") walkPushedScreens(*pane, 3, name);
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

TEST_F(PadUserCentreTab, StudentsEveryEntryFillsTheColumnAndKeepsAWayBack) {
    auto centre = openCentre("13800000004");
    ASSERT_TRUE(centre);
    everyRowOpensBesideTheMenu(*centre, "student");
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
