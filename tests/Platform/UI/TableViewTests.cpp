// Table view: reuse, the three kinds of row heights, sections and their headers, updates,
// selection, editing and swipe to delete, and a rendered table's separators.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/UI/TableView.h"
#include "TouchTestSupport.h"

namespace {

using ui::Float;
using ui::IndexPath;
using ui::Rect;
using ui::TableView;
using ui::TableViewCell;
using ui::TableViewCellPtr;

// Rows are strings per section; answers and calls are written down.
struct Source : ui::TableViewDataSource, ui::TableViewDelegate {
    // Starts with one empty section, so section 0 exists before fill() is called.
    std::vector<std::vector<std::string>> rows{{}};
    // May be shorter than rows: sections past its end have no title.
    std::vector<std::optional<std::string>> headers;
    // Counts only cells built by the default path below; a makeCell function bypasses it.
    long cellsMade = 0;
    std::vector<std::string> calls;
    std::vector<IndexPath> displayed;
    // When unset, or when it answers nothing, the table's own row height applies.
    std::function<std::optional<Float>(const IndexPath&)> height;
    std::function<TableViewCellPtr(TableView&, const IndexPath&)> makeCell;
    std::optional<std::string> deleteTitle;
    bool canEdit = true;
    bool deleteOnCommit = true;
    // If set, a tap on any row selects this one instead, unless refuseSelection is on.
    std::optional<IndexPath> redirect;
    bool refuseSelection = false;

    long numberOfSectionsInTableView(TableView&) override { return static_cast<long>(rows.size()); }
    long tableViewNumberOfRowsInSection(TableView&, long s) override {
        return static_cast<long>(rows[static_cast<std::size_t>(s)].size());
    }
    TableViewCellPtr tableViewCellForRowAtIndexPath(TableView& t, const IndexPath& ip) override {
        if (makeCell) return makeCell(t, ip);
        // The identifier asked for here must match the one the cell is created with, or cells
        // would never come back for reuse.
        auto cell = t.dequeueReusableCellWithIdentifier("row");
        if (!cell) {
            cell = TableViewCell::create(ui::TableViewCellStyle::Default, "row");
            ++cellsMade;
        }
        // Set on every call, because a reused cell still carries the text of its former row.
        cell->textLabel()->setText(rows[static_cast<std::size_t>(ip.section)][static_cast<std::size_t>(ip.row)]);
        return cell;
    }
    std::optional<std::string> tableViewTitleForHeaderInSection(TableView&, long s) override {
        return static_cast<std::size_t>(s) < headers.size() ? headers[static_cast<std::size_t>(s)] : std::nullopt;
    }
    bool tableViewCanEditRowAtIndexPath(TableView&, const IndexPath&) override { return canEdit; }
    void tableViewCommitEditingStyleForRowAtIndexPath(TableView& t, ui::TableViewCellEditingStyle,
                                                      const IndexPath& ip) override {
        calls.push_back("commit " + std::to_string(ip.row));
        if (!deleteOnCommit) return;
        auto& r = rows[static_cast<std::size_t>(ip.section)];
        // The rows change before the table is told. The table asks for the row count again, and an
        // update that disagrees with it ends in a reload.
        r.erase(r.begin() + ip.row);
        t.deleteRowsAtIndexPathsWithRowAnimation({ip}, ui::TableViewRowAnimation::Automatic);
    }
    std::optional<Float> tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& ip) override {
        return height ? height(ip) : std::nullopt;
    }
    void tableViewWillDisplayCellForRowAtIndexPath(TableView&, TableViewCell&, const IndexPath& ip) override {
        displayed.push_back(ip);
    }
    std::optional<IndexPath> tableViewWillSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        if (refuseSelection) return std::nullopt;
        return redirect ? redirect : ip;
    }
    void tableViewDidSelectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        calls.push_back("select " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
    void tableViewDidDeselectRowAtIndexPath(TableView&, const IndexPath& ip) override {
        calls.push_back("deselect " + std::to_string(ip.section) + "." + std::to_string(ip.row));
    }
    std::optional<std::string> tableViewTitleForDeleteConfirmationButtonForRowAtIndexPath(TableView&,
                                                                                          const IndexPath&) override {
        return deleteTitle;
    }

    // Replaces one section's rows and leaves the others alone. fill(1, 20, "b") grows the list to
    // two sections if needed and names the rows b0 to b19.
    void fill(long section, long n, const std::string& prefix = "row ") {
        // Taking the larger size keeps a call for an early section from cutting off later ones.
        rows.resize(std::max<std::size_t>(rows.size(), static_cast<std::size_t>(section + 1)));
        auto& r = rows[static_cast<std::size_t>(section)];
        r.clear();
        for (long i = 0; i < n; ++i) r.push_back(prefix + std::to_string(i));
    }
};

