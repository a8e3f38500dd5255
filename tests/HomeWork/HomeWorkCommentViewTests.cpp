// The annotation's drawing layer and its stroke store: brushes, what a touch makes, the
// eraser clearing strokes only, the stored form of the strokes and its reading (damaged
// entries start empty), and the store kept per answer and per signed-in user.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Model/DrawModelList.h"
#include "BaseDatas/Model/LocalDrawModel.h"
#include "HomeWork/Annotation/HomeWorkCommentStrokeCodec.h"
#include "HomeWork/Annotation/HomeWorkCommentView.h"
#include "HomeWorkScreenFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Render.h"

namespace kvr {
namespace {

using nlohmann::json;

// A fresh view already reports width 4 and a horizontal screen before a kind is set, so a caller
// that never picks a tool still has usable values. Setting the kind number is what changes colour,
// width and eraser state together; the test never sets those three itself.
TEST(HomeWorkCommentViewBrush, KindsSetColourWidthAndEraser) {
    auto view = HomeWorkCommentView::create();
    EXPECT_TRUE(view->screenIsHorizontal());
    EXPECT_EQ(view->brushWidth(), 4);
    struct Case {
        std::uint64_t kind;
        std::optional<ui::Color> colour;
        double width;
        bool eraser;
    };
    // The pen comes twice so that going back from the eraser is covered too: the second pen case
    // fails if the missing colour, the width 40 or the eraser flag is left behind by kind 2.
    for (const Case& c : {Case{4, ui::Color::rgb255(241, 25, 25), 4, false}, Case{2, std::nullopt, 40, true},
                          Case{4, ui::Color::rgb255(241, 25, 25), 4, false}}) {
        view->setDrawTypeNumber(c.kind);
        EXPECT_EQ(view->drawTypeNumber(), c.kind);
        EXPECT_EQ(view->brushColor(), c.colour) << c.kind;
        EXPECT_EQ(view->brushWidth(), c.width) << c.kind;
        EXPECT_EQ(view->isEraserStatus(), c.eraser) << c.kind;
    }
}

// Builds one pen and one eraser stroke, checks the exact stored keys and texts, then reads them
// back. Entries saved earlier are read by the same codec, so changing a key or a text form here
// makes strokes already stored unreadable or different.
TEST(HomeWorkCommentStrokeCodec, TheStoredFormReadsBack) {
    auto list = DrawModelList::create();
    auto pen = DrawPointModelList::createDrawPointModelListWithStartPoint({12.5, 30});
    pen->setLineColor(ui::Color::rgb255(241, 25, 25));
    pen->setLineWidth(2.4);
    pen->setDrawType(4);
    // The point's screen flag is true while the stroke's own flag stays at its default, false. The
    // two are stored separately, and the different values show if one is written in place of the
    // other.
    pen->points().push_back(LocalDrawModel::createLocalDrawModelWithPointAndScreen({40.25, 31}, true));
    auto eraser = DrawPointModelList::createDrawPointModelListWithStartPoint({1, 2});
    // An eraser stroke has no colour. The stored form leaves the key out instead of writing a
    // null, and the reader turns the missing key back into no colour.
    eraser->setLineColor(std::nullopt);
    eraser->setDrawType(2);
    eraser->setIsErasureStatus(true);
    list->startPoints() = {pen, eraser};

    // Cap and join belong to the whole list, not to a stroke, and come out as 1 although nothing
    // here sets them. Points are stored as text, with whole numbers written without a decimal
    // part: 30 gives "30", 12.5 stays "12.5".
    const json stored = HomeWorkCommentStrokeCodec::dictionaryOfStrokes(*list);
    EXPECT_EQ(stored["lineCap"], 1);
    EXPECT_EQ(stored["lineJoin"], 1);
    const json& first = stored["startPoints"][0];
    EXPECT_EQ(first["startPoint"], "{12.5, 30}");
    EXPECT_EQ(first["lineColor"], "#F11919");
    EXPECT_EQ(first["drawType"], 4);
    // From here some checked fields were never set above: the page id, the stroke's screen flag,
    // the smallest point and the canvas size. They are written with their defaults, not left out.
    EXPECT_EQ(first["pageId"], 0);
    EXPECT_EQ(first["screenIsHorizontal"], false);
    EXPECT_EQ(first["minDrawPoint"], "{0, 0}");
    EXPECT_EQ(first["canveViewSize"], "{0, 0}");
    EXPECT_EQ(first["points"][0]["point"], "{40.25, 31}");
    EXPECT_EQ(first["points"][0]["screenIsHorizontal"], true);
    EXPECT_FALSE(stored["startPoints"][1].contains("lineColor"));
    EXPECT_EQ(stored["startPoints"][1]["isErasureStatus"], true);

    // The result tests false when the reader refuses its input, so it is checked before use. An
    // empty list is a different outcome: it is a valid result holding no strokes.
    auto back = HomeWorkCommentStrokeCodec::strokesOfDictionary(stored);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->startPoints().size(), 2u);
    const auto& p = *back->startPoints()[0];
    EXPECT_EQ(p.startPoint(), (ui::Point{12.5, 30}));
    EXPECT_EQ(p.lineWidth(), 2.4);
    EXPECT_EQ(p.lineColor(), ui::Color::rgb255(241, 25, 25));
    ASSERT_EQ(p.points().size(), 1u);
    EXPECT_EQ(p.points()[0]->point(), (ui::Point{40.25, 31}));
    EXPECT_FALSE(back->startPoints()[1]->lineColor());
    EXPECT_TRUE(back->startPoints()[1]->isErasureStatus());
    // Nothing stored reads as an empty list of round strokes.
    auto empty = HomeWorkCommentStrokeCodec::strokesOfDictionary(json::object());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->startPoints().empty());
}

