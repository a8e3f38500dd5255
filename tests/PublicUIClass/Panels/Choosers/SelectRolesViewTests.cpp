// The role chooser: card size by rows, badges by role, a row to the delegate and a tap on
// the dimming layer that only closes.

#include <gtest/gtest.h>

#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"

namespace kvr {
namespace {

// Records the users picked, in order; an empty list means that the chooser closed without a
// choice.
struct RoleSink : SelectRolesViewDelegate {
    std::vector<std::shared_ptr<UserModel>> chosen;
    void selectRolesViewWithUserModel(const std::shared_ptr<UserModel>& user) override { chosen.push_back(user); }
};

// Users differ only in uid, role and name; the school is the same for all of them. The role is a
// bare number, so tests can pass any value the badge has to handle.
std::shared_ptr<UserModel> selectRolesTestUser(const std::string& uid, std::uint64_t role, const std::string& name = "张三") {
    auto u = UserModel::create();
    u->setUid(uid);
    u->setRole(role);
    u->setName(name);
    u->setSchoolName(std::string("启明实验中学"));
    return u;
}

// Sets up a phone screen, a visible window and a delegate, and counts sign-in announcements.
class SelectRolesViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        sink_ = std::make_shared<RoleSink>();
        // Registered under the fixture's address, which is also the key used to remove it. The
        // handler captures the fixture, so it must be gone before the fixture is destroyed.
        pf::NotificationCenter::defaultCenter().addObserver(this, "cn.brelo.kvr.loginSuccess",
                                                            [this](const pf::Notification&) { ++announced_; });
    }
    void TearDown() override {
        // Removed before the clock runs on, so notifications posted during that last second are no
        // longer counted.
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        pf::testing::runFor(1);
        window_->setHidden(true);
    }
    // Type 0 gives the phone card and 1 the tablet card. The list starts empty because the tests
    // pass their users when they show the view.
    std::shared_ptr<SelectRolesView> chooser(std::int64_t type = 0) {
        return SelectRolesView::initWithTitleDelegateCustomUITypeRolesDataSpurces("请选择角色", sink_, type, {});
    }

    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<RoleSink> sink_;
    int announced_ = 0;
};

TEST_F(SelectRolesViewTest, TheCardFitsUpToFourRowsCentred) {
    struct Case {
        std::size_t rows;
        ui::Float height;
    } cases[] = {{1, 130}, {4, 370}, {7, 370}};
    // The height is 50 plus 80 for each row, up to four rows: 50 + 80 = 130 for one, 50 + 320 =
    // 370 for four. Seven rows stay at 370 and have to scroll.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        auto view = chooser();
        SelectRolesView::Users users;
        for (std::size_t i = 0; i < c.rows; ++i) users.push_back(selectRolesTestUser(std::to_string(i), 4));
        view->showSelectRolesView(users);
        // Showing and dismissing are animated; the frame is read once 0.4 seconds of virtual time
        // have let them end.
        pf::testing::runFor(0.4);
        EXPECT_EQ(view->frame().size.height, c.height);
        EXPECT_EQ(view->frame().size.width, 375 - 40);
        EXPECT_EQ(view->center().y, window_->bounds().size.height / 2);
        // The table takes all of the card but the 50 above the rows, so 80 for one row and 320
        // from four rows on.
        EXPECT_EQ(view->tableView()->frame().size.height, c.height - 50);
        view->dismiss();
        pf::testing::runFor(0.4);
        EXPECT_EQ(view->superview(), nullptr);
    }
    EXPECT_EQ(chooser(1)->frame().size.width, 450) << "the tablet card whatever the screen";
}

TEST_F(SelectRolesViewTest, RowsShowTheRoleBadge) {
    // Roles 4 and 5 share one badge, and 1 and 3 differ in text but share a colour.
    struct Case {
        std::uint64_t role;
        std::string badge;
        std::string colour;
    } cases[] = {{1, "老师", "99a5d3"}, {2, "家长", "f6b45c"}, {3, "辅导员", "99a5d3"},
                 {4, "学生", "f6b45c"}, {5, "学生", "f6b45c"}, {8, "教育机构", "f6b45c"}};
    SelectRolesView::Users users;
    for (const auto& c : cases) users.push_back(selectRolesTestUser(std::to_string(c.role), c.role));
    // Comes after the six cases and is therefore row 6 below.
    users.push_back(selectRolesTestUser("empty", 4, ""));
    auto view = chooser();
    view->showSelectRolesView(users);
    pf::testing::runFor(0.4);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].role);
        // Asks the view for the cell directly, because the table shows four rows at a time and the
        // later ones need not be on screen.
        auto cell = view->tableViewCellForRowAtIndexPath(*view->tableView(), ui::IndexPath::indexPathForRowInSection(long(i), 0));
        auto badge = std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(SelectRolesView::kBadgeTag));
        ASSERT_TRUE(badge);
        EXPECT_EQ(badge->text(), cases[i].badge);
        EXPECT_EQ(badge->backgroundColor(), ui::Color::fromHex(cases[i].colour));
    }
    // An empty name: the badge sits 10 to the right of the name's left edge.
    auto cell = view->tableViewCellForRowAtIndexPath(*view->tableView(), ui::IndexPath::indexPathForRowInSection(6, 0));
    auto name = cell->contentView()->viewWithTag(SelectRolesView::kNameTag);
    auto badge = cell->contentView()->viewWithTag(SelectRolesView::kBadgeTag);
    // An empty name takes no width at all, so the badge offset below is measured from the name's
    // left edge.
    EXPECT_EQ(name->frame().size.width, 0);
    EXPECT_EQ(badge->frame().minX(), name->frame().minX() + 10);
}

TEST_F(SelectRolesViewTest, ARowGoesToTheDelegateAndTheLayerOnlyCloses) {
    auto view = chooser();
    view->showSelectRolesView({selectRolesTestUser("40001", 4), selectRolesTestUser("40002", 4)});
    pf::testing::runFor(0.4);
    // The card for two rows is 335 wide and 50 + 160 = 210 high in the middle of the screen, so
    // the point (5, 5) hits the layer beside it.
    pf::testing::tap(view->overlayView(), ui::Point{5, 5});
    pf::testing::runFor(0.4);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_TRUE(sink_->chosen.empty());

    // The same view is shown again, so closing must leave it fit for reuse.
    view->showSelectRolesView({selectRolesTestUser("40001", 4), selectRolesTestUser("40002", 4)});
    pf::testing::runFor(0.4);
    ASSERT_TRUE(pf::testing::tapCell(*view->tableView(), ui::IndexPath::indexPathForRowInSection(1, 0)));
    ASSERT_EQ(sink_->chosen.size(), 1u);
    EXPECT_EQ(sink_->chosen[0]->uid(), "40002");
    // Read right after the tap: picking a row must not announce a sign-in by itself.
    EXPECT_EQ(announced_, 0) << "the sign-in it starts announces itself once it succeeded";
    pf::testing::runFor(0.4);
    EXPECT_EQ(view->superview(), nullptr);
    // Card and layer are separate views, and both have to go; a layer left behind would go on
    // covering the window.
    EXPECT_EQ(view->overlayView()->superview(), nullptr);
}

}  // namespace
}  // namespace kvr
