#include <gtest/gtest.h>

#include "Base/Refresh/MJAnimationHeader.h"
#include "Base/Refresh/RefreshDrive.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/RefreshFooter.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"

namespace {

using kvr::RVRefreshTableView;
using ui::RefreshState;

class Rows : public ui::TableViewDataSource {
public:
    long rows = 30;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return rows; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        cell->textLabel()->setText("row " + std::to_string(p.row));
        return cell;
    }
};

class RefreshTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        table = RVRefreshTableView::create(ui::Screen::mainScreen().bounds());
        table->setDataSource(rows);
        window->addSubview(table);
        table->reloadData();
        table->initDownPullRefreshWithBlock([this] { ++reloads; });
        table->initUpPullRefreshWithBlock([this] { ++pages; });
        pf::testing::runFor(0.1);
    }
    void TearDown() override {
        table->removeFromSuperview();
        pf::testing::runFor(1);
        ui::Application::shared().reset();
    }
    RefreshState headerState() { return kvr::RefreshDrive::header(*table)->state(); }
    RefreshState footerState() { return kvr::RefreshDrive::footer(*table)->state(); }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<RVRefreshTableView> table;
    int reloads = 0, pages = 0;
};

TEST_F(RefreshTableTest, PullsRunTheirCallbacksAndKeepTheEndShownUntilEnded) {
    pf::testing::pullToRefresh(*table, 160, 0.1);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(headerState(), RefreshState::Refreshing);
    pf::testing::runFor(1);
    EXPECT_EQ(table->contentOffset().y, -ui::RefreshHeader::kHeight);
    table->headerEndRefreshing();
    pf::testing::runFor(1);
    EXPECT_EQ(headerState(), RefreshState::Idle);
    EXPECT_EQ(table->contentOffset().y, 0);

    // A short pull does not trigger.
    pf::testing::pullToRefresh(*table, 30, 0.1);
    pf::testing::runFor(1);
    EXPECT_EQ(reloads, 1);

    pf::testing::pullUpToLoadMore(*table);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(footerState(), RefreshState::Refreshing);
    table->footerEndRefreshing();
    EXPECT_EQ(footerState(), RefreshState::Idle);
}

TEST_F(RefreshTableTest, OneEndLoadingAbandonsAPullOfTheOther) {
    table->footerBeginRefreshing();
    EXPECT_EQ(pages, 1);
    pf::testing::pullToRefresh(*table, 160, 0.1);
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(headerState(), RefreshState::Idle);
    EXPECT_EQ(footerState(), RefreshState::Refreshing);  // the page load goes on
    table->footerEndRefreshing();

    table->headerBeginRefreshing();
    EXPECT_EQ(reloads, 1);
    table->footerBeginRefreshing();
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(footerState(), RefreshState::Idle);
}

TEST_F(RefreshTableTest, NoMoreDataBlocksPullUpUntilReset) {
    table->noticeNoMoreData();
    auto footer = kvr::RefreshDrive::footer(*table);
    EXPECT_EQ(footer->stateLabel()->text(), "已经全部加载完毕");
    pf::testing::pullUpToLoadMore(*table);
    EXPECT_EQ(pages, 0);
    table->resetNoMoreData();
    EXPECT_EQ(footer->stateLabel()->text(), "上拉加载更多");
    pf::testing::runFor(1);
    pf::testing::pullUpToLoadMore(*table);
    EXPECT_EQ(pages, 1);

    // Hidden ends do not trigger; noticeNoMoreData leaves a hidden footer hidden.
    table->footerEndRefreshing();
    table->hiddenRefreshFooter();
    table->noticeNoMoreData();
    EXPECT_TRUE(footer->isHidden());
    table->hiddenRefreshHeader();
    pf::testing::pullToRefresh(*table, 160, 0.1);
    EXPECT_EQ(reloads, 0);
}

TEST_F(RefreshTableTest, ReinstallingReplacesAndOffsetPlacesTheHeader) {
    int newer = 0;
    table->initDownPullRefreshWithBlock([&] { ++newer; });
    int headers = 0;
    for (auto& v : table->subviews()) headers += std::dynamic_pointer_cast<ui::RefreshHeader>(v) ? 1 : 0;
    EXPECT_EQ(headers, 1);
    table->headerBeginRefreshing();
    EXPECT_EQ(newer, 1);
    EXPECT_EQ(reloads, 0);
    table->headerEndRefreshing();

    table->setRefreshHeaderOffsetY(100);
    auto header = kvr::RefreshDrive::header(*table);
    EXPECT_EQ(header->frame().origin.y, 100 - header->frame().size.height);
    EXPECT_TRUE(header->lastUpdatedTimeLabel()->isHidden());
    EXPECT_EQ(header->stateLabel()->text(), "下拉即可刷新");

    // Operations on a list without ends do nothing.
    auto bare = RVRefreshTableView::create();
    bare->headerEndRefreshing();
    bare->noticeNoMoreData();
    bare->headerBeginRefreshing();
}

}  // namespace

#include "Platform/UI/CollectionViewFlowLayout.h"
#include "PublicUIClass/Lists/RVRefreshCollectionView.h"

namespace {

TEST(RefreshCollectionView, NoMoreDataChangesShowAHiddenFooter) {
    auto grid = kvr::RVRefreshCollectionView::create({{0, 0}, {320, 480}}, ui::CollectionViewFlowLayout::create());
    int pages = 0;
    grid->initUpPullRefreshWithBlock([&] { ++pages; });
    auto footer = kvr::RefreshDrive::footer(*grid);
    grid->hiddenRefreshFooter();
    EXPECT_TRUE(footer->isHidden());
    grid->noticeNoMoreData();
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(footer->state(), ui::RefreshState::NoMoreData);
    grid->hiddenRefreshFooter();
    grid->resetNoMoreData();
    EXPECT_FALSE(footer->isHidden());
    EXPECT_EQ(footer->state(), ui::RefreshState::Idle);
    grid->footerBeginRefreshing();
    EXPECT_EQ(pages, 1);
}

}  // namespace
