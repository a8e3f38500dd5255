// The notes menu: entries from dictionaries, its collapsed geometry, showing and hiding by
// tag in the key window, the row and backdrop callbacks, and the rows it reuses.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CourseCalendar/Notes/MenuModel.h"
#include "CourseCalendar/Notes/MenuTableViewCell.h"
#include "CourseCalendar/Notes/MenuView.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {
namespace {

using nlohmann::json;

// Builds the notes menu in a tablet window and checks it as data, as geometry and as a control.
// makeMenu hangs a menu on host_ and wires its two callbacks to the fixture's counters, which the
// tests read after selecting rows or tapping the backdrop. Showing, hiding and clearing are class
// operations without a menu argument, so they depend on the key window made in SetUp. Changes due
// at once are checked straight after the call, animated ones after the virtual clock has run.
class NotesMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPad();
        // Set after the tablet configuration, so the expected numbers rest on exactly 1024 by 768.
        ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        host_ = ui::View::create(ui::Rect(0, 0, 1024, 768));
        window_->addSubview(host_);
    }
    void TearDown() override {
        // The menu is looked up through the window, so it is cleared while the window is still
        // there. The second that follows finishes animations that are still running.
        MenuView::clearMenu();
        pf::testing::runFor(1);
        window_->setHidden(true);
        window_.reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }

    // The frame's right edge is 890 + 118 = 1008 and its top is 48, where the backdrop starts too.
    // The returned menu is already a subview of host_.
    std::shared_ptr<MenuView> makeMenu() {
        const std::vector<json> entries = {{{"imageName", ""}, {"itemName", "老师讲义"}},
                                           {{"imageName", ""}, {"itemName", "辅导员讲义"}}};
        return MenuView::createMenuWithFrameBackViewYViewTargetDataArrayItemsClickBlockBackViewTap(
            ui::Rect(890, 48, 118, 80), 48, host_, entries,
            [this](const std::string& name, long index) { picked_.push_back({name, index}); },
            [this] {
                backTaps_++;
                // Taken inside the callback, because afterwards it could no longer be told whether
                // the backdrop was hidden before the call or after it.
                backdropHiddenAtTap_ = host_->viewWithTag(MenuView::kBackViewTag)->isHidden();
            });
    }

    // The menu's animations pass at once; nothing here waits on a server.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::View> host_;
    std::vector<std::pair<std::string, long>> picked_;
    int backTaps_ = 0;
    bool backdropHiddenAtTap_ = false;
};

// A missing key, a value that is not a string and a dictionary that is really an array give empty
// strings, not an exception.
TEST_F(NotesMenu, ModelsTakeTheTwoKeysOfTheirDictionary) {
    struct Case {
        json dict;
        std::string image, item;
    } cases[] = {
        {{{"imageName", "icon"}, {"itemName", "老师讲义"}}, "icon", "老师讲义"},
        {{{"itemName", "辅导员讲义"}}, "", "辅导员讲义"},
        {{{"imageName", 3}, {"itemName", nullptr}, {"other", "x"}}, "", ""},
        {json::array({"itemName"}), "", ""},
    };
    for (const auto& c : cases) {
        auto model = MenuModel::MenuModelWithDict(c.dict);
        EXPECT_EQ(model->imageName(), c.image) << c.dict.dump();
        EXPECT_EQ(model->itemName(), c.item) << c.dict.dump();
    }
}

TEST_F(NotesMenu, StartsCollapsedIntoItsTopRightCornerWithAHiddenBackdrop) {
    auto menu = makeMenu();
    EXPECT_EQ(menu->tag(), MenuView::kMenuTag);
    EXPECT_EQ(menu->superview().get(), host_.get());
    // Bounds are read because the collapsed transform shrinks the frame. The 80 points asked for
    // become 92; the table begins 12 down and is 77 high, which leaves 3 below it. Its width is
    // 118 less 2 on both sides.
    EXPECT_EQ(menu->bounds().size.height, 92);
    EXPECT_EQ(menu->tableView()->frame(), ui::Rect(2, 12, 114, 77));
    EXPECT_FALSE(menu->tableView()->bounces());
    EXPECT_EQ(menu->layer()->anchorPoint(), ui::Point(1, 0));
    // The anchor (1, 0) is the top right corner, so the position is that corner: 890 + 118 = 1008
    // and 48. Scaling therefore grows and shrinks the menu from there.
    EXPECT_EQ(menu->layer()->position(), ui::Point(1008, 48));
    EXPECT_EQ(menu->transform(), ui::AffineTransform::makeScale(0.01, 0.01));
    ASSERT_EQ(menu->dataArray().size(), 2u);
    EXPECT_EQ(menu->dataArray()[1]->itemName(), "辅导员讲义");
    auto back = menu->backView();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->tag(), MenuView::kBackViewTag);
    EXPECT_EQ(back->frame(), ui::Rect(0, 48, 1024, 768));
    EXPECT_TRUE(back->isHidden());
    EXPECT_DOUBLE_EQ(back->alpha(), 0.2);
    // The backdrop lies under the menu in the host.
    EXPECT_EQ(host_->subviews().back().get(), menu.get());
}

