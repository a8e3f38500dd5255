// The entry overlay's progress engine on the virtual clock: climbing to targets, fast runs
// and next targets, completion, the time-out, the error screens and the network watch.

#include <cmath>
#include <memory>
#include <string>

#include "CourseBase/InCourseLoadingViewHelper.h"
#include "OverlaysFixture.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"

namespace overlaytest {
namespace {

using kvr::InCourseLoadingView;

// Drives the entry overlay through virtual time and compares what it shows with tick counts worked
// out by hand. The fixture's start method puts an overlay on the key window and wires its blocks
// to a LoadingRecord; a test then moves the clock and reads both the view and the record. The bar
// gains 1 % per tick, every 0.2 s at normal speed and every 0.02 s in a fast run, so the time a
// test lets pass follows from its target. A record has to live as long as its blocks can run,
// because they write to it by reference.
struct LoadingRecord {
    int completes = 0, timeouts = 0, returns = 0;
    // Alpha lies between 0 and 1, so -1 means that no return click has been recorded yet.
    double alphaAtReturn = -1;
    std::shared_ptr<ui::Button> returned;
};

class InCourseLoading : public OverlayTest {
protected:
    // Shows an overlay with its target already set; a target of 0 leaves setProgress uncalled, so
    // the view keeps its initial progress. The null parent makes the view choose the key window.
    std::shared_ptr<InCourseLoadingView> start(double target, LoadingRecord& record) {
        auto view = overlay();
        if (target > 0) view->setProgress(target);
        view->showInView(nullptr);
        // The view keeps the return block, so a shared pointer captured in it would make the view
        // own itself and never be freed.
        std::weak_ptr<InCourseLoadingView> weak = view;
        view->setCompleteBlock([&record] { ++record.completes; });
        view->setTimeoutBlock([&record] { ++record.timeouts; });
        view->setReturnClickBlock([&record, weak](const std::shared_ptr<ui::Button>& button) {
            ++record.returns;
            record.returned = button;
            if (auto v = weak.lock()) record.alphaAtReturn = v->alpha();
        });
        pf::testing::drainMain();
        return view;
    }
    // Rounds instead of truncating: 0.29 * 100 is 28.999... in binary floating point, and a plain
    // cast would give 28.
    static int percent(const InCourseLoadingView& v) { return int(std::lround(v.displayedProgress() * 100)); }
};

TEST_F(InCourseLoading, ClimbsToEachTargetAndRestsThere) {
    LoadingRecord record;
    auto view = start(0.11, record);
    EXPECT_EQ(view->superview(), window_);
    EXPECT_EQ(view->frame(), window_->bounds());
    // Eleven ticks, the first at once: 11 % after 2 s, and no further.
    pf::testing::runFor(2.0);
    EXPECT_EQ(percent(*view), 11);
    EXPECT_EQ(view->progressLabel()->text(), "11%");
    EXPECT_EQ(view->descLabel()->text(), "正在连接服务器...");
    // Three more seconds are fifteen normal intervals, enough to show any climb past the target.
    pf::testing::runFor(3);
    EXPECT_EQ(percent(*view), 11);

    // The classroom's steps: 0.21 at normal speed, then a fast run with 0.31 next.
    view->setProgress(0.21);
    // The order matters: the fast run heads for the target already set, 0.21, while the argument
    // is only stored as the one to follow it.
    view->addSpeedTimer(0.31);
    EXPECT_TRUE(view->isFastMode());
    // Ten ticks of 20 ms reach 21 %; the re-armed normal timer fires at once towards 31 %.
    pf::testing::runFor(0.17);
    // Ticks at 0, 0.02 and so on up to 0.16 s make nine, so 11 + 9 = 20. The tenth, at 0.18 s,
    // reaches 21 and ends the fast run, and the normal tick that follows at once gives the 22
    // checked below.
    EXPECT_EQ(percent(*view), 20);
    pf::testing::runFor(0.03);
    EXPECT_EQ(percent(*view), 22);
    EXPECT_FALSE(view->isFastMode());
    EXPECT_DOUBLE_EQ(view->progress(), 0.31);
    // Nine more normal ticks, 1.8 s, lead from 22 to 31.
    pf::testing::runFor(2.0);
    EXPECT_EQ(percent(*view), 31);

    // Resting at a target below 100 % does not count as completion.
    EXPECT_EQ(record.completes, 0);
}

// 30 % is reached after 5.8 s, within the 7 s allowed. One normal interval then takes the bar from
// 30 to 20, so a lower target is applied in a single jump, not in steps of 1 %.
TEST_F(InCourseLoading, ALoweredTargetPullsTheBarBackAtTheNextTick) {
    LoadingRecord record;
    auto view = start(0.3, record);
    pf::testing::runFor(7);
    ASSERT_EQ(percent(*view), 30);
    view->setProgress(0.2);
    pf::testing::runFor(0.2);
    EXPECT_EQ(percent(*view), 20);
}

// Pairs of values on both sides of a change pin the boundaries: 0.6 and 0.95 still belong to the
// earlier text, 0.61 and 0.96 to the next.
TEST_F(InCourseLoading, StageTexts) {
    const struct {
        double value;
        const char* text;
    } cases[] = {{0, "正在连接服务器..."}, {0.6, "正在连接服务器..."}, {0.61, "服务器连接成功"},
                 {0.63, "正在加入教室..."}, {0.95, "正在加入教室..."},    {0.96, "加入教室成功"}};
    for (const auto& c : cases) EXPECT_EQ(InCourseLoadingView::stageTextForProgress(c.value), c.text) << c.value;
}

TEST_F(InCourseLoading, FastModeAtRestOnlyStoresTheNextTarget) {
    LoadingRecord record;
    auto view = start(0.21, record);
    pf::testing::runFor(5);
    ASSERT_EQ(percent(*view), 21);
    // The bar already rests at its target, so there is no run to finish and 0.31 does not become
    // the target; the short tick interval stays in force and sets the pace of the completion
    // below.
    view->addSpeedTimer(0.31);
    pf::testing::runFor(1);
    EXPECT_EQ(percent(*view), 21);
    EXPECT_DOUBLE_EQ(view->tickInterval(), 0.02);
    // The race to 100 % takes 79 ticks of 20 ms, then the overlay fades and completes once.
    view->completeProgress();
    // From 21 to 100 the last tick falls between 1.5 and 1.6 s, so the two checks bracket the
    // moment of completion.
    pf::testing::runFor(1.5);
    EXPECT_EQ(record.completes, 0);
    pf::testing::runFor(0.1);
    EXPECT_EQ(record.completes, 1);
    EXPECT_FALSE(view->isTicking());
    EXPECT_EQ(view->progressLabel()->text(), "100%");
    pf::testing::runFor(0.6);
    EXPECT_EQ(view->superview(), nullptr);
    EXPECT_EQ(view->alpha(), 0);
    pf::testing::runFor(5);
    EXPECT_EQ(record.completes, 1);
    EXPECT_EQ(record.timeouts, 0);
}

// With the target left at 0 the bar never moves, so the time-out alone changes the screen. The
// checks at 39 and 40 s bracket the default, and a further minute shows that the block is not
// called again.
TEST_F(InCourseLoading, TimesOutToTheNetworkScreenOnce) {
    LoadingRecord record;
    auto view = start(0, record);
    EXPECT_EQ(view->timeout(), 40u);
    pf::testing::runFor(39);
    EXPECT_EQ(view->screen(), InCourseLoadingView::Screen::Loading);
    EXPECT_EQ(percent(*view), 0);
    pf::testing::runFor(1);
    EXPECT_EQ(view->screen(), InCourseLoadingView::Screen::NetworkError);
    EXPECT_EQ(view->errorTitleLabel()->text(), "信号被外星人劫持了");
    EXPECT_TRUE(view->containerView()->isHidden());
    EXPECT_FALSE(view->errorContainerView()->isHidden());
    EXPECT_EQ(record.timeouts, 1);
    pf::testing::runFor(60);
    EXPECT_EQ(record.timeouts, 1);

    LoadingRecord shortRecord;
    auto quick = overlay();
    // The limit is set before showing, while the block may be set afterwards, since it is looked
    // up when the time runs out.
    quick->setTimeout(3);
    quick->showInView(window_);
    quick->setTimeoutBlock([&shortRecord] { ++shortRecord.timeouts; });
    pf::testing::runFor(2.5);
    EXPECT_EQ(shortRecord.timeouts, 0);
    pf::testing::runFor(0.5);
    EXPECT_EQ(shortRecord.timeouts, 1);
}

TEST_F(InCourseLoading, ErrorScreensStopProgressAndTheButtonHandsBack) {
    const struct {
        void (InCourseLoadingView::*show)();
        const char* title;
        const char* button;
    } cases[] = {
        {&InCourseLoadingView::displayErrorUI, "教室钥匙被豆豆弄丢了", "返回"},
        {&InCourseLoadingView::displayGetCourseFilesErrorUI, "获取课件失败", "返回"},
        {&InCourseLoadingView::displayNoCourseFilesErrorUI, "你的课件还没有上传", "返回"},
        {&InCourseLoadingView::displayNoMicrophoneErrorUI, "设备麦克风未开启哦", "好的"},
        {&InCourseLoadingView::displayOffCourseErrorUI, "教室已关门~", "好的"},
        {&InCourseLoadingView::displayCourseSessionExpireErrorUI, "会议已过期~", "返回"},
    };
    // Each case gets a fresh record and overlay, so the counts start from zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        LoadingRecord record;
        auto view = start(0.5, record);
        // One second brings the bar to about 6 %, far from its target of 50 %, so it would go on
        // climbing if the error screen did not stop it.
        pf::testing::runFor(1);
        ((*view).*c.show)();
        EXPECT_EQ(view->screen(), InCourseLoadingView::Screen::CourseError);
        EXPECT_EQ(view->errorTitleLabel()->text(), c.title);
        EXPECT_EQ(view->errorButton()->currentTitle().value_or(""), c.button);
        // Later progress changes nothing, the time-out included.
        const int shown = percent(*view);
        view->completeProgress();
        // 45 s is longer than the default time-out of 40 s, so a timer left running would show up
        // in the counts.
        pf::testing::runFor(45);
        EXPECT_EQ(percent(*view), shown);
        EXPECT_EQ(record.completes, 0);
        EXPECT_EQ(record.timeouts, 0);
        // The button: the fade starts before the block, which gets the button.
        pf::testing::tap(view->errorButton());
        EXPECT_EQ(record.returns, 1);
        EXPECT_EQ(record.returned, view->errorButton());
        EXPECT_LT(record.alphaAtReturn, 1);
        // Lets the fade finish, after which the view takes itself off the window.
        pf::testing::runFor(0.6);
        EXPECT_EQ(view->superview(), nullptr);
    }
}

// The monitor is never handed to the view, yet its status change switches the screen. It starts as
// reachable, so the later loss is a real change, and the loss replaces even a course error that is
// already showing.
TEST_F(InCourseLoading, LosingTheNetworkShowsTheNetworkScreenWithNoBlock) {
    auto monitor = pf::Reachability::reachabilityWithHostName("127.0.0.1:9");
    monitor->setStatus(pf::NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    LoadingRecord record;
    auto view = start(0.3, record);
    view->displayOffCourseErrorUI();
    monitor->setStatus(pf::NetworkStatus::NotReachable);
    pf::testing::drainMain();
    EXPECT_EQ(view->screen(), InCourseLoadingView::Screen::NetworkError);
    // The button keeps the lesson screen's title.
    EXPECT_EQ(view->errorButton()->currentTitle().value_or(""), "好的");
    // Getting the network back does not undo the error screen.
    monitor->setStatus(pf::NetworkStatus::ReachableViaWiFi);
    pf::testing::drainMain();
    EXPECT_EQ(view->screen(), InCourseLoadingView::Screen::NetworkError);
    // The counters only go up from zero, so a sum of 0 means that none of the blocks ran.
    EXPECT_EQ(record.timeouts + record.returns + record.completes, 0);
    // Dismissed: no longer watching.
    view->dismiss();
    monitor->setStatus(pf::NetworkStatus::NotReachable);
    pf::testing::drainMain();
    SUCCEED();
}

// The second call must leave the running time-out alone: a new timer would start the 40 s over
// again.
TEST_F(InCourseLoading, ShowingTwiceInOneViewDoesNothing) {
    LoadingRecord record;
    auto view = start(0, record);
    auto firstTimer = view->timeoutTimer();
    view->showInView(nullptr);
    EXPECT_EQ(view->timeoutTimer(), firstTimer);
    // At 0 % the percentage is centred on the bar's left end.
    const ui::Rect label = view->progressLabel()->frame();
    // The frames are compared without conversion, which relies on both views having the same
    // parent.
    EXPECT_NEAR(label.origin.x + label.size.width / 2, view->progressView()->frame().origin.x, 0.5);
}

// Creates the view directly, without the fixture's switch to the main queue, so ticks come from
// the view's own source and have to be waited for.
TEST_F(InCourseLoading, TheRealTickSourceHopsToTheMainQueue) {
    auto view = kvr::InCourseLoadingView::create();
    view->setProgress(0.05);
    view->showInView(window_);
    for (int i = 0; i < 5; ++i) {
        // The count is read before time moves, so a tick handled inside runFor still satisfies the
        // wait. The first tick needs no time, hence the 0; five ticks make 5 %.
        const auto before = view->handledTicks();
        pf::testing::runFor(i == 0 ? 0 : 0.2);
        ASSERT_TRUE(pf::testing::runUntil([&] { return view->handledTicks() > before; }, 5));
    }
    EXPECT_EQ(percent(*view), 5);
    view->dismiss();
}

TEST_F(InCourseLoading, TheHolderHandsOutOneOverlayUntilDropped) {
    auto holder = kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper();
    EXPECT_EQ(holder, kvr::InCourseLoadingViewHelper::sharedInCourseLoadingViewHelper());
    // The holder is shared by the whole process, so it is emptied first and again at the end to
    // keep overlays from passing between tests.
    holder->setLoadingView(nullptr);
    auto first = holder->createInCourseLoadingView();
    EXPECT_EQ(holder->createInCourseLoadingView(), first);
    holder->setLoadingView(nullptr);
    EXPECT_NE(holder->createInCourseLoadingView(), first);
    holder->setLoadingView(nullptr);
}

}  // namespace
}  // namespace overlaytest
