// The side tab bar: index clamping, dots, the video row's caption and the selection that
// lives in the items.

#include <vector>

#include "ClassroomViewsFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Classroom/SideTabbar.h"
#include "TAVCourse/Classroom/SideTabbarCell.h"
#include "TAVCourse/Classroom/SideTabbarItem.h"

namespace classroomviewstest {
namespace {

using kvr::SideTabbar;
using kvr::SideTabbarItem;

// Builds a bar with five tabs whose blocks write to heard_ as (tab, selected). The blocks hold a
// bare this, so a bar must not call them after the test object is gone.
class SideTabbarTest : public ClassroomViewsTest {
protected:
    std::shared_ptr<SideTabbar> makeBar(bool showBack) {
        std::vector<std::shared_ptr<SideTabbarItem>> tabs;
        for (int i = 0; i < 5; ++i) {
            tabs.push_back(SideTabbarItem::initWithTitleAndImageAndSelectImageAndActionBlock(
                "tab" + std::to_string(i), nullptr, nullptr, [this, i](bool on) { heard_.push_back({i, on}); }));
        }
        auto bar = SideTabbar::create();
        // Tabs and the back setting go in before the frame and the first layout. The table is then
        // laid out by itself as well, so that tabCellAt finds its cells.
        bar->setTabbarItems(tabs);
        bar->setShowBack(showBack);
        bar->view()->setFrame({0, 0, 64, 768});
        window_->addSubview(bar->view());
        bar->view()->layoutIfNeeded();
        bar->tabsTableView()->layoutIfNeeded();
        return bar;
    }
    std::vector<std::pair<int, bool>> heard_;
};

struct SideTabbarBackDelegate : kvr::SideTabbarDelegate {
    int backs = 0;
    void tabBarClickBack() override { ++backs; }
};

TEST_F(SideTabbarTest, SelectIndexClampsBelowZeroAndIgnoresPastTheEnd) {
    auto bar = makeBar(true);
    EXPECT_EQ(bar->selectIndex(), -1);
    bar->selectIndex(-3);
    EXPECT_EQ(bar->selectIndex(), 0);
    // Selecting by index marks item 0 as selected, whereas choosing row 0 in the table does not
    // leave it selected.
    EXPECT_TRUE(bar->tabbarItems()[0]->isSelected());
    // With five tabs the last index is 4. An index past the end is dropped, so the selection stays
    // at 0 instead of moving to 4, unlike -3 above, which became 0.
    bar->selectIndex(5);
    EXPECT_EQ(bar->selectIndex(), 0);
}

TEST_F(SideTabbarTest, DotsSkipTheSelectedTab) {
    auto bar = makeBar(true);
    bar->selectIndex(1);
    // The count comes first and the index second: 3 unread for tab 1, the selected one, so its dot
    // stays hidden.
    bar->setNoReadMsgAtIndex(3, 1);
    EXPECT_TRUE(bar->tabCellAt(1)->dotView()->isHidden());
    bar->setNoReadMsgAtIndex(3, 2);
    EXPECT_FALSE(bar->tabCellAt(2)->dotView()->isHidden());
    // A count of 0 takes the dot away again.
    bar->setNoReadMsgAtIndex(0, 2);
    EXPECT_TRUE(bar->tabCellAt(2)->dotView()->isHidden());
}

TEST_F(SideTabbarTest, TapsMoveTheSelectionAndTheVideoRowChangesItsCaption) {
    auto bar = makeBar(true);
    auto& list = *bar->tabsTableView();
    // Calls the table's row handler directly with section 0 and a row, so the test does not depend
    // on where the cells lie.
    bar->tableViewDidSelectRowAtIndexPath(list, {0, 1});
    bar->tableViewDidSelectRowAtIndexPath(list, {0, 2});
    auto one = bar->tabCellAt(1);
    auto two = bar->tabCellAt(2);
    EXPECT_FALSE(one->iconButton()->isSelected());
    EXPECT_EQ(one->titleLabel()->textColor(), kvr::SideTabbarCell::normalTitleColor());
    EXPECT_TRUE(two->iconButton()->isSelected());
    EXPECT_EQ(two->titleLabel()->textColor(), kvr::SideTabbarCell::selectedTitleColor());

    // Drops what rows 1 and 2 reported, so the counts below belong to row 4 alone.
    heard_.clear();
    bar->tableViewDidSelectRowAtIndexPath(list, {0, 4});
    EXPECT_EQ(bar->tabCellAt(4)->titleLabel()->text(), "视频中");
    // Row 4 works as a switch: choosing it again while selected turns it off, restores its own
    // title and reports false.
    bar->tableViewDidSelectRowAtIndexPath(list, {0, 4});
    EXPECT_EQ(bar->tabCellAt(4)->titleLabel()->text(), "tab4");
    ASSERT_EQ(heard_.size(), 2u);
    EXPECT_EQ(heard_[0], std::make_pair(4, true));
    EXPECT_EQ(heard_[1], std::make_pair(4, false));

    // Row 0 never stays selected.
    heard_.clear();
    bar->tableViewDidSelectRowAtIndexPath(list, {0, 0});
    // The block hears a single false and no true before it, so row 0 acts as a momentary button.
    ASSERT_EQ(heard_.size(), 1u);
    EXPECT_FALSE(heard_[0].second);
    EXPECT_FALSE(bar->tabbarItems()[0]->isSelected());
}

TEST_F(SideTabbarTest, TheBackButtonTakesRoomOnlyWhenAskedAndReachesTheDelegate) {
    auto hidden = makeBar(false);
    EXPECT_EQ(hidden->backButton()->frame().size.width, 0);
    EXPECT_EQ(hidden->tabsTableView()->frame().origin.y, 10);
    // Both bars use the same frame, so the first is taken off the window before the second is
    // added.
    hidden->view()->removeFromSuperview();

    auto bar = makeBar(true);
    // The shown back button pushes the table down by 62 - 10 = 52 points.
    EXPECT_EQ(bar->tabsTableView()->frame().origin.y, 62);
    auto delegate = std::make_shared<SideTabbarBackDelegate>();
    bar->setDelegate(delegate);
    pf::testing::tap(*bar->backButton());
    EXPECT_EQ(delegate->backs, 1);

    // Set on the cell directly, so that the picture includes a dot.
    bar->tabCellAt(3)->setNoReadMsg(2);
    auto picture = shoot(*bar->view(), "pad-side-tabbar");
    ASSERT_TRUE(picture);
}

}  // namespace
}  // namespace classroomviewstest
