// The floating chat layer on the virtual clock: posting, stacking, fading, recycling,
// and a tick timer that neither keeps the layer alive nor outlives it.

#include "DataTransfer/CourseChat.h"
#include "MemberFixture.h"
#include "Platform/Testing/TestingSupport.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace membertest {
namespace {

using kvr::KVRChatView;
using kvr::KVRChatViewRow;

// A row of a fixed size, so the stack's arithmetic is plain.
class MemberFixedRow : public KVRChatViewRow {
public:
    static std::shared_ptr<MemberFixedRow> make(ui::Float width, ui::Float height) {
        auto row = ui::make<MemberFixedRow>(width);
        row->height = height;
        return row;
    }
    ui::Size getDescSize() const override { return {100, height}; }
    ui::Float height = 30;

    explicit MemberFixedRow(ui::Float width) : KVRChatViewRow(width) {}
};

std::shared_ptr<kvr::CourseChat> memberChat(const std::string& text, int role = 4) {
    auto chat = kvr::CourseChat::create();
    chat->setUserid("40001");
    chat->setRole(role);
    chat->setContent(text);
    chat->setMsgtype(kvr::CourseChat::kTypeText);
    return chat;
}

class MemberChatBubbles : public MemberTest {
protected:
    std::shared_ptr<KVRChatView> layer(ui::Float height = 200, ui::Float rowHeight = 30) {
        auto view = KVRChatView::create();
        view->setFrame({0, 0, 222, height});
        view->setRowMaker([rowHeight](ui::Float width) { return MemberFixedRow::make(width, rowHeight); });
        window_->addSubview(view);
        return view;
    }
    static ui::Float top(const std::shared_ptr<KVRChatViewRow>& row) { return row->frame().origin.y; }
};

TEST_F(MemberChatBubbles, AFirstBubbleSlidesInAndFadesAfterTwentyTicks) {
    auto view = layer();
    view->setModel(memberChat("你好"));
    ASSERT_EQ(view->currentArr().size(), 1u);
    auto row = view->currentArr()[0];
    EXPECT_EQ(row->frame(), ui::Rect(10, 170, 100, 30));
    // Halfway through the post it is between the bottom edge and its place, half shown.
    pf::testing::runFor(0.125);
    const auto shown = row->layer()->presentationState();
    const ui::Float shownTop = shown.position.y - shown.bounds.size.height / 2;
    EXPECT_GT(shownTop, 170);
    EXPECT_LT(shownTop, 200);
    EXPECT_GT(shown.opacity, 0.05);
    EXPECT_LT(shown.opacity, 0.95);
    pf::testing::runFor(0.2);
    EXPECT_EQ(row->layer()->presentationState().opacity, 1);
    // Nineteen ticks later it still shows; the twentieth starts a one-second fade.
    pf::testing::runFor(19.5 - 0.325);
    EXPECT_EQ(view->index(), 19);
    EXPECT_EQ(row->alpha(), 1);
    pf::testing::runFor(1);
    EXPECT_EQ(view->index(), 20);
    EXPECT_EQ(row->alpha(), 0);
    EXPECT_GT(row->layer()->presentationState().opacity, 0);
    pf::testing::runFor(1);
    EXPECT_EQ(row->layer()->presentationState().opacity, 0);
    view->stop();
}

TEST_F(MemberChatBubbles, ABatchStacksInOrderAndFadedRowsKeepTheirPlace) {
    auto view = layer();
    for (const char* text : {"一", "二", "三"}) view->setModel(memberChat(text));
    const auto& rows = view->currentArr();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(top(rows[2]), 170);
    EXPECT_EQ(top(rows[1]), 130);
    EXPECT_EQ(top(rows[0]), 90);
    pf::testing::runFor(22);
    for (auto& row : rows) EXPECT_EQ(row->alpha(), 0);
    // A faded bubble is pushed up like a shown one.
    view->setModel(memberChat("四"));
    EXPECT_EQ(top(view->currentArr()[0]), 50);
    EXPECT_EQ(top(view->currentArr()[3]), 170);
    EXPECT_EQ(view->currentArr()[3]->alpha(), 1);
    view->stop();
}

TEST_F(MemberChatBubbles, RowsThatLeaveTheTopAreParkedAndReused) {
    auto view = layer(100);
    for (int i = 0; i < 4; ++i) view->setModel(memberChat("行" + std::to_string(i)));
    // Tops: 70, 30, -10, -50: the oldest is wholly out (<= -30), and fades with its post.
    EXPECT_EQ(view->rowsMade(), 4u);
    auto oldest = view->currentArr()[0];
    EXPECT_EQ(top(oldest), -50);
    view->setModel(memberChat("行4"));
    // The walk parked the oldest, then took it again for the new line.
    EXPECT_EQ(view->rowsMade(), 4u);
    EXPECT_TRUE(view->cacheArr().empty());
    EXPECT_EQ(view->currentArr().back(), oldest);
    EXPECT_EQ(top(oldest), 70);
    EXPECT_EQ(oldest->alpha(), 1);
    view->stop();
}

TEST_F(MemberChatBubbles, ALoneRowTooTallForTheLayerEndsInvisible) {
    auto tall = layer(100, 90);
    tall->setModel(memberChat("长"));
    EXPECT_EQ(tall->currentArr()[0]->alpha(), 0);
    auto fits = layer(100, 89);
    fits->setModel(memberChat("短"));
    EXPECT_EQ(fits->currentArr()[0]->alpha(), 1);
    tall->stop();
    fits->stop();
}

TEST_F(MemberChatBubbles, CleanCacheAndStopShareOneCounter) {
    auto view = layer();
    view->setModel(memberChat("一"));
    pf::testing::runFor(5);
    view->cleanCache();
    EXPECT_TRUE(view->subviews().empty());
    EXPECT_TRUE(view->currentArr().empty());
    view->setModel(memberChat("二"));
    EXPECT_EQ(top(view->currentArr()[0]), 170);
    EXPECT_EQ(view->currentArr()[0]->index(), 5);
    view->stop();
    EXPECT_FALSE(view->isTicking());
    pf::testing::runFor(30);
    EXPECT_EQ(view->index(), 5);
    EXPECT_EQ(view->currentArr()[0]->alpha(), 1);
    // A new line starts a new timer; the row shown for 30 s without ticks and the new one
    // both carry 5 and fade together, 20 ticks on.
    view->setModel(memberChat("三"));
    EXPECT_EQ(view->currentArr()[1]->index(), 5);
    pf::testing::runFor(19.5);
    EXPECT_EQ(view->index(), 24);
    EXPECT_EQ(view->currentArr()[0]->alpha(), 1);
    pf::testing::runFor(1);
    EXPECT_EQ(view->currentArr()[0]->alpha(), 0);
    EXPECT_EQ(view->currentArr()[1]->alpha(), 0);
    view->stop();
}

// A tick fades a row again only while that changes what shows. Out of the test clock each
// tick comes a little before the fade the last tick began is over (the timer's second is
// counted from before the fade's start); fading a row that shows nothing again would keep
// an animation, and the window's frames, going for as long as the row stays.
TEST_F(MemberChatBubbles, AFadeStartsAgainOnlyWhileTheRowStillShows) {
    const struct {
        const char* what;
        double tickAfterFade;  // seconds after the tick that began the fade
        bool fadesAgain;
    } cases[] = {
        {"halfway through the fade", 0.5, true},
        {"a hair before the fade is over", 1.0 - 1e-6, false},
        {"long after the fade", 3.0, false},
    };
    for (const auto& c : cases) {
        auto view = layer();
        view->setModel(memberChat("你好"));
        // The test takes the timer's place, so it chooses when ticks come.
        view->stop();
        pf::testing::runFor(0.3);
        auto row = view->currentArr()[0];
        for (int tick = 0; tick < KVRChatView::kFadeAge; ++tick) view->recordIndex();
        ASSERT_NE(row->layer()->animationForKey("opacity"), nullptr) << c.what << ": the fade began";
        pf::testing::runFor(c.tickAfterFade);
        view->recordIndex();
        // Past the end of the first fade: only a fade begun again still runs.
        pf::testing::runFor(0.6);
        EXPECT_EQ(row->layer()->animationForKey("opacity") != nullptr, c.fadesAgain) << c.what;
        pf::testing::runFor(1);
        EXPECT_EQ(row->layer()->presentationState().opacity, 0) << c.what;
        view->removeFromSuperview();
    }
}

TEST_F(MemberChatBubbles, TheTimerDoesNotOwnTheLayerAndEndsWithIt) {
    std::weak_ptr<KVRChatView> gone;
    {
        auto view = layer();
        view->setModel(memberChat("一"));
        view->removeFromSuperview();
        gone = view;
    }
    // Nothing but the timer could hold it: it is gone, and later ticks find nothing.
    EXPECT_TRUE(gone.expired());
    pf::testing::runFor(25);
    EXPECT_TRUE(gone.expired());
}

TEST_F(MemberChatBubbles, TheLiveLayerLetsTapsThroughAndTheReplayLayerDoesNot) {
    auto live = layer();
    live->setModel(memberChat("你好"));
    pf::testing::runFor(0.3);
    const ui::Rect row = live->currentArr()[0]->frame();
    const ui::Point onRow{row.midX(), row.midY()};
    EXPECT_TRUE(live->passesTouches());
    EXPECT_EQ(live->hitTestWithEvent(onRow, nullptr), nullptr);
    EXPECT_EQ(live->hitTestWithEvent({200, 20}, nullptr), nullptr);
    auto replay = KVRChatView::initWithIsPlayback(true);
    EXPECT_FALSE(replay->passesTouches());
    EXPECT_TRUE(replay->isUserInteractionEnabled());
    EXPECT_TRUE(replay->isPlayback());
}

}  // namespace
}  // namespace membertest