class Table : public touchtest::TouchFixture {
protected:
    // The table is left without a data source, so a test can set heights, headers or fills before
    // the first layout; attach() then connects both roles to the same object and lays out.
    void SetUp() override {
        TouchFixture::SetUp();
        source = std::make_shared<Source>();
        table = TableView::create(Rect(0, 0, 320, 480));
        window->addSubview(table);
    }
    void attach() {
        table->setDataSource(source);
        table->setDelegate(source);
        table->layoutIfNeeded();
    }
    std::string textAt(const IndexPath& ip) {
        auto cell = table->cellForRowAtIndexPath(ip);
        return cell ? cell->textLabel()->text() : "<none>";
    }
    std::shared_ptr<Source> source;
    std::shared_ptr<TableView> table;
};

TEST_F(Table, ScrollingThroughReusesAFewCells) {
    source->fill(0, 1000);
    attach();
    // 480 / 44: rows 0..10 are in view.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 11u);
    EXPECT_EQ(table->contentSize().height, 44000);
    // The step of 17 does not divide 44, so rows are cut at many different places. It does divide
    // the range: 2560 x 17 = 43520 = 44000 - 480, so the loop ends exactly at the bottom and row
    // 999 is in view afterwards.
    for (Float y = 0; y <= table->maximumContentOffset().y; y += 17) {
        table->setContentOffset({0, y});
        for (auto& ip : table->indexPathsForVisibleRows()) ASSERT_EQ(textAt(ip), "row " + std::to_string(ip.row));
    }
    // At most 12 rows of 44 points can touch a 480-point window, which leaves room for one spare
    // cell.
    EXPECT_LE(source->cellsMade, 13);
    EXPECT_EQ(textAt({0, 999}), "row 999");
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0}), nullptr) << "rows out of view have no cell";
}

// An unregistered identifier gives null from an empty pool, while a registered one makes the cell
// itself, so makeCell needs no fallback.
TEST_F(Table, RegisteredClassesAlwaysDequeue) {
    struct Tall : TableViewCell {
        static std::shared_ptr<Tall> create(ui::TableViewCellStyle s, const std::string& id) {
            return ui::make<Tall>(s, id);
        }
        Tall(ui::TableViewCellStyle s, const std::string& id) : TableViewCell(s, id) {}
    };
    table->registerClassForCellReuseIdentifier<Tall>("tall");
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("other"), nullptr);
    source->fill(0, 100);
    source->makeCell = [](TableView& t, const IndexPath& ip) {
        auto cell = t.dequeueReusableCellWithIdentifierForIndexPath("tall", ip);
        EXPECT_TRUE(std::dynamic_pointer_cast<Tall>(cell));
        return cell;
    };
    attach();
    // Jumps from rows 0 to 10 straight to rows 45 to 56. No row stays in view, so the cells must
    // come back from the pool to stay within the limit.
    table->setContentOffset({0, 2000});
    table->setContentOffset({0, 0});
    EXPECT_LE(table->cellsCreatedByFactories(), 13);
    EXPECT_GE(table->cellsCreatedByFactories(), 11);
}

