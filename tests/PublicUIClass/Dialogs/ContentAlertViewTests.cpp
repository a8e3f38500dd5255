/*
 * Checks the layout, the default buttons and the closing of the content alert. Layout tests read
 * frames straight after construction, without showing anything. The last test shows the alert,
 * runs the clock past the animation and then taps. Expected places are built up from the rows
 * above them, so a change to one row's height moves the figures below it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PublicUIClass/DialogTestFixture.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextView.h"
#include "PublicUIClass/Dialogs/ContentAlertView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace {

using kvr::ButtonTitleColor;
using kvr::ContentAlertView;

// Keeps the reported indexes in the order of the taps, so a missing or doubled report shows up.
class Picker : public kvr::ContentAlertViewDelegate {
public:
    std::vector<std::int64_t> picked;
    void contentAlertViewDidSelectedIndex(ContentAlertView&, std::int64_t index) override { picked.push_back(index); }
};

using ContentAlertTest = DialogTest;

std::vector<ButtonTitleColor> two() { return {{"好", ui::Color::red()}, {"不好", ui::Color::blue()}}; }

// The small frame is deliberately unlike the expected result, as the alert sets its own. The
// delegate is passed as a weak pointer, so the test has to keep its Picker alive.
std::shared_ptr<ContentAlertView> make(std::optional<std::string> title, std::optional<std::string> detail,
                                       std::optional<std::string> message, std::optional<std::string> tips, int style,
                                       std::vector<ButtonTitleColor> buttons,
                                       std::weak_ptr<kvr::ContentAlertViewDelegate> delegate = {}) {
    return ContentAlertView::initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
        ui::Rect(0, 0, 10, 10), title, detail, message, tips, delegate, style, buttons);
}

TEST_F(ContentAlertTest, RowsAndTextButtonsAt375) {
    auto alert = make("标题", std::nullopt, std::nullopt, std::nullopt, 1, two());
    // The width is 375 less 20 on either side; the height is the button row's top at 72, plus 36
    // for the row and 5 below it.
    EXPECT_EQ(alert->frame(), ui::Rect(20, 60, 335, 113));
    ASSERT_EQ(alert->buttons().size(), 2u);
    // Each button takes half of 335.
    EXPECT_EQ(alert->buttons()[0]->frame(), ui::Rect(0, 72, 167.5, 36));
    EXPECT_EQ(alert->buttons()[1]->frame(), ui::Rect(167.5, 72, 167.5, 36));
    ASSERT_EQ(alert->lines().size(), 2u);
    // The first line lies 5 above the buttons, the second stands between them.
    EXPECT_EQ(alert->lines()[0]->frame(), ui::Rect(0, 67, 335, 0.5));
    EXPECT_EQ(alert->lines()[1]->frame(), ui::Rect(167.5, 72, 0.5, 36));

    // Every row present: the rows chain 5 pt apart.
    const std::string message = "第一行说明文字\n第二行说明文字";
    // Measured with the font and the width of 315 that the text view is expected to have, so the
    // test does not depend on exact font metrics.
    const ui::Float h =
        kvr::NSStringCategory::getHeightWithTextWidthFont(message, 315, ui::Font::systemFontOfSize(14)).height;
    auto full = make("标题", "详情", message, "小提示", 0, two());
    EXPECT_EQ(full->titleLabel()->frame().origin.y, 15);
    EXPECT_EQ(full->detailLabel()->frame().origin.y, 62);
    // 87 is the detail row's top at 62, plus its height of 20 and the gap of 5.
    EXPECT_EQ(full->descTextView()->frame(), ui::Rect(10, 87, 315, h + 20));
    EXPECT_EQ(full->bottomTipsLabel()->frame().origin.y, 87 + h + 20 + 5);
    // The tips start at 87 + h + 25 and take 20 plus a gap of 5; the buttons follow 10 further
    // down.
    EXPECT_EQ(full->buttons()[0]->frame().origin.y, 87 + h + 25 + 25 + 10);
    EXPECT_EQ(full->frame().size.height, 87 + h + 25 + 25 + 66);
    EXPECT_FALSE(full->descTextView()->isEditable());

    // No title: the first row starts at the top; style 2 ends 5 pt below the last row.
    auto bare = make(std::nullopt, "详情", std::nullopt, std::nullopt, 2, two());
    EXPECT_EQ(bare->detailLabel()->frame().origin.y, 0);
    EXPECT_TRUE(bare->buttons().empty());
    EXPECT_EQ(bare->frame().size.height, 25);
}

TEST_F(ContentAlertTest, FilledButtonPlaces) {
    struct Case {
        ui::Float width, height, nativeScale;
        int count;
        std::vector<ui::Float> xs;
    };
    // Buttons are 70 wide and the outer two keep equal margins. On 375 the alert is 335 wide with
    // margins of 70, so the last starts at 335 - 70 - 70 = 195. A single button is centred at (335
    // - 70) / 2 = 132.5. Four share the 125 between 70 and 195 in steps of about 41.7.
    for (const Case& c : std::vector<Case>{{375, 667, 0, 2, {70, 195}},
                                           {320, 568, 2, 2, {40, 170}},
                                           {375, 667, 0, 1, {132.5}},
                                           {375, 667, 0, 4, {70, 70 + 125.0 / 3, 70 + 250.0 / 3, 195}}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x" + std::to_string(c.count));
        useScreen(c.width, c.height);
        // Set before the alert is made, because the frames are read right after construction.
        ui::Screen::mainScreen().setNativeScale(c.nativeScale);
        std::vector<ButtonTitleColor> buttons;
        for (int i = 0; i < c.count; ++i) buttons.push_back({"键", ui::Color::red()});
        auto alert = make("标题", std::nullopt, std::nullopt, std::nullopt, 0, buttons);
        ASSERT_EQ(alert->buttons().size(), c.xs.size());
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            // Thirds of 125 have no exact binary form, so a tiny rounding difference is allowed.
            EXPECT_DOUBLE_EQ(alert->buttons()[i]->frame().origin.x, c.xs[i]);
            EXPECT_EQ(alert->buttons()[i]->frame().size.width, 70);
        }
        // More buttons than fit: a negative gap, so they overlap.
        if (c.count == 4) {
            EXPECT_LT(alert->buttons()[1]->frame().origin.x, alert->buttons()[0]->frame().maxX());
        }
    }
}

TEST_F(ContentAlertTest, DefaultButtonsDelegateAndBackdrop) {
    auto picker = std::make_shared<Picker>();
    // An empty button list brings in the two default buttons checked below.
    auto alert = make("标题", std::nullopt, std::nullopt, std::nullopt, 0, {}, picker);
    ASSERT_EQ(alert->dataList().size(), 2u);
    EXPECT_EQ(alert->buttons()[0]->titleForState(ui::ControlStateNormal), "确定");
    EXPECT_EQ(alert->buttons()[1]->titleForState(ui::ControlStateNormal), "取消");
    alert->show();
    pf::testing::runFor(0.4);
    EXPECT_NEAR(alert->center().y, window->bounds().midY(), 0.01);
    EXPECT_TRUE(inWindow(alert->overlayView()));
    // The second button must report index 1 once and also close the alert.
    tapAndSettle(alert->buttons()[1], 0.3);
    EXPECT_EQ(picker->picked, std::vector<std::int64_t>{1});
    EXPECT_FALSE(inWindow(alert));

    // Without a delegate the buttons do nothing; the backdrop closes without a report.
    auto silent = make("标题", std::nullopt, std::nullopt, std::nullopt, 1, two());
    silent->show();
    pf::testing::runFor(0.4);
    tapAndSettle(silent->buttons()[0], 0.3);
    EXPECT_TRUE(inWindow(silent));
    // A point near the corner, outside the alert, whose left edge is at x = 20.
    pf::testing::tap(silent->overlayView(), ui::Point(5, 5));
    pf::testing::runFor(0.3);
    EXPECT_FALSE(inWindow(silent));
    EXPECT_FALSE(inWindow(silent->overlayView()));
}

}  // namespace
