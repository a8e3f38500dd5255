// The bottom action sheet: table heights, which index each row reports, and the close.

#include <gtest/gtest.h>

#include "KVRActionSheetView/KVRActionSheetView.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/Window.h"

namespace {

using kvr::KVRActionSheetView;

// Keeps the two ways out apart: an index reported for a row or the footer goes into picked in
// order of arrival, while a close without a choice only raises closed.
class SheetRecorder : public kvr::KVRActionSheetViewDelegate {
public:
    std::vector<std::int64_t> picked;
    int closed = 0;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) override { picked.push_back(index); }
    void actionSheetClose(KVRActionSheetView&) override { ++closed; }
};

class ActionSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
        recorder = std::make_shared<SheetRecorder>();
    }
    void TearDown() override {
        // One virtual second outlasts the 0.3 seconds the tests allow for an animation, so a sheet
        // still on its way out can finish first. The main screen is shared between tests, so the
        // pad settings of the gallery test are undone here.
        pf::testing::runFor(1);
        ui::Screen::mainScreen().configureAsPhone();
    }
    std::shared_ptr<KVRActionSheetView> make(std::optional<std::string> title, std::optional<std::string> destructive,
                                             std::vector<std::optional<std::string>> others) {
        return KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
            title, recorder, "取消", destructive, others);
    }
    std::shared_ptr<ui::Label> rowLabel(const std::shared_ptr<KVRActionSheetView>& sheet, long row) {
        // The table is laid out first so that its cells exist when they are looked up. The result
        // is null for a row without a cell and also when the tagged view is not a label.
        sheet->tableView()->layoutIfNeeded();
        auto cell = sheet->tableView()->cellForRowAtIndexPath(ui::IndexPath::indexPathForRowInSection(row, 0));
        return cell ? std::dynamic_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(KVRActionSheetView::kLabelTag))
                    : nullptr;
    }

    // Declared first, so it is built before window and recorder and destroyed after them: both
    // live wholly on virtual time.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<SheetRecorder> recorder;
};

// The expected heights are 70 for the cancel footer alone, plus 50 for a title and 50 for each
// row: 70 + 50 + 3 * 50 = 270 for the largest case. An empty title counts as none, so two rows
// under it give 170. A nullopt among the other titles ends the list, so the entry behind it gets
// no row and the last case is 170 too.
TEST_F(ActionSheetTest, HeightsFollowTitleAndRows) {
    struct Case {
        std::optional<std::string> title, destructive;
        std::vector<std::optional<std::string>> others;
        ui::Float height;
    } cases[] = {
        {std::nullopt, std::nullopt, {}, 70},
        {"标题", std::nullopt, {}, 120},
        {"", std::nullopt, {"男", "女"}, 170},
        {std::nullopt, "退出登录", {}, 120},
        {"性别修改", std::nullopt, {"男", "女", "保密"}, 270},
        {std::nullopt, std::nullopt, {"拍照", "从相册选择", std::nullopt, "不读"}, 170},
    };
    for (const auto& c : cases) {
        auto sheet = make(c.title, c.destructive, c.others);
        EXPECT_EQ(sheet->tableView()->frame().size.height, c.height);
        sheet->show();
        pf::testing::runFor(0.3);
        EXPECT_EQ(sheet->superview(), window);
        EXPECT_EQ(sheet->tableView()->frame().maxY(), ui::Screen::mainScreen().bounds().size.height);
        sheet->dismiss();
        pf::testing::runFor(0.3);
        EXPECT_FALSE(sheet->superview());
    }
}

TEST_F(ActionSheetTest, RowIndicesCancelZeroAndTheDestructiveRowInRed) {
    auto sheet = make(std::nullopt, "删除", {"拍照", "从相册选择"});
    sheet->setListTextColor(ui::Color::fromHex("e47f11"));
    sheet->show();
    pf::testing::runFor(0.3);
    ASSERT_TRUE(rowLabel(sheet, 0));
    EXPECT_EQ(rowLabel(sheet, 0)->text(), "删除");
    EXPECT_EQ(rowLabel(sheet, 0)->textColor(), ui::Color::red());
    EXPECT_EQ(rowLabel(sheet, 2)->text(), "从相册选择");
    EXPECT_EQ(rowLabel(sheet, 2)->textColor(), ui::Color::fromHex("e47f11"));
    // The footer reports 0, so table row n reports n + 1, and the destructive title takes row 0.
    // Virtual time does not move between these calls, so the rows are picked while the sheet is
    // still closing, and each pick is reported all the same.
    pf::testing::tap(sheet->tableFooterView());
    for (long row : {0L, 1L, 2L}) sheet->tableViewDidSelectRowAtIndexPath(*sheet->tableView(), {0, row});
    EXPECT_EQ(recorder->picked, (std::vector<std::int64_t>{0, 1, 2, 3}));
    EXPECT_EQ(recorder->closed, 0);
    pf::testing::runFor(0.3);
    EXPECT_FALSE(sheet->superview());
}

TEST_F(ActionSheetTest, ATouchOnTheDimmedAreaClosesWithoutAnIndex) {
    auto sheet = make("选择", std::nullopt, {"拍照"});
    sheet->show();
    pf::testing::runFor(0.3);
    // A title and one row make the table 170 high at the bottom of the screen, so this point lies
    // above it.
    pf::testing::tap(sheet, ui::Point{100, 100});
    EXPECT_EQ(recorder->closed, 1);
    EXPECT_TRUE(recorder->picked.empty());
    pf::testing::runFor(0.3);
    EXPECT_FALSE(sheet->superview());
    // Without a delegate every way out still closes.
    auto orphan = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, {}, "取消", std::nullopt, {"拍照"});
    orphan->show();
    pf::testing::runFor(0.3);
    pf::testing::tap(orphan->tableFooterView());
    pf::testing::runFor(0.3);
    EXPECT_FALSE(orphan->superview());
}

TEST_F(ActionSheetTest, GalleryOnPhoneAndPad) {
    for (bool pad : {false, true}) {
        auto& screen = ui::Screen::mainScreen();
        if (pad) {
            screen.configureAsPad();
            screen.setBounds({0, 0, 1024, 768});
            // The window was made in SetUp under the phone's bounds, so it is given the new ones
            // before the sheet is shown.
            window->setFrame(screen.bounds());
        }
        window->setBackgroundColor(ui::Color::whiteColor());
        auto sheet = make("性别修改", std::nullopt, {"男", "女"});
        sheet->show();
        pf::testing::runFor(0.3);
        const std::string path = pf::testing::outputDirectory() + "/KVRActionSheetView_" + (pad ? "pad" : "phone") + ".png";
        ASSERT_TRUE(ui::render(window, path));
        // Takes the phone's sheet out of the window, so that the pad's picture holds one sheet.
        sheet->dismiss();
        pf::testing::runFor(0.3);
    }
}

}  // namespace