// A cell whose height comes from its constraints: a box of 30 + 5 × row between margins of 8.
TableViewCellPtr constrainedCell(TableView& t, const IndexPath& ip) {
    auto cell = t.dequeueReusableCellWithIdentifier("auto");
    // A reused cell still has the constraints of its former row. They are switched off first,
    // since the old height would conflict with the new one.
    if (!cell) cell = TableViewCell::create(ui::TableViewCellStyle::Default, "auto");
    // Deactivating edits the list: walk a copy.
    for (auto c : std::vector(cell->contentView()->constraints())) c->setActive(false);
    // The tag finds the box again in a reused cell, so a cell never collects a second one.
    auto box = cell->contentView()->viewWithTag(7);
    if (!box) {
        box = ui::View::create();
        box->setTag(7);
        // Otherwise the box's frame would be turned into constraints that compete with the anchors
        // below.
        box->setTranslatesAutoresizingMaskIntoConstraints(false);
        cell->contentView()->addSubview(box);
    }
    for (auto c : std::vector(box->constraints())) c->setActive(false);
    auto& cv = cell->contentView();
    box->topAnchor().constraintEqualToAnchorConstant(cv->topAnchor(), 8)->setActive(true);
    box->bottomAnchor().constraintEqualToAnchorConstant(cv->bottomAnchor(), -8)->setActive(true);
    box->leadingAnchor().constraintEqualToAnchor(cv->leadingAnchor())->setActive(true);
    // Pinned at top and bottom, the box drives the cell's height: in row 3 it is 45 high, and with
    // two margins of 8 the row becomes 61.
    box->heightAnchor().constraintEqualToConstant(30 + 5.0 * static_cast<double>(ip.row))->setActive(true);
    return cell;
}

// Each case predicts the top and height of row 3. Per row, the heights 20, 30 and 40 put its top
// at 90; automatic rows of 46, 51 and 56 put it at 153.
TEST_F(Table, RowHeightsFixedPerRowAndAutomatic) {
    source->fill(0, 200);
    struct Case {
        const char* name;
        std::function<void()> setUp;
        long row;
        Float expectedTop, expectedHeight;
    } cases[] = {
        {"fixed", [&] { table->setRowHeight(60); }, 3, 180, 60},
        {"per row",
         [&] { source->height = [](const IndexPath& ip) { return std::optional<Float>(20 + 10.0 * static_cast<double>(ip.row)); }; },
         3, 20 + 30 + 40, 50},
        {"automatic",
         [&] {
             table->setRowHeight(ui::TableViewAutomaticDimension);
             table->setEstimatedRowHeight(44);
             source->makeCell = constrainedCell;
         },
         3, 46 + 51 + 56, 61},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case, so that each one starts from plain 44-point rows.
        source->height = nullptr;
        source->makeCell = nullptr;
        table->setRowHeight(44);
        table->setEstimatedRowHeight(0);
        c.setUp();
        attach();
        // The table is already attached from the second case on, so the new heights need an
        // explicit reload.
        table->reloadData();
        Rect r = table->rectForRowAtIndexPath({0, c.row});
        EXPECT_EQ(r.minY(), c.expectedTop);
        EXPECT_EQ(r.height(), c.expectedHeight);
        // The cell must be placed where the computed layout says its row is.
        EXPECT_EQ(table->cellForRowAtIndexPath({0, c.row})->frame(), r);
    }
    // Automatic rows out of view keep their estimate until they are shown.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 150}).height(), 44);
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 150}, ui::TableViewScrollPosition::Top, false);
    // Scrolling the row into view measures it: 796 points instead of 44.
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 150}).height(), 46 + 5 * 150);
}

TEST_F(Table, SectionsHeadersAndTableHeaderFooterViews) {
    source->fill(0, 3, "a");
    source->fill(1, 20, "b");
    source->headers = {std::string("First"), std::string("Second")};
    // The width of 10 is replaced by the table's 320; only the height of 100 is kept.
    auto top = ui::View::create(Rect(0, 0, 10, 100));
    auto bottom = ui::View::create(Rect(0, 0, 10, 50));
    table->setTableHeaderView(top);
    table->setTableFooterView(bottom);
    attach();

    EXPECT_EQ(top->frame(), Rect(0, 0, 320, 100));
    EXPECT_EQ(table->rectForHeaderInSection(0), Rect(0, 100, 320, 28));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 0}).minY(), 128);
    EXPECT_EQ(table->rectForHeaderInSection(1).minY(), 128 + 3 * 44);
    // Section 1 starts at 260, its rows at 288, and they end at 1168; the footer view makes the
    // content 1218 high.
    Float end = 128 + 3 * 44 + 28 + 20 * 44;
    EXPECT_EQ(bottom->frame(), Rect(0, end, 320, 50));
    EXPECT_EQ(table->contentSize().height, end + 50);
    auto header = table->headerViewForSection(0);
    ASSERT_TRUE(header);
    auto label = std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "First");

    // Plain headers stay at the top while their section is under them.
    table->setContentOffset({0, 500});
    ASSERT_TRUE(table->headerViewForSection(1));
    // Section 1 spans 260 to 1168, so at offset 500 its header is held at the top edge, while
    // section 0 has scrolled away and lost its header view.
    EXPECT_EQ(table->headerViewForSection(1)->frame().minY(), 500);
    EXPECT_FALSE(table->headerViewForSection(0));
    // The point is at y = 509, underneath the pinned header (500 to 528). The lookup goes by row
    // layout and still finds row 5, which starts at 508.
    EXPECT_EQ(table->indexPathForRowAtPoint({10, 128 + 3 * 44 + 28 + 44 * 5 + 1}), (IndexPath{1, 5}));
    EXPECT_FALSE(table->indexPathForRowAtPoint({10, -5}));
}

