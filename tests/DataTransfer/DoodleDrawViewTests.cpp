// The whiteboard's drawing layer: received strokes, the regions redrawn while a stroke
// grows, the per-page cache, rescaling, and what the drawing pass puts on screen.

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "BaseDatas/Model/LocalDrawModel.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Pixels.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"

namespace doodletest {
namespace {

using kvr::DoodleAction;

// A record with normalised points.
std::shared_ptr<DoodleAction> doodleRecord(std::int64_t type, std::int64_t page, double width,
                                           std::vector<kvr::PositionObject> points) {
    auto action = DoodleAction::create();
    action->setType(type);
    action->setPageId(page);
    action->setWidth(width);
    action->setPointsArr(std::move(points));
    return action;
}

class DoodleLayer : public ::testing::Test {
protected:
    void SetUp() override {
        board_->setPageId(3);
        layer_ = kvr::DoodleDrawView::create(ui::Rect(0, 0, 400, 300), board_);
        layer_->setBackgroundColor(ui::Color::clear());
        layer_->layoutIfNeeded();
        layer_->setRedrawObserver([this](const ui::Rect& r) { redraws_.push_back(r); });
    }
    void TearDown() override { pf::RunLoop::main().reset(); }

    std::shared_ptr<kvr::DoodleMainManager> board_ = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::DoodleDrawView> layer_;
    std::vector<ui::Rect> redraws_;
};

void expectRect(const ui::Rect& r, double x, double y, double w, double h) {
    EXPECT_NEAR(r.origin.x, x, 1e-9);
    EXPECT_NEAR(r.origin.y, y, 1e-9);
    EXPECT_NEAR(r.size.width, w, 1e-9);
    EXPECT_NEAR(r.size.height, h, 1e-9);
}

TEST_F(DoodleLayer, ReceivedStrokesBecomeDrawableStrokes) {
    struct Case {
        const char* name;
        std::int64_t type;
        std::vector<kvr::PositionObject> points;
        bool made;
        std::size_t pointCount;
        std::optional<ui::Color> color;
        ui::Point last;
    };
    const auto red = ui::Color::fromRGB(0xFF0000), black = ui::Color::fromRGB(0);
    const std::vector<Case> cases = {
        {"one point is nothing", 4 | 64, {{0, 0}}, false, 0, {}, {}},
        {"two-point pen is a segment", 4 | 64, {{-0.5, -0.5}, {0.5, 0.5}}, true, 1, black, {400, 300}},
        {"rectangle keeps only its last point",
         16 | 256,
         {{-0.5, -0.5}, {-0.4, 0}, {-0.3, 0}, {-0.2, 0}, {-0.1, 0}, {0, 0}, {0.1, 0}, {0.2, 0}, {0.3, 0}, {0.25, 0.25}},
         true,
         1,
         red,
         {300, 225}},
        {"eraser with a shape bit erases along every point", 2 | 16 | 128, {{0, 0}, {0.1, 0}, {0.2, 0}}, true, 2, {},
         {280, 150}},
        {"red wins over black", 4 | 64 | 256, {{0, 0}, {0.25, 0}}, true, 1, red, {300, 150}},
        {"orange", 4 | 2048, {{0, 0}, {0.25, 0}}, true, 1, ui::Color::rgb255(229, 137, 69), {300, 150}},
        {"no colour bit, no colour", 4, {{0, 0}, {0.25, 0}}, true, 1, {}, {300, 150}},
        {"no tool bit keeps the start point only", 64, {{0, 0}, {0.25, 0}}, true, 0, black, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        layer_->clean();
        auto stroke = layer_->drawViewProDoodleAction(doodleRecord(c.type, 3, 0.004, c.points));
        ASSERT_EQ(stroke != nullptr, c.made);
        if (!stroke) {
            EXPECT_TRUE(layer_->shownStrokes().empty());
            continue;
        }
        EXPECT_DOUBLE_EQ(stroke->lineWidth(), 1.6);  // 0.004 of 400 points
        ASSERT_EQ(stroke->points().size(), c.pointCount);
        EXPECT_EQ(stroke->lineColor().has_value(), c.color.has_value());
        if (c.color && stroke->lineColor()) {
            EXPECT_NEAR(stroke->lineColor()->r, c.color->r, 1e-9);
            EXPECT_NEAR(stroke->lineColor()->g, c.color->g, 1e-9);
            EXPECT_NEAR(stroke->lineColor()->b, c.color->b, 1e-9);
        }
        if (c.pointCount) {
            EXPECT_NEAR(stroke->points().back()->point().x, c.last.x, 1e-9);
            EXPECT_NEAR(stroke->points().back()->point().y, c.last.y, 1e-9);
        }
        EXPECT_EQ(stroke->pageId(), 3u);
        EXPECT_EQ(layer_->shownStrokes().size(), 1u);
    }
}

TEST_F(DoodleLayer, RedrawRegionsWhileAStrokeGrows) {
    // The rectangle formula: ten widths out to the left and top, eleven widths wider, 120%.
    expectRect(kvr::DoodleDrawView::brushRectForFirstPointSecondPointLineWidth({30, 40}, {10, 50}, 2), -10, 20,
               (20 + 22) * 1.2, (10 + 22) * 1.2);

    struct Case {
        const char* name;
        std::uint64_t drawType;
        std::vector<ui::Point> points;  // already in the stroke
        ui::Point move;
        std::optional<ui::Rect> region;
    };
    auto rectOf = [](ui::Point a, ui::Point b) {
        return kvr::DoodleDrawView::brushRectForFirstPointSecondPointLineWidth(a, b, 2);
    };
    const ui::Point start{100, 100};
    const std::vector<Case> cases = {
        {"pen with no points", 4, {}, {110, 100}, std::nullopt},
        {"pen's first point runs from the start", 4, {{110, 100}}, {110, 100}, rectOf(start, {110, 100})},
        {"pen then from the second-to-last", 4, {{110, 100}, {120, 130}}, {120, 130}, rectOf({110, 100}, {120, 130})},
        {"eraser like the pen", 2 | 4, {{110, 100}, {90, 80}}, {90, 80}, rectOf({110, 100}, {90, 80})},
        {"shape: its bounding box", 16, {{150, 160}}, {150, 160}, rectOf({100, 100}, {150, 160})},
        {"no tool, nothing", 64, {{150, 160}}, {150, 160}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        redraws_.clear();
        auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint(start);
        stroke->setLineWidth(2);
        stroke->setDrawType(c.drawType);
        stroke->setMinDrawPoint({100, 100});
        stroke->setMaxDrawPoint({150, 160});
        for (auto p : c.points) stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
        layer_->moveDrawWithPointAndPointList(c.move, stroke);
        ASSERT_EQ(redraws_.size(), c.region ? 1u : 0u);
        if (c.region) expectRect(redraws_[0], c.region->origin.x, c.region->origin.y, c.region->size.width,
                                 c.region->size.height);
    }

    // A received pen stroke of the page shown redraws each segment; one of another page
    // redraws nothing.
    redraws_.clear();
    layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.005, {{0, 0}, {0.1, 0}, {0.2, 0.1}}));
    EXPECT_EQ(redraws_.size(), 2u);
    redraws_.clear();
    layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 9, 0.005, {{0, 0}, {0.1, 0}, {0.2, 0.1}}));
    EXPECT_TRUE(redraws_.empty());
}

