/*
 * Checks that a renderer kept from frame to frame redraws just the changed areas and still ends
 * with the same pixels as a full drawing. KeptFrames holds a small view tree and its renderer; a
 * typical test draws once to set the starting state, changes something, draws again and looks at
 * the returned boxes. Boxes are in pixels and view rectangles in points, so the two must be scaled
 * before they are compared. matchesWholeDrawing renders the tree from scratch and so catches areas
 * that should have been redrawn but were missed. The last test looks at single pixels at
 * fractional scales instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Testing/Pixels.h"
#include "Platform/UI/BezierPath.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/View.h"

namespace {

// A screen of a few views, drawn frame after frame by one kept renderer.
struct KeptFrames {
    std::shared_ptr<ui::View> root = ui::View::create({0, 0, 200, 150});
    std::shared_ptr<ui::View> panel = ui::View::create({20, 20, 80, 60});
    std::shared_ptr<ui::ImageView> picture = ui::ImageView::create();
    std::shared_ptr<ui::Label> label = ui::Label::create();
    std::shared_ptr<ui::View> far = ui::View::create({150, 100, 30, 30});
    ui::FrameRenderer renderer;
    // Two pixels a point: the 200 by 150 screen becomes a bitmap of 400 by 300.
    static constexpr ui::Float kScale = 2;

    // The picture sits in the panel, which clips it; panel, label and far sit directly in the
    // root. far stands clear of the others, so a redraw that spreads too wide can be noticed.
    KeptFrames() {
        root->setBackgroundColor(ui::Color::whiteColor());
        panel->setBackgroundColor(ui::Color::fromRGB(0x3366CC));
        panel->setClipsToBounds(true);
        picture->setFrame({5, 5, 30, 20});
        picture->setImage(pf::testing::solidImage(ui::Color::fromRGB(0xFF0000), {30, 20}));
        label->setFrame({110, 10, 80, 20});
        label->setText("Frame");
        far->setBackgroundColor(ui::Color::fromRGB(0x00AA00));
        root->addSubview(panel);
        panel->addSubview(picture);
        root->addSubview(label);
        root->addSubview(far);
    }

    const std::vector<ui::PixelBox>& draw() {
        // Layout comes first, so that the frames it settles are part of this drawing and not of
        // the next. The boxes are returned by reference; a caller that draws again before reading
        // them should take a copy.
        root->layoutIfNeeded();
        return renderer.drawFrame({root->layer().get()}, {0, 0, 200, 150}, kScale);
    }

    // The kept pixels equal a whole drawing of the screen as it is now.
    ::testing::AssertionResult matchesWholeDrawing() const {
        auto whole = ui::GraphicsContext::createBitmap({200, 150}, kScale, true);
        ui::renderLayer(*whole, *root->layer(), true);
        const auto expected = whole->makeBitmap();
        // The loops below use the expected size to index both buffers, so a difference in size has
        // to end the check here.
        if (renderer.pixelWidth() != expected.width || renderer.pixelHeight() != expected.height)
            return ::testing::AssertionFailure() << "size";
        int differing = 0;
        for (int y = 0; y < expected.height; ++y) {
            // The kept buffer is stepped by its stride in bytes, while the expected pixels are
            // indexed by width, one value each.
            const auto* kept = reinterpret_cast<const std::uint32_t*>(renderer.pixels() + y * renderer.stride());
            for (int x = 0; x < expected.width; ++x)
                if (kept[x] != expected.pixels[static_cast<std::size_t>(y) * expected.width + x]) ++differing;
        }
        if (differing) return ::testing::AssertionFailure() << differing << " pixels differ";
        return ::testing::AssertionSuccess();
    }
};

// True if a single box holds the whole rectangle, which is given in points. Boxes that cover it
// only between them do not count.
bool boxesCover(const std::vector<ui::PixelBox>& boxes, const ui::Rect& points) {
    const ui::Float s = KeptFrames::kScale;
    for (const auto& b : boxes)
        if (b.x0 <= points.minX() * s && b.y0 <= points.minY() * s && b.x1 >= points.maxX() * s &&
            b.y1 >= points.maxY() * s)
            return true;
    return false;
}

TEST(FrameRenderer, FirstFrameIsWholeAndAnUnchangedOneDrawsNothing) {
    KeptFrames f;
    const auto first = f.draw();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0], (ui::PixelBox{0, 0, 400, 300}));
    EXPECT_TRUE(f.matchesWholeDrawing());
    // The full drawing made for the comparison must not count as a change either, so this frame
    // has nothing to draw.
    EXPECT_TRUE(f.draw().empty());
    EXPECT_TRUE(f.draw().empty());
}

TEST(FrameRenderer, EachChangeRedrawsWhereItWasAndWhereItIs) {
    struct Case {
        const char* name;
        std::function<void(KeptFrames&)> change;
        ui::Rect mustCover;      // points that must be redrawn
        ui::Rect mustNotReach;   // points that must be left alone
    };
    const ui::Rect farArea{150, 100, 30, 30};
    // Rectangles are in the root's points: the picture at 5,5 in a panel at 20,20 lies at 25,25.
    // The moved view covered 20,20 to 100,80 and now covers 30,40 to 110,100, which join to 20,20
    // with a size of 90 by 80. The last case swaps the two areas: far changes and the panel must
    // be left alone.
    const std::vector<Case> cases = {
        {"a view moves", [](KeptFrames& f) { f.panel->setFrame({30, 40, 80, 60}); }, {20, 20, 90, 80}, farArea},
        {"a background changes", [](KeptFrames& f) { f.panel->setBackgroundColor(ui::Color::black()); },
         {20, 20, 80, 60}, farArea},
        {"new opaque contents hide what lies under them",
         [](KeptFrames& f) { f.panel->layer()->setContents(pf::testing::solidImage(ui::Color::black())); },
         {20, 20, 80, 60}, farArea},
        {"new contents seen through",
         [](KeptFrames& f) { f.panel->layer()->setContents(pf::testing::solidImage(ui::Color{1, 0, 0, 0.5})); },
         {20, 20, 80, 60}, farArea},
        {"a label's text", [](KeptFrames& f) { f.label->setText("Other"); }, {110, 10, 80, 20}, farArea},
        {"an image view's picture",
         [](KeptFrames& f) { f.picture->setImage(pf::testing::solidImage(ui::Color::fromRGB(0x00FF00), {30, 20})); },
         {25, 25, 30, 20}, farArea},
        {"hidden", [](KeptFrames& f) { f.picture->setHidden(true); }, {25, 25, 30, 20}, farArea},
        {"removed", [](KeptFrames& f) { f.label->removeFromSuperview(); }, {110, 10, 80, 20}, farArea},
        {"added",
         [](KeptFrames& f) {
             auto v = ui::View::create({60, 110, 20, 20});
             v->setBackgroundColor(ui::Color::fromRGB(0xFF00FF));
             f.root->addSubview(v);
         },
         {60, 110, 20, 20}, farArea},
        {"brought to the front", [](KeptFrames& f) { f.root->bringSubviewToFront(f.panel); }, {20, 20, 80, 60},
         farArea},
        {"a parent's alpha reaches its subviews", [](KeptFrames& f) { f.panel->setAlpha(0.5); }, {25, 25, 30, 20},
         farArea},
        {"a scroll of the parent's bounds moves the subviews",
         [](KeptFrames& f) { f.panel->setBounds({0, 8, 80, 60}); }, {20, 20, 80, 60}, farArea},
        {"the far view alone", [](KeptFrames& f) { f.far->setBackgroundColor(ui::Color::black()); }, farArea,
         {20, 20, 80, 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new tree and renderer for each case keep one change from leaking into the next. The
        // first draw gives the renderer a frame to compare with.
        KeptFrames f;
        f.draw();
        c.change(f);
        const auto boxes = f.draw();
        EXPECT_TRUE(boxesCover(boxes, c.mustCover));
        // Two boxes overlap when each starts before the other ends, on both axes. The comparisons
        // are strict, so a box that merely touches the forbidden area passes. The factor 2 is
        // kScale.
        for (const auto& b : boxes)
            EXPECT_FALSE(b.x0 < c.mustNotReach.maxX() * 2 && c.mustNotReach.minX() * 2 < b.x1 &&
                         b.y0 < c.mustNotReach.maxY() * 2 && c.mustNotReach.minY() * 2 < b.y1)
                << b.x0 << "," << b.y0 << " " << b.x1 << "," << b.y1;
        EXPECT_TRUE(f.matchesWholeDrawing());
        // The frame that drew the change has used it up.
        EXPECT_TRUE(f.draw().empty());
    }
}

TEST(FrameRenderer, AShapeLayersPathChangeIsSeen) {
    KeptFrames f;
    auto shape = ui::ShapeLayer::create();
    // The layer's frame covers the screen and stays put while the path moves from x 10 to x 60, so
    // the change cannot be noticed from the frame.
    shape->setFrame({0, 0, 200, 150});
    shape->setPath(ui::BezierPath::bezierPathWithRect({10, 100, 40, 40}));
    shape->setFillColor(ui::Color::black());
    f.root->layer()->addSublayer(shape);
    f.draw();
    shape->setPath(ui::BezierPath::bezierPathWithRect({60, 100, 40, 40}));
    EXPECT_FALSE(f.draw().empty());
    // This also shows that the square at the old place was cleared.
    EXPECT_TRUE(f.matchesWholeDrawing());
}

// Dots drawn where they were put; each new dot asks for its own square only.
class DotsView : public ui::View {
public:
    static std::shared_ptr<DotsView> create(const ui::Rect& frame) { return ui::make<DotsView>(frame); }
    explicit DotsView(const ui::Rect& frame) : View(frame) {}
    void addDot(ui::Point p) {
        dots.push_back(p);
        // The square is 8 wide around a dot of 6, which leaves one point on each side for the
        // smoothed edge. Anything drawn outside it could be missing after a partial redraw.
        setNeedsDisplayInRect({p.x - 4, p.y - 4, 8, 8});
    }
    // Draws all the dots whatever part is asked for, and notes the part so that a test can see
    // what the renderer passed.
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect& rect) override {
        asked.push_back(rect);
        ctx.setFillColor(ui::Color::fromRGB(0xAA2200));
        for (const auto& p : dots) ctx.fillEllipseInRect({p.x - 3, p.y - 3, 6, 6});
    }
    std::vector<ui::Point> dots;
    std::vector<ui::Rect> asked;
};

// The counterpart of boxesCover: no box may reach more than one pixel past the rectangle, which
// leaves room for rounding outwards. An empty list fails, so a frame that drew nothing cannot pass
// as a tight one.
bool boxesWithin(const std::vector<ui::PixelBox>& boxes, const ui::Rect& points) {
    const ui::Float s = KeptFrames::kScale;
    for (const auto& b : boxes)
        if (b.x0 < points.minX() * s - 1 || b.y0 < points.minY() * s - 1 || b.x1 > points.maxX() * s + 1 ||
            b.y1 > points.maxY() * s + 1)
            return false;
    return !boxes.empty();
}

TEST(FrameRenderer, APartAskedToDisplayIsAllThatIsRedrawn) {
    KeptFrames f;
    auto dots = DotsView::create({0, 0, 200, 150});
    f.root->addSubview(dots);
    f.draw();
    ASSERT_FALSE(dots->asked.empty());
    EXPECT_EQ(dots->asked.back(), dots->bounds());

    // Two parts asked before a frame: one frame draws their union, and the view is handed
    // the part drawn, not its bounds.
    dots->asked.clear();
    dots->addDot({60, 110});
    dots->addDot({70, 120});
    const auto boxes = f.draw();
    // The dots ask for 56 to 64 by 106 to 114 and 66 to 74 by 116 to 124, which join to 56,106
    // with a size of 18 by 18. Covering this area and staying within it together fix the box to
    // about a pixel.
    EXPECT_TRUE(boxesCover(boxes, {56, 106, 18, 18}));
    EXPECT_TRUE(boxesWithin(boxes, {56, 106, 18, 18}));
    ASSERT_FALSE(dots->asked.empty());
    // The union with one point to spare on each side, for a part that was rounded outwards.
    for (const auto& r : dots->asked) EXPECT_TRUE(ui::Rect(55, 105, 20, 20).containsRect(r));
    EXPECT_TRUE(f.matchesWholeDrawing());
    EXPECT_TRUE(f.draw().empty());

    // A whole request among the parts draws the whole layer.
    dots->addDot({20, 20});
    dots->setNeedsDisplay();
    EXPECT_TRUE(boxesCover(f.draw(), {0, 0, 200, 150}));
    EXPECT_TRUE(f.matchesWholeDrawing());

    // A part another renderer drew already is not known to this one: it draws the whole layer.
    ui::FrameRenderer other;
    other.drawFrame({f.root->layer().get()}, {0, 0, 200, 150}, KeptFrames::kScale);
    dots->addDot({180, 20});
    other.drawFrame({f.root->layer().get()}, {0, 0, 200, 150}, KeptFrames::kScale);
    dots->addDot({180, 40});
    // The dot at 180,20 was drawn by other and not yet by this renderer. Redrawing just the part
    // around 180,40 would leave that first dot out of the kept pixels.
    EXPECT_TRUE(boxesCover(f.draw(), {0, 0, 200, 150}));
    EXPECT_TRUE(f.matchesWholeDrawing());

    // A part moved along with its layer is drawn where the layer now is.
    dots->setFrame({10, 0, 190, 150});
    // Dots are placed in the view's own points, so after the move 100,100 shows at 110,100 on the
    // screen, and the earlier dots shift along.
    dots->addDot({100, 100});
    f.draw();
    EXPECT_TRUE(f.matchesWholeDrawing());
}

TEST(FrameRenderer, ANewSizeOrScaleDrawsWhole) {
    KeptFrames f;
    f.draw();
    // Calls the renderer directly because draw() fixes the scale. At scale 1 the same screen has
    // 200 by 150 pixels, so the frame kept at 400 by 300 is no use.
    const auto& boxes = f.renderer.drawFrame({f.root->layer().get()}, {0, 0, 200, 150}, 1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], (ui::PixelBox{0, 0, 200, 150}));
    // Tree, size and scale stay the same from here on, so without this call the next frame would
    // return no boxes.
    f.renderer.invalidate();
    EXPECT_EQ(f.renderer.drawFrame({f.root->layer().get()}, {0, 0, 200, 150}, 1).size(), 1u);
}

}  // namespace

namespace {

// Two opaque views that meet at one edge, over a board of another colour: a bar standing
// on a keyboard panel, at 185 points of a 375-point-high landscape phone.
TEST(FrameRenderer, ViewsThatMeetLeaveNoSeamAtAWindowScaleOfFractionalPixels) {
    auto board = ui::View::create({0, 0, 667, 375});
    board->setBackgroundColor(ui::Color::fromRGB(0xF4F1E8));
    auto bar = ui::View::create({0, 145, 667, 40});
    bar->setBackgroundColor(ui::Color::fromRGB(0xE9E9E9));
    auto panel = ui::View::create({0, 185, 667, 190});
    panel->setBackgroundColor(ui::Color::whiteColor());
    board->addSubview(bar);
    board->addSubview(panel);
    // The window shell's scales step by a quarter: 185 points at 1.5 end half-way into a
    // pixel row, which both views then half cover.
    for (const ui::Float scale : {1.5, 1.25, 1.75, 2.0}) {
        SCOPED_TRACE(scale);
        ui::FrameRenderer renderer;
        renderer.drawFrame({board->layer().get()}, board->bounds(), scale);
        // Truncates to the row that holds the edge: 277.5 gives 277 at scale 1.5, and 231.25 gives
        // 231 at 1.25. The rows on either side are checked too, as the edge may be moved to a
        // whole pixel in either direction.
        const int seam = static_cast<int>(185 * scale);
        for (int y = seam - 1; y <= seam + 1; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(renderer.pixels() + y * renderer.stride());
            // One pixel a row is enough, since both views span the full width.
            const std::uint32_t p = row[renderer.pixelWidth() / 2];
            // The bar's grey or the panel's white, not a blend that lets the board through.
            const auto near = [p](int level) {
                // Compares the three lower bytes and leaves out the top one, with 2 levels of
                // slack. With half cover, the red of the bar over the board would be (233 + 244) /
                // 2 = 238.5, and the panel over that (255 + 238.5) / 2, about 247. That is 14 from
                // the bar and 8 from white, so it fails.
                for (int shift = 0; shift < 24; shift += 8)
                    if (std::abs(static_cast<int>((p >> shift) & 0xFF) - level) > 2) return false;
                return true;
            };
            EXPECT_TRUE(near(0xE9) || near(0xFF)) << "row " << y << ": " << std::hex << p;
        }
    }
}

}  // namespace
