#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/SwipeGestureRecognizer.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Lists/UIButtonNSIndexPath.h"
#include "PublicUIClass/Lists/VUMSwipeDeleteTableView.h"

namespace {

using kvr::VUMSwipeDeleteTableView;

struct SwipeRows : ui::TableViewDataSource, ui::TableViewDelegate {
    int count = 5;
    std::vector<long> deleted, selected, askedEdit;
    long refuse = -1;
    long tableViewNumberOfRowsInSection(ui::TableView&, long) override { return count; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        auto cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "row");
        cell->setTag(ip.row);
        return cell;
    }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        askedEdit.push_back(ip.row);
        return ip.row != refuse;
    }
    void tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                      const ui::IndexPath& ip) override {
        deleted.push_back(ip.row);
        --count;
        table.reloadData();
    }
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return 50;
    }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override {
        selected.push_back(ip.row);
    }
};

struct Titles : kvr::VUMSwipeDeleteTableViewTitleDelegate {
    bool answersCan = false;
    std::optional<std::string> swipeTableViewIndexPathBtn(VUMSwipeDeleteTableView&, const ui::IndexPath&,
                                                          ui::Button&) override {
        return std::string("删除");
    }
    bool answersCanEditWithIndexPath() const override { return answersCan; }
};

class SwipeTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        window->makeKeyAndVisible();
        make(true);
    }
    void make(bool isEdit) {
        if (table) table->removeFromSuperview();
        table = VUMSwipeDeleteTableView::initWithFrameStyleIsEdit(ui::Rect(0, 0, W, 400), ui::TableViewStyle::Plain,
                                                                  isEdit);
        table->setDataSource(rows);
        table->setDelegate(rows);
        window->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
    }
    void swipeRow(long row, unsigned direction) {
        pf::testing::swipe(*table->cellForRowAtIndexPath({0, row}), direction);
        pf::testing::runFor(0.5);
    }
    ui::Float cellX(long row) { return table->cellForRowAtIndexPath({0, row})->frame().origin.x; }

    pf::testing::VirtualClockScope clock;
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    std::shared_ptr<ui::Window> window = ui::Window::create(ui::Rect(0, 0, 375, 667));
    std::shared_ptr<SwipeRows> rows = std::make_shared<SwipeRows>();
    std::shared_ptr<VUMSwipeDeleteTableView> table;
};

constexpr unsigned kLeft = ui::SwipeGestureRecognizerDirectionLeft;
constexpr unsigned kRight = ui::SwipeGestureRecognizerDirectionRight;

TEST_F(SwipeTableTest, OneRowOpensAtATime) {
    // Without the title observer's permission question the data source's answer plays no part.
    rows->refuse = 1;
    swipeRow(1, kLeft);
    EXPECT_EQ(table->editingIndexPath(), (ui::IndexPath{0, 1}));
    EXPECT_TRUE(table->isEditing());
    EXPECT_TRUE(table->tapRecognizerAttached());
    EXPECT_EQ(cellX(1), -80);
    const ui::Rect row1 = table->rectForRowAtIndexPath({0, 1});
    EXPECT_EQ(table->deleteButton()->frame(), ui::Rect(W - 80, row1.origin.y, 80, 50));
    EXPECT_TRUE(table->deleteButton()->imageForState(ui::ControlStateNormal));

    swipeRow(3, kLeft);
    EXPECT_EQ(table->editingIndexPath(), (ui::IndexPath{0, 3}));
    EXPECT_EQ(cellX(1), 0);
    EXPECT_EQ(cellX(3), -80);

    // A left swipe on the open row, or a right swipe on another row, does nothing.
    swipeRow(3, kLeft);
    swipeRow(0, kRight);
    EXPECT_EQ(table->editingIndexPath(), (ui::IndexPath{0, 3}));
    swipeRow(3, kRight);
    EXPECT_FALSE(table->editingIndexPath());
    EXPECT_FALSE(table->tapRecognizerAttached());
    EXPECT_EQ(cellX(3), 0);
    EXPECT_EQ(table->deleteButton()->frame().origin.x, W);
}