TEST_F(Table, InsertAndDeleteRowsKeepCellsAndSelectionInStep) {
    source->fill(0, 5);
    attach();
    table->selectRowAtIndexPathAnimatedScrollPosition(IndexPath{0, 3}, false, ui::TableViewScrollPosition::None);

    // The model is changed before the table hears of it, here and in the steps below.
    source->rows[0].erase(source->rows[0].begin() + 1);
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 1}}, ui::TableViewRowAnimation::Fade);
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(textAt({0, 1}), "row 2");
    // The selection follows its row: "row 3" moves from index 3 to 2 after the deletion, and back
    // to 3 after the insertion at the top.
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 3})->isSelected());

    source->rows[0].insert(source->rows[0].begin(), "new");
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 0}}, ui::TableViewRowAnimation::Top);
    EXPECT_EQ(textAt({0, 0}), "new");
    EXPECT_EQ(textAt({0, 3}), "row 3");
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 3}));
    EXPECT_EQ(table->contentSize().height, 5 * 44);

    // An update the data source does not match reloads from what it says.
    source->rows[0].push_back("x");
    source->rows[0].push_back("y");
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 5}}, ui::TableViewRowAnimation::None);
    EXPECT_EQ(table->numberOfRowsInSection(0), 7);
    EXPECT_EQ(textAt({0, 6}), "y");

    // Between begin and end the model and the calls may be out of step; they have to agree when
    // the batch closes.
    table->beginUpdates();
    source->rows[0].erase(source->rows[0].begin());
    table->deleteRowsAtIndexPathsWithRowAnimation({{0, 0}}, ui::TableViewRowAnimation::None);
    source->rows[0].push_back("z");
    table->insertRowsAtIndexPathsWithRowAnimation({{0, 6}}, ui::TableViewRowAnimation::None);
    table->endUpdates();
    EXPECT_EQ(textAt({0, 0}), "row 0");
    EXPECT_EQ(textAt({0, 6}), "z");
}

// Within a batch, deletions count rows as they were before it and insertions as they will be after
// it, whatever the order of the calls. Deleting 0 and 2 from a to e removes a and c; counting step
// by step would remove a and d. In the second case the deletion hits "a" and not the row just
// inserted at 0.
TEST_F(Table, BatchDeletesUseOldRowsAndInsertsNewOnes) {
    struct Step {
        bool insert;
        long row;
    };
    struct Case {
        std::vector<Step> steps;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{{false, 0}, {false, 2}}, {"b", "d", "e"}},
        {{{true, 0}, {false, 0}}, {"new", "b", "c", "d", "e"}},
        {{{false, 1}, {true, 3}}, {"a", "c", "d", "new", "e"}},
    };
    for (const auto& c : cases) {
        source->rows = {{"a", "b", "c", "d", "e"}};
        attach();
        table->reloadData();
        table->layoutIfNeeded();
        table->beginUpdates();
        for (const auto& step : c.steps) {
            if (step.insert)
                table->insertRowsAtIndexPathsWithRowAnimation({{0, step.row}}, ui::TableViewRowAnimation::None);
            else
                table->deleteRowsAtIndexPathsWithRowAnimation({{0, step.row}}, ui::TableViewRowAnimation::None);
        }
        // The source must show the final rows before the batch closes.
        source->rows = {c.after};
        table->endUpdates();
        table->layoutIfNeeded();
        std::vector<std::string> shown;
        // Five rows fit into the view, so textAt() finds a cell for each and the comparison covers
        // the whole section.
        for (long r = 0; r < table->numberOfRowsInSection(0); ++r) shown.push_back(textAt({0, r}));
        EXPECT_EQ(shown, c.after);
    }
}