TEST_F(DoodleLayer, StrokesOfOtherPagesAreCachedButNotShown) {
    layer_->setPageId(3);
    auto here = layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.004, {{0, 0}, {0.1, 0}}));
    auto there = layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 7, 0.004, {{0, 0}, {0.1, 0}}));
    ASSERT_TRUE(here && there);
    EXPECT_EQ(layer_->shownStrokes(), kvr::DrawModelList::StrokeList{here});

    // Stored under their own pages, whatever the role; the layer's page stays.
    layer_->saveDrawDataWithRoleTypeAndPointList(1, here);
    layer_->saveDrawDataWithRoleTypeAndPointList(1, there);
    auto student = layer_->drawViewProDoodleAction(doodleRecord(4 | 2048, 7, 0.004, {{0, 0}, {0.1, 0}}));
    layer_->saveDrawDataWithRoleTypeAndPointList(0, student);
    EXPECT_EQ(layer_->pageId(), 3);
    EXPECT_EQ(kvr::DoodleDrawView::cacheKeyOfPage(7), "0_7");
    ASSERT_TRUE(layer_->cachedPage(7));
    EXPECT_EQ(layer_->cachedPage(7)->startPoints(), (kvr::DrawModelList::StrokeList{there, student}));
    EXPECT_EQ(layer_->cachedPage(3)->startPoints(), kvr::DrawModelList::StrokeList{here});

    // Turning to page 7 shows its strokes; a page without an entry leaves the list alone.
    layer_->restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(-1, 7, false);
    EXPECT_EQ(layer_->shownStrokes(), (kvr::DrawModelList::StrokeList{there, student}));
    layer_->restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(-1, 5, false);
    EXPECT_EQ(layer_->shownStrokes().size(), 2u);
    // Storing a stroke that is already in the restored (shown) list does not double it.
    layer_->saveDrawDataWithRoleTypeAndPointList(1, there);
    EXPECT_EQ(layer_->cachedPage(7)->startPoints().size(), 2u);
}

