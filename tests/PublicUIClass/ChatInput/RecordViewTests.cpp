/*
 * Checks the voice recording panel and the tool bar whose button drives a recording. The panel
 * turns a sound level into one of 14 numbered pictures and switches its hint as the finger leaves
 * and re-enters the button. The bar turns touches into status numbers for its delegate. Real
 * touches are simulated for the bar, so it has to be in a visible window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/ChatInput/BaseToolView.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/ChatInput/RecordView.h"

using kvr::RecordView;

TEST(RecordViewTest, LevelsPickTheirFrame) {
    struct Case {
        double level;
        int frame;
    } cases[] = {
        {0.01, 1}, {0.06, 1}, {0.0601, 2}, {0.13, 2}, {0.2, 3}, {0.5, 8}, {0.83, 12}, {0.9, 13}, {0.9001, 14},
        {1.0, 14}, {7, 14},
        // Silence and nonsense show the quietest frame.
        {0, 1}, {-0.5, 1}, {std::numeric_limits<double>::quiet_NaN(), 1},
    };
    // Frame 1 reaches up to 0.06 and each later one covers 0.07 more, with the upper bound
    // included: 0.13 is still frame 2, and 0.5 falls between 0.48 and 0.55, frame 8. Above 0.9 it
    // stays at 14. NaN needs care, since every ordered comparison with it is false.
    for (const auto& c : cases) EXPECT_EQ(RecordView::frameNumberForLevel(c.level), c.frame) << c.level;
    EXPECT_EQ(RecordView::imageNameForLevel(0.95), "record_animate_14");
    // The number is padded to two digits.
    EXPECT_EQ(RecordView::imageNameForLevel(0.1), "record_animate_02");
}

TEST(RecordViewTest, HintTogglesAndResets) {
    auto view = RecordView::initWithFrame({0, 0, 150, 150});
    EXPECT_EQ(view->displayIV()->frame(), (ui::Rect{45, 10, 60, 90}));
    EXPECT_EQ(view->textLabel()->frame(), (ui::Rect{5, 120, 140, 25}));
    EXPECT_TRUE(view->displayIV()->image());
    // Repeated, so that a hint which switches only the first time would be caught.
    for (int i = 0; i < 3; ++i) {
        view->recordDragExit();
        EXPECT_EQ(view->textLabel()->text(), "松手取消发送");
        EXPECT_EQ(view->textLabel()->backgroundColor(), ui::Color::red());
        view->recordDragEnter();
        EXPECT_EQ(view->textLabel()->text(), "上滑取消发送");
    }
    view->recordDragExit();
    // Reset while the cancel hint is showing, since that is the state in which both text and
    // colour have to change back.
    view->reset();
    EXPECT_EQ(view->textLabel()->text(), "上滑取消发送");
    EXPECT_EQ(view->textLabel()->backgroundColor(), ui::Color::clear());
    view->updateDisplayWithValue(0.7);
    EXPECT_EQ(view->displayedImageName(), "record_animate_11");
}

namespace {

// One list for every callback, so the order between buttons shows too. 100 and 200 mark the side
// buttons and cannot be mistaken for a status from 0 to 4.
struct Phases : kvr::ToolViewDelegate {
    std::vector<int> seen;
    void choosePicture() override { seen.push_back(100); }
    void rightAction() override { seen.push_back(200); }
    void recordWithStatus(int status) override { seen.push_back(status); }
};

}  // namespace

TEST(BaseToolViewTest, ReportsTapsAndPressPhases) {
    pf::testing::VirtualClockScope clock;
    ui::Screen::mainScreen().configureAsPhone();
    auto window = ui::Window::create();
    window->makeKeyAndVisible();
    auto bar = kvr::BaseToolView::initWithFrame({0, 600, 375, 44});
    window->addSubview(bar);
    EXPECT_EQ(bar->voiceBtn()->frame(), (ui::Rect{44, 5, 287, 34}));
    EXPECT_EQ(bar->rightBtn()->frame(), (ui::Rect{331, 0, 44, 44}));

    // Without a delegate nothing happens.
    pf::testing::tap(bar->voiceBtn());
    pf::testing::tap(bar->leftBtn(), ui::Point{26, 30});

    auto phases = std::make_shared<Phases>();
    bar->setDelegate(phases);
    pf::testing::tap(bar->leftBtn(), ui::Point{26, 30});
    pf::testing::tap(bar->rightBtn());
    pf::testing::tap(bar->voiceBtn());
    auto touch = pf::testing::touchDown(bar->voiceBtn());
    // Points are relative to the 287 by 34 button: y = -300 is far above it and y = 17 is its
    // middle.
    pf::testing::touchMove(touch, {100, -300});
    pf::testing::touchMove(touch, {100, 17});
    pf::testing::touchMove(touch, {100, -300});
    pf::testing::touchUp(touch);
    // After the side buttons, the tap gives 0 and 1, down and up inside. The long press gives 0
    // for down, 3 for leaving, 4 for coming back, 3 for leaving again, and 2 for letting go
    // outside.
    EXPECT_EQ(phases->seen, (std::vector<int>{100, 200, 0, 1, 0, 3, 4, 3, 2}));
}