// One bad value anywhere refuses the whole entry; the reader does not skip the damaged stroke and
// keep the others. This differs from a list that is merely too long, which is cut.
TEST(HomeWorkCommentStrokeCodec, DamagedEntriesAreRefused) {
    const json good = {{"startPoint", "{1, 2}"}, {"lineColor", "#F11919"}, {"drawType", 4}, {"lineWidth", 3},
                       {"points", json::array({{{"point", "{3, 4}"}, {"screenIsHorizontal", true}}})}};
    // The unchanged stroke has to read first. Otherwise the refusals below could come from a
    // mistake in this sample instead of from the one value that each case changes.
    ASSERT_TRUE(HomeWorkCommentStrokeCodec::strokesOfDictionary({{"startPoints", {good}}}));
    // Copies the good stroke, replaces a single key and wraps the result as a list of one stroke,
    // so the changed value is the sole difference from an entry known to read.
    auto with = [&](const char* key, json value) {
        json stroke = good;
        stroke[key] = std::move(value);
        return json{{"startPoints", {stroke}}};
    };
    // 1e999 is too large for a double, so that case covers a number that is well formed but not
    // finite. The last case has no strokes at all; as an empty object reads fine, its refusal can
    // come from the cap value 9 alone.
    const std::vector<std::pair<const char*, json>> cases = {
        {"not an object", json::array()},
        {"strokes not a list", {{"startPoints", "x"}}},
        {"stroke not an object", {{"startPoints", {1}}}},
        {"point as numbers", with("startPoint", json::array({1, 2}))},
        {"point text without braces", with("startPoint", "1, 2")},
        {"point text not numbers", with("startPoint", "{a, b}")},
        {"point text infinite", with("startPoint", "{1e999, 2}")},
        {"point text trailing", with("startPoint", "{1, 2}x")},
        {"colour short", with("lineColor", "#F119")},
        {"colour not hex", with("lineColor", "#GG1919")},
        {"width as text", with("lineWidth", "3")},
        {"width negative", with("lineWidth", -1)},
        {"kind negative", with("drawType", -4)},
        {"points not a list", with("points", 7)},
        {"point entry without a point", with("points", json::array({{{"screenIsHorizontal", true}}}))},
        {"cap out of range", {{"lineCap", 9}}},
    };
    for (const auto& [name, value] : cases)
        EXPECT_FALSE(HomeWorkCommentStrokeCodec::strokesOfDictionary(value)) << name;
}