TEST_F(DoodleLayer, RemovingAnEntryWaitsForALayerPage) {
    auto fresh = kvr::DoodleDrawView::create(ui::Rect(0, 0, 400, 300), board_);
    auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({1, 1});
    stroke->setPageId(3);
    fresh->saveDrawDataWithRoleTypeAndPointList(1, stroke);
    fresh->removeCacheDataWithRoleTypePageId(-1, 3);
    EXPECT_TRUE(fresh->cachedPage(3));
    fresh->setPageId(0);
    fresh->removeCacheDataWithRoleTypePageId(-1, 3);
    EXPECT_FALSE(fresh->cachedPage(3));
}

TEST_F(DoodleLayer, SizeRescaleOnlyUndoesAShrinkThatHappened) {
    const double screenHeight = ui::Screen::mainScreen().bounds().size.height;
    const double screenWidth = screenHeight * 4 / 3;
    auto stroke = layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.004, {{-0.25, -0.25}, {0.25, 0.25}}));
    ASSERT_TRUE(stroke);
    const ui::Point start = stroke->startPoint(), end = stroke->points()[0]->point();
    const double width = stroke->lineWidth();

    // At full height before any shrink: nothing to undo, nothing changes (no NaN).
    layer_->reCountPointWithSize({screenWidth, screenHeight});
    EXPECT_EQ(stroke->startPoint().x, start.x);
    EXPECT_EQ(stroke->lineWidth(), width);
    EXPECT_FALSE(std::isnan(stroke->points()[0]->point().y));

    // Shrink to 75%, then back: every point where it was.
    layer_->reCountPointWithSize({screenWidth * 0.75, screenHeight * 0.75});
    EXPECT_NEAR(stroke->startPoint().x, start.x * 0.75, 1e-9);
    EXPECT_NEAR(stroke->points()[0]->point().y, end.y * 0.75, 1e-9);
    layer_->reCountPointWithSize({screenWidth, screenHeight});
    EXPECT_NEAR(stroke->startPoint().x, start.x, 1e-9);
    EXPECT_NEAR(stroke->startPoint().y, start.y, 1e-9);
    EXPECT_NEAR(stroke->points()[0]->point().x, end.x, 1e-9);
    EXPECT_NEAR(stroke->points()[0]->point().y, end.y, 1e-9);
}

