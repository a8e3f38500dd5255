// Stroke numbers on the wire: type bits, widths, normalised points and the mapping of a
// received "data" object.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "CourseHandle/PositionHandler.h"

namespace {

using kvr::DoodleAction;
using nlohmann::json;

// Checks the stroke model, the point conversion and the board's state as plain values, with no
// window or network. A received object becomes a stroke through initWithDictionary and goes back
// out through toDictionary, while local touches enter through addPointAndOriginalViewSize; both
// paths end in the same centred, size-independent points. Most tests walk a table of cases and
// print the case's type, reason or input on failure.
TEST(DoodleAction, TypeBitsTellColourAndEraser) {
    struct Case {
        std::int64_t type;
        std::int64_t colour;
        bool eraser, teacher;
    };
    // Read together, the rows give the bits: 1 teacher, 2 eraser, 256 red, 64 black, 128 blue,
    // 1024 green, 2048 orange. With several colours set, the first in that order wins, so 4 + 1024
    // + 2048 is green. An eraser keeps its colour bit: 134 = 2 + 4 + 128 is still blue.
    const Case cases[] = {
        {1 + 16 + 256, DoodleAction::kTypeRed, false, true},     // a teacher's red rectangle: 273
        {16 + 256, DoodleAction::kTypeRed, false, false},        // the student's: 272
        {2 + 4 + 128, DoodleAction::kTypeBlue, true, false},     // eraser, blue pen selected before: 134
        {4 + 2048, DoodleAction::kTypeOrange, false, false},     // the students' default pen
        {4 + 64 + 128 + 256, DoodleAction::kTypeRed, false, false},  // several colours: red first
        {4 + 64 + 1024, DoodleAction::kTypeBlack, false, false},     // then black
        {4 + 128 + 1024 + 2048, DoodleAction::kTypeBlue, false, false},
        {4 + 1024 + 2048, DoodleAction::kTypeGreen, false, false},
        {1 + 4, 0, false, true},  // no colour bit
    };
    for (const auto& c : cases) {
        auto stroke = DoodleAction::create();
        stroke->setType(c.type);
        EXPECT_EQ(stroke->colorBit(), c.colour) << c.type;
        EXPECT_EQ(stroke->isEraser(), c.eraser) << c.type;
        EXPECT_EQ(stroke->isFromTeacher(), c.teacher) << c.type;
    }
}

// A width of 0.004 gives 0.004 * 800 = 3.2 on one layer and 4.096 on a 1024 wide one, so a stroke
// keeps its proportions on every screen.
TEST(DoodleAction, WidthIsAFractionOfTheLayer) {
    auto stroke = DoodleAction::create();
    stroke->setWidth(4 / 1000.0);
    EXPECT_DOUBLE_EQ(stroke->lineWidthOnLayerWidth(800), 3.2);
    EXPECT_DOUBLE_EQ(stroke->lineWidthOnLayerWidth(1024), 4.096);
}

TEST(PositionHandler, CornersAndCentreRoundTrip) {
    const ui::Size size{800, 600};
    struct Case {
        ui::Point point;
        double x, y;
    };
    // The logical value is point / size - 0.5, with the origin at the centre. Points outside the
    // view are not clamped: -80 / 800 - 0.5 = -0.6 and 900 / 600 - 0.5 = 1.0, and both convert
    // back exactly.
    const Case cases[] = {{{0, 0}, -0.5, -0.5}, {{400, 300}, 0, 0}, {{800, 600}, 0.5, 0.5}, {{-80, 900}, -0.6, 1.0}};
    for (const auto& c : cases) {
        auto logic = kvr::PositionHandler::toLogicPositionWithLocationAndOrignialViewSize(c.point, size);
        EXPECT_DOUBLE_EQ(logic.x, c.x);
        EXPECT_DOUBLE_EQ(logic.y, c.y);
        auto back = kvr::PositionHandler::toOriginalPositionWithLocationAndToViewSize(logic, size);
        EXPECT_DOUBLE_EQ(back.x, c.point.x);
        EXPECT_DOUBLE_EQ(back.y, c.point.y);
    }
    // An empty view gives no NaN.
    auto none = kvr::PositionHandler::toLogicPositionWithLocationAndOrignialViewSize({5, 5}, {0, 0});
    // The fallback is (0, 0), the same value as the centre of a real view.
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.y, 0);
}

