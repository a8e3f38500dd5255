// The offline-lessons screen: tabs by subject, the empty state, edit mode and how it
// ends, and the gallery of the list on phone and tablet.

#include "OfflineLessonsFixture.h"

#include "Platform/UI/Image.h"
#include "Platform/UI/SplitViewController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"

namespace offlinetest {
namespace {

using kvr::MyCourseDownloadListContainerViewController;

// Each test drives the real container controller inside a window: it stores lessons with keep(),
// shows the screen, sends control events or calls the scroll and tab callbacks, then reads back
// the tabs, the child pages and the table. Lessons are stored before the screen under test is
// created, since its tabs and pages are checked against what was kept by then. Waits with runFor()
// separate an action from its checks, so that queued work and animations can finish. The split
// view test builds its own window tree because there the screen is not the window's root column.
class OfflineScreen : public OfflineLessonsTest {
protected:
    // The navigation controller gives the screen a bar item and a stack to be popped from, which
    // the tests inspect. The second layout pass applies whatever changed while the loop ran, so
    // frames read afterwards are settled.
    std::shared_ptr<MyCourseDownloadListContainerViewController> showScreen() {
        auto screen = MyCourseDownloadListContainerViewController::create();
        auto nav = ui::NavigationController::initWithRootViewController(screen);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
        pf::testing::runFor(1);
        window->layoutIfNeeded();
        return screen;
    }
    // Null means either no right item or a custom view that is not a button. Tests call this again
    // after a mode change instead of trusting a button they fetched earlier.
    static std::shared_ptr<ui::Button> rightButton(MyCourseDownloadListContainerViewController& screen) {
        auto item = screen.navigationItem()->rightBarButtonItem();
        return item ? std::dynamic_pointer_cast<ui::Button>(item->customView()) : nullptr;
    }
};

TEST_F(OfflineScreen, NothingKeptShowsOneListOverTheTabs) {
    auto screen = showScreen();
    EXPECT_EQ(screen->title(), "我的离线课程");
    EXPECT_EQ(screen->subjectScrollView()->dataSource(), std::vector<std::string>{"全部"});
    auto right = rightButton(*screen);
    ASSERT_TRUE(right);
    EXPECT_TRUE(right->isHidden());
    // Sending the action directly bypasses hit testing, so even the hidden button fires. The
    // checks below then prove that an empty list refuses edit mode by itself, not just because the
    // button can't be touched.
    right->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.5);
    ASSERT_TRUE(screen->currentSelectedVC());
    EXPECT_FALSE(screen->currentSelectedVC()->mainTableView()->isEditing());
    EXPECT_EQ(screen->collectionChildVCView()->frame(), screen->view()->bounds());
    EXPECT_FALSE(screen->currentSelectedVC()->mainTableView()->isScrollEnabled());
    // Still on screen: the empty list's screen did not pop.
    EXPECT_EQ(screen->navigationController()->topViewController(), screen);
}

TEST_F(OfflineScreen, TwoSubjectsGiveThreeTabsAndEditModeEndsOnATabTap) {
    // Two subjects plus the "全部" tab make 1 + 2 = 3 tabs, with one child page for each. One lesson
    // is finished (3) and the other is not (0).
    keep("m1", 3, "数学");
    keep("e1", 0, "英语");
    auto screen = showScreen();
    const auto& titles = screen->subjectScrollView()->dataSource();
    ASSERT_EQ(titles.size(), 3u);
    EXPECT_EQ(titles[0], "全部");
    EXPECT_EQ(screen->childViewControllers().size(), 3u);
    EXPECT_EQ(screen->currentSelectedVC()->subjectName(), "全部");
    auto edit = rightButton(*screen);
    ASSERT_TRUE(edit);
    EXPECT_FALSE(edit->isHidden());
    EXPECT_EQ(edit->titleForState(ui::ControlStateNormal), "编辑");
    EXPECT_EQ(edit->titleColorForState(ui::ControlStateNormal), ui::Color::fromHex("666666"));
    edit->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.5);
    auto list = screen->currentSelectedVC();
    EXPECT_TRUE(list->mainTableView()->isEditing());
    auto done = rightButton(*screen);
    EXPECT_EQ(done->titleForState(ui::ControlStateNormal), "完成");
    // Edit mode takes 80 points off the table's height: a visible height of 700 would leave 620.
    EXPECT_EQ(list->mainTableView()->frame().size.height,
              MyCourseDownloadListContainerViewController::visibleHeight() - 80);

