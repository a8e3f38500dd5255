/*
 * Tests a horizontal strip of titles and a pager of child controllers, the two halves of a
 * swipeable tab screen, each on its own. The strip tests read item frames from the collection
 * layout and colours and scales from the cells, then select by setter, by tap or by the calls a
 * pager would make during a swipe. An observer records taps and scroll notifications. The pager
 * test checks page frames, offsets and the replacement of one set of pages by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/Tabs/RVScrollViewMenuViewCell.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Tabs/RVScrollViewMenuView.h"

namespace {

using kvr::RVCollectionChildVCView;
using kvr::RVScrollViewMenuView;

class ScrollMenuObserver : public kvr::RVScrollViewMenuViewDelegate {
public:
    std::vector<long> taps;
    int scrolls = 0;
    void scrollViewMenuViewDidSelectItemAtIndex(RVScrollViewMenuView&, long index) override { taps.push_back(index); }
    void scrollViewMenuViewScrollViewDidScroll(RVScrollViewMenuView&, ui::ScrollView&) override { ++scrolls; }
};

// Nine titles, enough to make the strip wider than the 320-point window; the tap test asserts this
// before it relies on scrolling.
const std::vector<std::string> kSubjects{"语文", "数学", "英语", "物理", "化学", "生物", "历史", "地理", "政治"};

class TitleMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::create(ui::Rect(0, 0, 320, 200));
        window->makeKeyAndVisible();
        menu = RVScrollViewMenuView::initWithFrame(ui::Rect(0, 0, 320, 40));
        menu->setSpacing(20);
        menu->setLeftSpacing(10);
        menu->setUnSelectedColor(ui::Color::fromHex("aaaaaa"));
        menu->setDelegate(observer);
        window->addSubview(menu);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        // Scroll animations started by a test finish on the virtual clock before the application
        // is reset.
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    // The selection follows the data source because it is clamped to the number of titles. The
    // layout pass then creates the cells that the tests look up.
    void titles(const std::vector<std::string>& t) {
        menu->setDataSource(t);
        menu->setSelectedIndex(0);
        window->layoutIfNeeded();
    }
    // Yields null for an item that has no cell at the moment, for example one scrolled out of
    // view, so callers bring the title into view first.
    std::shared_ptr<kvr::RVScrollViewMenuViewCell> cell(long i) {
        return std::dynamic_pointer_cast<kvr::RVScrollViewMenuViewCell>(
            menu->collectionView()->cellForItemAtIndexPath({i, 0}));
    }
    // Reads the frame from the layout instead of a cell, so it also works for titles that are off
    // screen.
    ui::Rect placed(long i) {
        return menu->collectionView()->collectionViewLayout()->layoutAttributesForItemAtIndexPath({i, 0})->frame;
    }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<RVScrollViewMenuView> menu;
    std::shared_ptr<ScrollMenuObserver> observer = std::make_shared<ScrollMenuObserver>();
};

TEST_F(TitleMenuTest, TitlesAreSpacedBySectionInsets) {
    titles({"语文", "数学", " ", "英语"});
    ui::Float w0 = RVScrollViewMenuView::measuredWidth("语文");
    EXPECT_GT(w0, 0);
    // The item starts at the left spacing of 10 and is 5 points wider than its text, the same 5
    // that remain for white space.
    EXPECT_EQ(placed(0), ui::Rect(10, 0, w0 + 5, 40));
    EXPECT_NEAR(placed(1).origin.x - placed(0).maxX(), 20, 1e-9);
    // White space measures 0: a 5-point item.
    EXPECT_EQ(placed(2).size.width, 5);
    // An odd spacing leaves neighbours 2 x (spacing / 2) apart.
    menu->setSpacing(21);
    menu->setSelectedIndex(0);
    // Each side gets 21 / 2 = 10 in whole numbers, so the gap is 20 and not 21.
    EXPECT_NEAR(placed(1).origin.x - placed(0).maxX(), 20, 1e-9);

    // The current title is full size in the theme colour, the others 0.9 in the second colour.
    auto first = cell(0), second = cell(1);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->label()->textColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_EQ(first->transform(), ui::AffineTransform::identity());
    EXPECT_EQ(second->label()->textColor(), ui::Color::fromHex("aaaaaa"));
    EXPECT_EQ(second->transform(), ui::AffineTransform::makeScale(0.9, 0.9));
    // The indicator rests under the current title, hidden until asked for.
    EXPECT_TRUE(menu->bottomView()->isHidden());
    EXPECT_NEAR(menu->bottomView()->frame().size.width, w0, 1e-9);
    // The indicator is as wide as the bare text but centred on the whole item, including the extra
    // 5 points.
    EXPECT_NEAR(menu->bottomView()->center().x, 10 + (w0 + 5) / 2, 1e-9);
    EXPECT_EQ(menu->bottomView()->frame().origin.y, 33);
    menu->setShowBottomView(true);
    EXPECT_FALSE(menu->bottomView()->isHidden());
}

TEST_F(TitleMenuTest, SelectionIsClamped) {
    titles({"语文", "数学", "英语"});
    // The cases run in order on one menu. With three titles, 3 and 7 end at the last index, 2; -1
    // arrives while 2 is selected and leaves it there.
    for (auto [asked, got] : {std::pair{1L, 1L}, {3L, 2L}, {7L, 2L}, {-1L, 2L}, {0L, 0L}}) {
        menu->setSelectedIndex(asked);
        EXPECT_EQ(menu->selectedIndex(), got) << asked;
    }
    menu->setDataSource({});
    // With no titles the index falls back to 0 instead of becoming -1.
    menu->setSelectedIndex(4);
    EXPECT_EQ(menu->selectedIndex(), 0);
    // Nothing to scroll to or follow: ignored.
    menu->setScrollViewOffsetX(3);
    menu->setNextTitleStateWithIndexAndScaleIsLeft(1, 0.5, false);
    EXPECT_EQ(menu->selectedIndex(), 0);
}

TEST_F(TitleMenuTest, GestureMovesScalesAndIndicatorOnly) {
    titles({"语文", "数学", "英语", "物理"});
    menu->setSelectedIndex(1);
    // The indicator's resting place cut down to whole points; gesture offsets are added to this
    // value.
    long base = menu->bottomOriginX();
    ui::Float rest = menu->bottomView()->frame().origin.x;
    EXPECT_EQ(base, static_cast<long>(rest));
    struct Case {
        long index;
        double scale;
        bool isLeft;
        ui::Float moved;
    };
    // The scale is the share of the swipe done. A full swipe moves the indicator by 20 points, so
    // 0.5 gives 10, or -10 towards the left. Each case is measured from the resting base, so the
    // moves do not add up.
    for (const Case& c : {Case{2, 0, false, 0}, Case{2, 0.5, false, 10}, Case{2, 1, false, 20}, Case{0, 0.5, true, -10}}) {
        menu->setNextTitleStateWithIndexAndScaleIsLeft(c.index, c.scale, c.isLeft);
        // During the gesture the selection stays where it was; just the looks and the remembered
        // path change.
        EXPECT_EQ(menu->selectedIndex(), 1);
        // Scale 0 leaves the indicator where it rests; otherwise it moves from the whole-point base.
        EXPECT_NEAR(menu->bottomView()->frame().origin.x, c.scale > 0 ? base + c.moved : rest, 1e-9) << c.scale;
        // The two titles trade scale: what the target gains, the current one loses, so at 0.5 both
        // stand at 0.5.
        EXPECT_DOUBLE_EQ(cell(1)->scale(), 1 - c.scale);
        EXPECT_DOUBLE_EQ(cell(c.index)->scale(), c.scale);
        EXPECT_EQ(menu->oldIndexPath(), (ui::IndexPath{c.index, 0}));
    }
    // Out of step with the pager: only re-synchronises the selection.
    menu->setNextTitleStateWithIndexAndScaleIsLeft(3, 0.5, false);
    EXPECT_EQ(menu->selectedIndex(), 2);
    // Leftward the neighbour is on the other side: target 0 gives 0 + 1 = 1, and target 1 below
    // gives 2.
    menu->setNextTitleStateWithIndexAndScaleIsLeft(0, 0.5, true);
    EXPECT_EQ(menu->selectedIndex(), 1);
    menu->setNextTitleStateWithIndexAndScaleIsLeft(1, 0.5, true);
    EXPECT_EQ(menu->selectedIndex(), 2);
}

TEST_F(TitleMenuTest, TapSelectsAndScrollsTowardsTheMiddle) {
    titles(kSubjects);
    auto strip = menu->collectionView();
    ui::Float S = strip->contentSize().width;
    // S - 320 serves below as the largest offset, which makes sense just for a strip wider than
    // the window.
    ASSERT_GT(S, 320);
    // Tapping the current title does nothing.
    pf::testing::tap(cell(0));
    EXPECT_TRUE(observer->taps.empty());

    auto tapTitle = [&](long i) {
        // Scrolls the title to the middle, 160 being half of 320, and clamps to the ends of the
        // strip. Without this and the layout pass there might be no cell to tap.
        strip->setContentOffset({std::min(std::max(placed(i).midX() - 160, 0.0), S - 320), 0});
        window->layoutIfNeeded();
        // A failure here leaves the lambda alone, not the test; the checks after the call still
        // run.
        ASSERT_TRUE(cell(i)) << i;
        pf::testing::tap(cell(i));
        // Gives the scroll animation time to end before the offset is read.
        pf::testing::runFor(0.6);
        window->layoutIfNeeded();
    };
    tapTitle(4);
    EXPECT_EQ(observer->taps, (std::vector<long>{4}));
    EXPECT_EQ(menu->selectedIndex(), 4);
    EXPECT_NEAR(strip->contentOffset().x, placed(4).midX() - 160, 0.5);
    tapTitle(8);
    // The last title cannot reach the middle, so the offset stops at the end of the content.
    EXPECT_NEAR(strip->contentOffset().x, S - 320, 0.5);
    // At its right end the strip is 20 points narrower than the menu.
    EXPECT_EQ(strip->frame().size.width, 300);
    tapTitle(1);
    EXPECT_EQ(strip->contentOffset().x, 0);
    // Leaving the right end gives the strip its full width back.
    EXPECT_EQ(strip->frame().size.width, 320);
    // The tap on the current title at the start is absent, and the others are listed in the order
    // they were made.
    EXPECT_EQ(observer->taps, (std::vector<long>{4, 8, 1}));
    EXPECT_GT(observer->scrolls, 0);

    // Titles narrower than the menu never scroll.
    titles({"语文", "数学"});
    pf::testing::tap(cell(1));
    pf::testing::runFor(0.6);
    EXPECT_EQ(strip->contentOffset().x, 0);
}

class Page : public ui::ViewController {
public:
    static std::shared_ptr<Page> create() { return ui::make<Page>(); }
};

TEST(RVCollectionChildVCView, PagesFillThePagerAndAreReplacedCleanly) {
    pf::testing::VirtualClockScope clock;
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto pager = RVCollectionChildVCView::initWithFrame(ui::Rect(0, 40, 320, 400));
    window->addSubview(pager);
    std::vector<std::shared_ptr<ui::ViewController>> first{Page::create(), Page::create(), Page::create()};
    pager->setDataSource(first);
    pager->setSelectedIndex(0);
    window->layoutIfNeeded();
    // Pages fill the pager in its own coordinates, so y is 0 although the pager sits at 40 in the
    // window.
    EXPECT_EQ(first[0]->view()->frame(), ui::Rect(0, 0, 320, 400));
    // The offset is the page index times the page width, so page 2 lies at 640. Index 5 ends at
    // the last page, and -1 leaves page 2 in place.
    for (auto [asked, got] : {std::pair{2L, 2L}, {5L, 2L}, {-1L, 2L}, {1L, 1L}}) {
        pager->setSelectedIndex(asked);
        EXPECT_EQ(pager->selectedIndex(), got);
        EXPECT_EQ(pager->collectionView()->contentOffset().x, 320.0 * got);
    }
    window->layoutIfNeeded();
    auto shown = pager->collectionView()->cellForItemAtIndexPath({1, 0});
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frame(), ui::Rect(320, 0, 320, 400));

    std::vector<std::shared_ptr<ui::ViewController>> second{Page::create(), Page::create()};
    pager->setDataSource(second);
    pager->setSelectedIndex(1);
    window->layoutIfNeeded();
    auto cell = pager->collectionView()->cellForItemAtIndexPath({1, 0});
    ASSERT_TRUE(cell);
    // Exactly one subview: a cell that showed a page of the first set must have dropped that view
    // before it took the new one.
    ASSERT_EQ(cell->contentView()->subviews().size(), 1u);
    EXPECT_EQ(cell->contentView()->subviews()[0], second[1]->view());
    // The first set is still held by the test, so its views exist; they must no longer be in a
    // window.
    for (auto& old : first) EXPECT_FALSE(old->view()->window());
    pager->setDataSource({});
    pager->setSelectedIndex(3);
    EXPECT_EQ(pager->selectedIndex(), 0);
    // There is no fixture here, so the shared application is reset by hand, while the clock still
    // exists.
    ui::Application::shared().reset();
}

}  // namespace
