/*
 * Checks the data models behind drawing: a point, a stroke holding points and a page holding
 * strokes. Besides defaults and geometry it fixes how deep each copy goes, which decides whether
 * editing a copy also changes the drawing it came from.
 */
#include <gtest/gtest.h>

#include "BaseDatas/Model/DrawModelList.h"
#include "BaseDatas/Model/DrawPointModelList.h"
#include "BaseDatas/Model/LocalDrawModel.h"

namespace kvr {
namespace {

using L = LocalDrawModel;

void expectRect(const ui::Rect& r, double x, double y, double w, double h) {
    EXPECT_DOUBLE_EQ(r.origin.x, x);
    EXPECT_DOUBLE_EQ(r.origin.y, y);
    EXPECT_DOUBLE_EQ(r.size.width, w);
    EXPECT_DOUBLE_EQ(r.size.height, h);
}

TEST(StrokeModels, Defaults) {
    auto stroke = DrawPointModelList::createDrawPointModelListWithStartPoint({3, 4});
    EXPECT_EQ(stroke->lineWidth(), 5);
    EXPECT_EQ(stroke->lineColor(), ui::Color::black());
    EXPECT_EQ(stroke->startPoint(), (ui::Point{3, 4}));
    EXPECT_TRUE(stroke->points().empty());
    auto page = DrawModelList::create();
    EXPECT_EQ(page->lineCap(), 1);
    EXPECT_EQ(page->lineJoin(), 1);
    EXPECT_TRUE(page->startPoints().empty());
    EXPECT_FALSE(L::createLocalDrawModelWithPoint({1, 1})->screenIsHorizontal());
    EXPECT_TRUE(L::createLocalDrawModelWithPointAndScreen({1, 1}, true)->screenIsHorizontal());
}

// A type matches when all bits of the mask are set in it, not just some. Type 4 against mask 6
// shares bit 4 but lacks bit 2, so it fails; type 6 against mask 4 passes. Mask 0 asks for nothing
// and matches every type.
TEST(StrokeModels, DrawTypeMaskNeedsEveryBit) {
    struct Case {
        std::uint64_t drawType, mask;
        bool is;
    };
    for (auto c : {Case{4, 0, true}, Case{0, 0, true}, Case{4, 6, false}, Case{6, 4, true}, Case{6, 6, true}}) {
        auto stroke = DrawPointModelList::create();
        stroke->setDrawType(c.drawType);
        EXPECT_EQ(stroke->drawTypeIs(c.mask), c.is) << c.drawType << " & " << c.mask;
    }
}

TEST(StrokeModels, Geometry) {
    // The result encloses both points with a margin: it starts 20 before the smaller coordinates
    // (4, 20) and ends at (17.6, 38.4), beyond the larger ones (10, 30).
    expectRect(L::brushRectForFirstPointSecondPointLineWidth({10, 20}, {4, 30}, 2), -16, 0, 33.6, 38.4);
    // Equal points and zero width leave no margin at all.
    expectRect(L::brushRectForFirstPointSecondPointLineWidth({7, 8}, {7, 8}, 0), 7, 8, 0, 0);
    // This one is not normalized. The origin is the first point and the size is the signed
    // difference, 2 - 5 = -3 and 9 - 5 = 4, so callers must expect a negative width.
    expectRect(L::getDrawRectWithFirstPointSecondPointLineWidth({5, 5}, {2, 9}, 3), 5, 5, -3, 4);
    EXPECT_DOUBLE_EQ(L::distanceOfPointWithPoint({0, 0}, {3, 4}), 5);
}

TEST(StrokeModels, CopiesShareStrokePointsButNotPageStrokes) {
    auto stroke = DrawPointModelList::create();
    stroke->setPageId(3);
    stroke->setLineColor(ui::Color::red());
    stroke->setCanveViewSize({320, 240});
    stroke->setIsErasureStatus(true);
    auto strokeCopy = stroke->copy();
    EXPECT_EQ(strokeCopy->pageId(), 3u);
    EXPECT_EQ(strokeCopy->lineColor(), ui::Color::red());
    EXPECT_EQ(strokeCopy->canveViewSize(), (ui::Size{320, 240}));
    EXPECT_TRUE(strokeCopy->isErasureStatus());
    // Adding through the copy shows up in the original, because both strokes refer to one point
    // list.
    strokeCopy->points().push_back(L::createLocalDrawModelWithPoint({1, 2}));
    EXPECT_EQ(stroke->points().size(), 1u);

    auto page = DrawModelList::create();
    page->setLineCap(2);
    page->startPoints().push_back(stroke);
    auto pageCopy = page->copy();
    EXPECT_EQ(pageCopy->lineCap(), 2);
    // The page copy has its own list, so the original still counts one stroke. The strokes inside
    // are shared, however: the front entry is the same object in both.
    pageCopy->startPoints().push_back(DrawPointModelList::create());
    EXPECT_EQ(page->startPoints().size(), 1u);
    EXPECT_EQ(pageCopy->startPoints().front(), stroke);

    auto point = L::createLocalDrawModelWithPointAndScreen({9, 8}, true);
    auto pointCopy = point->copy();
    pointCopy->setPoint({0, 0});
    EXPECT_EQ(point->point(), (ui::Point{9, 8}));
    EXPECT_TRUE(pointCopy->screenIsHorizontal());
}

}  // namespace
}  // namespace kvr
