/*
 * Checks two horizontal progress bars by their frames and by pixels of rendered images. In both,
 * the fill is the bar's width times the progress, but RLProgressView lets it run past the end
 * while XRProgressView holds it between empty and full. RLProgressView recomputes its fill only
 * when progress is assigned; a new frame fills it whole again. It also reports each assigned fill
 * to a delegate.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Progress/RLProgressView.h"

namespace {

using kvr::RLProgressView;
using kvr::XRProgressView;

class FrameRecorder : public kvr::RLProgressViewDelegate {
public:
    std::vector<ui::Rect> frames;
    std::vector<double> progressSeen;
    std::shared_ptr<RLProgressView> bar;
    void getProgressFrame(const ui::Rect& frame) override {
        frames.push_back(frame);
        // Reading the progress inside the message shows that the new value is stored before the
        // delegate is told.
        if (bar) progressSeen.push_back(bar->progress());
    }
};

TEST(RLProgressView, FillFollowsProgressAssignmentsOnly) {
    auto bar = RLProgressView::initWithFrame(ui::Rect(0, 0, 200, 20));
    // Full until the first assignment.
    EXPECT_EQ(bar->oneView()->frame(), ui::Rect(0, 0, 200, 20));
    // The radius is half the height, 20 / 2 = 10.
    EXPECT_EQ(bar->layer()->cornerRadius(), 10);
    EXPECT_EQ(bar->layer()->borderWidth(), 1);
    auto recorder = std::make_shared<FrameRecorder>();
    recorder->bar = bar;
    bar->setDelegate(recorder);

    struct Case {
        double progress;
        ui::Float width;
    };
    // Widths are 200 times the progress, with no upper limit: 1.3 gives 260, wider than the bar.
    for (const Case& c : {Case{0, 0}, Case{0.4, 80}, Case{1, 200}, Case{1.3, 260}}) {
        bar->setProgress(c.progress);
        EXPECT_EQ(bar->oneView()->frame(), ui::Rect(0, 0, c.width, 20));
        ASSERT_FALSE(recorder->frames.empty());
        EXPECT_EQ(recorder->frames.back(), ui::Rect(0, 0, c.width, 20));
        EXPECT_EQ(recorder->progressSeen.back(), c.progress);
    }
    // The caption labels span the bar whatever the fill.
    EXPECT_EQ(bar->oneLabel()->frame(), ui::Rect(0, 0, 200, 20));
    EXPECT_EQ(bar->twoLabel()->frame(), ui::Rect(0, 0, 200, 20));

    bar->setProgress(0.4);
    // The earlier 0.4 is not applied to the new frame: the fill becomes 300 wide rather than 120,
    // and the radius follows the height, 30 / 2 = 15.
    bar->setFrame(ui::Rect(0, 0, 300, 30));
    EXPECT_EQ(bar->oneView()->frame(), ui::Rect(0, 0, 300, 30));
    EXPECT_EQ(bar->layer()->cornerRadius(), 15);

    // Without an observer nothing is reported and nothing breaks.
    recorder.reset();
    bar->setProgress(0.2);
    // The next assignment uses the new width, 0.2 x 300 = 60.
    EXPECT_EQ(bar->oneView()->frame().size.width, 60);
}

TEST(RLProgressView, SquareUntilCornerIsSet) {
    auto bar = RLProgressView::initWithFrameWithRound(ui::Rect(0, 0, 100, 12), false);
    EXPECT_EQ(bar->layer()->cornerRadius(), 0);
    bar->setFrame(ui::Rect(0, 0, 120, 12));
    EXPECT_EQ(bar->layer()->cornerRadius(), 0);
    // Rounding takes effect at once, without another resize, on the bar and its fill alike: 12 / 2
    // = 6.
    bar->setCorner(true);
    EXPECT_TRUE(bar->needRound());
    EXPECT_EQ(bar->layer()->cornerRadius(), 6);
    EXPECT_EQ(bar->oneView()->layer()->cornerRadius(), 6);
}

TEST(RLProgressView, CaptionSplitsAtTheFillEdge) {
    auto bar = RLProgressView::initWithFrameWithRound(ui::Rect(0, 0, 200, 20), false);
    // Without a border, the pixels counted below come from the fill, the track and the caption.
    bar->setBorderWidth(0);
    bar->setBackGroundColor(ui::Color::whiteColor());
    bar->setProgressColor(ui::Color::blue());
    bar->setTextColor(ui::Color::whiteColor());
    bar->setTextFont(ui::Font::boldSystemFontOfSize(16));
    // A long run of wide letters puts text on both sides of the edge at x = 100.
    bar->setText(std::string("HHHHHHHHHHHHHHHH"));
    bar->setProgress(0.5);
    auto image = ui::renderToImage(*bar, 1);
    ASSERT_TRUE(image);
    // Left of x = 100: blue fill with white text; right: white track with blue text.
    int whiteLeft = 0, blueRight = 0, otherLeft = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 200; ++x) {
            ui::Color c = image->colorAtPixel(x, y);
            // Columns 99 to 101 count for neither side, since colours may blend at the edge.
            if (x < 99) {
                if (c == ui::Color::whiteColor()) ++whiteLeft;
                // Blue and white both have a full blue channel, so their blends do too; a low
                // value would mean a foreign colour.
                if (c.b < 0.5) ++otherLeft;  // nothing but blue and white-ish mixtures
            } else if (x > 101 && c == ui::Color::blue()) {
                ++blueRight;
            }
        }
    EXPECT_GT(whiteLeft, 20);
    EXPECT_GT(blueRight, 20);
    EXPECT_EQ(otherLeft, 0);
    // Only the writing of the picture is checked here, not its content.
    EXPECT_TRUE(ui::render(*bar, pf::testing::outputDirectory() + "/progress-caption.png", 2));
}

TEST(XRProgressView, ProgressIsHeldWithinTheBar) {
    auto bar = XRProgressView::initWithFrame(ui::Rect(0, 0, 150, 10));
    EXPECT_EQ(bar->colorsArray().size(), 73u);
    EXPECT_EQ(bar->colorsArray().front(), ui::Color::rgba(1, 0, 0, 1));
    // Out-of-range values are clamped: -1 gives width 0 and 2 gives the full 150, while 0.5 gives
    // 75.
    for (auto [value, width] : {std::pair{-1.0, 0.0}, {0.5, 75.0}, {2.0, 150.0}}) {
        bar->setProgress(value);
        EXPECT_EQ(bar->progressLayer()->frame(), ui::Rect(0, 0, width, 10));
    }
    bar->setProgressColor(ui::Color::black());
    bar->setProgress(0.5);
    auto image = ui::renderToImage(*bar, 1);
    ASSERT_TRUE(image);
    // The fill ends at 75, so x = 140 lies beyond it and must be fully transparent.
    EXPECT_EQ(image->rgbaAtPixel(140, 5)[3], 0);
    // The left end still comes out strongly red, the first of the bar's colours, although black
    // was set as progress colour.
    EXPECT_GT(image->colorAtPixel(1, 5).r, 0.9);
}

}  // namespace
