/*
 * Shows the pad action sheet in a window, runs the clock past its animations and reads back
 * frames, labels and delegate calls. The fixture switches to pad mode before a test body runs, so
 * the expected positions rest on a window centred at (512, 384). A sheet is built from an optional
 * title, a delegate and a list of optional strings, and the recorder delegate gathers what the
 * sheet reports. One recorder serves the three sheets of the last test, so its counts add up
 * across them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "PublicUIClass/Dialogs/KVRActionSheetViewForPad.h"

namespace {

using kvr::KVRActionSheetViewForPad;

class KVRActionSheetViewForPadRecorder : public kvr::KVRActionSheetViewForPadDelegate {
public:
    std::vector<std::int64_t> picked;
    int closed = 0;
    void actionSheetClickedButtonAtIndex(KVRActionSheetViewForPad&, std::int64_t index) override {
        picked.push_back(index);
    }
    void actionSheetClose(KVRActionSheetViewForPad&) override { ++closed; }
};

class PadSheetTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        usePad();
    }
    // Looks the label up by tag inside the cell. The result is null both when the table has no
    // cell for the row and when no label carries the tag, so null alone does not tell which.
    std::shared_ptr<ui::Label> rowLabel(const std::shared_ptr<KVRActionSheetViewForPad>& sheet, long row) {
        auto cell = sheet->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0));
        if (!cell) return nullptr;
        return std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(KVRActionSheetViewForPad::kLabelTag));
    }
};

TEST_F(PadSheetTest, ListHeightsAndPlacement) {
    struct Case {
        std::optional<std::string> title;
        std::vector<std::optional<std::string>> options;
        ui::Float height;
    };
    // A row and a non-empty title take 50 each, so two options give 100, or 150 with a title. An
    // empty title counts as none. The first nullopt ends the options: {"一", nullopt, "不读"} keeps
    // one row and gives 50.
    for (const Case& c : std::vector<Case>{{std::nullopt, {"拍照", "从相册选择"}, 100},
                                           {"", {"拍照", "从相册选择"}, 100},
                                           {"选", {"拍照", "从相册选择"}, 150},
                                           {"选", {std::nullopt, "不读"}, 50},
                                           {std::nullopt, {"一", std::nullopt, "不读"}, 50}}) {
        auto sheet = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(c.title, {}, c.options);
        EXPECT_EQ(sheet->tableView()->frame().size.height, c.height);
        sheet->showInViewForPad(nullptr);
        pf::testing::runFor(0.3);
        EXPECT_EQ(sheet->superview(), window);
        // The table is centred across the window but sits 60 above the middle: a height of 100
        // gives y = 384 - 50 - 60 = 274.
        EXPECT_EQ(sheet->tableView()->frame(), ui::Rect(512 - 150, 384 - c.height / 2 - 60, 300, c.height));
        sheet->dismiss();
        pf::testing::runFor(0.3);
        EXPECT_FALSE(sheet->superview());
    }
}

TEST_F(PadSheetTest, RowShapesByPosition) {
    using S = KVRActionSheetViewForPad;
    // A lone row is first and last at once, so it takes both pairs of rounded corners and, being
    // last, has no separator.
    EXPECT_EQ(S::roundedCornersForRow(0, 1), ui::RectCornerAllCorners);
    EXPECT_FALSE(S::separatorForRow(0, 1));
    EXPECT_EQ(S::roundedCornersForRow(0, 3), ui::RectCornerTopLeft | ui::RectCornerTopRight);
    EXPECT_TRUE(S::separatorForRow(0, 3));
    EXPECT_EQ(S::roundedCornersForRow(1, 3), 0u);
    EXPECT_TRUE(S::separatorForRow(1, 3));
    EXPECT_EQ(S::roundedCornersForRow(2, 3), ui::RectCornerBottomLeft | ui::RectCornerBottomRight);
    EXPECT_FALSE(S::separatorForRow(2, 3));
}

TEST_F(PadSheetTest, HomeworkUseReportsRowsAndOutsideTapCloses) {
    auto recorder = std::make_shared<KVRActionSheetViewForPadRecorder>();
    auto host = ui::View::create(window->bounds());
    window->addSubview(host);
    auto sheet = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(std::nullopt, recorder,
                                                                           {"拍照", "从相册选择", std::nullopt});
    sheet->setTag(1);
    // A row's label can't be found before the sheet is shown, so the label checks have to follow
    // showInViewForPad.
    EXPECT_EQ(rowLabel(sheet, 0), nullptr);
    sheet->showInViewForPad(host);
    pf::testing::runFor(0.3);
    auto label = rowLabel(sheet, 1);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "从相册选择");
    EXPECT_EQ(label->textColor(), ui::Color::fromHex("666666"));
    auto cell = sheet->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(1, 0));
    tapAndSettle(cell, 0.3);
    // Rows are reported one higher than their table position, because 0 belongs to the cancel
    // button.
    EXPECT_EQ(recorder->picked, std::vector<std::int64_t>{2});
    EXPECT_FALSE(sheet->superview());

    // A list colour applies to the rows; a tap on the dimmed area reports the close.
    auto themed = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles("标题", recorder, {"拍照"});
    themed->setListTextColor(ui::Color::fromHex("e47f11"));
    themed->setTitleColor(ui::Color::red());
    themed->showInViewForPad(host);
    pf::testing::runFor(0.3);
    EXPECT_EQ(rowLabel(themed, 0)->textColor(), ui::Color::fromHex("e47f11"));
    EXPECT_EQ(themed->tableHeaderView()->textColor(), ui::Color::red());
    // The point (20, 20) is clear of the table, which spans x from 362 to 662.
    pf::testing::tap(themed, ui::Point(20, 20));
    pf::testing::runFor(0.3);
    // The first sheet used the same recorder, so a count of 1 also shows that picking a row there
    // did not report a close.
    EXPECT_EQ(recorder->closed, 1);
    EXPECT_FALSE(themed->superview());

    // The cancel button reports 0.
    auto cancel = KVRActionSheetViewForPad::initWithTitleDelegateButtonTitles(std::nullopt, recorder, {"拍照"});
    cancel->showInViewForPad(host);
    // The handler is called directly, without a tap. The recorder still holds the 2 from the first
    // sheet, so the check reads the newest entry.
    cancel->tableFooterViewClicked();
    pf::testing::runFor(0.3);
    EXPECT_EQ(recorder->picked.back(), 0);
}

}  // namespace