TEST_F(Table, TappingSelectsThroughTheDelegate) {
    source->fill(0, 30);
    attach();
    ASSERT_TRUE(pf::testing::tapCell(*table, {0, 2}));
    // Row 25 lies below the first screen, so the helper has to bring it into view. The old row is
    // reported as deselected before the new one is selected.
    ASSERT_TRUE(pf::testing::tapCell(*table, {0, 25}));
    EXPECT_EQ(source->calls, (std::vector<std::string>{"select 0.2", "deselect 0.2", "select 0.25"}));
    EXPECT_EQ(table->indexPathsForSelectedRows(), (std::vector<IndexPath>{{0, 25}}));
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 25})->isHighlighted());

    table->deselectRowAtIndexPathAnimated({0, 25}, true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 25})->isSelected());
    EXPECT_FALSE(table->indexPathForSelectedRow());

    source->calls.clear();
    // The tap on row 25 ends up selecting row 26. The refused tap on row 24 then leaves that
    // selection alone, as no "deselect" is logged.
    source->redirect = IndexPath{0, 26};
    pf::testing::tapCell(*table, {0, 25});
    source->redirect.reset();
    source->refuseSelection = true;
    pf::testing::tapCell(*table, {0, 24});
    source->refuseSelection = false;
    table->setAllowsSelection(false);
    pf::testing::tapCell(*table, {0, 23});
    EXPECT_EQ(source->calls, (std::vector<std::string>{"select 0.26"}));
    // Clearing the selection this way does not go through the delegate, so the log above holds a
    // single entry.
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty()) << "turning selection off clears it";

    // A drag is no tap.
    table->setAllowsSelection(true);
    source->calls.clear();
    pf::testing::drag(*window, {160, 300}, {160, 200});
    // Lets any scrolling after the drag come to rest before the log is checked.
    pf::testing::runFor(5);
    EXPECT_TRUE(source->calls.empty());
}

TEST_F(Table, SwipeToDeleteShowsTheConfirmationAndCommits) {
    source->fill(0, 5);
    source->deleteTitle = "Remove";
    attach();
    // With false as the last argument the swipe stops at the confirmation; without it the helper
    // goes on to commit.
    ASSERT_TRUE(pf::testing::swipeToDelete(*table, {0, 1}, false));
    auto cell = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell->deleteConfirmationButton());
    EXPECT_EQ(cell->deleteConfirmationButton()->titleForState(ui::ControlStateNormal), "Remove");
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), (IndexPath{0, 1}));
    EXPECT_EQ(table->contentOffset().y, 0) << "a sideways swipe does not scroll";

    // A touch anywhere else puts the row back without deleting.
    pf::testing::tap(*window, ui::Point{160, 300});
    EXPECT_FALSE(cell->showingDeleteConfirmation());
    EXPECT_TRUE(source->calls.empty());

    ASSERT_TRUE(pf::testing::swipeToDelete(*table, {0, 1}));
    EXPECT_EQ(source->calls, (std::vector<std::string>{"commit 1"}));
    // The commit handler removed the row from the source and the table, so "row 2" has moved up.
    EXPECT_EQ(textAt({0, 1}), "row 2");

    source->deleteTitle.reset();
    ASSERT_TRUE(pf::testing::swipeToDelete(*table, {0, 0}, false));
    // When the delegate gives no title, "Delete" is used.
    EXPECT_EQ(table->deleteConfirmationTitleForRowAtIndexPath({0, 0}), "Delete");
    // Closes the open confirmation, so the refusals below start from a row at rest.
    table->endSwipeToDelete();

    struct Case {
        const char* name;
        bool canEdit, editing;
    } refusals[] = {{"not editable", false, false}, {"in edit mode", true, true}};
    // A swipe is refused for a row that may not be edited, and also while the table is in edit
    // mode, even for an editable row.
    for (auto& c : refusals) {
        SCOPED_TRACE(c.name);
        source->canEdit = c.canEdit;
        table->setEditing(c.editing);
        EXPECT_FALSE(pf::testing::swipeToDelete(*table, {0, 0}));
        table->setEditing(false);
    }
    source->canEdit = true;
    table->setEditing(true);
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 0})->isEditing());
}