TEST_F(DoodleLayer, OrientationRescaleFollowsTheLayerSizeLater) {
    pf::testing::VirtualClockScope clock;
    auto stroke = layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.004, {{0, 0}, {0.5, 0.5}}));
    ASSERT_TRUE(stroke);
    layer_->setFrame(ui::Rect(0, 0, 800, 150));
    layer_->reCountPointIsHorizontal(true);
    pf::testing::runFor(0.2);
    EXPECT_DOUBLE_EQ(stroke->points()[0]->point().x, 400);
    pf::testing::runFor(0.2);
    EXPECT_DOUBLE_EQ(stroke->startPoint().x, 400);
    EXPECT_DOUBLE_EQ(stroke->startPoint().y, 75);
    EXPECT_DOUBLE_EQ(stroke->points()[0]->point().x, 800);
    EXPECT_DOUBLE_EQ(stroke->points()[0]->point().y, 150);
    EXPECT_TRUE(stroke->screenIsHorizontal());
    EXPECT_DOUBLE_EQ(stroke->canveViewSize().width, 800);
    // Back to the first size in the same orientation: the points move, so the page is drawn anew.
    layer_->setFrame(ui::Rect(0, 0, 400, 300));
    redraws_.clear();
    layer_->reCountPointIsHorizontal(true);
    pf::testing::runFor(0.4);
    EXPECT_DOUBLE_EQ(stroke->points()[0]->point().x, 400);
    ASSERT_FALSE(redraws_.empty());
    expectRect(redraws_.back(), 0, 0, 400, 300);
}

// A stroke among the kept ones, grown once more just before another touch begins, is drawn
// as it ended at the next frame.
TEST_F(DoodleLayer, AStrokeGrownJustBeforeTheNextTouchIsDrawnAsItEnded) {
    const ui::Rect whole = layer_->bounds();
    auto screen = ui::GraphicsContext::createBitmap(whole.size, 1);
    auto frame = [&] {
        screen->clearRect(whole);
        layer_->drawRect(*screen, whole);
    };
    auto pen = [&](ui::Point start) {
        auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint(start);
        stroke->setLineWidth(6);
        stroke->setDrawType(4);
        stroke->setLineColor(ui::Color::fromRGB(0xFF0000));
        layer_->addShownStroke(stroke);
        layer_->beginDrawWithPointAndPointList(start, stroke);
        return stroke;
    };
    auto grow = [&](const std::shared_ptr<kvr::DrawPointModelList>& stroke, ui::Point p) {
        stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
        layer_->moveDrawWithPointAndPointList(p, stroke);
    };
    auto first = pen({40, 40});
    grow(first, {120, 60});
    frame();
    // Strokes received after it: it is kept with them.
    for (int k = 0; k < 10; ++k)
        layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.005, {{-0.45 + k * 0.02, 0.3}, {-0.44 + k * 0.02, 0.35}}));
    frame();
    grow(first, {200, 100});
    frame();
    grow(first, {300, 220});  // no frame before the next touch
    pen({350, 40});
    frame();
    EXPECT_EQ(screen->makeImage()->rgbaAtPixel(250, 160), pf::testing::kRed);
}

TEST_F(DoodleLayer, StoresFromAnotherQueueWhileTheMainQueueDraws) {
    std::thread storing([&] {
        for (int i = 0; i < 500; ++i) {
            auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({double(i % 400), 10});
            stroke->setPageId(3);
            stroke->setDrawType(4);
            stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint({double(i % 400), 200}));
            layer_->saveDrawDataWithRoleTypeAndPointList(1, stroke);
        }
    });
    for (int i = 0; i < 50; ++i) {
        layer_->restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(-1, 3, false);
        ui::renderToImage(*layer_, 1);
    }
    storing.join();
    EXPECT_EQ(layer_->cachedPage(3)->startPoints().size(), 500u);
}

