/*
 * Checks the slide-up sheet's geometry, the position of its titles in real pixels, and the ways to
 * close it. The geometry test compares frames, while the title test renders to a file and looks
 * for ink, since a label's frame does not tell where its text is drawn. The last test uses one
 * sheet three times, so it also shows that a closed sheet can be shown again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Dialogs/CustomActionSheetView.h"

namespace {

using kvr::CustomActionSheetView;
using kvr::SheetInfoModel;

// Besides the index it notes whether the sheet still had a superview during the call, which tells
// a report made at the start of closing from one made after removal.
class CustomActionSheetViewRecorder : public kvr::CustomActionSheetDelegate {
public:
    std::vector<std::int64_t> picked;
    std::size_t controls = 0;
    bool sheetUpWhenPicked = false;
    void actionSheetViewDidSelectIndex(CustomActionSheetView& sheet, std::int64_t index) override {
        picked.push_back(index);
        sheetUpWhenPicked = sheet.superview() != nullptr;
    }
    void actionSheetViewWithDetailControls(const std::vector<std::shared_ptr<ui::View>>& c) override {
        controls = c.size();
    }
};

using SlideUpSheetTest = DialogTest;

TEST_F(SlideUpSheetTest, GeometryByNumberOfChoices) {
    auto sheet = CustomActionSheetView::initWithButtons(
        {SheetInfoModel::create("拍照", "使用相机"), SheetInfoModel::create("相册", std::nullopt)});
    // Ten points stay free on either side of 375, and two rows of 50 make 100.
    EXPECT_EQ(sheet->topView()->frame(), ui::Rect(0, 0, 355, 100));
    ASSERT_EQ(sheet->separators().size(), 1u);
    EXPECT_EQ(sheet->separators()[0]->frame().origin.y, 50);
    // Three controls for each choice, so the second row begins at index 3, with its title at 4 and
    // its detail at 5.
    ASSERT_EQ(sheet->controlsArray().size(), 6u);
    EXPECT_EQ(sheet->controlsArray()[3]->frame().origin.y, 50.5);
    EXPECT_EQ(sheet->controlsArray()[1]->frame(), ui::Rect(5, 0, 345, 30));
    // The second row starts at 50, and a 30-point title in a 50-point row leaves 10 above it: 60.
    EXPECT_EQ(sheet->controlsArray()[4]->frame(), ui::Rect(5, 60, 345, 30));  // without detail: centred in its row
    EXPECT_EQ(sheet->controlsArray()[5]->frame().origin.y, 78);
    EXPECT_EQ(sheet->cancelView()->frame(), ui::Rect(0, 110, 355, 50));
    sheet->show();
    pf::testing::runFor(0.3);
    // The height is 100 for the rows, a gap of 10, 50 for cancel and 10 below; 667 - 170 puts the
    // top at 497.
    EXPECT_EQ(sheet->frame(), ui::Rect(10, 497, 355, 170));
    EXPECT_DOUBLE_EQ(sheet->overlayView()->alpha(), 0.6);

    // Without choices just the gap, the cancel strip and the bottom margin remain: 10 + 50 + 10 =
    // 70.
    auto none = CustomActionSheetView::initWithButtons({});
    EXPECT_EQ(none->topView()->frame().size.height, 0);
    EXPECT_EQ(none->cancelView()->frame().origin.y, 10);
    EXPECT_EQ(none->frame().size.height, 70);
}

TEST_F(SlideUpSheetTest, TitlesWithoutDetailSitInTheMiddleOfTheirRows) {
    // The sign-in screen's "更多" sheet: two choices, no detail lines.
    auto sheet = CustomActionSheetView::initWithButtons(
        {SheetInfoModel::create("短信验证登录"), SheetInfoModel::create("家长登录")});
    sheet->show();
    pf::testing::runFor(0.3);
    const std::string path = pf::testing::outputDirectory() + "/slide-up-sheet-more.png";
    ASSERT_TRUE(ui::render(window, path, 1));
    auto image = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(image);
    const ui::Rect box = sheet->topView()->convertRectToView(sheet->topView()->bounds(), window.get());
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        // The rows of the text's ink: coloured pixels across the row's middle half.
        int top = -1, bottom = -1;
        const int rowTop = static_cast<int>(box.minY()) + 50 * row;
        // Leaves out the first and last pixel line of the row, so a separator is not taken for
        // text.
        for (int y = rowTop + 1; y < rowTop + 49; ++y) {
            for (int x = static_cast<int>(box.midX()) - 60; x < static_cast<int>(box.midX()) + 60; ++x) {
                auto p = image->rgbaAtPixel(x, y);
                // One channel below 200 is enough, so coloured text counts as well as dark text,
                // while white and pale grey do not.
                if (std::min({p[0], p[1], p[2]}) < 200) {
                    if (top < 0) top = y;
                    // Moves down with each inked line, so it ends on the lowest one; top keeps the
                    // first.
                    bottom = y;
                    break;
                }
            }
        }
        ASSERT_GE(top, 0) << "the title shows";
        EXPECT_NEAR((top + bottom) / 2.0, rowTop + 25, 3) << top << ".." << bottom;
    }
}

TEST_F(SlideUpSheetTest, ChoosingReportsAfterClosingStartsCancelAndBackdropDoNot) {
    auto recorder = std::make_shared<CustomActionSheetViewRecorder>();
    auto sheet = CustomActionSheetView::initWithButtons(
        {SheetInfoModel::create("一", "甲"), SheetInfoModel::create("二", "乙")});
    sheet->setDelegate(recorder);
    // Hands the controls to the delegate, which therefore has to be set first.
    sheet->personalizedDetailTextColor();
    EXPECT_EQ(recorder->controls, 6u);
    sheet->show();
    pf::testing::runFor(0.3);
    // The clock is not run before the next checks, so the report must come with the tap itself.
    pf::testing::tap(sheet->rowButtons()[1]);
    EXPECT_EQ(recorder->picked, std::vector<std::int64_t>{1});
    EXPECT_TRUE(recorder->sheetUpWhenPicked);
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(sheet));
    EXPECT_FALSE(inWindow(sheet->overlayView()));

    sheet->show();
    pf::testing::runFor(0.3);
    tapAndSettle(sheet->cancelButton(), 0.3);
    EXPECT_FALSE(inWindow(sheet));
    sheet->show();
    pf::testing::runFor(0.3);
    pf::testing::tap(sheet->overlayView(), ui::Point(5, 5));
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(sheet));
    // Neither cancel nor the backdrop added to the one pick made earlier.
    EXPECT_EQ(recorder->picked.size(), 1u);
}

}  // namespace