TEST_F(Table, EditModeRowsCarryTheEditControl) {
    source->fill(0, 3);
    attach();
    table->setEditing(true);
    auto cell = table->cellForRowAtIndexPath({0, 1});
    std::shared_ptr<ui::View> control;
    for (auto& sub : cell->subviews())
        if (std::dynamic_pointer_cast<ui::TableViewCellEditControl>(sub)) control = sub;
    ASSERT_TRUE(control) << "a direct subview of the row";
    EXPECT_EQ(control->frame(), Rect(0, 0, 38, 44));
    // The control only opens the confirmation; deletion waits for a tap on the confirmation
    // button.
    pf::testing::tap(*control);
    EXPECT_EQ(table->indexPathForDeleteConfirmation(), (IndexPath{0, 1}));
    pf::testing::tap(*cell->deleteConfirmationButton());
    EXPECT_EQ(source->calls, (std::vector<std::string>{"commit 1"}));

    // Without the row as its target the control does nothing.
    auto next = table->cellForRowAtIndexPath({0, 1});
    // The cell registers itself as the control's target, and taps reach the table through it.
    next->editControl()->removeTargetActionForControlEvents(next.get(), ui::ControlEventAllEvents);
    pf::testing::tap(*next->editControl());
    EXPECT_FALSE(table->indexPathForDeleteConfirmation());

    source->canEdit = false;
    // Switching edit mode off and on makes the rows ask again whether they can be edited.
    table->setEditing(false);
    table->setEditing(true);
    EXPECT_FALSE(table->cellForRowAtIndexPath({0, 0})->editControl()) << "rows that cannot be edited show none";
    table->setEditing(false);
    EXPECT_FALSE(next->editControl());
}

TEST_F(Table, WillDisplayAndScrollToRow) {
    source->fill(0, 100);
    attach();
    EXPECT_EQ(source->displayed.size(), 11u);
    // Forgets the rows shown at first, so the check for row 99 below counts only what scrolling
    // displayed.
    source->displayed.clear();
    struct Case {
        ui::TableViewScrollPosition position;
        Float offset;
    } cases[] = {
        {ui::TableViewScrollPosition::Top, 50 * 44},
        {ui::TableViewScrollPosition::Middle, 50 * 44 + 22 - 240},
        {ui::TableViewScrollPosition::Bottom, 51 * 44 - 480},
        {ui::TableViewScrollPosition::Top, 100 * 44 - 480},  // clamped at the end
    };
    long rows[] = {50, 50, 50, 99};
    for (std::size_t i = 0; i < 4; ++i) {
        table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, rows[i]}, cases[i].position, false);
        EXPECT_EQ(table->contentOffset().y, cases[i].offset) << i;
    }
    EXPECT_TRUE(std::count(source->displayed.begin(), source->displayed.end(), IndexPath{0, 99}));
    auto cell = table->cellForRowAtIndexPath({0, 99});
    ASSERT_TRUE(cell);
    EXPECT_EQ(table->indexPathForCell(*cell), (IndexPath{0, 99}));
}

TEST_F(Table, ShortListAfterALongScrolledOneShowsItsRows) {
    source->fill(0, 100);
    attach();
    table->scrollToRowAtIndexPathAtScrollPositionAnimated({0, 99}, ui::TableViewScrollPosition::Bottom, false);
    // This offset of 3920 would lie far beyond the 132 points of the next list, so it has to be
    // pulled back to 0 for any row to show.
    ASSERT_EQ(table->contentOffset().y, 100 * 44 - 480);
    // A list closed to no height and opened again for the next one, as pull-down menus do.
    table->setFrame(Rect(0, 0, 320, 0));
    source->fill(0, 3, "short ");
    // Reloaded while the table has no height, so rows can only appear once the frame grows again.
    table->reloadData();
    table->setFrame(Rect(0, 0, 320, 132));
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentOffset().y, 0);
    for (long r = 0; r < 3; ++r) EXPECT_EQ(textAt({0, r}), "short " + std::to_string(r));
}