// Past the caps the reader keeps the strokes and points that fit, in order, never nothing
// (small caps here; the annotation's own are drawn to below).
TEST(HomeWorkCommentStrokeCodec, AListPastTheCapsKeepsWhatFits) {
    using Codec = HomeWorkCommentStrokeCodec;
    // The points are all alike because these cases compare counts. A stroke with 0 points still
    // has its start point and is a valid stroke.
    auto strokeOf = [](std::size_t points) {
        json list = json::array();
        for (std::size_t i = 0; i < points; ++i) list.push_back({{"point", "{1, 2}"}, {"screenIsHorizontal", true}});
        return json{{"startPoint", "{0, 0}"}, {"drawType", 4}, {"lineColor", "#F11919"}, {"points", list}};
    };
    struct Case {
        const char* name;
        std::vector<std::size_t> points;  // per stroke
        std::size_t strokes;              // kept
        std::size_t lastPoints;           // points of the last stroke kept
    };
    const std::size_t maxStrokes = 4, maxPoints = 20;
    // The point cap is shared by the whole list and start points do not count towards it. With
    // {15, 10, 3} and a cap of 20, the first stroke uses 15, the second is cut from 10 to the 5
    // left, and the third is dropped although the stroke cap of 4 is not reached.
    const Case cases[] = {
        {"one stroke too many", {0, 0, 0, 0, 0}, 4, 0},
        {"one point too many", {21}, 1, 20},
        {"points past the cap in a later stroke", {15, 10, 3}, 2, 5},
        {"exactly the caps", {5, 5, 5, 5}, 4, 5},
    };
    for (const Case& c : cases) {
        json strokes = json::array();
        for (std::size_t n : c.points) strokes.push_back(strokeOf(n));
        auto read = Codec::strokesOfDictionary({{"startPoints", strokes}}, maxStrokes, maxPoints);
        ASSERT_TRUE(read) << c.name;
        ASSERT_EQ(read->startPoints().size(), c.strokes) << c.name;
        EXPECT_EQ(read->startPoints().back()->points().size(), c.lastPoints) << c.name;
    }
    // The annotation's own caps.
    auto many = Codec::strokesOfDictionary({{"startPoints", std::vector<json>(Codec::kMaxStrokes + 1, strokeOf(0))}});
    ASSERT_TRUE(many);
    EXPECT_EQ(many->startPoints().size(), Codec::kMaxStrokes);
}

