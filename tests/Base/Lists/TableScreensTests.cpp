/*
 * Drives table screens and a table-holding view through pull-to-refresh, paging, web page opening,
 * row sizing and cell reuse. The fixture shows a 30-row list in a navigation controller; tests
 * then act on it through its own methods or simulated pulls and read the header and footer state
 * back through RefreshDrive. The refresh blocks just count their runs and do not end the refresh,
 * so a test must call the matching end method itself. Animated steps are followed by a run of the
 * test clock before the next check.
 */
#include <gtest/gtest.h>

#include "Base/BaseScreenTestSupport.h"
#include "Base/Tabs/RVScrollViewMenuViewCell.h"
#include "Base/Lists/BaseTableView.h"
#include "Base/Refresh/MJAnimationHeader.h"
#include "Base/Refresh/RefreshDrive.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Base/Lists/BaseTableViewController.h"
#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/TableView.h"

namespace {

using ui::RefreshState;

// A list screen with 30 rows whose reload and next page are counted.
class ListScreen : public kvr::BaseTableViewLogicViewController, public ui::TableViewDataSource {
public:
    static std::shared_ptr<ListScreen> create() { return ui::make<ListScreen>(); }
    KVR_CLASS_NAME(ListScreen)
    int reloads = 0, pages = 0;
    void createViews() override {
        auto table = ui::TableView::create({{0, 0}, screenSize()});
        table->setDataSource(sharedAs<ListScreen>());
        // The table has to be set here, because the refresh header and footer made in createEvents
        // are attached to it.
        setTableView(table);
        view()->addSubview(table);
    }
    void createEvents() override {
        initDownPullRefreshWithTargetAction([this] { ++reloads; });
        initUpPullRefreshWithBlock([this] { ++pages; });
    }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 30; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath&) override {
        auto cell = t.dequeueReusableCellWithIdentifier("r");
        return cell ? cell : ui::TableViewCell::create(ui::TableViewCellStyle::Default, "r");
    }
};

class TableScreenTest : public basetest::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        list = ListScreen::create();
        nav = kvr::BaseNavigationController::initWithRootViewController(list);
        show(nav);
    }
    // Dereferences what RefreshDrive finds on the table, as footer() does, so the screen must
    // already be shown and its refresh controls installed.
    RefreshState header() { return kvr::RefreshDrive::header(*list->tableView())->state(); }
    RefreshState footer() { return kvr::RefreshDrive::footer(*list->tableView())->state(); }
    std::shared_ptr<ListScreen> list;
    std::shared_ptr<kvr::BaseNavigationController> nav;
};

TEST_F(TableScreenTest, ReloadAndNextPageNeverRunTogether) {
    pf::testing::pullToRefresh(*list->tableView(), 160, 0.1);
    EXPECT_EQ(list->reloads, 1);
    // The reload is still running, since its block only counts, so this pull must neither load a
    // page nor move the footer out of Idle.
    pf::testing::pullUpToLoadMore(*list->tableView());
    EXPECT_EQ(list->pages, 0);
    EXPECT_EQ(footer(), RefreshState::Idle);
    list->headerEndRefreshing();
    pf::testing::runFor(1);

    // Now the roles are swapped: with the page load running, both ways of starting a reload are
    // refused and the count stays at 1 from the first pull.
    list->footerBeginRefreshing();
    EXPECT_EQ(list->pages, 1);
    // The target form applies the same test.
    list->headerAction();
    list->headerBeginRefreshing();
    EXPECT_EQ(list->reloads, 1);
    EXPECT_EQ(header(), RefreshState::Idle);
    EXPECT_EQ(footer(), RefreshState::Refreshing);
}

TEST_F(TableScreenTest, EndingAReloadMakesTheNextPagePullableAgain) {
    // Puts the footer in its finished state, in which a pull loads nothing. A complete reload,
    // begun and ended, is what returns it to Idle.
    list->noticeNoMoreData();
    pf::testing::pullUpToLoadMore(*list->tableView());
    EXPECT_EQ(list->pages, 0);
    list->headerBeginRefreshing();
    list->headerEndRefreshing();
    // Checked before the clock runs, so the footer must be reset within headerEndRefreshing itself
    // and not when an animation ends.
    EXPECT_EQ(footer(), RefreshState::Idle);
    pf::testing::runFor(1);
    pf::testing::pullUpToLoadMore(*list->tableView());
    EXPECT_EQ(list->pages, 1);
}

