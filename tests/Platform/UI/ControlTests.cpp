#include "Platform/UI/Control.h"
#include "TouchTestSupport.h"

namespace {

using touchtest::Recorder;
using ui::Control;
using ui::Point;
using ui::Rect;

// Names of the events sent, in order.
std::string eventName(ui::ControlEvents e) {
    switch (e) {
        case ui::ControlEventTouchDown: return "down";
        case ui::ControlEventTouchDownRepeat: return "repeat";
        case ui::ControlEventTouchDragInside: return "dragIn";
        case ui::ControlEventTouchDragOutside: return "dragOut";
        case ui::ControlEventTouchDragEnter: return "enter";
        case ui::ControlEventTouchDragExit: return "exit";
        case ui::ControlEventTouchUpInside: return "upIn";
        case ui::ControlEventTouchUpOutside: return "upOut";
        case ui::ControlEventTouchCancel: return "cancel";
        default: return "?";
    }
}

class ControlEvents : public touchtest::TouchFixture {
protected:
    void SetUp() override {
        TouchFixture::SetUp();
        control = Control::create(Rect(100, 100, 100, 50));
        window->addSubview(control);
        for (unsigned bit = 0; bit <= 8; ++bit) {
            ui::ControlEvents e = 1u << bit;
            control->addTargetActionForControlEvents(
                [this, e](Control& sender) {
                    EXPECT_EQ(&sender, control.get());
                    log += (log.empty() ? "" : " ") + eventName(e);
                },
                e);
        }
    }
    std::shared_ptr<Control> control;
    std::string log;
};

TEST_F(ControlEvents, TouchSequencesGiveTheirEvents) {
    struct Case {
        const char* name;
        std::vector<Point> path;  // down, moves..., up (control coordinates)
        const char* events;
    };
    // The control is 100 x 50; a touch counts as inside up to 70 points beyond its edges.
    std::vector<Case> cases = {
        {"tap", {{50, 25}}, "down upIn"},
        {"drag inside", {{50, 25}, {90, 40}}, "down dragIn upIn"},
        {"within the slop", {{50, 25}, {169, 25}}, "down dragIn upIn"},
        {"past the slop", {{50, 25}, {171, 25}}, "down exit dragOut upOut"},
        {"above the slop", {{50, 25}, {50, -71}}, "down exit dragOut upOut"},
        {"out and back", {{50, 25}, {50, 200}, {50, 30}}, "down exit dragOut enter dragIn upIn"},
        {"out and stays", {{50, 25}, {50, 200}, {60, 210}}, "down exit dragOut dragOut upOut"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        auto t = pf::testing::touchDown(*control, c.path.front());
        EXPECT_TRUE(control->isHighlighted());
        EXPECT_TRUE(control->isTracking());
        for (size_t i = 1; i < c.path.size(); ++i) pf::testing::touchMove(t, c.path[i]);
        EXPECT_EQ(control->isHighlighted(), control->isTouchInside());
        pf::testing::touchUp(t);
        EXPECT_EQ(log, c.events);
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
        pf::testing::runFor(1);  // no repeat count between cases
    }
}

TEST_F(ControlEvents, CancelRepeatAndDisabled) {
    auto t = pf::testing::touchDown(*control);
    pf::testing::touchCancel(t);
    EXPECT_EQ(log, "down cancel");
    EXPECT_FALSE(control->isHighlighted());

    log.clear();
    pf::testing::tap(*control, std::nullopt, 2);
    EXPECT_EQ(log, "down upIn down repeat upIn");

    // Turned off while pressed: the touch ends without a touch up.
    log.clear();
    pf::testing::runFor(1);
    t = pf::testing::touchDown(*control);
    control->setEnabled(false);
    pf::testing::touchUp(t);
    EXPECT_EQ(log, "down");
    control->setEnabled(true);

    // A disabled control sends nothing and hands the touches to its superview.
    auto holder = Recorder::create(Rect(0, 0, 320, 480));
    window->addSubview(holder);
    holder->addSubview(control);
    log.clear();
    control->setEnabled(false);
    pf::testing::runFor(1);
    pf::testing::tap(*control);
    EXPECT_EQ(log, "");
    EXPECT_EQ(holder->joined(), "began ended");
}

TEST_F(ControlEvents, TargetsRunInOrderAndComeOff) {
    auto c = Control::create(Rect(0, 0, 10, 10));
    std::string order;
    int a = 0, b = 0;
    c->addTargetActionForControlEvents(&a, [&](Control&) { order += "a"; },
                                       ui::ControlEventTouchUpInside | ui::ControlEventValueChanged);
    c->addTargetActionForControlEvents(&b, [&](Control&) { order += "b"; }, ui::ControlEventValueChanged);
    c->addTargetActionForControlEvents([&](Control&) { order += "n"; }, ui::ControlEventValueChanged);
    EXPECT_EQ(c->allControlEvents(), ui::ControlEventTouchUpInside | ui::ControlEventValueChanged);
    EXPECT_EQ(c->allTargets().size(), 3u);

    c->sendActionsForControlEvents(ui::ControlEventTouchUpInside | ui::ControlEventValueChanged);
    EXPECT_EQ(order, "abn");  // once each, however many of their events match

    order.clear();
    c->removeTargetActionForControlEvents(&a, ui::ControlEventValueChanged);
    c->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(order, "bn");
    c->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(order, "bna");

    c->removeTargetActionForControlEvents(nullptr, ui::ControlEventAllEvents);
    EXPECT_TRUE(c->allTargets().empty());

    // An action may remove targets while the send runs.
    order.clear();
    c->addTargetActionForControlEvents(&a, [&](Control& s) {
        order += "a";
        s.removeTargetActionForControlEvents(nullptr, ui::ControlEventAllEvents);
    }, ui::ControlEventValueChanged);
    c->addTargetActionForControlEvents(&b, [&](Control&) { order += "b"; }, ui::ControlEventValueChanged);
    c->sendActionsForControlEvents(ui::ControlEventValueChanged);
    c->sendActionsForControlEvents(ui::ControlEventValueChanged);
    EXPECT_EQ(order, "ab");
}

TEST(ControlStateBits, CombineAsABitSet) {
    auto c = Control::create();
    EXPECT_EQ(c->state(), ui::ControlStateNormal);
    c->setSelected(true);
    c->setHighlighted(true);
    EXPECT_EQ(c->state(), ui::ControlStateSelected | ui::ControlStateHighlighted);
    c->setEnabled(false);  // a disabled control is not highlighted
    EXPECT_EQ(c->state(), ui::ControlStateSelected | ui::ControlStateDisabled);
    EXPECT_FALSE(c->isEnabled());
}

// A control that stops tracking once dragged far enough, as a slider at its end would.
class ShortTrack : public Control {
public:
    static std::shared_ptr<ShortTrack> create(const Rect& f) { return ui::make<ShortTrack>(f); }
    std::string calls;
    bool beginTrackingWithTouchWithEvent(ui::Touch& t, ui::Event* e) override {
        calls += "begin ";
        return Control::beginTrackingWithTouchWithEvent(t, e);
    }
    bool continueTrackingWithTouchWithEvent(ui::Touch& t, ui::Event*) override {
        calls += "continue ";
        return t.locationInView(this).x < 80;
    }
    void endTrackingWithTouchWithEvent(ui::Touch*, ui::Event*) override { calls += "end "; }
    void cancelTrackingWithEvent(ui::Event*) override { calls += "cancel "; }

protected:
    explicit ShortTrack(const Rect& f) : Control(f) {}
};

TEST_F(ControlEvents, TrackingHooksAreCalledUntilTheyStop) {
    auto c = ShortTrack::create(Rect(0, 0, 100, 100));
    window->addSubview(c);
    int drags = 0;
    c->addTargetActionForControlEvents([&](Control&) { ++drags; }, ui::ControlEventTouchDragInside);
    auto t = pf::testing::touchDown(*c, Point{10, 10});
    pf::testing::touchMove(t, Point{50, 10});
    pf::testing::touchMove(t, Point{90, 10});  // tracking stops here
    pf::testing::touchMove(t, Point{95, 10});
    EXPECT_FALSE(c->isTracking());
    pf::testing::touchUp(t);
    EXPECT_EQ(c->calls, "begin continue continue ");
    EXPECT_EQ(drags, 2);

    c->calls.clear();
    t = pf::testing::touchDown(*c, Point{10, 10});
    pf::testing::touchCancel(t);
    EXPECT_EQ(c->calls, "begin cancel ");
}

}  // namespace