TEST_F(NotesMenu, ShowingGrowsTheMenuAndHidingCollapsesIt) {
    auto menu = makeMenu();
    MenuView::showMenuWithAnimation(true);
    EXPECT_FALSE(menu->backView()->isHidden()) << "the backdrop shows at once";
    pf::testing::runFor(1);
    EXPECT_TRUE(menu->transform().isIdentity());
    EXPECT_DOUBLE_EQ(menu->alpha(), 1);
    EXPECT_DOUBLE_EQ(menu->backView()->alpha(), 0.1);
    MenuView::hidden();
    // The backdrop goes at once, before the clock runs, while the menu itself still has to fade
    // and shrink. It stays in the host until clearMenu removes it together with the backdrop.
    EXPECT_TRUE(menu->backView()->isHidden());
    pf::testing::runFor(1);
    EXPECT_DOUBLE_EQ(menu->alpha(), 0);
    EXPECT_EQ(menu->transform(), ui::AffineTransform::makeScale(0.01, 0.01));
    MenuView::clearMenu();
    EXPECT_EQ(menu->superview(), nullptr);
    EXPECT_EQ(window_->viewWithTag(MenuView::kBackViewTag), nullptr);
}

// There is a key window but no menu in it, so the lookup by tag finds nothing and the three calls
// have to return quietly.
TEST_F(NotesMenu, ClassOperationsWithoutAMenuChangeNothing) {
    const auto before = host_->subviews().size();
    MenuView::showMenuWithAnimation(true);
    MenuView::hidden();
    MenuView::clearMenu();
    pf::testing::runFor(1);
    EXPECT_EQ(host_->subviews().size(), before);
}

TEST_F(NotesMenu, RowsReportTheirNameAndNumberFromOne) {
    auto menu = makeMenu();
    MenuView::showMenuWithAnimation(true);
    pf::testing::runFor(1);
    auto& table = *menu->tableView();
    // Index paths are section and row from 0, while the callback's number is the row plus one: row
    // 0 gives 1 and row 1 gives 2.
    menu->tableViewDidSelectRowAtIndexPath(table, {0, 0});
    menu->tableViewDidSelectRowAtIndexPath(table, {0, 1});
    const std::vector<std::pair<std::string, long>> expected = {{"老师讲义", 1}, {"辅导员讲义", 2}};
    EXPECT_EQ(picked_, expected);
    EXPECT_TRUE(table.indexPathsForSelectedRows().empty());
    // Choosing leaves the menu open: its owner hides it.
    EXPECT_FALSE(menu->backView()->isHidden());
}

TEST_F(NotesMenu, BackdropTapHidesTheMenuBeforeTheCallback) {
    auto menu = makeMenu();
    MenuView::showMenuWithAnimation(true);
    pf::testing::runFor(1);
    // Far to the left of the menu, whose left edge is at 890, so the touch lands on the backdrop.
    pf::testing::tap(menu->backView(), ui::Point(20, 400));
    pf::testing::runFor(1);
    EXPECT_EQ(backTaps_, 1);
    EXPECT_TRUE(backdropHiddenAtTap_);
    EXPECT_DOUBLE_EQ(menu->alpha(), 0);
}

TEST_F(NotesMenu, AnEmptyNameKeepsTheReusedRowsText) {
    auto cell = MenuTableViewCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "cell");
    EXPECT_EQ(cell->textLabel()->font()->pointSize(), 16);
    // The line ends at 39.5 + 0.5 = 40, with one point free on its left.
    EXPECT_EQ(cell->lineView()->frame(), ui::Rect(1, 39.5, 116, 0.5));
    EXPECT_EQ(cell->lineView()->superview().get(), cell.get());
    auto first = MenuModel::create();
    first->setItemName("老师讲义");
    cell->setMenuModel(first);
    auto empty = MenuModel::create();
    // The empty model replaces the first one, as menuModel shows, but its empty name does not
    // overwrite the label.
    cell->setMenuModel(empty);
    EXPECT_EQ(cell->textLabel()->text(), "老师讲义");
    EXPECT_EQ(cell->menuModel(), empty);
}

}  // namespace
}  // namespace kvr