TEST_F(TableScreenTest, HidingEndsARunningRefreshFirst) {
    list->headerBeginRefreshing();
    // No time passes between this call and the checks, so the state and the extra top inset of the
    // running refresh must both be undone at once.
    list->hiddenTableViewHeader();
    auto h = kvr::RefreshDrive::header(*list->tableView());
    EXPECT_EQ(h->state(), RefreshState::Idle);
    EXPECT_TRUE(h->isHidden());
    EXPECT_EQ(list->tableView()->contentInset().top, 0);
    list->showTableViewHeader();
    EXPECT_FALSE(h->isHidden());
    list->setRefreshHeaderOffsetY(100);
    // The offset gives the header's bottom edge, not its top: a header 60 high would start at 40.
    EXPECT_EQ(h->frame().origin.y, 100 - h->frame().size.height);

    list->footerBeginRefreshing();
    list->hiddenTableViewFooter();
    EXPECT_EQ(footer(), RefreshState::Idle);
    EXPECT_TRUE(kvr::RefreshDrive::footer(*list->tableView())->isHidden());
}

TEST_F(TableScreenTest, UnopenableAddressOpensTheIntroductionPage) {
    // The introduction page's address is built from this host with https in front and a fixed path
    // behind. The setting lives in a shared object, so the test writes it again at its end.
    pf::Config::shared().setString("web.introHost", "intro.example.test");
    list->openAppWithUrlScheme("");
    pf::testing::runFor(1);
    auto web = std::dynamic_pointer_cast<kvr::BaseWebViewController>(nav->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->urlString(), "https://intro.example.test/release/test/intro2/ios.html");
    EXPECT_EQ(web->title(), "");
    // Takes the first page off again, so that the second half starts from the list.
    nav->popViewControllerAnimated(false);
    pf::testing::runFor(1);

    list->setForceTitle("课程介绍");
    // With false as the last argument the page is presented inside a navigation controller of its
    // own instead of being pushed, hence the lookup through presentedViewController. The title
    // forced on the list must travel to the page.
    list->goToWebviewWithUrlStringTitleIsBaseWeb("https://intro.example.test/a", "A", false);
    pf::testing::runFor(1);
    auto presented = std::dynamic_pointer_cast<kvr::BaseNavigationController>(nav->presentedViewController());
    ASSERT_TRUE(presented);
    web = std::dynamic_pointer_cast<kvr::BaseWebViewController>(presented->topViewController());
    ASSERT_TRUE(web);
    EXPECT_EQ(web->forceTitle(), "课程介绍");
    // The cast yields the address of the delegate base inside the list, which under multiple
    // inheritance can differ from the address of the list itself.
    EXPECT_EQ(web->baseWebViewDelegate().get(), static_cast<kvr::BaseWebViewControllerDelegate*>(list.get()));
    pf::Config::shared().setString("web.introHost", "");
}

// Rows of a given height; the base asks the cell for it.
class TallRows : public kvr::BaseTableViewController {
public:
    static std::shared_ptr<TallRows> create() { return ui::make<TallRows>(); }
    // Starts as true so that the test also fails if createViews is not called at all.
    bool tableExistedInHooks = true;
    void createViews() override { tableExistedInHooks = tableView() != nullptr; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
        // Heights grow with the row: 30, 40, 50 for rows 0, 1 and 2.
        cell->setFrame({{0, 0}, {320, 30.0 + 10 * p.row}});
        return cell;
    }
};

TEST_F(TableScreenTest, TableScreenRowsTakeTheirCellsHeights) {
    auto screen = TallRows::create();
    // Loads the view without showing the screen. The base creates its table after the createViews
    // hook has run, so a subclass cannot use tableView() there.
    screen->loadViewIfNeeded();
    EXPECT_FALSE(screen->tableExistedInHooks);
    EXPECT_EQ(screen->tableView()->frame(), (ui::Rect{{0, 0}, screen->screenSize()}));
    screen->tableView()->reloadData();
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    // One section exists even without data; rows follow the number of entries in dataSources,
    // whose values are not used here.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    screen->setDataSources({1, 2, 3});
    screen->tableView()->reloadData();
    // Row 2 is 30 + 10 * 2 = 50 high and starts below rows 0 and 1, at 30 + 40 = 70.
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 2}).size.height, 50);
    EXPECT_EQ(screen->tableView()->rectForRowAtIndexPath({0, 2}).origin.y, 30 + 40);
}