    // This is the callback a tab tap ends in; index 2 is the last of the three tabs.
    screen->scrollViewMenuViewDidSelectItemAtIndex(*screen->subjectScrollView(), 2);
    pf::testing::runFor(0.5);
    // `list` still points to the page that was being edited, so this checks the page left behind,
    // not the newly selected one.
    EXPECT_FALSE(list->mainTableView()->isEditing());
    EXPECT_EQ(rightButton(*screen)->titleForState(ui::ControlStateNormal), "编辑");
    EXPECT_EQ(screen->currentSelectedVC(), screen->childViewControllers()[2]);
    // Pages lie side by side, each as wide as the pager, so page 2 starts at twice the width: 750
    // for a width of 375.
    EXPECT_EQ(screen->collectionChildVCView()->collectionView()->contentOffset().x,
              2 * screen->collectionChildVCView()->frame().size.width);
}

TEST_F(OfflineScreen, DeletingTheLastLessonStartsOverEmpty) {
    keep("m1", 3, "数学");
    auto screen = showScreen();
    ASSERT_EQ(screen->subjectScrollView()->dataSource().size(), 2u);
    rightButton(*screen)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(0.5);
    auto list = screen->currentSelectedVC();
    // The selection has to come first, because the delete button works on the selected rows.
    list->selectAllBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    list->delBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    pf::testing::runFor(1);
    EXPECT_EQ(screen->subjectScrollView()->dataSource(), std::vector<std::string>{"全部"});
    // The pages are rebuilt, not refreshed. Holding the old page in `list` keeps its address from
    // being reused, so the comparison can't be fooled.
    EXPECT_NE(screen->currentSelectedVC(), list);
    EXPECT_TRUE(rightButton(*screen)->isHidden());
}

TEST_F(OfflineScreen, BouncesAtTheEndsLeaveTheTabs) {
    keep("m1", 3, "数学");
    keep("e1", 3, "英语");
    auto screen = showScreen();
    auto pager = screen->collectionChildVCView()->collectionView();
    const ui::Float w = screen->collectionChildVCView()->frame().size.width;
    const long before = screen->subjectScrollView()->selectedIndex();
    // Negative offsets are what a bounce past the first page reports; 0 is the pager coming back
    // to rest.
    for (ui::Float x : {ui::Float(-20), ui::Float(-5), ui::Float(0)}) {
        pager->setContentOffset(ui::Point{x, 0});
        screen->scrollViewDidScroll(*pager);
    }
    EXPECT_EQ(screen->subjectScrollView()->selectedIndex(), before);
    // Offset w divided by page width w is 1, so the end of the deceleration selects the second tab
    // and its page.
    pager->setContentOffset(ui::Point{w, 0});
    screen->scrollViewDidEndDecelerating(*pager);
    EXPECT_EQ(screen->subjectScrollView()->selectedIndex(), 1);
    EXPECT_EQ(screen->currentSelectedVC(), screen->childViewControllers()[1]);
}