// Strokes in several colours and widths, each tool, then an eraser pass across them.
TEST_F(DoodleLayer, PictureOfStrokesAndAnEraserPass) {
    auto page = ui::View::create(ui::Rect(0, 0, 400, 300));
    page->setBackgroundColor(ui::Color::whiteColor());
    page->addSubview(layer_);
    auto draw = [&](std::int64_t type, double width, std::vector<kvr::PositionObject> points) {
        ASSERT_TRUE(layer_->drawViewProDoodleAction(doodleRecord(type, 3, width, std::move(points))));
    };
    draw(4 | 256, 0.016, {{-0.4, -0.4}, {-0.2, -0.3}, {0, -0.4}, {0.2, -0.3}});  // red pen, thick
    draw(8 | 128, 0.008, {{-0.4, -0.1}, {0.4, -0.1}});                           // blue line
    draw(16 | 64, 0.01, {{-0.4, 0.05}, {-0.1, 0.35}});                          // black rectangle
    draw(32 | 1024, 0.008, {{0.0, 0.05}, {0.2, 0.35}});                           // green ellipse
    draw(512 | 2048, 0.008, {{0.25, 0.3}, {0.45, 0.05}});                         // orange arrow
    draw(2 | 4 | 64, 0.04, {{-0.1, -0.1}, {0.1, -0.1}});                          // eraser across the line
    const std::string path = pf::testing::outputDirectory() + "/doodle_layer_strokes.png";
    ASSERT_TRUE(ui::render(page, path, 1));
    auto image = ui::renderToImage(*page, 1, true);
    ASSERT_TRUE(image);

    EXPECT_EQ(image->rgbaAtPixel(40, 30), pf::testing::kRed);         // pen start
    EXPECT_EQ(image->rgbaAtPixel(40, 165), pf::testing::kBlack);      // rectangle's top-left corner
    EXPECT_EQ(image->rgbaAtPixel(100, 210), pf::testing::kWhite);     // inside the rectangle
    EXPECT_EQ(image->rgbaAtPixel(240, 165), pf::testing::kGreen);     // ellipse's top
    EXPECT_EQ(image->rgbaAtPixel(340, 202), (pf::testing::Rgba{229, 137, 69, 255}));  // arrow shaft
    // The eraser cut the blue line down to the page; the rest of the line stays.
    EXPECT_EQ(image->rgbaAtPixel(200, 120), pf::testing::kWhite);
    EXPECT_EQ(image->rgbaAtPixel(100, 120), pf::testing::kBlue);
    // A short arrow's head: both barbs half the arrow's length.
    layer_->clean();
    draw(512 | 64, 0.01, {{0, 0}, {0.02, 0}});  // 8 points long, 4 wide: barbs of 4
    auto arrow = ui::renderToImage(*page, 1, true);
    EXPECT_LT(arrow->rgbaAtPixel(204, 146)[0], 128);  // the end of a short barb
    EXPECT_EQ(arrow->rgbaAtPixel(192, 142)[0], 255);  // where a full-size barb would run
}

// Redrawing a small area leaves out strokes and segments far from it; what lands inside the
// area must be exactly what a whole redraw puts there.
// (Anti-aliased edges may round a little apart where the clip meets them.)
constexpr int kDoodleEdgeTolerance = 8;

TEST_F(DoodleLayer, ARedrawnAreaMatchesTheWholeDrawing) {
    auto draw = [&](std::int64_t type, double width, std::vector<kvr::PositionObject> points) {
        ASSERT_TRUE(layer_->drawViewProDoodleAction(doodleRecord(type, 3, width, std::move(points))));
    };
    std::vector<kvr::PositionObject> wave;
    for (int i = 0; i <= 60; ++i) wave.push_back({-0.45 + i * 0.015, 0.3 * std::sin(i * 0.3)});
    draw(4 | 256, 0.02, wave);                                   // a long red pen stroke
    draw(8 | 128, 0.01, {{-0.4, 0.4}, {0.4, -0.4}});             // a blue line across it
    draw(2 | 4 | 64, 0.04, {{-0.05, -0.3}, {-0.05, 0.3}});       // an eraser through both
    draw(4 | 64, 0.01, {{0.4, 0.4}, {0.42, 0.41}});              // far from the area
    const ui::Rect whole = layer_->bounds();
    for (const ui::Rect area : {ui::Rect(150, 100, 40, 40), ui::Rect(185, 0, 12, 300), ui::Rect(0, 140, 400, 10)}) {
        auto full = ui::GraphicsContext::createBitmap(whole.size, 1);
        layer_->drawRect(*full, whole);
        auto part = ui::GraphicsContext::createBitmap(whole.size, 1);
        layer_->drawRect(*part, area);
        auto a = full->makeImage(), b = part->makeImage();
        int differing = 0;
        for (int y = int(area.minY()); y < int(area.maxY()); ++y)
            for (int x = int(area.minX()); x < int(area.maxX()); ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(a->rgbaAtPixel(x, y)[c] - b->rgbaAtPixel(x, y)[c]) > kDoodleEdgeTolerance) {
                        ++differing;
                        break;
                    }
        EXPECT_EQ(differing, 0) << area.minX() << "," << area.minY();
    }
}