TEST(MenuCell, ScaleSetsColourAndSize) {
    struct Case {
        double scale, factor;
        bool theme;
    };
    const ui::Color grey{0.5, 0.5, 0.5, 1};
    // The expected factor is 0.9 + 0.1 * scale, held between 0.9 and 1.1: 0.95 gives 0.995, 3
    // would give 1.2 and stops at 1.1, -2 would give 0.7 and stops at 0.9. The label is still grey
    // at 0.5 and has the theme colour at 0.95.
    for (const Case& c : {Case{0, 0.9, false}, Case{0.5, 0.95, false}, Case{0.95, 0.995, true}, Case{1, 1.0, true},
                          Case{3, 1.1, true}, Case{-2, 0.9, false}}) {
        auto cell = kvr::RVScrollViewMenuViewCell::create({{0, 0}, {80, 40}});
        cell->setUnSelectedColor(grey);
        cell->setScale(c.scale);
        EXPECT_NEAR(cell->transform().a, c.factor, 1e-9) << c.scale;
        EXPECT_NEAR(cell->transform().d, c.factor, 1e-9) << c.scale;
        EXPECT_EQ(cell->label()->textColor(), c.theme ? kvr::ThemeColorHelper::currentThemeColor() : grey) << c.scale;
        // The getter returns the number as it was set, so 3 and -2 come back unlimited.
        EXPECT_EQ(cell->scale(), c.scale);
    }
}

class TableHoldingView : public kvr::BaseTableView {
public:
    static std::shared_ptr<TableHoldingView> create() { return ui::make<TableHoldingView>(ui::Rect{{0, 0}, {320, 400}}); }
    void createViews() override {
        setTableView(ui::TableView::create(bounds()));
        addSubview(tableView());
    }

protected:
    using BaseTableView::BaseTableView;
};

// The table keeps the refresh action, and the view owns the table. If the action held the view
// strongly, the two would keep each other alive, which the weak pointer would reveal.
TEST(BaseTableView, ActionsDoNotKeepTheViewAlive) {
    std::weak_ptr<TableHoldingView> weak;
    std::shared_ptr<ui::TableView> table;
    int runs = 0;
    {
        auto view = TableHoldingView::create();
        // Holds the counter by reference, so the counter is declared outside the block and
        // outlives both view and table.
        view->initDownPullRefreshWithTargetAction([&] { ++runs; });
        view->headerBeginRefreshing();
        EXPECT_EQ(runs, 1);
        view->headerEndRefreshing();
        // This second owner keeps the table alive after the view has gone, so its header can still
        // be started below.
        table = view->tableView();
        weak = view;
    }
    EXPECT_TRUE(weak.expired());
    // The header still works but finds no view to act for, so the count stays at 1.
    kvr::RefreshDrive::headerBeginRefreshing(*table);
    EXPECT_EQ(runs, 1);
}

}  // namespace

namespace {

// Counts the cells it makes; 10,000 rows of 60 points.
class LongListScreen : public kvr::BaseTableViewLogicViewController, public ui::TableViewDataSource {
public:
    static std::shared_ptr<LongListScreen> create() { return ui::make<LongListScreen>(); }
    long made = 0;
    void createViews() override {
        auto table = ui::TableView::create({{0, 0}, screenSize()});
        table->setDataSource(sharedAs<LongListScreen>());
        // A fixed height spares the table from asking for cells to measure 10,000 rows.
        table->setRowHeight(60);
        setTableView(table);
        view()->addSubview(table);
    }
    void createEvents() override {
        initDownPullRefreshWithBlock([] {});
        initUpPullRefreshWithBlock([] {});
    }
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return 10000; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("r");
        if (!cell) {
            cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "r");
            // Counts new cells alone; a reused one gets fresh text below but leaves the number
            // unchanged.
            ++made;
        }
        cell->textLabel()->setText("row " + std::to_string(p.row));
        return cell;
    }
};

TEST_F(TableScreenTest, ScrollingTenThousandRowsReusesCells) {
    auto screen = LongListScreen::create();
    nav->pushViewControllerAnimated(screen, false);
    pf::testing::runFor(1);
    auto table = screen->tableView();
    table->layoutIfNeeded();
    // Baseline for the reuse check, taken after layout, since the cells are placed there.
    const long visible = static_cast<long>(table->visibleCells().size());
    ASSERT_GT(visible, 5);
    // A step of 37 is shorter than a 60-point row, so no row is jumped over. The loop ends less
    // than 37 points short of the maximum offset, which still leaves part of the last row in view.
    for (ui::Float y = 0; y <= table->maximumContentOffset().y; y += 37) {
        table->setContentOffset({0, y});
        table->layoutIfNeeded();
    }
    EXPECT_EQ(table->indexPathsForVisibleRows().back().row, 9999);
    // The allowance of 3 covers rows cut at the edges: a height of 600 shows 10 rows when aligned
    // and 11 when not. Without reuse the count would run into the thousands.
    EXPECT_LE(screen->made, visible + 3);
}

}  // namespace