TEST_F(SwipeTableTest, TitlesPermissionAndSwitchedOff) {
    auto titles = std::make_shared<Titles>();
    titles->answersCan = true;
    table->setTitleDelegate(titles);
    rows->refuse = 2;
    rows->askedEdit.clear();
    swipeRow(2, kLeft);
    EXPECT_FALSE(table->editingIndexPath());
    swipeRow(1, kLeft);
    EXPECT_EQ(table->deleteButton()->titleForState(ui::ControlStateNormal), "删除");
    ASSERT_GE(rows->askedEdit.size(), 2u);
    EXPECT_EQ(rows->askedEdit.front(), 2);
    EXPECT_EQ(table->editingIndexPath(), (ui::IndexPath{0, 1}));

    make(false);
    swipeRow(1, kLeft);
    EXPECT_FALSE(table->editingIndexPath());
    ASSERT_TRUE(table->deleteButton());
    EXPECT_EQ(table->deleteButton()->frame().origin.x, W);
}

TEST_F(SwipeTableTest, AfterADeleteTapsSelectRowsAgain) {
    swipeRow(1, kLeft);
    auto carried = kvr::UIButtonNSIndexPath::indexPath(*table->deleteButton());
    EXPECT_EQ(carried, (ui::IndexPath{0, 1}));
    pf::testing::tap(*table->deleteButton());
    pf::testing::runFor(0.5);
    EXPECT_EQ(rows->deleted, (std::vector<long>{1}));
    EXPECT_FALSE(table->isEditing());
    EXPECT_FALSE(table->tapRecognizerAttached());
    EXPECT_EQ(table->deleteButton()->frame().origin.x, W);
    EXPECT_EQ(table->deleteButton()->frame().size.height, 44);

    pf::testing::tap(*table->cellForRowAtIndexPath({0, 2}));
    pf::testing::runFor(0.5);
    EXPECT_EQ(rows->selected, (std::vector<long>{2}));

    // A tap while a row is open only closes it.
    swipeRow(0, kLeft);
    pf::testing::tap(*table->cellForRowAtIndexPath({0, 3}));
    pf::testing::runFor(0.5);
    EXPECT_FALSE(table->editingIndexPath());
    EXPECT_EQ(rows->selected, (std::vector<long>{2}));
}

TEST_F(SwipeTableTest, ReloadWhileARowIsOpenClosesIt) {
    swipeRow(3, kLeft);
    ASSERT_EQ(table->editingIndexPath(), (ui::IndexPath{0, 3}));
    rows->count = 2;
    table->reloadData();
    table->layoutIfNeeded();
    pf::testing::runFor(0.5);
    EXPECT_FALSE(table->editingIndexPath());
    EXPECT_FALSE(table->isEditing());
    EXPECT_FALSE(table->tapRecognizerAttached());
    EXPECT_EQ(table->deleteButton()->frame().origin.x, W);
    EXPECT_EQ(cellX(0), 0);
    EXPECT_EQ(cellX(1), 0);
    // The button no longer stands for a row of the old list.
    EXPECT_FALSE(kvr::UIButtonNSIndexPath::indexPath(*table->deleteButton()));
    table->deleteItem(*table->deleteButton());
    EXPECT_TRUE(rows->deleted.empty());
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    pf::testing::tap(*cell);
    pf::testing::runFor(0.5);
    EXPECT_EQ(rows->selected, (std::vector<long>{1}));
}

TEST_F(SwipeTableTest, RefreshWithoutObserversAndFooterToggles) {
    table->getNew();
    table->getOlder();
    table->setHasHeader(true);
    table->setHasHeader(true);
    table->setHasFooter(true);
    table->setHasFooter(false);
    table->showFooter();
    table->hiddenFooter();
    table->endFooterAction();
    table->endHeaderAction();
    EXPECT_TRUE(table->hasHeader());
    EXPECT_FALSE(table->hasFooter());

    auto plain = kvr::BaseSwipeDeleteTableView::initWithFrame(ui::Rect(0, 0, W, 400));
    EXPECT_FALSE(plain->deleteButton());
}

}  // namespace