// A screen kept by redrawing only the regions the layer asks for while strokes grow must
// end up as one whole redraw of the layer: the strokes that stay may come from a picture
// kept of them, which must not go stale when another stroke arrives or a shape is dragged.
TEST_F(DoodleLayer, AStrokeDrawnMoveByMoveEndsAsTheWholeDrawing) {
    std::vector<kvr::PositionObject> wave;
    for (int i = 0; i <= 30; ++i) wave.push_back({-0.45 + i * 0.03, 0.2 * std::sin(i * 0.4)});
    layer_->drawViewProDoodleAction(doodleRecord(4 | 128, 3, 0.01, wave));                    // blue pen
    layer_->drawViewProDoodleAction(doodleRecord(2 | 4 | 64, 3, 0.04, {{0, -0.4}, {0, 0.4}}));  // clearing eraser
    for (const double scale : {1.0, 2.0}) {
        SCOPED_TRACE(scale);
        const ui::Rect whole = layer_->bounds();
        auto screen = ui::GraphicsContext::createBitmap(whole.size, scale);
        layer_->drawRect(*screen, whole);
        // What the window does for each region: its pixels cleared, the layer drawn there.
        auto redrawRegions = [&] {
            for (const ui::Rect& r : redraws_) {
                const double x0 = std::floor(r.minX() * scale) / scale, y0 = std::floor(r.minY() * scale) / scale;
                const ui::Rect area(x0, y0, std::ceil(r.maxX() * scale) / scale - x0,
                                    std::ceil(r.maxY() * scale) / scale - y0);
                screen->clearRect(area);
                layer_->drawRect(*screen, r);
            }
            redraws_.clear();
        };
        auto local = [&](std::uint64_t type, ui::Point start) {
            auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint(start);
            stroke->setLineWidth(6);
            stroke->setDrawType(type);
            stroke->setLineColor(ui::Color::fromRGB(0xFF0000));
            stroke->setMinDrawPoint(start);
            stroke->setMaxDrawPoint(start);
            layer_->addShownStroke(stroke);
            layer_->beginDrawWithPointAndPointList(start, stroke);
            return stroke;
        };
        redraws_.clear();
        auto pen = local(4, {60, 200});
        for (int i = 1; i <= 80; ++i) {
            const ui::Point p{60 + i * 3.5, 200 - 90 * std::sin(i * 0.08)};
            pen->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
            layer_->moveDrawWithPointAndPointList(p, pen);
            redrawRegions();
            // Midway a stroke arrives from the other side, over the one growing.
            if (i == 40) {
                layer_->drawViewProDoodleAction(doodleRecord(4 | 1024, 3, 0.012, {{-0.3, 0.3}, {0.1, -0.3}, {0.3, 0}}));
                redrawRegions();
            }
        }
        // A rectangle dragged out and back in: its one point moves, the count stays; while
        // it is dragged, many short strokes arrive after it.
        auto box = local(16, {120, 60});
        for (const ui::Point p : {ui::Point{300, 160}, ui::Point{330, 250}, ui::Point{200, 120}}) {
            box->points().assign(1, kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
            box->setMaxDrawPoint({std::max(box->maxDrawPoint().x, p.x), std::max(box->maxDrawPoint().y, p.y)});
            layer_->moveDrawWithPointAndPointList(p, box);
            redrawRegions();
            for (int k = 0; k < 12 && p.x == 300; ++k) {
                const double x = -0.45 + k * 0.02;
                layer_->drawViewProDoodleAction(doodleRecord(4 | 64, 3, 0.005, {{x, -0.45}, {x + 0.01, -0.42}}));
                redrawRegions();
            }
        }

        auto full = ui::GraphicsContext::createBitmap(whole.size, scale);
        layer_->drawRect(*full, whole);
        auto a = full->makeImage(), b = screen->makeImage();
        int differing = 0;
        for (int y = 0; y < a->pixelHeight(); ++y)
            for (int x = 0; x < a->pixelWidth(); ++x)
                for (int c = 0; c < 4; ++c)
                    if (std::abs(a->rgbaAtPixel(x, y)[c] - b->rgbaAtPixel(x, y)[c]) > kDoodleEdgeTolerance) {
                        ++differing;
                        break;
                    }
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(b->rgbaAtPixel(int(60 * scale), int(200 * scale)), pf::testing::kRed);  // the pen's start
        // The box dragged back in leaves nothing where it reached before.
        EXPECT_EQ(b->rgbaAtPixel(int(330 * scale), int(250 * scale))[3], 0);
        layer_->clean();
        layer_->drawViewProDoodleAction(doodleRecord(4 | 128, 3, 0.01, wave));
        layer_->drawViewProDoodleAction(doodleRecord(2 | 4 | 64, 3, 0.04, {{0, -0.4}, {0, 0.4}}));
    }
}

// The window's frames while a stroke grows: each move redraws only the region it asks for,
// and the kept frame ends as one whole drawing of the page.
TEST_F(DoodleLayer, AWindowsFramesRedrawOnlyTheRegionsAsked) {
    std::vector<kvr::PositionObject> wave;
    for (int i = 0; i <= 30; ++i) wave.push_back({-0.45 + i * 0.03, 0.2 * std::sin(i * 0.4)});
    layer_->drawViewProDoodleAction(doodleRecord(4 | 128, 3, 0.01, wave));
    auto page = ui::View::create(ui::Rect(0, 0, 420, 330));
    page->setBackgroundColor(ui::Color::whiteColor());
    layer_->setFrame(ui::Rect(10, 20, 400, 300));
    page->addSubview(layer_);
    page->layoutIfNeeded();
    constexpr double kScale = 2;
    ui::FrameRenderer renderer;
    const std::vector<const ui::Layer*> roots{page->layer().get()};
    renderer.drawFrame(roots, page->bounds(), kScale);

    auto stroke = kvr::DrawPointModelList::createDrawPointModelListWithStartPoint({60, 200});
    stroke->setLineWidth(6);
    stroke->setDrawType(4);
    stroke->setLineColor(ui::Color::fromRGB(0xFF0000));
    layer_->addShownStroke(stroke);
    layer_->beginDrawWithPointAndPointList({60, 200}, stroke);
    renderer.drawFrame(roots, page->bounds(), kScale);
    for (int i = 1; i <= 60; ++i) {
        const ui::Point p{60 + i * 4.5, 200 - 90 * std::sin(i * 0.08)};
        stroke->points().push_back(kvr::LocalDrawModel::createLocalDrawModelWithPoint(p));
        redraws_.clear();
        layer_->moveDrawWithPointAndPointList(p, stroke);
        ASSERT_EQ(redraws_.size(), 1u);
        const ui::Rect asked = redraws_[0].offsetBy(10, 20);
        for (const auto& box : renderer.drawFrame(roots, page->bounds(), kScale)) {
            EXPECT_GE(box.x0, std::floor(asked.minX() * kScale) - 1);
            EXPECT_GE(box.y0, std::floor(asked.minY() * kScale) - 1);
            EXPECT_LE(box.x1, std::ceil(asked.maxX() * kScale) + 1);
            EXPECT_LE(box.y1, std::ceil(asked.maxY() * kScale) + 1);
        }
    }

    auto whole = ui::GraphicsContext::createBitmap(page->bounds().size, kScale, true);
    ui::renderLayer(*whole, *page->layer(), true);
    const auto expected = whole->makeBitmap();
    ASSERT_EQ(renderer.pixelWidth(), expected.width);
    int differing = 0;
    for (int y = 0; y < expected.height; ++y) {
        const auto* kept = reinterpret_cast<const std::uint32_t*>(renderer.pixels() + y * renderer.stride());
        for (int x = 0; x < expected.width; ++x) {
            const std::uint32_t want = expected.pixels[static_cast<std::size_t>(y) * expected.width + x];
            for (int c = 0; c < 4; ++c)
                if (std::abs(int((kept[x] >> (8 * c)) & 0xFF) - int((want >> (8 * c)) & 0xFF)) > kDoodleEdgeTolerance) {
                    ++differing;
                    break;
                }
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace doodletest

namespace doodletest {
namespace {

// A layer whose kept picture is made ahead (the replay's) keeps it across an emptied page and
// a new size, and draws each page exactly as a layer that makes its picture when needed.
TEST_F(DoodleLayer, APictureMadeAheadDrawsEachPageAsANewOne) {
    auto prepared = kvr::DoodleDrawView::create(ui::Rect(0, 0, 400, 300), board_);
    prepared->setBackgroundColor(ui::Color::clear());
    prepared->prepareKeptPictureAtScale(2);
    prepared->layoutIfNeeded();
    auto pictureOf = [&](kvr::DoodleDrawView& layer) {
        const ui::Rect whole = layer.bounds();
        auto frame = ui::GraphicsContext::createBitmap(whole.size, 2);
        layer.drawRect(*frame, whole);
        return frame->makeImage();
    };
    std::vector<kvr::PositionObject> wave;
    for (int i = 0; i <= 40; ++i) wave.push_back({-0.45 + i * 0.0225, 0.3 * std::sin(i * 0.35)});
    const std::vector<std::vector<std::shared_ptr<DoodleAction>>> pages{
        {doodleRecord(4 | 256, 3, 0.02, wave), doodleRecord(8 | 64, 3, 0.01, {{-0.4, 0.4}, {0.4, -0.4}})},
        {},
        // A clearing eraser and a stroke away from the first page's ink.
        {doodleRecord(4 | 128, 3, 0.01, {{0.1, 0.1}, {0.3, 0.2}}), doodleRecord(2 | 4 | 64, 3, 0.04, {{0.2, 0}, {0.2, 0.3}})},
    };
    for (const ui::Size size : {ui::Size{400, 300}, ui::Size{320, 240}}) {
        for (auto* layer : {layer_.get(), prepared.get()}) {
            layer->setFrame(ui::Rect(0, 0, size.width, size.height));
            layer->layoutIfNeeded();
        }
        for (std::size_t p = 0; p < pages.size(); ++p) {
            std::shared_ptr<ui::Image> shown[2];
            int k = 0;
            for (auto* layer : {layer_.get(), prepared.get()}) {
                layer->clean();
                layer->playBackDrawWithModel(pages[p]);
                shown[k++] = pictureOf(*layer);
            }
            ASSERT_TRUE(shown[0] && shown[1]);
            ASSERT_EQ(shown[0]->pixelWidth(), shown[1]->pixelWidth());
            int differing = 0;
            for (int y = 0; y < shown[0]->pixelHeight(); ++y)
                for (int x = 0; x < shown[0]->pixelWidth(); ++x)
                    if (shown[0]->rgbaAtPixel(x, y) != shown[1]->rgbaAtPixel(x, y)) ++differing;
            EXPECT_EQ(differing, 0) << size.width << " page " << p;
        }
    }
}

}  // namespace
}  // namespace doodletest
