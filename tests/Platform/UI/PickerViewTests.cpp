/*
 * Drives a picker view through touches, through selection in code and through reloads, and checks
 * which row each column ends on. One Wheels object serves as both data source and delegate: the
 * picker reads its `rows`, and turns made by the user are recorded in its `picked`. Tests change
 * `rows` and then reload, because the new counts are expected only after a reload. The last test
 * works without the fixture, to see what remains when the source is gone.
 */
#include "Platform/UI/Label.h"
#include "Platform/UI/PickerView.h"
#include "TouchTestSupport.h"

namespace {

// Two columns: 10 numbers and 3 colours.
class Wheels : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    // One entry for each column: the length of the vector is the number of components, and each
    // value is that column's row count.
    std::vector<long> rows{10, 3};
    std::vector<std::pair<long, long>> picked;  // row, component
    long numberOfComponentsInPickerView(ui::PickerView&) override { return static_cast<long>(rows.size()); }
    long pickerViewNumberOfRowsInComponent(ui::PickerView&, long c) override { return rows[c]; }
    std::optional<std::string> pickerViewTitleForRowForComponent(ui::PickerView&, long row, long c) override {
        static const char* colours[] = {"red", "green", "blue"};
        // Only three names exist, so the row count of any column other than the first must not go
        // above 3.
        return c == 0 ? std::to_string(row) : colours[row];
    }
    void pickerViewDidSelectRowInComponent(ui::PickerView&, long row, long c) override { picked.emplace_back(row, c); }
};

class PickerTest : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        picker = ui::PickerView::create(ui::Rect(0, 200, 320, 216));
        window->addSubview(picker);
        picker->setDataSource(wheels);
        picker->setDelegate(wheels);
        picker->layoutIfNeeded();
    }
    // The fixture owns the source for the whole test, since the picker itself does not keep it
    // alive.
    std::shared_ptr<Wheels> wheels = std::make_shared<Wheels>();
    std::shared_ptr<ui::PickerView> picker;
};

TEST_F(PickerTest, ReadsTheDataSource) {
    EXPECT_EQ(picker->numberOfComponents(), 2);
    EXPECT_EQ(picker->numberOfRowsInComponent(0), 10);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    // A component that does not exist answers -1, which cannot be confused with row 0.
    EXPECT_EQ(picker->selectedRowInComponent(5), -1);
    // The 320 points of width are shared by two columns, 160 each; the drags below count in rows
    // of 32 points.
    EXPECT_EQ(picker->rowSizeForComponent(0), ui::Size(160, 32));
    auto label = std::dynamic_pointer_cast<ui::Label>(picker->viewForRowForComponent(0, 1));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "red");
}

TEST_F(PickerTest, DraggingUpTurnsToLaterRowsAndTellsTheDelegate) {
    // Three rows up in the first column.
    pf::testing::drag(picker, ui::Point(80, 150), ui::Point(80, 150 - 3 * 32 - 5), 6);
    // The finger travels 3 * 32 + 5 = 101 points, a little over three rows, and the column settles
    // on row 3.
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    // Six touch steps crossed three rows, yet the delegate hears only about the final one.
    ASSERT_EQ(wheels->picked.size(), 1u);
    EXPECT_EQ(wheels->picked[0], (std::pair<long, long>{3, 0}));
    // Far down stops at the first row.
    pf::testing::drag(picker, ui::Point(80, 20), ui::Point(80, 400), 6);
    EXPECT_EQ(picker->selectedRowInComponent(0), 0);
    // A drag too short to move a row tells no one.
    pf::testing::drag(picker, ui::Point(240, 100), ui::Point(240, 95), 2);
    // The second entry comes from the drag back to row 0; the 5 point drag added nothing.
    EXPECT_EQ(wheels->picked.size(), 2u);
}

TEST_F(PickerTest, SelectingInCodeIsSilentAndIgnoresBadRows) {
    picker->selectRowInComponentAnimated(7, 0, true);
    // Column 1 has rows 0 to 2, so 3 is just past the end. This call and the two after it must
    // leave the selections alone.
    picker->selectRowInComponentAnimated(3, 1, false);
    picker->selectRowInComponentAnimated(-1, 0, false);
    picker->selectRowInComponentAnimated(0, 4, false);
    EXPECT_EQ(picker->selectedRowInComponent(0), 7);
    EXPECT_EQ(picker->selectedRowInComponent(1), 0);
    EXPECT_TRUE(wheels->picked.empty());
    // This helper acts as the user would, so the delegate is told; its arguments are the row, then
    // the component.
    pf::testing::selectPickerRow(*picker, 2, 1);
    EXPECT_EQ(picker->selectedRowInComponent(1), 2);
    EXPECT_EQ(wheels->picked.size(), 1u);
}

TEST_F(PickerTest, ReloadKeepsSelectionsWithinTheNewRows) {
    picker->selectRowInComponentAnimated(8, 0, false);
    // The second column disappears, and the selected row 8 has to fall back to the last of five
    // rows, which is 4.
    wheels->rows = {5};
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 1);
    EXPECT_EQ(picker->selectedRowInComponent(0), 4);
    // With no rows there is nothing to clamp to, so the selection becomes -1 and no row view is
    // given out.
    wheels->rows = {0};
    picker->reloadComponent(0);
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    picker->layoutIfNeeded();
    EXPECT_EQ(picker->viewForRowForComponent(0, 0), nullptr);
}

TEST(PickerWithoutSource, IsEmptyAndDoesNotHoldItsDelegates) {
    auto picker = ui::PickerView::create();
    {
        // The only owner of the source lives in this block; if the picker held it strongly,
        // `dataSource()` would not be null afterwards.
        auto w = std::make_shared<Wheels>();
        picker->setDataSource(w);
        EXPECT_EQ(picker->numberOfComponents(), 2);
    }
    EXPECT_EQ(picker->dataSource(), nullptr);
    picker->reloadAllComponents();
    EXPECT_EQ(picker->numberOfComponents(), 0);
}

}  // namespace