TEST(DoodleAction, ReadsOnlyCompleteStrokes) {
    // Of the five entries only the first and last are usable; the others have a text x, no x, or
    // are not an object.
    const json whole = json::parse(R"({"actionType":1,"width":0.004,"pageId":12,"type":134,
        "pointsArr":[{"x":-0.5,"y":0.25},{"x":"a","y":0.1},{"y":0.3},7,{"x":0.5,"y":0.5}]})");
    auto stroke = DoodleAction::initWithDictionary(whole);
    ASSERT_TRUE(stroke);
    EXPECT_EQ(stroke->pageId(), 12);
    EXPECT_EQ(stroke->actionType(), 1);
    ASSERT_TRUE(stroke->pointsArr());
    // Unusable points are dropped: none is drawn at the centre.
    ASSERT_EQ(stroke->pointsArr()->size(), 2u);
    // The first y and the last x show that the survivors keep their order.
    EXPECT_DOUBLE_EQ((*stroke->pointsArr())[0].y, 0.25);
    EXPECT_DOUBLE_EQ((*stroke->pointsArr())[1].x, 0.5);

    // The export carries the same five members.
    EXPECT_EQ(DoodleAction::initWithDictionary(stroke->toDictionary())->toDictionary(), stroke->toDictionary());

    // `remove` names a member to erase, or is empty for none. `value` is merged over the data only
    // when it is an object, so the plain nullptr entries change nothing.
    struct Bad {
        const char* why;
        const char* remove;
        json value;
    };
    // The oversized type is 2^64 - 1, which does not fit a signed 64-bit field. A stroke whose
    // points all turn out unusable is refused just like one with an empty list.
    const Bad bad[] = {
        {"no actionType", "actionType", nullptr}, {"no width", "width", nullptr},
        {"no pageId", "pageId", nullptr},         {"no type", "type", nullptr},
        {"no points", "pointsArr", nullptr},      {"points not a list", "", json{{"pointsArr", "x"}}},
        {"page as text", "", json{{"pageId", "12"}}}, {"width as text", "", json{{"width", "0.1"}}},
        {"type too large", "", json{{"type", 18446744073709551615ull}}},
        {"null width", "", json{{"width", nullptr}}},
        {"no usable point", "", json{{"pointsArr", json::parse(R"([{"x":"a","y":0.1},{"y":0.3},7,{"x":null,"y":1}])")}}},
        {"empty point list", "", json{{"pointsArr", json::array()}}},
    };
    for (const auto& b : bad) {
        // Each case starts from a fresh copy of the valid stroke, so a refusal can only come from
        // that one change.
        json data = whole;
        if (*b.remove) data.erase(b.remove);
        if (b.value.is_object())
            for (auto it = b.value.begin(); it != b.value.end(); ++it) data[it.key()] = it.value();
        EXPECT_FALSE(DoodleAction::initWithDictionary(data)) << b.why;
    }
    EXPECT_FALSE(DoodleAction::initWithDictionary(json::array()));
}

// An unset list differs from an empty one: a point added before setPointsArr is dropped and
// creates no list. Afterwards (25, 75) in a 100 by 100 view is stored as (-0.25, 0.25).
TEST(DoodleAction, AddsPointsOnlyToASetList) {
    auto stroke = DoodleAction::create();
    stroke->addPointAndOriginalViewSize({10, 10}, {100, 100});
    EXPECT_FALSE(stroke->pointsArr());
    stroke->setPointsArr(std::vector<kvr::PositionObject>{});
    stroke->addPointAndOriginalViewSize({25, 75}, {100, 100});
    ASSERT_EQ(stroke->pointsArr()->size(), 1u);
    EXPECT_DOUBLE_EQ((*stroke->pointsArr())[0].x, -0.25);
    EXPECT_DOUBLE_EQ((*stroke->pointsArr())[0].y, 0.25);
}

TEST(DoodleMainManager, BlankPagesFollowTheCourseware) {
    auto board = kvr::DoodleMainManager::create();
    struct Case {
        std::uint64_t count;
        std::int64_t page;
        bool blank;
    };
    // Blank pages are the ten ids from the courseware count on: 6 to 15 for a count of 6. In the
    // last row the count is near the unsigned limit, where page -1 read as unsigned is count + 3
    // and so falls inside the ten; with a count of 6 it is far outside.
    const Case cases[] = {{6, 6, true}, {6, 15, true}, {6, 5, false}, {6, 16, false}, {6, -1, false}, {0, 0, true},
                          {UINT64_MAX - 3, -1, true}};
    for (const auto& c : cases)
        EXPECT_EQ(board->isWhiteBoardWithCoursesCountPageId(c.count, c.page), c.blank) << c.count << " " << c.page;

    // Tool tables come back after a reset; the lesson facts stay.
    board->setPageId(7);
    // Page id and class status are the facts that must survive; the extra shape and the chosen
    // shape are tool state that must not.
    board->setClassStatus(1);
    board->shapeStrings().push_back("extra");
    board->setOutShapeString("line");
    board->resetData();
    EXPECT_EQ(board->shapeStrings(), (std::vector<std::string>{"line", "rect", "ellise"}));
    EXPECT_EQ(board->outShapeString(), "tuya");
    // The picture follows the current shape, so it also shows that the reset restored "tuya".
    EXPECT_EQ(board->getCurrentImage(true), "pencil_selected");
    EXPECT_EQ(board->pageId(), 7);
    EXPECT_EQ(board->classStatus(), 1);
    board->setOutShapeString("unknown");
    // A shape without a picture yields an empty name, not the previous one.
    EXPECT_EQ(board->getCurrentImage(false), "");
}

}  // namespace
