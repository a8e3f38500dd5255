// The whiteboard view: a touch becomes a local stroke and one sent record with the
// pen's tool, colour and width; sending is gated, drawing is not; the eraser; received
// strokes, scrolls and photo answers; the clear confirmation.

#include <cmath>
#include <functional>
#include <limits>

#include "DoodleViewFixture.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"

namespace doodletest {
namespace {

// Drives a whiteboard view with synthetic touches and with strokes and answers as a peer would
// send them. It then reads back where the results land: the layer's shown strokes and per-page
// cache, the session's recorded strokes and lines, and the host's log of lines. The tests share
// the fixture's view_, board_, host_ and session_, and build sets these up again for another role.
// Strokes reach the page cache through a queue, so flushStores comes before a newly written cache
// is read. Incoming strokes come from doodleReceived, a level line from a quarter of the width
// left of the centre to a quarter right.
std::shared_ptr<kvr::DoodleAction> doodleReceived(std::int64_t type, std::int64_t page) {
    auto action = kvr::DoodleAction::create();
    action->setType(type);
    action->setPageId(page);
    action->setWidth(0.004);
    action->setPointsArr(std::vector<kvr::PositionObject>{{-0.25, 0}, {0.25, 0}});
    return action;
}

TEST_F(DoodleViewTest, ToolColourAndWidthTravelInTheRecord) {
    // One row per pen set-up: the role flags go to build, pick presses the buttons, and the last
    // three fields are what the sent record must hold. The type is a sum of bits for role, shape
    // and colour. The red rectangle is 273 = 1 + 16 + 256 for the teacher and 272 for the student,
    // who lacks only the 1. The blue-pen eraser is 134 = 128 + 4 + 2, so the pen's colour bit
    // stays in the record although nothing blue is drawn.
    struct Case {
        const char* name;
        bool teacher, student;
        std::function<void(kvr::DoodleMainView&)> pick;
        std::int64_t type;
        double width;
        std::int64_t actionType;
    };
    // The last row pins that selectDoodle after the eraser sends a drawing record (action 0) but
    // still at the eraser's width of 0.04. Widths travel as the brush width over 1000: 4 becomes
    // 0.004 and 40 becomes 0.04.
    const std::vector<Case> cases = {
        {"teacher's default pen", true, false, [](auto&) {}, 1 | 4 | 64, 0.004, 0},
        {"teacher's red rectangle", true, false, [](auto& v) { v.selectRect(), v.selectRedColor(); }, 273, 0.004, 0},
        {"student's red rectangle", false, true, [](auto& v) { v.selectRect(), v.selectRedColor(); }, 272, 0.004, 0},
        {"student's default pen is orange", false, true, [](auto&) {}, 4 | 2048, 0.004, 0},
        {"student erasing after the blue pen", false, true,
         [](auto& v) { v.selectBlueColor(), v.setEraserEnabled(true); }, 134, 0.04, 1},
        {"small black line", true, false, [](auto& v) { v.selectLine(), v.selectLineWidthSmall(); }, 1 | 8 | 64, 0.002,
         0},
        {"biggest green arrow", false, false, [](auto& v) { v.selectArrow(), v.selectGreenColor(), v.selectlineWidthBiggest(); },
         512 | 1024, 0.016, 0},
        {"large blue ellipse", true, false, [](auto& v) { v.selectEllise(), v.selectBlueColor(), v.selectlineWidthLarge(); },
         1 | 32 | 128, 0.008, 0},
        {"back to the pen after the eraser", true, false,
         [](auto& v) { v.setEraserEnabled(true), v.selectDoodle(); }, 1 | 4 | 64, 0.04, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row, so no tool, colour or stroke carries over; the count of exactly
        // one stroke below depends on it.
        build(c.teacher, c.student);
        c.pick(*view_);
        pf::testing::drag(*view_, {100, 100}, {200, 150}, 3);
        ASSERT_EQ(session_->strokes.size(), 1u);
        const auto& sent = *session_->strokes[0];
        EXPECT_EQ(sent.type(), c.type);
        EXPECT_DOUBLE_EQ(sent.width(), c.width);
        EXPECT_EQ(sent.actionType(), c.actionType);
        // Start, three moves, end; normalised against the view.
        ASSERT_EQ(sent.pointsArr()->size(), 5u);
        // Points are measured from the view's centre: on a board 400 wide, x = 100 gives (100 -
        // 200) / 400 = -0.25, and the end at y = 150 is the middle of a height of 300, so 0.
        EXPECT_DOUBLE_EQ(sent.pointsArr()->front().x, -0.25);
        EXPECT_DOUBLE_EQ(sent.pointsArr()->back().y, 0);
    }
}

// With canTouch off, a drag must still be drawn and cached under the board's page, while the
// session gets nothing.
TEST_F(DoodleViewTest, DrawingIsLocalAndOnlyTheSendIsGated) {
    board_->setCanTouch(false);
    board_->setPageId(2);
    pf::testing::drag(*view_, {50, 50}, {150, 80}, 4);
    EXPECT_TRUE(session_->strokes.empty());
    // Wait for the queued store, or page 2 might not be in the cache yet.
    flushStores();
    auto layer = view_->teaImageView();
    ASSERT_EQ(layer->shownStrokes().size(), 1u);
    ASSERT_TRUE(layer->cachedPage(2));
    EXPECT_EQ(layer->cachedPage(2)->startPoints(), layer->shownStrokes());
    // The local stroke is scaled as a received one would be: 0.004 of a board 400 wide is 1.6, not
    // the brush's own 4.
    EXPECT_DOUBLE_EQ(layer->shownStrokes()[0]->lineWidth(), 1.6);
    // The host hears hide first and show last, around the whole touch; a drag between them is no
    // click.
    EXPECT_EQ(host_->lines.front(), "hide");
    EXPECT_TRUE(host_->has("status 0"));
    EXPECT_EQ(host_->lines.back(), "show");
    EXPECT_FALSE(host_->has("click"));

    // A tap is a click on the board (the phone's side tools come and go on it), and no
    // stroke: nothing drawn, stored or sent.
    board_->setCanTouch(true);
    // Drop the drag's lines so that the tap's sequence can be compared whole.
    host_->lines.clear();
    pf::testing::tap(*view_, ui::Point{20, 30});
    EXPECT_EQ(host_->lines, (std::vector<std::string>{"hide", "click", "show"}));
    EXPECT_TRUE(session_->strokes.empty());
    flushStores();
    // Still the one stroke from the drag, both on the layer and in the cache.
    EXPECT_EQ(layer->shownStrokes().size(), 1u);
    EXPECT_EQ(layer->cachedPage(2)->startPoints().size(), 1u);
}

TEST_F(DoodleViewTest, AHeldTouchIsNoClickAndAStrokeNeedsAMove) {
    // The holds below are made by advancing this clock, so the press lengths are exact and the
    // test does not sleep.
    pf::testing::VirtualClockScope clock;
    auto touch = pf::testing::touchDown(*view_, ui::Point{20, 30});
    pf::Clock::advance(0.6);
    pf::testing::touchUp(touch);
    // After 0.6 s without a move the touch is too long for a click and, lacking a move, is no
    // stroke either: it leaves no trace.
    EXPECT_FALSE(host_->has("click"));
    EXPECT_TRUE(session_->strokes.empty());
    EXPECT_TRUE(view_->teaImageView()->shownStrokes().empty());
    // Held, then moved: a stroke from where the finger went down, and no click.
    touch = pf::testing::touchDown(*view_, ui::Point{20, 30});
    pf::Clock::advance(0.2);
    pf::testing::touchMove(touch, {40, 30});
    pf::testing::touchUp(touch);
    EXPECT_FALSE(host_->has("click"));
    ASSERT_EQ(session_->strokes.size(), 1u);
    // Down, one move and up make three points; the time held adds none.
    EXPECT_EQ(session_->strokes[0]->pointsArr()->size(), 3u);
    ASSERT_EQ(view_->teaImageView()->shownStrokes().size(), 1u);
    EXPECT_DOUBLE_EQ(view_->teaImageView()->shownStrokes()[0]->startPoint().x, 20);
}

// A shape is fixed by its start and its latest point, so the local model replaces its point on
// each move, whereas the record keeps the whole path: down, three moves and up make five.
TEST_F(DoodleViewTest, AShapeSendsEveryPointButKeepsOneWithItsBox) {
    view_->selectRect();
    auto touch = pf::testing::touchDown(*view_, ui::Point{100, 100});
    for (ui::Point p : {ui::Point{150, 80}, ui::Point{60, 140}, ui::Point{120, 120}}) pf::testing::touchMove(touch, p);
    pf::testing::touchUp(touch);
    ASSERT_EQ(session_->strokes.size(), 1u);
    EXPECT_EQ(session_->strokes[0]->pointsArr()->size(), 5u);
    auto local = view_->currentDawPointModelList();
    ASSERT_EQ(local->points().size(), 1u);
    // The one point kept is the last position, (120, 120).
    EXPECT_DOUBLE_EQ(local->points()[0]->point().x, 120);
    // The box spans all positions passed, not just the final shape. The move to (150, 80) gives
    // the right and top edges and the one to (60, 140) the left and bottom, so a box taken from
    // the start and end alone would fail here.
    EXPECT_DOUBLE_EQ(local->minDrawPoint().x, 60);
    EXPECT_DOUBLE_EQ(local->minDrawPoint().y, 80);
    EXPECT_DOUBLE_EQ(local->maxDrawPoint().x, 150);
    EXPECT_DOUBLE_EQ(local->maxDrawPoint().y, 140);
}

// Switching the eraser on swaps brush width and colour and remembers the pen's; switching it off
// must bring back both, here red and 4.
TEST_F(DoodleViewTest, TheEraserAndThePenColourToReturnTo) {
    view_->selectRedColor();
    view_->setEraserEnabled(true);
    EXPECT_DOUBLE_EQ(view_->brushWidth(), 40);
    ASSERT_TRUE(view_->brushColor());
    EXPECT_EQ(view_->brushColor()->a, 0);  // the clear layer's colour
    // Pressed twice, the pen colour to return to is still red.
    view_->eraserButtonClick();
    auto touch = pf::testing::touchDown(*view_, ui::Point{100, 100});
    // The eraser's marker image shows only between touch down and touch up, centred on the finger.
    ASSERT_TRUE(view_->drawEraserImageView());
    EXPECT_FALSE(view_->drawEraserImageView()->isHidden());
    pf::testing::touchMove(touch, {130, 110});
    EXPECT_DOUBLE_EQ(view_->drawEraserImageView()->center().x, 130);
    // Over the clear layer the growing eraser stroke has no colour: it clears.
    EXPECT_FALSE(view_->currentDawPointModelList()->lineColor());
    pf::testing::touchUp(touch);
    EXPECT_TRUE(view_->drawEraserImageView()->isHidden());
    view_->setEraserEnabled(false);
    ASSERT_TRUE(view_->brushColor());
    EXPECT_DOUBLE_EQ(view_->brushColor()->r, 1);
    EXPECT_DOUBLE_EQ(view_->brushColor()->g, 0);
    EXPECT_DOUBLE_EQ(view_->brushWidth(), 4);
    EXPECT_EQ(view_->drawTypeNumber(), 4u);

    // The pen after the eraser: drawing mode and pen colour, the eraser flag stays on.
    view_->setEraserEnabled(true);
    view_->selectDoodle();
    // Unlike setEraserEnabled(false), selectDoodle leaves isErasureStatus true, so that flag alone
    // does not tell whether the next stroke erases.
    EXPECT_EQ(view_->teaImageView()->mode(), 0u);
    EXPECT_TRUE(view_->isErasureStatus());
    EXPECT_DOUBLE_EQ(view_->brushColor()->r, 1);
}

// Both ends, 0 and 1, are valid. NaN needs its own row because every ordered comparison with it is
// false: a check that only rejects values below 0 or above 1 would let it through.
TEST_F(DoodleViewTest, ReceivedScrollFractionsOnlyWithinThePage) {
    struct Case {
        float fraction;
        bool reaches;
    };
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<Case> cases = {{std::nanf(""), false}, {inf, false}, {-inf, false}, {-0.1f, false},
                                     {1.5f, false},          {0, true},    {0.5f, true},  {1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        host_->lines.clear();
        view_->srcollAction(c.fraction);
        EXPECT_EQ(host_->lines.size(), c.reaches ? 1u : 0u);
    }
    // A board whose height cannot scroll sends no number.
    view_->setDoodleSize({400, 300});
    view_->tellScrollOffSet();
    EXPECT_TRUE(session_->lines.empty());
    view_->setDoodleSize({400, 600});
    // The range is now 600 - 300 = 300, so an offset of 150 is sent as 0.5.
    view_->mainContainer()->setFrame(ui::Rect(0, 0, 400, 300));
    view_->mainContainer()->setContentOffset({0, 150});
    view_->tellScrollOffSet();
    EXPECT_EQ(session_->lines, std::vector<std::string>{"scroll 0.500000 0"});
}

TEST_F(DoodleViewTest, AReceivedStrokeAfterACleanBringsThePageBackFirst) {
    board_->setPageId(3);
    // The board and the view each hold a page id; both are set to 3 so that the first stroke
    // counts as being for the page shown.
    view_->setPageId(3);
    view_->proDoodleAction(doodleReceived(1 | 4 | 64, 3));
    view_->proDoodleAction(doodleReceived(1 | 4 | 256, 8));  // another page: cached only
    flushStores();
    auto layer = view_->teaImageView();
    EXPECT_EQ(layer->shownStrokes().size(), 1u);
    ASSERT_TRUE(layer->cachedPage(8));
    EXPECT_EQ(layer->pageId(), 3);

    // cleanImage empties the layer but leaves the page's cache, which is what the next stroke is
    // restored from.
    view_->cleanImage();
    EXPECT_TRUE(layer->shownStrokes().empty());
    view_->proDoodleAction(doodleReceived(1 | 4 | 128, 3));
    flushStores();
    // Two, the old stroke and the new one; drawing without restoring first would show one. The
    // cache also holds two, so restoring does not store the old stroke again.
    ASSERT_EQ(layer->shownStrokes().size(), 2u);
    EXPECT_EQ(layer->cachedPage(3)->startPoints().size(), 2u);

    // Cleared locally: the page's cache goes, the host reloads.
    view_->cleanLocalDrawData();
    EXPECT_FALSE(layer->cachedPage(3));
    // Only the current page's cache is dropped; page 8 keeps its stroke.
    EXPECT_TRUE(layer->cachedPage(8));
    EXPECT_TRUE(host_->has("reload"));
}

// A catch-up may come in before the classroom's board has its last size (and, on the phone,
// before it turns to landscape): the strokes rescaled to that size are as wide as the same
// stroke received there, not scaled in place and left at the small board's width.
TEST_F(DoodleViewTest, ACatchUpBeforeTheBoardHasItsSizeIsAsWideAsTheStrokeReceivedLive) {
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "the page shown, rescaled on the turn to landscape" : "another page, shown later");
        build(false, true);
        auto layer = view_->teaImageView();
        // Half the later size each way: a width of 0.004 is 0.8 here and 1.6 on the 400 wide
        // board, which is the difference the test looks for.
        view_->setFrame(ui::Rect(0, 0, 200, 150));
        window_->layoutIfNeeded();
        // The strokes are for page 3 in both rounds; with the board on page 5 they can only be
        // cached until the page is turned.
        board_->setPageId(shown ? 3 : 5);
        view_->setPageId(shown ? 3 : 5);
        view_->restorePageStrokes(3, {doodleReceived(1 | 4 | 256, 3)});
        flushStores();

        view_->setFrame(ui::Rect(0, 0, 400, 300));
        window_->layoutIfNeeded();
        if (shown) {
            layer->reCountPointIsHorizontal(true);
        } else {
            board_->setPageId(3);
            layer->setPageId(3);
            layer->restoreCacheDataWithRoleTypePageIdIsNeedRepairDrawData(0, 3, true);
        }
        // Lets work still pending after the rescale or restore finish before the strokes are read.
        pf::testing::runFor(0.5);
        auto strokes = layer->shownStrokes();
        ASSERT_EQ(strokes.size(), 1u);
        // The same stroke as it is drawn when received at this size.
        board_->setPageId(9);
        auto live = layer->drawViewProDoodleAction(doodleReceived(1 | 4 | 256, 9));
        ASSERT_TRUE(live);
        EXPECT_DOUBLE_EQ(strokes[0]->lineWidth(), live->lineWidth());
        EXPECT_DOUBLE_EQ(strokes[0]->startPoint().x, live->startPoint().x);
        EXPECT_DOUBLE_EQ(strokes[0]->startPoint().y, live->startPoint().y);
    }
}

// Button 0 cancels and button 1 confirms. Pressing clear does nothing by itself; only the
// confirmation reaches the host, and the session as well when canTouch is on.
TEST_F(DoodleViewTest, TheClearConfirmation) {
    board_->setPageId(5);
    // The alert is made by hand and its answer passed straight to the view, so no dialog has to be
    // shown or tapped.
    auto alert = kvr::KVRAlertView::initWithMessageDelegateCancelButtonTitleOtherButtonTitles("确定清空吗?", {}, "取消",
                                                                                              {"确定"});
    view_->clearButtonClick();
    view_->alertViewClickedButtonAtIndex(*alert, 0);
    EXPECT_TRUE(host_->lines.empty());
    EXPECT_TRUE(session_->lines.empty());

    board_->setCanTouch(false);
    view_->alertViewClickedButtonAtIndex(*alert, 1);
    // Clearing follows the rule for drawing: with canTouch off it happens locally and is not sent.
    EXPECT_EQ(host_->lines, std::vector<std::string>{"clean 5"});
    EXPECT_TRUE(session_->lines.empty());
    board_->setCanTouch(true);
    view_->alertViewClickedButtonAtIndex(*alert, 1);
    EXPECT_EQ(session_->lines, std::vector<std::string>{"clean 5"});
}

TEST_F(DoodleViewTest, PhotoAnswersReachTheHost) {
    view_->recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(true, "https://f/1.png", 14,
                                                                                       "40001_4_640001");
    view_->recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(false, "https://f/2.png", 15,
                                                                                       "40001_4_640001");
    // The confirm line comes before the photo it allows, and a refusal adds no photo even though
    // it carries page 15.
    EXPECT_EQ(host_->lines, (std::vector<std::string>{"confirm yes 40001_4_640001", "photo https://f/1.png 14",
                                                      "confirm no 40001_4_640001"}));

    // A refusal's page is -1; an acceptance naming no page that can exist adds none either.
    host_->lines.clear();
    std::vector<std::string> expected;
    // 1 << 40 has 32 zero low bits, so narrowing it to 32 bits before the check would turn it into
    // page 0, a page that can exist. The largest value would narrow to -1.
    for (std::int64_t page : {std::int64_t{-1}, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::max()})
        for (bool accepted : {false, true}) {
            view_->recieveTeacherConfirmRecieveImageOrNotWithRecievedImageUrlPageIdAddAccount(accepted, "https://f/3.png",
                                                                                           page, "40001_4_640001");
            expected.push_back(std::string("confirm ") + (accepted ? "yes" : "no") + " 40001_4_640001");
        }
    // Six confirm lines in loop order and no photo line: the answer itself is still reported when
    // its page is unusable.
    EXPECT_EQ(host_->lines, expected);
}

}  // namespace
}  // namespace doodletest