TEST_F(Table, RenderedRowsShowInsetSeparators) {
    auto& screen = ui::Screen::mainScreen();
    Float oldScale = screen.scale();
    // At scale 1 a separator is one pixel high. The screen object is shared with other tests, so
    // the old scale is put back after each rendering.
    screen.setScale(1);
    source->fill(0, 3);
    table->setSeparatorColor(ui::Color::red());
    table->setSeparatorInset({0, 20, 0, 0});
    attach();
    std::string path = pf::testing::freshDirectory("table-render") + "/rows.png";
    ASSERT_TRUE(ui::render(table, path, 1));
    auto image = ui::Image::imageWithContentsOfFile(path);
    screen.setScale(oldScale);
    ASSERT_TRUE(image);
    // Captures the image variable by reference, so the same check works on the second picture
    // assigned to it further down.
    auto isRed = [&](int x, int y) {
        auto p = image->rgbaAtPixel(x, y);
        return p[0] > 200 && p[1] < 60 && p[2] < 60;
    };
    for (int row = 1; row <= 3; ++row) {
        SCOPED_TRACE(row);
        // The separator is the last pixel line of its row: 43, 87 and 131. It starts at the inset
        // of 20, so x = 10 stays clear and x = 319 is still coloured.
        int line = row * 44 - 1;
        EXPECT_TRUE(isRed(100, line));
        EXPECT_TRUE(isRed(319, line));
        EXPECT_FALSE(isRed(10, line)) << "the inset stays clear";
        EXPECT_FALSE(isRed(100, line - 1));
    }
    EXPECT_FALSE(isRed(100, 4 * 44 - 1)) << "no rows, no separators";

    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    screen.setScale(1);
    ASSERT_TRUE(ui::render(table, path, 1));
    screen.setScale(oldScale);
    image = ui::Image::imageWithContentsOfFile(path);
    EXPECT_FALSE(isRed(100, 43));
}

// Works on a cell without a table, so its look follows only from its own state.
TEST(TableCell, StateLooksAccessoryAndEditingShapeTheCell) {
    auto cell = TableViewCell::create(ui::TableViewCellStyle::Subtitle, "c");
    cell->setFrame(Rect(0, 0, 320, 60));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->contentView()->frame(), Rect(0, 0, 320, 60));
    ASSERT_TRUE(cell->detailTextLabel());
    // Only one of the two styles tried here has a second label.
    EXPECT_FALSE(TableViewCell::create(ui::TableViewCellStyle::Default, "d")->detailTextLabel());

    struct Case {
        ui::TableViewCellSelectionStyle style;
        bool backgroundShown;
    } cases[] = {{ui::TableViewCellSelectionStyle::Default, true}, {ui::TableViewCellSelectionStyle::None, false}};
    for (auto c : cases) {
        // Style None suppresses both the background and the label's highlight. The background view
        // exists either way, so its superview tells whether it is shown.
        cell->setSelectionStyle(c.style);
        cell->setHighlighted(true);
        EXPECT_EQ(cell->selectedBackgroundView()->superview() == cell, c.backgroundShown);
        EXPECT_EQ(cell->textLabel()->isHighlighted(), c.backgroundShown);
        cell->setHighlighted(false);
        cell->setSelected(true);
        EXPECT_EQ(cell->selectedBackgroundView()->superview() == cell, c.backgroundShown);
        cell->setSelected(false);
        EXPECT_FALSE(cell->selectedBackgroundView()->superview());
    }

    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->layoutIfNeeded();
    // The accessory takes 33 points from the right, leaving 287.
    EXPECT_EQ(cell->contentView()->frame().width(), 320 - 15 - 8 - 10);
    cell->setEditing(true);
    cell->layoutIfNeeded();
    // Makes room on the left for the edit control, which is 38 wide.
    EXPECT_EQ(cell->contentView()->frame().minX(), 38);

    cell->setSelected(true);
    // Without this a reused cell would show the selection of its former row.
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isSelected());
}

TEST_F(Table, GroupedSectionsAreSpacedWithoutTitles) {
    // Takes the place of the fixture's plain table, and attach() then connects this one.
    table = TableView::create(Rect(0, 0, 320, 480), ui::TableViewStyle::Grouped);
    window->addSubview(table);
    source->fill(0, 2);
    source->fill(1, 2);
    source->headers = {std::nullopt, std::string("Titled")};
    attach();
    EXPECT_EQ(table->rectForHeaderInSection(0).height(), 18);
    // Section 0 has 18 points above, two rows of 44 and 18 below, so the next header starts at
    // 124. A titled header is 38 high, and the content ends at 268.
    EXPECT_EQ(table->rectForHeaderInSection(1), Rect(0, 18 + 88 + 18, 320, 38));
    EXPECT_EQ(table->contentSize().height, 18 + 88 + 18 + 38 + 88 + 18);
    EXPECT_TRUE(table->headerViewForSection(1));
    EXPECT_FALSE(table->headerViewForSection(0)) << "spacing only";
}

}  // namespace
