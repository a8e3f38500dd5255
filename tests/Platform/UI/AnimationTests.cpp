/*
 * Tests timing curves on their own, then animations on layers: a test adds an animation, moves a
 * virtual clock and compares the layer's presentation value with one worked out by hand. The model
 * value must stay as it was throughout. Delegates write starts and stops into a shared log, and
 * since these are delivered on the main queue, a test has to run the clock or drain the queue
 * before reading it. The last tests deal with who keeps an animation, its delegate and its layer
 * alive.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/AnimationEngine.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/View.h"

namespace {

using ui::AnimationValue;
using ui::BasicAnimation;
using ui::Color;
using ui::FillMode;
using ui::KeyframeAnimation;
using ui::MediaTimingFunction;
using ui::Point;
using ui::Rect;
using ui::Size;

// A value of another kind records a failure and gives NAN, which compares unequal to everything,
// so the caller's own check fails too instead of passing on a made-up number.
double number(const AnimationValue& v) {
    auto* d = std::get_if<double>(&v);
    EXPECT_NE(d, nullptr);
    return d ? *d : NAN;
}

// Logs start and stop of the animations it is the delegate of, under a name each.
struct AnimationLog {
    std::vector<std::string> events;
};
// Several recorders can share one log, which then shows the order of events across animations. The
// log is held by shared_ptr, so it can still be read after the animation and its recorder are
// gone.
struct AnimationRecorder : ui::AnimationDelegate {
    AnimationRecorder(std::shared_ptr<AnimationLog> log, std::string name)
        : log(std::move(log)), name(std::move(name)) {}
    void animationDidStart(const std::shared_ptr<ui::Animation>&) override { log->events.push_back(name + ":start"); }
    // "done" means the animation ran to its end, "cut" that it was replaced, removed or lost its
    // layer before that.
    void animationDidStopFinished(const std::shared_ptr<ui::Animation>&, bool finished) override {
        log->events.push_back(name + (finished ? ":done" : ":cut"));
    }
    std::shared_ptr<AnimationLog> log;
    std::string name;
};

// Passing 0 as the duration leaves it open: a lone animation then takes the default of a quarter
// second, and a child takes the duration of its group.
std::shared_ptr<BasicAnimation> fade(double from, double to, double duration) {
    auto a = BasicAnimation::animationWithKeyPath("opacity");
    a->setFromValue(from);
    a->setToValue(to);
    a->setDuration(duration);
    return a;
}

// The clock is declared first, so it is in force before the layer exists and is destroyed after
// the layer and the log.
class AnimationTest : public ::testing::Test {
protected:
    double opacity() const { return number(layer->presentationValue("opacity")); }
    // Moves the clock to `t` seconds after the start of the test.
    void at(double t) { pf::testing::runFor(t - ui::mediaTime()); }

    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Layer> layer = ui::Layer::create();
    std::shared_ptr<AnimationLog> log = std::make_shared<AnimationLog>();
};

TEST(MediaTimingFunction, NamedCurvesAtQuarterPoints) {
    struct Case {
        const char* name;
        double at25, at50, at75;
    };
    // The numbers check each other: ease-in and ease-out mirror each other, so ease-in at 0.25 is
    // 1 - 0.906535 = 0.093465, and ease-in-ease-out mirrors itself, with 0.129162 + 0.870838 = 1.
    const Case cases[] = {
        {ui::MediaTimingFunctionLinear, 0.25, 0.5, 0.75},
        {ui::MediaTimingFunctionEaseIn, 0.093465, 0.315357, 0.621862},
        {ui::MediaTimingFunctionEaseOut, 0.378138, 0.684643, 0.906535},
        {ui::MediaTimingFunctionEaseInEaseOut, 0.129162, 0.5, 0.870838},
        {ui::MediaTimingFunctionDefault, 0.408511, 0.802403, 0.960459},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = MediaTimingFunction::functionWithName(c.name);
        EXPECT_NEAR(f.evaluate(0.25), c.at25, 1e-5);
        EXPECT_NEAR(f.evaluate(0.5), c.at50, 1e-5);
        EXPECT_NEAR(f.evaluate(0.75), c.at75, 1e-5);
        // The ends are compared exactly: a curve solved numerically must still give precisely 0
        // and 1, or a finished animation would stop just short of its end value.
        EXPECT_EQ(f.evaluate(0), 0);
        EXPECT_EQ(f.evaluate(1), 1);
    }
}

TEST(MediaTimingFunction, SpringOvershootsOnlyWhenUnderdamped) {
    // The highest of 1001 evenly spaced samples. A peak above 1 means the spring ran past its
    // target; with damping of 1 or more it may exceed 1 only by rounding.
    auto peak = [](const MediaTimingFunction& f) {
        double m = 0;
        for (int i = 0; i <= 1000; ++i) m = std::max(m, f.evaluate(i / 1000.0));
        return m;
    };
    EXPECT_GT(peak(MediaTimingFunction::springWithDampingVelocity(0.3, 0, 1)), 1.2);
    EXPECT_LE(peak(MediaTimingFunction::springWithDampingVelocity(1, 0, 1)), 1.0 + 1e-9);
    EXPECT_LE(peak(MediaTimingFunction::springWithDampingVelocity(2, 0, 1)), 1.0 + 1e-9);
    // Starting velocity pushes the start along faster.
    EXPECT_GT(MediaTimingFunction::springWithDampingVelocity(1, 5, 1).evaluate(0.05),
              MediaTimingFunction::springWithDampingVelocity(1, 0, 1).evaluate(0.05));
}

TEST_F(AnimationTest, ValuesFollowTheCurveOnTheClockAndLeaveTheModelAlone) {
    struct Case {
        const char* curve;
        double expectedAtQuarter;
    };
    const Case cases[] = {{ui::MediaTimingFunctionLinear, 0.25},
                          {ui::MediaTimingFunctionEaseIn, 0.093465},
                          {ui::MediaTimingFunctionEaseOut, 0.378138},
                          {ui::MediaTimingFunctionEaseInEaseOut, 0.129162}};
    // A model value that is neither end of the fade, so a reading of the model cannot be mistaken
    // for one of the animation.
    layer->setOpacity(0.5);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curve);
        auto a = fade(0, 1, 2);
        a->setTimingFunction(MediaTimingFunction::functionWithName(c.curve));
        layer->addAnimationForKey(a, "fade");
        // Half a second of two is a quarter of the way, where the curves differ clearly from each
        // other.
        pf::testing::runFor(0.5);
        EXPECT_NEAR(opacity(), c.expectedAtQuarter, 1e-5);
        EXPECT_EQ(layer->opacity(), 0.5);
        EXPECT_EQ(layer->presentationState().opacity, opacity());
        // The remaining 1.5 seconds bring the animation to its end. It leaves the layer, and the
        // presentation falls back to the model's 0.5 rather than staying at 1.
        pf::testing::runFor(1.5);
        EXPECT_TRUE(layer->animationKeys().empty());
        EXPECT_EQ(opacity(), 0.5);
    }
}

TEST_F(AnimationTest, FromToByCombinationsUseTheModelForTheMissingEnd) {
    struct Case {
        const char* label;
        AnimationValue from, to, by;
        double half;
    };
    // Halfway values with a model opacity of 0.6, where {} is an end not given. "from by" runs 0.2
    // to 0.6, so 0.4; "by to" runs 1.0 - 0.4 = 0.6 to 1.0, so 0.8; "from" runs 0 to the model, so
    // 0.3; "to" runs from the model to 1.0, so 0.8; "by" runs 0.6 to 0.8, so 0.7.
    const Case cases[] = {
        {"from to", 0.0, 1.0, {}, 0.5},  {"from by", 0.2, {}, 0.4, 0.4},  {"by to", {}, 1.0, 0.4, 0.8},
        {"from", 0.0, {}, {}, 0.3},      {"to", {}, 1.0, {}, 0.8},        {"by", {}, {}, 0.2, 0.7},
    };
    layer->setOpacity(0.6);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto a = BasicAnimation::animationWithKeyPath("opacity");
        a->setFromValue(c.from);
        a->setToValue(c.to);
        a->setByValue(c.by);
        a->setDuration(1);
        layer->addAnimationForKey(a, "k");
        pf::testing::runFor(0.5);
        EXPECT_NEAR(opacity(), c.half, 1e-9);
        // Lets the animation end, so that the next row begins with nothing left on the layer.
        pf::testing::runFor(0.5);
    }
}

TEST_F(AnimationTest, DefaultDurationIsAQuarterSecond) {
    auto a = fade(0, 1, 0);
    a->setDelegate(std::make_shared<AnimationRecorder>(log, "a"));
    layer->addAnimationForKey(a, "fade");
    // Half of 0.25 seconds, so a linear fade from 0 to 1 stands at 0.5; this also shows that an
    // animation without a timing function runs linearly.
    at(0.125);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    at(0.25);
    EXPECT_EQ(log->events, (std::vector<std::string>{"a:start", "a:done"}));
}

TEST_F(AnimationTest, DelegateHearsStartAndStopWithTheFinishedFlag) {
    auto a = fade(0, 1, 1);
    a->setDelegate(std::make_shared<AnimationRecorder>(log, "a"));
    layer->addAnimationForKey(a, "one");
    auto b = fade(0, 1, 1);
    b->setDelegate(std::make_shared<AnimationRecorder>(log, "b"));
    layer->addAnimationForKey(b, "two");
    auto c = fade(0, 1, 1);
    c->setDelegate(std::make_shared<AnimationRecorder>(log, "c"));
    layer->addAnimationForKey(c, "three");
    // Starts are delivered through the main queue too, so nothing is in the log before it is
    // drained.
    pf::testing::drainMain();
    EXPECT_EQ(log->events, (std::vector<std::string>{"a:start", "b:start", "c:start"}));
    log->events.clear();

    // Replaced under its key, removed by key, ended by the clock.
    auto a2 = fade(1, 0, 2);
    a2->setDelegate(std::make_shared<AnimationRecorder>(log, "a2"));
    layer->addAnimationForKey(a2, "one");
    layer->removeAnimationForKey("two");
    // Replacing an animation moves its key to the end of the list: "one" was added first and now
    // comes after "three".
    EXPECT_EQ(layer->animationKeys(), (std::vector<std::string>{"three", "one"}));
    EXPECT_TRUE(log->events.empty()) << "stops are told on a later turn";
    pf::testing::drainMain();
    EXPECT_EQ(log->events, (std::vector<std::string>{"a:cut", "b:cut", "a2:start"}));
    log->events.clear();

    at(0.99);
    EXPECT_TRUE(log->events.empty());
    // Only the third animation is left from the start of the test, and its second is over. The
    // replacement under "one" lasts two seconds, so removing everything now cuts it.
    at(1);
    EXPECT_EQ(log->events, (std::vector<std::string>{"c:done"}));
    layer->removeAllAnimations();
    pf::testing::drainMain();
    EXPECT_EQ(log->events, (std::vector<std::string>{"c:done", "a2:cut"}));
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->animationForKey("one"), nullptr);
}

TEST_F(AnimationTest, TheLayerKeepsACopySoOneAnimationCanStartSeveralLayersApart) {
    std::vector<std::shared_ptr<ui::Layer>> dots{ui::Layer::create(), ui::Layer::create(), ui::Layer::create()};
    auto a = fade(0, 1, 1);
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // The same object is added three times with a later begin time each round, 0, 0.2 and 0.4
        // seconds. Without a copy in each layer the last begin time would apply to all three dots.
        a->setBeginTime(ui::mediaTime() + 0.2 * static_cast<double>(i));
        dots[i]->addAnimationForKey(a, "pulse");
    }
    a->setToValue(0.0);  // changes nothing already added
    // The dots are 0.5, 0.3 and 0.1 seconds into their one-second fades, which are also their
    // opacities.
    at(0.5);
    EXPECT_NEAR(number(dots[0]->presentationValue("opacity")), 0.5, 1e-9);
    EXPECT_NEAR(number(dots[1]->presentationValue("opacity")), 0.3, 1e-9);
    EXPECT_NEAR(number(dots[2]->presentationValue("opacity")), 0.1, 1e-9);
    EXPECT_NE(dots[0]->animationForKey("pulse"), a);
}

TEST_F(AnimationTest, RepeatCountFractionsAndForever) {
    auto twice = fade(0, 1, 1);
    twice->setRepeatCount(2);
    twice->setDelegate(std::make_shared<AnimationRecorder>(log, "twice"));
    layer->addAnimationForKey(twice, "twice");
    auto other = ui::Layer::create();
    auto forever = fade(0, 1, 1);
    forever->setRepeatCount(INFINITY);
    forever->setDelegate(std::make_shared<AnimationRecorder>(log, "forever"));
    other->addAnimationForKey(forever, "forever");
    auto third = ui::Layer::create();
    auto partial = fade(0, 1, 1);
    partial->setRepeatCount(1.5);
    partial->setFillMode(FillMode::Forwards);
    partial->setRemovedOnCompletion(false);
    third->addAnimationForKey(partial, "partial");

    // The first cycle is over and the second is a quarter through, so the value starts again from
    // 0 instead of carrying on past 1.
    at(1.25);
    EXPECT_NEAR(opacity(), 0.25, 1e-9);
    at(2);
    EXPECT_EQ(opacity(), 1) << "back to the model";
    EXPECT_NEAR(number(third->presentationValue("opacity")), 0.5, 1e-9) << "held where the half cycle ended";
    // An endless repeat keeps its phase over many cycles: after 100 full ones it is 0.75 into the
    // next. It has no end to report, so the log holds its start but no stop.
    at(100.75);
    EXPECT_NEAR(number(other->presentationValue("opacity")), 0.75, 1e-9);
    EXPECT_EQ(log->events, (std::vector<std::string>{"twice:start", "forever:start", "twice:done"}));
    EXPECT_EQ(other->animationKeys(), std::vector<std::string>{"forever"});
}

TEST_F(AnimationTest, AutoreversePlaysBackAndRepeatDurationCutsCycles) {
    auto a = fade(0, 1, 1);
    a->setAutoreverses(true);
    layer->addAnimationForKey(a, "pingpong");
    auto other = ui::Layer::create();
    auto b = fade(0, 1, 1);
    b->setAutoreverses(true);
    b->setRepeatDuration(2.5);
    other->addAnimationForKey(b, "limited");

    at(0.25);
    EXPECT_NEAR(opacity(), 0.25, 1e-9);
    // The way back takes another second, so 1.25 is a quarter into it and gives 1 - 0.25 = 0.75.
    // One cycle there and back lasts 2 seconds, twice the duration.
    at(1.25);
    EXPECT_NEAR(opacity(), 0.75, 1e-9);
    at(1.9);
    EXPECT_NEAR(opacity(), 0.1, 1e-9);
    at(2);
    EXPECT_TRUE(layer->animationKeys().empty());
    // The limit of 2.5 seconds counts both ways of a cycle: the first ends at 2, the second is now
    // 0.25 into its way forward and is cut half a second after it began.
    at(2.25);
    EXPECT_NEAR(number(other->presentationValue("opacity")), 0.25, 1e-9);
    at(2.5);
    EXPECT_TRUE(other->animationKeys().empty());
}

TEST_F(AnimationTest, BeginTimeWaitsAndBackwardsFillShowsTheStartMeanwhile) {
    layer->setOpacity(0.9);
    auto late = fade(0, 1, 1);
    late->setBeginTime(ui::mediaTime() + 0.5);
    late->setDelegate(std::make_shared<AnimationRecorder>(log, "late"));
    layer->addAnimationForKey(late, "late");
    auto other = ui::Layer::create();
    auto held = fade(0.2, 1, 1);
    // Converting the media time from no layer gives a time that works as the base for a begin
    // time, just as the plain media time does for the first animation.
    held->setBeginTime(layer->convertTimeFromLayer(ui::mediaTime(), nullptr) + 0.5);
    held->setFillMode(FillMode::Backwards);
    other->addAnimationForKey(held, "held");

    // Both animations still wait. Without a fill the model's 0.9 shows; with a backwards fill the
    // from value 0.2 shows before the start. The delegate hears nothing until the begin time is
    // reached.
    at(0.25);
    EXPECT_EQ(opacity(), 0.9);
    EXPECT_NEAR(number(other->presentationValue("opacity")), 0.2, 1e-9);
    EXPECT_TRUE(log->events.empty());
    at(0.5);
    EXPECT_EQ(log->events, std::vector<std::string>{"late:start"});
    at(0.75);
    EXPECT_NEAR(opacity(), 0.25, 1e-9);
    at(1.5);
    EXPECT_EQ(log->events, (std::vector<std::string>{"late:start", "late:done"}));
}

TEST_F(AnimationTest, FillForwardsHoldsOnlyWhileTheAnimationIsKept) {
    struct Case {
        FillMode fill;
        bool removed;
        double after;
        bool listed;
    };
    // A forwards fill works only while the animation stays on its layer: in the last row it is
    // removed at its end and the model's 1.0 returns. The third row is the reverse, an animation
    // still listed that no longer has any effect.
    const Case cases[] = {
        {FillMode::Forwards, false, 0.0, true},
        {FillMode::Both, false, 0.0, true},
        {FillMode::Removed, false, 1.0, true},
        {FillMode::Forwards, true, 1.0, false},
    };
    for (const auto& c : cases) {
        auto l = ui::Layer::create();
        auto a = fade(1, 0, 0.2);
        a->setFillMode(c.fill);
        a->setRemovedOnCompletion(c.removed);
        auto logged = std::make_shared<AnimationLog>();
        a->setDelegate(std::make_shared<AnimationRecorder>(logged, "a"));
        l->addAnimationForKey(a, "out");
        pf::testing::runFor(0.2);
        EXPECT_EQ(number(l->presentationValue("opacity")), c.after);
        EXPECT_EQ(!l->animationKeys().empty(), c.listed);
        // The end is reported once in each case, whether the animation stays listed or not, so a
        // held animation counts as finished.
        EXPECT_EQ(logged->events, (std::vector<std::string>{"a:start", "a:done"}));
        // A held value must not wear off with time, and a dropped one must not come back.
        pf::testing::runFor(5);
        EXPECT_EQ(number(l->presentationValue("opacity")), c.after);
    }
}

TEST_F(AnimationTest, KeyFramesLinearDiscretePacedAndSegmentTiming) {
    // Plays the key frames for one second on a new layer. Times in the list are relative to the
    // moment of adding and have to rise, as the clock is moved on by the difference; the closing
    // second takes the animation past its end.
    auto run = [&](std::shared_ptr<KeyframeAnimation> k, std::vector<std::pair<double, double>> expected) {
        auto l = ui::Layer::create();
        k->setDuration(1);
        l->addAnimationForKey(k, "k");
        double start = ui::mediaTime();
        for (auto [t, v] : expected) {
            pf::testing::runFor(start + t - ui::mediaTime());
            EXPECT_NEAR(number(l->presentationValue("opacity")), v, 1e-6) << "at " << t;
        }
        pf::testing::runFor(1);
    };
    {
        SCOPED_TRACE("linear with key times");
        auto k = KeyframeAnimation::animationWithKeyPath("opacity");
        k->setValues({0.0, 1.0, 0.5});
        k->setKeyTimes({0, 0.8, 1});
        // 0.4 is halfway to the key time 0.8, so 0.5. 0.9 is halfway between 0.8 and 1, so the
        // value is midway from 1.0 to 0.5, which is 0.75.
        run(k, {{0.4, 0.5}, {0.8, 1.0}, {0.9, 0.75}});
    }
    {
        SCOPED_TRACE("evenly spaced when key times do not match");
        auto k = KeyframeAnimation::animationWithKeyPath("opacity");
        k->setValues({0.0, 1.0, 0.0});
        // Two key times for three values do not fit, so they are dropped and the values stand at
        // 0, 0.5 and 1.
        k->setKeyTimes({0, 1});
        run(k, {{0.25, 0.5}, {0.5, 1.0}, {0.75, 0.5}});
    }
    {
        SCOPED_TRACE("discrete");
        auto k = KeyframeAnimation::animationWithKeyPath("opacity");
        k->setValues({0.1, 0.5, 0.9});
        k->setCalculationMode(ui::CalculationMode::Discrete);
        // Discrete values do not blend: each of the three holds for a third of the duration, so
        // 0.1, 0.4 and 0.7 fall into the first, second and third.
        run(k, {{0.1, 0.1}, {0.4, 0.5}, {0.7, 0.9}});
    }
    {
        SCOPED_TRACE("paced ignores key times");
        auto k = KeyframeAnimation::animationWithKeyPath("opacity");
        k->setValues({0.0, 0.25, 1.0});
        k->setKeyTimes({0, 0.9, 1});
        k->setCalculationMode(ui::CalculationMode::Paced);
        // Pacing shares out time by distance. The steps are 0.25 and 0.75 long, so the value moves
        // at constant speed and equals the time; with the key time 0.9 it would be only about
        // 0.056 at 0.2.
        run(k, {{0.2, 0.2}, {0.5, 0.5}});
    }
    {
        SCOPED_TRACE("segment timing");
        auto k = KeyframeAnimation::animationWithKeyPath("opacity");
        k->setValues({0.0, 1.0, 0.0});
        k->setTimingFunctions({MediaTimingFunction::functionWithName(ui::MediaTimingFunctionEaseIn),
                               MediaTimingFunction::functionWithName(ui::MediaTimingFunctionEaseOut)});
        // Each segment has its own curve, read here at its midpoint. The second segment falls from
        // 1 to 0, so the ease-out progress of 0.684643 is taken away from 1.
        run(k, {{0.25, 0.315357}, {0.75, 1 - 0.684643}});
    }
}

TEST_F(AnimationTest, GroupRunsChildrenOnItsTimeLineAndHoldsTheEnd) {
    // Zoom and fade in, held at the end state; the pattern of a modal's appearance.
    auto scale = BasicAnimation::animationWithKeyPath("transform");
    scale->setFromValue(ui::Transform3D::makeScale(0.8, 0.8, 1));
    scale->setToValue(ui::Transform3D::identity());
    // Neither this fade nor the scale has a duration of its own, so both last the group's 0.2
    // seconds and not the default quarter second, as the halfway values at 0.1 show.
    auto show = fade(0, 1, 0);
    auto late = BasicAnimation::animationWithKeyPath("position.x");
    late->setFromValue(0.0);
    late->setToValue(100.0);
    // A child's begin time counts from the start of the group, so this one runs from 0.1 to 0.15.
    late->setBeginTime(0.1);
    late->setDuration(0.05);
    auto group = ui::AnimationGroup::animation();
    group->setAnimations({scale, show, late});
    group->setDuration(0.2);
    group->setFillMode(FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    group->setDelegate(std::make_shared<AnimationRecorder>(log, "group"));
    layer->setPosition({7, 7});
    layer->addAnimationForKey(group, "appear");

    at(0.1);
    EXPECT_NEAR(opacity(), 0.5, 1e-9);
    EXPECT_NEAR(number(layer->presentationValue("transform.scale")), 0.9, 1e-9);
    EXPECT_NEAR(number(layer->presentationValue("position.x")), 0, 1e-9);
    at(0.125);
    EXPECT_NEAR(number(layer->presentationValue("position.x")), 50, 1e-9);
    // 0.175 lies after the child's end but inside the group, so position.x shows the model's 7
    // again.
    at(0.175);
    EXPECT_EQ(number(layer->presentationValue("position.x")), 7) << "a child past its end gives nothing";
    at(0.2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"group:start", "group:done"}));
    // Long after its end the group still holds the last values of the children that filled it,
    // because it fills forwards and is not removed.
    at(3);
    EXPECT_EQ(opacity(), 1);
    EXPECT_NEAR(number(layer->presentationValue("transform.scale")), 1, 1e-9);
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"appear"});
}

TEST_F(AnimationTest, GroupHeldAtItsEndKeepsChildrenThatEndWithIt) {
    // A fade-out group held at its end must stay invisible, not snap back to the model.
    auto shrink = KeyframeAnimation::animationWithKeyPath("transform");
    shrink->setValues({ui::Transform3D::makeScale(1, 1, 1), ui::Transform3D::makeScale(0.8, 0.8, 1)});
    auto out = fade(1, 0, 0);
    auto group = ui::AnimationGroup::animation();
    group->setAnimations({shrink, out});
    group->setDuration(0.2);
    group->setFillMode(FillMode::Forwards);
    group->setRemovedOnCompletion(false);
    layer->addAnimationForKey(group, "disappear");
    // The group ended at 0.2. Its children end at that same moment, and must count as still in
    // effect at the held end, unlike a child that ends earlier inside its group.
    at(0.5);
    EXPECT_EQ(opacity(), 0);
    EXPECT_NEAR(number(layer->presentationValue("transform.scale")), 0.8, 1e-9);
    EXPECT_EQ(layer->opacity(), 1);
}

TEST_F(AnimationTest, KeyPathsReachTheirParts) {
    struct Case {
        const char* keyPath;
        AnimationValue from, to, half;
    };
    const double pi = std::acos(-1.0);
    const Case cases[] = {
        {"position", Point{0, 0}, Point{10, 20}, Point{5, 10}},
        {"position.y", 0.0, 30.0, 15.0},
        {"bounds", Rect(0, 0, 10, 10), Rect(10, 0, 30, 50), Rect(5, 0, 20, 30)},
        {"bounds.size", Size{10, 10}, Size{20, 30}, Size{15, 20}},
        {"backgroundColor", Color::red(), Color::blue(), Color{0.5, 0, 0.5, 1}},
        {"transform.rotation.z", 0.0, pi, pi / 2},
        {"transform.translation.x", 0.0, 40.0, 20.0},
        {"transform.scale", 1.0, 2.0, 1.5},
        {"cornerRadius", 0.0, 8.0, 4.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keyPath);
        auto l = ui::Layer::create();
        l->setFrame(Rect(0, 0, 40, 40));
        // A copy of the model taken before the animation, to compare with afterwards.
        auto model = l->modelState();
        auto a = BasicAnimation::animationWithKeyPath(c.keyPath);
        a->setFromValue(c.from);
        a->setToValue(c.to);
        a->setDuration(1);
        l->addAnimationForKey(a, "k");
        pf::testing::runFor(0.5);
        AnimationValue got = l->presentationValue(c.keyPath);
        // Numbers are compared with a little slack for rounding; points, sizes, rectangles and
        // colours have to match exactly.
        if (std::holds_alternative<double>(c.half))
            EXPECT_NEAR(number(got), std::get<double>(c.half), 1e-9);
        else
            EXPECT_EQ(got, c.half);
        EXPECT_EQ(l->modelState().position, model.position);
        EXPECT_EQ(l->modelState().transform, model.transform);
        pf::testing::runFor(0.5);
    }
    // A part of the transform keeps the rest of it.
    auto l = ui::Layer::create();
    l->setAffineTransform(ui::AffineTransform::makeTranslation(5, 6));
    auto a = BasicAnimation::animationWithKeyPath("transform.scale");
    a->setFromValue(1.0);
    a->setToValue(3.0);
    a->setDuration(1);
    l->addAnimationForKey(a, "k");
    // Halfway from 1 to 3 the scale is 2, while the translation of 5 and 6 from the model must
    // survive.
    pf::testing::runFor(0.5);
    auto t = l->presentationState().transform;
    EXPECT_NEAR(t.a, 2, 1e-9);
    EXPECT_NEAR(t.d, 2, 1e-9);
    EXPECT_NEAR(t.tx, 5, 1e-9);
    EXPECT_NEAR(t.ty, 6, 1e-9);
    // Unknown key paths and values of the wrong kind are ignored.
    EXPECT_FALSE(ui::hasValue(l->presentationValue("nonsense")));
    auto wrong = BasicAnimation::animationWithKeyPath("opacity");
    // A point cannot be an opacity, so this animation has no effect and the model's 1 is read.
    wrong->setToValue(Point{1, 1});
    l->addAnimationForKey(wrong, "wrong");
    pf::testing::runFor(0.1);
    EXPECT_EQ(number(l->presentationValue("opacity")), 1);
}

TEST_F(AnimationTest, StrokeEndOfAShapeLayer) {
    auto shape = ui::ShapeLayer::create();
    auto a = BasicAnimation::animationWithKeyPath("strokeEnd");
    a->setFromValue(0.0);
    a->setToValue(1.0);
    a->setDuration(2);
    shape->addAnimationForKey(a, "draw");
    pf::testing::runFor(0.5);
    // A quarter of the two seconds has passed, so a quarter of the stroke shows, while the model's
    // stroke end remains 1.
    EXPECT_NEAR(shape->presentationState().strokeEnd, 0.25, 1e-9);
    EXPECT_EQ(shape->strokeEnd(), 1);
}

TEST_F(AnimationTest, LeavingTheTreeOrDyingStopsAnimationsUnfinished) {
    auto parent = ui::View::create(Rect(0, 0, 100, 100));
    auto child = ui::View::create(Rect(0, 0, 10, 10));
    auto grandchild = ui::View::create(Rect(0, 0, 5, 5));
    parent->addSubview(child);
    child->addSubview(grandchild);
    auto a = fade(0, 1, 1);
    a->setDelegate(std::make_shared<AnimationRecorder>(log, "child"));
    child->layer()->addAnimationForKey(a, "k");
    auto b = fade(0, 1, 1);
    b->setDelegate(std::make_shared<AnimationRecorder>(log, "grandchild"));
    grandchild->layer()->addAnimationForKey(b, "k");
    auto c = fade(0, 1, 1);
    c->setDelegate(std::make_shared<AnimationRecorder>(log, "dying"));
    layer->addAnimationForKey(c, "k");
    pf::testing::drainMain();
    // Drops the three starts, so that the list below holds stops only.
    log->events.clear();

    // Taking the child out of its parent also stops the animations of the views below it. Its
    // layer is still alive through the child variable, so it is leaving the tree that cuts them,
    // whereas the reset below destroys a layer together with its animation.
    child->removeFromSuperview();
    layer.reset();
    // Longer than the animations would have lasted, so a later "done" for one already cut would
    // show up in the log.
    pf::testing::runFor(2);
    EXPECT_EQ(log->events, (std::vector<std::string>{"child:cut", "grandchild:cut", "dying:cut"}));
}

// Holds itself through its own animation, as a dismissing dialog does.
struct SelfHolding : ui::AnimationDelegate {
    explicit SelfHolding(std::shared_ptr<bool> stopped) : stopped(std::move(stopped)) {}
    void animationDidStopFinished(const std::shared_ptr<ui::Animation>&, bool) override { *stopped = true; }
    // The object owns this layer, the layer keeps the animation, and the animation keeps the
    // object as its delegate. The ring holds all three alive until the animation leaves the layer.
    std::shared_ptr<ui::Layer> layer = ui::Layer::create();
    // Shared with the test, which has to read the flag after this object is gone.
    std::shared_ptr<bool> stopped;
};

TEST_F(AnimationTest, TheAnimationKeepsItsDelegateUntilItStops) {
    auto stopped = std::make_shared<bool>(false);
    std::weak_ptr<SelfHolding> weak;
    {
        auto holder = std::make_shared<SelfHolding>(stopped);
        weak = holder;
        auto a = fade(1, 0, 0.2);
        a->setDelegate(holder);
        holder->layer->addAnimationForKey(a, "out");
    }
    // The local pointer went out of scope above, so halfway through the fade only the animation
    // still keeps the holder.
    pf::testing::runFor(0.1);
    EXPECT_FALSE(weak.expired());
    pf::testing::runFor(0.1);
    EXPECT_TRUE(*stopped);
    EXPECT_TRUE(weak.expired()) << "released once the finished animation left its layer";
}

// A queue that drops its tasks (tests reset it between cases) drops the end it would have
// run: the animation goes with it, so a delegate holding the layer's owner is let go, and
// nobody is told, as the queue that would carry the news is gone.
TEST_F(AnimationTest, DroppedEndTaskLetsTheAnimationGo) {
    // The count is not tied to one layer, so it is compared with what it was before and not with
    // zero.
    const std::size_t runningBefore = ui::AnimationEngine::runningCount();
    auto kept = fade(0, 1, 0.2);
    kept->setFillMode(FillMode::Forwards);
    kept->setRemovedOnCompletion(false);
    layer->addAnimationForKey(kept, "kept");
    // Runs past the end of the 0.2 second fade, so this animation has had its end task and is
    // merely being held when the queue is reset.
    pf::testing::runFor(0.3);
    ASSERT_TRUE(layer->animationForKey("kept"));
    auto stopped = std::make_shared<bool>(false);
    std::weak_ptr<SelfHolding> weak;
    {
        auto holder = std::make_shared<SelfHolding>(stopped);
        weak = holder;
        auto a = fade(1, 0, 0.2);
        a->setDelegate(holder);
        holder->layer->addAnimationForKey(a, "out");
    }
    // The second animation has just been added and its end still waits in the queue. Dropping that
    // task must also break the ring through its delegate, or holder and layer would stay alive for
    // good.
    pf::RunLoop::main().reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_FALSE(*stopped);
    // Back to the first count although the held animation is still on its layer: one that has
    // ended no longer counts as running.
    EXPECT_EQ(ui::AnimationEngine::runningCount(), runningBefore);
    // One that has ended already stays, holding its end value.
    ASSERT_TRUE(layer->animationForKey("kept"));
    EXPECT_DOUBLE_EQ(opacity(), 1);
}

}  // namespace