class HomeWorkCommentViewStore : public testing::HwbScreenFixture {
protected:
    // A 400 x 300 layer in the window, pen brush, for the answer.
    std::shared_ptr<HomeWorkCommentView> layer(const std::string& answerId) {
        auto view = HomeWorkCommentView::initWithDefaultTypeAndColor(HomeWorkCommentView::kPen,
                                                                    HomeWorkCommentView::penColor());
        // The frame has to be set before drawing, because a stroke's width is worked out from the
        // layer's width. Each call makes a new layer and leaves earlier ones in the window, so a
        // test can compare a layer just loaded with one still holding unsaved strokes.
        view->setFrame({0, 0, 400, 300});
        view->setAnswerId(answerId);
        window->addSubview(view);
        return view;
    }
    static void stroke(HomeWorkCommentView& view, ui::Point from, ui::Point to, int steps = 8) {
        auto touch = pf::testing::touchDown(view, from);
        // Touching down gives the start point and each move adds one point, so the default 8 steps
        // make a stroke of 8 points, the last exactly at `to`.
        for (int i = 1; i <= steps; ++i)
            pf::testing::touchMove(touch, {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        pf::testing::touchUp(touch);
    }
};

TEST_F(HomeWorkCommentViewStore, TouchesMakeStrokesAndTheEraserClearsOnlyStrokes) {
    ASSERT_TRUE(signIn("teacher01"));
    auto view = layer("HW1002-A3");
    // One finger: a pen stroke of the pen's width at this layer's width.
    stroke(*view, {20, 150}, {380, 150});
    ASSERT_EQ(view->allPoints()->startPoints().size(), 1u);
    const auto& first = *view->allPoints()->startPoints()[0];
    // The brush width is in thousandths of the layer's width: 4 / 1000 * 400 = 1.6 here. The same
    // stroke therefore keeps its proportion on layers of other sizes.
    EXPECT_EQ(first.lineWidth(), 4.0 / 1000 * 400);
    EXPECT_EQ(first.points().size(), 8u);
    EXPECT_EQ(first.drawType(), 4u);
    EXPECT_TRUE(first.points()[0]->screenIsHorizontal());
    // A second finger down begins no stroke of its own; a tap leaves a dot.
    auto a = pf::testing::touchDown(*view, ui::Point{50, 50});
    EXPECT_EQ(view->allPoints()->startPoints().size(), 2u);
    auto b = pf::testing::touchDown(*view, ui::Point{80, 80});
    EXPECT_EQ(view->allPoints()->startPoints().size(), 2u);
    pf::testing::touchesUp({a, b});
    pf::testing::tap(*view, ui::Point{300, 60});
    EXPECT_EQ(view->allPoints()->startPoints().size(), 3u);

    // The eraser's marker shows while it touches and follows the finger.
    view->setDrawTypeNumber(HomeWorkCommentView::kEraser);
    auto touch = pf::testing::touchDown(*view, ui::Point{200, 150});
    EXPECT_FALSE(view->drawEraserImageView()->isHidden());
    pf::testing::touchMove(touch, {210, 150});
    EXPECT_EQ(view->drawEraserImageView()->center(), (ui::Point{210, 150}));
    pf::testing::touchUp(touch);
    EXPECT_TRUE(view->drawEraserImageView()->isHidden());
    // Erasing adds a stroke without colour to the same list instead of removing earlier ones. The
    // order of the list thus decides the picture, which is why a later pen stroke shows over an
    // erased place.
    EXPECT_FALSE(view->allPoints()->startPoints().back()->lineColor());
    // A pen stroke across the erased place covers it again.
    view->setDrawTypeNumber(HomeWorkCommentView::kPen);
    stroke(*view, {205, 100}, {205, 200});

    // Rendering the layer alone at scale 1 makes pixel positions equal to layer points and leaves
    // untouched pixels at alpha 0. Pixel 196 lies left of the eraser's path from 200 to 210, so it
    // is cleared by the eraser's width around its start.
    auto picture = ui::renderToImage(*view, 1);
    ASSERT_TRUE(picture);
    auto red = [&](int x, int y) {
        const auto c = picture->rgbaAtPixel(x, y);
        return c[3] > 200 && c[0] > 200 && c[1] < 80;
    };
    EXPECT_TRUE(red(100, 150));                      // the pen
    EXPECT_EQ(picture->rgbaAtPixel(196, 150)[3], 0); // erased: clear, nothing under the layer painted
    EXPECT_TRUE(red(205, 150));                      // drawn again after the eraser
    const auto dot = picture->rgbaAtPixel(300, 60);  // the dot, smaller than a pixel
    EXPECT_GT(dot[3], 60);
    EXPECT_GT(dot[0], dot[1]);
    EXPECT_EQ(picture->rgbaAtPixel(100, 250)[3], 0);
}

// Drawing stops at the caps with a word to the teacher: what is saved reads back whole.
TEST_F(HomeWorkCommentViewStore, DrawingStopsAtTheCapsAndTheSaveReadsBackWhole) {
    ASSERT_TRUE(signIn("teacher01"));
    using Codec = HomeWorkCommentStrokeCodec;
    {
        auto view = layer("HW1002-A5");
        // Calls the drawing methods directly, without touches. Filling the list exactly to the cap
        // must raise no notice; the next stroke is the first one refused.
        for (std::size_t i = 0; i < Codec::kMaxStrokes; ++i) view->beginDrawWithPoint({10, 10});
        EXPECT_TRUE(toast().empty());
        view->beginDrawWithPoint({20, 20});
        view->moveDrawWithPoint({30, 30});
        EXPECT_EQ(view->allPoints()->startPoints().size(), Codec::kMaxStrokes);
        // The move after a refused start must not be added to the last stroke that was kept, which
        // would stretch it to a place the user never joined to it.
        EXPECT_TRUE(view->allPoints()->startPoints().back()->points().empty());
        EXPECT_EQ(toast(), HomeWorkCommentView::kFullNotice);
        view->saveLocalPoints();
        EXPECT_EQ(layer("HW1002-A5")->allPoints()->startPoints().size(), Codec::kMaxStrokes);
    }
    // The notice from the first block has to be gone, since the second block checks that no toast
    // shows before its own cap is passed.
    pf::testing::runFor(3);
    {
        auto view = layer("HW1002-A6");
        view->beginDrawWithPoint({10, 10});
        // Leaves room for one more point, though the repeated position shows that equal points
        // count too. The second stroke's move to {60, 60} takes that place, and {70, 70} is
        // refused with the notice, so the cap runs across strokes.
        for (std::size_t i = 0; i < Codec::kMaxPoints - 1; ++i) view->moveDrawWithPoint({11, 11});
        view->beginDrawWithPoint({50, 50});
        view->moveDrawWithPoint({60, 60});
        EXPECT_TRUE(toast().empty());
        view->moveDrawWithPoint({70, 70});
        EXPECT_EQ(toast(), HomeWorkCommentView::kFullNotice);
        auto& strokes = view->allPoints()->startPoints();
        ASSERT_EQ(strokes.size(), 2u);
        EXPECT_EQ(strokes[1]->points().size(), 1u);
        view->saveLocalPoints();
        auto again = layer("HW1002-A6");
        ASSERT_EQ(again->allPoints()->startPoints().size(), 2u);
        EXPECT_EQ(again->allPoints()->startPoints()[0]->points().size(), Codec::kMaxPoints - 1);
        EXPECT_EQ(again->allPoints()->startPoints()[1]->points().size(), 1u);
        // Clearing makes room again.
        again->clean();
        again->beginDrawWithPoint({5, 5});
        again->moveDrawWithPoint({6, 6});
        EXPECT_EQ(again->allPoints()->startPoints().size(), 1u);
        EXPECT_EQ(again->allPoints()->startPoints()[0]->points().size(), 1u);
    }
}

TEST_F(HomeWorkCommentViewStore, SavedStrokesComeBackPerAnswerAndPerUser) {
    ASSERT_TRUE(signIn("teacher01"));
    auto view = layer("HW1002-A3");
    EXPECT_EQ(view->getKey(), "kvr.homeworkComment.cache_HW1002-A3");
    stroke(*view, {20, 20}, {200, 200});
    view->saveLocalPoints();
    const json stored = DataDefault::objectForKeyIsPrivate(view->getKey(), true);
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored["startPoints"].size(), 1u);
    // The same key without the private flag finds nothing. The key holds just the answer's id, so
    // it is this flag that keeps users apart; reading and writing must both pass it.
    EXPECT_TRUE(DataDefault::objectForKeyIsPrivate(view->getKey(), false).is_null());

    // A new layer of the same answer starts with the saved strokes; another answer with none.
    auto again = layer("HW1002-A3");
    ASSERT_EQ(again->allPoints()->startPoints().size(), 1u);
    EXPECT_EQ(again->allPoints()->startPoints()[0]->points().size(), 8u);
    EXPECT_TRUE(layer("HW1002-A4")->allPoints()->startPoints().empty());
    // Strokes drawn and not saved are not kept; clearing and saving keeps an empty list.
    stroke(*again, {300, 20}, {300, 200});
    // `again` holds two strokes at this point, but a new layer reads the store, which still has
    // the one that was saved.
    EXPECT_EQ(layer("HW1002-A3")->allPoints()->startPoints().size(), 1u);
    again->clean();
    EXPECT_TRUE(again->allPoints()->startPoints().empty());
    again->saveLocalPoints();
    EXPECT_TRUE(layer("HW1002-A3")->allPoints()->startPoints().empty());
    EXPECT_EQ(DataDefault::objectForKeyIsPrivate(view->getKey(), true)["startPoints"].size(), 0u);

    // A damaged entry starts the answer with no strokes.
    DataDefault::setObjectForKeyIsPrivate(json{{"startPoints", "broken"}}, view->getKey(), true);
    EXPECT_TRUE(layer("HW1002-A3")->allPoints()->startPoints().empty());

    // Another signed-in user has strokes of their own for the same answer.
    stroke(*again, {20, 250}, {380, 250});
    // Replaces the damaged entry with a real stroke before the user changes. Without this save the
    // check below would prove nothing, since a damaged entry also gives an empty list.
    again->saveLocalPoints();
    ASSERT_TRUE(signIn("assistant01"));
    EXPECT_TRUE(layer("HW1002-A3")->allPoints()->startPoints().empty());
}

}  // namespace
}  // namespace kvr
