/*
 * Checks line-drawing views by rendering them to images and reading the alpha of chosen pixels, a
 * separator view by the constants of its constraints, and frame helpers by comparing frames after
 * a setter has run. Both line tests also write a picture to the test output directory. The
 * separator test changes the scale of the shared main screen and therefore configures it as a
 * phone again at its end.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Shapes/ALSeperatorP5View.h"
#include "PublicUIClass/Layout/KGViewExtend.h"
#include "PublicUIClass/Shapes/RVLineView.h"
#include "PublicUIClass/Shapes/RealLineView.h"

namespace {

using kvr::ALSeperatorP5View;
using kvr::KGViewExtend;
using kvr::RealLineView;
using ui::Rect;

// The rows (or columns) of the rendered view that carry the colour, at scale 1.
std::shared_ptr<ui::Image> drawn(const Rect& frame) {
    auto line = RealLineView::initWithFrameLineColor(frame, ui::Color::fromHex("f08300"));
    // The clear background lets callers tell drawn pixels, with alpha 255, from untouched ones.
    EXPECT_EQ(line->backgroundColor(), ui::Color::clear());
    return ui::renderToImage(*line, 1);
}

TEST(RealLineView, FillsItsFrameAlongTheLongerSide) {
    struct Case {
        Rect frame;
        int colouredRows;  // from the top, across the whole width
    };
    // The long frames, 320x1 and 3x12, are coloured completely. The squarish ones are coloured in
    // the top 5 rows: 10x10 leaves rows 5 to 9 open, and 10x8 leaves rows 5 to 7.
    for (const Case& c : {Case{Rect(0, 0, 320, 1), 1}, Case{Rect(0, 0, 3, 12), 12}, Case{Rect(0, 0, 10, 10), 5},
                          Case{Rect(0, 0, 10, 8), 5}}) {
        auto image = drawn(c.frame);
        int w = image->pixelWidth(), h = image->pixelHeight();
        for (int y = 0; y < h; ++y) {
            bool expected = y < c.colouredRows;
            // The first and last pixel of each row are probed, so a line that stops short of
            // either side fails. A partly transparent pixel counts as not drawn.
            EXPECT_EQ(image->rgbaAtPixel(0, y)[3] == 255, expected) << c.frame.size.width << "x" << c.frame.size.height << " row " << y;
            EXPECT_EQ(image->rgbaAtPixel(w - 1, y)[3] == 255, expected);
        }
    }
    auto bar = drawn(Rect(0, 0, 3, 12));
    // The loop above looks at alpha alone; this middle pixel confirms the colour itself, f08300
    // with full opacity.
    EXPECT_EQ(bar->rgbaAtPixel(1, 6), (std::array<std::uint8_t, 4>{0xf0, 0x83, 0x00, 255}));

    auto host = ui::View::create(Rect(0, 0, 120, 40));
    host->setBackgroundColor(ui::Color::white(1));
    host->addSubview(RealLineView::initWithFrameLineColor(Rect(0, 39, 120, 1), ui::Color::rgb255(234, 234, 234)));
    // With y 14 and height 12 the bar is centred in the 40-point host, leaving 14 points above and
    // below. The grey line at y 39 takes the host's bottom point.
    host->addSubview(RealLineView::initWithFrameLineColor(Rect(10, 14, 3, 12), ui::Color::fromHex("f08300")));
    EXPECT_TRUE(ui::render(host, pf::testing::outputDirectory() + "/line-views.png", 2));
}

TEST(ALSeperatorP5View, HairlineFollowsTheScreenScale) {
    auto& screen = ui::Screen::mainScreen();
    // The width is not simply 1 / scale: scale 2 gives 0.5, and scale 3 stays at 0.5 instead of
    // going down to a third.
    for (auto [scale, width] : {std::pair{1.0, 1.0}, {2.0, 0.5}, {3.0, 0.5}}) {
        screen.setScale(scale);
        EXPECT_EQ(ALSeperatorP5View::seperatorWidth(), width);
    }

    screen.setScale(2);
    auto other = ui::View::create();
    std::shared_ptr<ui::LayoutConstraint> height, thick, foreign;
    // The constraints are added from within the callback and captured by reference, so their
    // constants can be read once initialisation is over.
    auto view = ALSeperatorP5View::initWithCoder([&](ALSeperatorP5View& v) {
        auto self = v.sharedAs<ui::View>();
        height = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            self, ui::LayoutAttribute::Height, ui::LayoutRelation::Equal, nullptr, ui::LayoutAttribute::NotAnAttribute,
            1, 1);
        thick = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            self, ui::LayoutAttribute::Width, ui::LayoutRelation::Equal, nullptr, ui::LayoutAttribute::NotAnAttribute,
            1, 2);
        foreign = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            other, ui::LayoutAttribute::Height, ui::LayoutRelation::Equal, nullptr,
            ui::LayoutAttribute::NotAnAttribute, 1, 1);
        v.addConstraints({height, thick, foreign});
    });
    ASSERT_TRUE(view);
    // Of the three, just the view's own constraint with constant 1 is thinned to the 0.5 of scale
    // 2. The one with constant 2 and the one on another view's height keep their values, so both
    // the constant and the owner matter.
    EXPECT_EQ(height->constant(), 0.5);
    EXPECT_EQ(thick->constant(), 2);
    EXPECT_EQ(foreign->constant(), 1);
    // The main screen is shared by the tests in this process; without this the changed scale would
    // carry over into the next one.
    screen.configureAsPhone();
}

TEST(RVLineView, DashesSevenOnFiveOffFromThreeIn) {
    auto line = kvr::RVLineView::initWithFrameLineColor(Rect(0, 0, 40, 2), ui::Color::fromHex("f08300"));
    EXPECT_EQ(line->backgroundColor(), ui::Color::clear());
    auto image = ui::renderToImage(*line, 2);
    // Phase 3: drawn 0-4, skipped 4-9, drawn 9-16, skipped 16-21, drawn 21-28 (points).
    struct Case {
        double x;
        bool drawn;
    };
    // One sample per segment, kept away from the ends where antialiasing could blur the result.
    // The pattern goes on as skipped 28-33 and drawn 33-40, which covers the samples at 30 and 36.
    for (const Case& c : {Case{1, true}, Case{6, false}, Case{12, true}, Case{18, false}, Case{24, true},
                          Case{30, false}, Case{36, true}}) {
        // Points become pixels at scale 2: x 6 is column 12, inside the first gap.
        auto px = static_cast<int>(c.x * 2);
        EXPECT_EQ(image->rgbaAtPixel(px, 0)[3] == 255, c.drawn) << c.x;
        // Row 0 is the top half point, which the stroke covers; row 2 starts a full point down,
        // beyond the visible half of the stroke.
        EXPECT_EQ(image->rgbaAtPixel(px, 2)[3], 0) << c.x;  // 1 point wide, half above the view
    }
    EXPECT_EQ(image->rgbaAtPixel(2, 0), (std::array<std::uint8_t, 4>{0xf0, 0x83, 0x00, 255}));

    auto host = ui::View::create(Rect(0, 0, 120, 20));
    host->setBackgroundColor(ui::Color::white(1));
    host->addSubview(kvr::RVLineView::initWithFrameLineColor(Rect(0, 10, 120, 2), ui::Color::fromHex("f08300")));
    EXPECT_TRUE(ui::render(host, pf::testing::outputDirectory() + "/dashed-line.png", 4));
}

TEST(KGViewExtend, EdgesSizeAndCentreMoveTheFrame) {
    using Setter = void (*)(ui::View&, ui::Float);
    // The cases share the start frame (10, 20, 30, 40). Edge and centre setters move the view and
    // keep its size: right 100 gives x = 100 - 30 = 70, and centerX 0 gives x = 0 - 30 / 2 = -15.
    // Width and height keep the origin and resize.
    struct Case {
        const char* what;
        Setter set;
        ui::Float value;
        Rect frame;
    };
    const Case cases[] = {
        {"left", KGViewExtend::setLeft, 5, Rect(5, 20, 30, 40)},
        {"top", KGViewExtend::setTop, 5, Rect(10, 5, 30, 40)},
        {"right", KGViewExtend::setRight, 100, Rect(70, 20, 30, 40)},
        {"bottom", KGViewExtend::setBottom, 100, Rect(10, 60, 30, 40)},
        {"width", KGViewExtend::setWidth, 50, Rect(10, 20, 50, 40)},
        {"height", KGViewExtend::setHeight, 50, Rect(10, 20, 30, 50)},
        {"centerX", KGViewExtend::setCenterX, 0, Rect(-15, 20, 30, 40)},
        {"centerY", KGViewExtend::setCenterY, 0, Rect(10, -20, 30, 40)},
    };
    for (const auto& c : cases) {
        // A new view for each case keeps one setter's effect out of the next.
        auto view = ui::View::create(Rect(10, 20, 30, 40));
        c.set(*view, c.value);
        EXPECT_EQ(view->frame(), c.frame) << c.what;
    }
    auto view = ui::View::create(Rect(10, 20, 30, 40));
    EXPECT_EQ(KGViewExtend::left(*view), 10);
    EXPECT_EQ(KGViewExtend::top(*view), 20);
    EXPECT_EQ(KGViewExtend::right(*view), 40);
    EXPECT_EQ(KGViewExtend::bottom(*view), 60);
    EXPECT_EQ(KGViewExtend::width(*view), 30);
    EXPECT_EQ(KGViewExtend::height(*view), 40);
    EXPECT_EQ(KGViewExtend::centerX(*view), 25);
    EXPECT_EQ(KGViewExtend::centerY(*view), 40);
    KGViewExtend::setCenterX(*view, 0);
    // Moving the horizontal centre leaves the vertical one at 20 + 40 / 2 = 40.
    EXPECT_EQ(view->center(), (ui::Point{0, 40}));
}

}  // namespace