TEST_F(OfflineScreen, GalleryPhoneAndPad) {
    for (bool pad : {false, true}) {
        usePad(pad);
        const std::string suffix = pad ? "pad" : "phone";
        // Dropping the root lets go of the previous screen before the next one is built for the
        // current device.
        window->setRootViewController(nullptr);
        showScreen();
        picture("offline_empty_" + suffix);
        // The suffix keeps ids apart between the two passes ("aphone", "apad"). The last two
        // numbers are the full size and the bytes already there, equal for the finished lessons d
        // and e; a, b and c are unfinished, which gives the two sections checked below.
        keep("a" + suffix, 1, "数学", 45600000, 12300000);
        keep("b" + suffix, 2, "英语", 2000000, 500000);
        keep("c" + suffix, 4, "数学", 3000000, 1000000);
        keep("d" + suffix, 3, "数学", 52400000, 52400000);
        keep("e" + suffix, 3, "英语", 880000, 880000);
        auto screen = showScreen();
        picture("offline_list_" + suffix);
        auto list = screen->currentSelectedVC();
        ASSERT_EQ(list->mainTableView()->numberOfSections(), 2);
        // The section header's band is the grey of the design, the row below it white.
        auto shot = ui::renderToImage(*window, 1, true);
        auto table = list->mainTableView();
        const ui::Rect header = table->rectForHeaderInSection(0);
        // The sample sits 5 points in from the right edge, clear of the header's text. It is
        // converted to window coordinates because the image shows the whole window, and at scale 1
        // a point is also a pixel index.
        const ui::Point band = table->convertPointToView(ui::Point{header.maxX() - 5, header.midY()}, window.get());
        const auto grey = shot->rgbaAtPixel(static_cast<int>(band.x), static_cast<int>(band.y));
        EXPECT_EQ(grey, (std::array<std::uint8_t, 4>{0xf1, 0xf1, 0xf1, 255}));
        rightButton(*screen)->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        pf::testing::runFor(0.5);
        auto row = std::dynamic_pointer_cast<kvr::MyCourseDownloadListCell>(
            list->mainTableView()->cellForRowAtIndexPath(ui::IndexPath{1, 0}));
        ASSERT_TRUE(row && row->selectBtn());
        row->selectBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        picture("offline_edit_" + suffix);
        screen->finishedEdit();
        pf::testing::runFor(0.5);
        // Both passes run in one test, so without this clean-up the tablet's empty picture would
        // show the phone's lessons.
        for (const auto& id : {"a", "b", "c", "d", "e"}) kvr::PlaybackFileModule::deleteCourseVideoWithCourseId(id + suffix);
        window->setRootViewController(nullptr);
        pf::testing::runFor(0.5);
    }
}

// In the tablet's user centre the screen is the split view's detail column: its tabs, its
// pages and the rows' right-hand parts reach that column's right edge.
TEST_F(OfflineScreen, OnATabletTheListFillsTheDetailColumn) {
    usePad(true);
    keep("p1", 2, "数学", 2000000, 500000);
    auto screen = MyCourseDownloadListContainerViewController::create();
    auto nav = ui::NavigationController::initWithRootViewController(screen);
    auto split = ui::SplitViewController::create();
    // With both columns visible, the detail column is narrower than the window, so a screen laid
    // out to the wrong width would show up in the edge checks.
    split->setMaximumPrimaryColumnWidth(360);
    split->setPreferredDisplayMode(ui::SplitViewControllerDisplayMode::AllVisible);
    split->setViewControllers({ui::ViewController::create(), nav});
    window->setRootViewController(split);
    window->layoutIfNeeded();
    pf::testing::runFor(1);
    window->layoutIfNeeded();
    picture("offline_list_pad_split");
    // All edges are compared in window coordinates, since the views have different parents. The
    // check on the width below keeps a collapsed column from passing.
    const ui::Rect pane = nav->view()->convertRectToView(nav->view()->bounds(), window.get());
    ASSERT_GT(pane.size.width, 0);
    auto pages = screen->collectionChildVCView();
    EXPECT_NEAR(pages->convertRectToView(pages->bounds(), window.get()).maxX(), pane.maxX(), 1);
    auto list = screen->currentSelectedVC();
    ASSERT_TRUE(list);
    auto table = list->mainTableView();
    table->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<kvr::MyCourseDownloadListCell>(table->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
    ASSERT_TRUE(row);
    const ui::Rect state = row->downloadStateLabel()->convertRectToView(row->downloadStateLabel()->bounds(), window.get());
    // The state label ends 100 points before the column's edge: at 924 if the column ends at 1024.
    EXPECT_NEAR(state.maxX(), pane.maxX() - 100, 1);
}

}  // namespace
}  // namespace offlinetest
