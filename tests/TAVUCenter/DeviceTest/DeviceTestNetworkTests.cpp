// The device test's network check over a scripted pinger (a table of what the echoes did
// and the dialog that follows), its set-up failure and retry, leaving mid-test, the tiles
// on both devices, and the real pinger against the loopback address.
#include <gtest/gtest.h>

#include "Base/Screens/BaseNavigationController.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRNetworkTestView.h"
#include "TAVUCenter/DeviceTest/DeviceTestView.h"
#include "TAVUCenter/DeviceTest/DeviceTestViewController.h"

namespace {

using kvr::DeviceTestViewController;
using kvr::KVRNetworkTestView;

// What one echo request does in the script.
struct ScriptedEcho {
    // Timeout and Unanswered differ in what the delegate hears: a Timeout is reported as a failed
    // record once the pinger's timeout has run out, while an Unanswered echo is reported as sent
    // and then never mentioned again.
    enum Kind { Reply, Timeout, Unexpected, Unanswered } kind = Reply;
    // In seconds. It is the delay before a Reply or an Unexpected answer. A Timeout waits for the
    // pinger's own timeout instead, and an Unanswered echo ignores it.
    double roundTrip = 0.02;
};

// A pinger that plays a script on the clock: one request every period, each answered as
// its entry says.
class ScriptedPinger : public pf::IcmpPinger {
public:
    // The constructor is private, so a pinger made here is owned by a shared_ptr from the start,
    // which startPing needs for shared_from_this. With setsUp false the set-up reports an error
    // and the script is not needed.
    static std::shared_ptr<ScriptedPinger> make(std::vector<ScriptedEcho> script, bool setsUp = true) {
        auto p = std::shared_ptr<ScriptedPinger>(new ScriptedPinger());
        p->script_ = std::move(script);
        p->setsUp_ = setsUp;
        return p;
    }
    // The answer is posted to the main queue and never given inside the call, so a test can leave
    // the screen between asking and hearing. The block captures only the callback and the flag,
    // not the pinger.
    void setupWithBlock(std::function<void(bool, const std::string&)> done) override {
        const bool ok = setsUp_;
        pf::dispatchAsyncMain([done, ok] { done(ok, ok ? "" : "no echo socket"); });
    }
    void startPing() override {
        // Each start gets its own flag. Callbacks left over from an earlier start hold a weak
        // pointer to the old flag, which is released here, so they cannot speak for the new run.
        running_ = std::make_shared<bool>(true);
        for (std::size_t i = 0; i < script_.size(); ++i) {
            // The queued blocks hold weak pointers only, so the script does not keep a pinger
            // alive after the screen has let go of it.
            std::weak_ptr<ScriptedPinger> weak = std::static_pointer_cast<ScriptedPinger>(shared_from_this());
            std::weak_ptr<bool> alive = running_;
            const ScriptedEcho echo = script_[i];
            const auto sequence = static_cast<std::uint16_t>(i);
            // All requests are queued at once, the first at 0 and request i after i periods, so a
            // test's length decides how many of them go out.
            const double sentAt = static_cast<double>(i) * pingPeriod();
            pf::DispatchQueue::main()->after(sentAt, [weak, alive, echo, sequence] {
                auto self = weak.lock();
                auto running = alive.lock();
                if (!self || !running || !*running) return;
                pf::PingRecord r;
                r.sequence = sequence;
                // Times from 0, so that the round trips are exactly the script's.
                r.sendTime = 0;
                // The send is reported before the kind is looked at, so an Unanswered echo still
                // counts as a request. That is how ten requests can have nine answers.
                if (auto d = self->delegate()) d->pingerDidSendRecord(*self, r);
                if (echo.kind == ScriptedEcho::Unanswered) return;
                const double after = echo.kind == ScriptedEcho::Timeout ? self->timeout() : echo.roundTrip;
                // The record is captured by copy and completed when the answer is due, hence the
                // mutable lambda.
                pf::DispatchQueue::main()->after(after, [weak, alive, echo, r]() mutable {
                    // Checked a second time, because the pinger may be stopped or released between
                    // the request and its answer.
                    auto self = weak.lock();
                    auto running = alive.lock();
                    if (!self || !running || !*running) return;
                    auto d = self->delegate();
                    if (!d) return;
                    r.receiveTime = r.sendTime + echo.roundTrip;
                    r.state = echo.kind == ScriptedEcho::Reply ? pf::PingRecord::Replied : pf::PingRecord::Failed;
                    if (echo.kind == ScriptedEcho::Reply) d->pingerDidReceiveReplyRecord(*self, r);
                    else if (echo.kind == ScriptedEcho::Timeout) d->pingerDidTimeoutRecord(*self, r);
                    else d->pingerDidReceiveUnexpectedReplyRecord(*self, r);
                });
            });
        }
    }
    // Nothing is taken off the queue: the blocks still run, find the flag false and return. Before
    // the first start there is no flag and the call does nothing.
    void stop() override {
        if (running_) *running_ = false;
    }
    // False until startPing has run, so a pinger that was only set up does not count as pinging.
    bool pinging() const { return running_ && *running_; }

private:
    ScriptedPinger() = default;
    std::vector<ScriptedEcho> script_;
    bool setsUp_ = true;
    std::shared_ptr<bool> running_;
};

class DeviceTestNetworkTest : public ::testing::Test {
protected:
    // The application, screen and idiom are shared by the whole process, so they are put into the
    // phone state before the window is made.
    void SetUp() override {
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
        window_ = ui::Window::create();
        window_->setBackgroundColor(ui::Color::whiteColor());
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        // Cleared first, because a test's factory may capture the test's local variables by
        // reference, and those are gone by now.
        DeviceTestViewController::setPingerFactory(nullptr);
        // Lets work that is still queued run out while the window and the screen exist.
        pf::testing::runFor(2);
        // Each pass removes the one dialog the lookup finds and then looks again, so several
        // dialogs with the same tag all go.
        for (long tag : {DeviceTestViewController::kFailureTag, DeviceTestViewController::kResultTag})
            while (auto d = dialog(tag)) d->removeFromSuperview();
        window_->setRootViewController(nullptr);
        window_.reset();
        ui::Application::shared().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
    }
    // The screen is pushed onto an empty root controller so that a test can pop it again. Calling
    // this a second time replaces both the screen and the navigation controller.
    std::shared_ptr<DeviceTestViewController> open() {
        screen_ = DeviceTestViewController::create();
        nav_ = kvr::BaseNavigationController::initWithRootViewController(ui::ViewController::create());
        window_->setRootViewController(nav_);
        nav_->pushViewControllerAnimated(screen_, false);
        pf::testing::runFor(1);
        return screen_;
    }
    // Scripts the next pinger the screen makes.
    void script(std::vector<ScriptedEcho> echoes, bool setsUp = true) {
        // The factory keeps its own copy of the echoes and hands out a new pinger on each call, so
        // a script stays in force until the next one replaces it.
        DeviceTestViewController::setPingerFactory(
            [echoes, setsUp] { return ScriptedPinger::make(echoes, setsUp); });
    }
    // Looks at the direct subviews of every window and returns the first visible dialog with the
    // tag, or null. A hidden dialog counts as absent.
    std::shared_ptr<KVRNetworkTestView> dialog(long tag) const {
        for (const auto& w : ui::Application::shared().windows())
            for (const auto& v : w->subviews())
                if (auto d = std::dynamic_pointer_cast<KVRNetworkTestView>(v); d && d->tag() == tag && d->isVisible())
                    return d;
        return nullptr;
    }
    // Runs a whole test from the tile's tap to its end.
    void runTest() {
        // Calls the action directly instead of tapping the tile; the extra second below lets the
        // end of the test and its dialog happen.
        screen_->networkTest();
        pf::testing::runFor(DeviceTestViewController::kTestSeconds + 1);
    }

    // Declared first and so destroyed last: the virtual clock outlives the window, the controllers
    // and the screen.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<kvr::BaseNavigationController> nav_;
    std::shared_ptr<DeviceTestViewController> screen_;
};

TEST_F(DeviceTestNetworkTest, WhatTheEchoesDidDecidesTheDialog) {
    auto replies = [](int n, double rtt) { return std::vector<ScriptedEcho>(static_cast<std::size_t>(n), {ScriptedEcho::Reply, rtt}); };
    // Takes the first list by value and appends the second, so the order of the arguments is the
    // order of the requests.
    auto with = [](std::vector<ScriptedEcho> v, const std::vector<ScriptedEcho>& more) {
        v.insert(v.end(), more.begin(), more.end());
        return v;
    };
    // The average is the sum of the round trips over the requests sent, not over the answers. Its
    // exact value picks the verdict, with 50 and 100 ms belonging to the better side, and only the
    // text drops the fraction: 50.9 ms is status 1 but reads 50ms. One time-out or stray reply
    // means failure, whatever the other echoes did.
    struct Case {
        const char* what;
        std::vector<ScriptedEcho> echoes;
        long tag;  // 0: no dialog
        const char* title;
        const char* detail;
        // The -1 of the last row is never compared, since a row without a dialog skips the status
        // check.
        std::int64_t status;
    } cases[] = {
        {"exactly 50 ms", replies(10, 0.05), DeviceTestViewController::kResultTag, "您的网络非常好", "网络延迟：50ms", 0},
        {"exactly 100 ms", replies(10, 0.1), DeviceTestViewController::kResultTag, "您的网络一般", "网络延迟：100ms", 1},
        {"50.9 ms: fair, shown as 50", replies(10, 0.0509), DeviceTestViewController::kResultTag, "您的网络一般",
         "网络延迟：50ms", 1},
        {"slow", replies(10, 0.25), DeviceTestViewController::kResultTag, "您的网络有点差呦", "网络延迟：250ms", 2},
        // Nine answers of 20 ms and one unanswered: 180 ms over ten requests.
        {"one unanswered", with(replies(9, 0.02), {{ScriptedEcho::Unanswered}}), DeviceTestViewController::kResultTag,
         "您的网络非常好", "网络延迟：18ms", 0},
        // (A time-out lands a second after its request, so the first one's is in time.)
        {"one time-out", with({{ScriptedEcho::Timeout}}, replies(9, 0.02)), DeviceTestViewController::kFailureTag,
         "暂时连不上网络", "请查看WIFI是否正常后再次测试", 3},
        {"one stray reply", with(replies(3, 0.02), {{ScriptedEcho::Unexpected}}), DeviceTestViewController::kFailureTag,
         "暂时连不上网络", "请查看WIFI是否正常后再次测试", 3},
        {"sent, nothing back", std::vector<ScriptedEcho>(4, {ScriptedEcho::Unanswered}),
         DeviceTestViewController::kFailureTag, "暂时连不上网络", "请查看WIFI是否正常后再次测试", 3},
        {"nothing sent", {}, 0, "", "", -1},
    };
    // One screen serves all the rows, so counts or times carried over from one test to the next
    // would show up as a wrong verdict in a later row.
    open();
    for (const auto& c : cases) {
        script(c.echoes);
        runTest();
        // Whatever the verdict, the end of a test takes down the testing dialog and lets go of the
        // pinger.
        EXPECT_FALSE(dialog(DeviceTestViewController::kTestingTag)) << c.what;
        EXPECT_FALSE(screen_->ping()) << c.what;
        // With no request sent there is no count to divide by and no failure to report, so neither
        // dialog may appear.
        if (!c.tag) {
            EXPECT_FALSE(dialog(DeviceTestViewController::kResultTag)) << c.what;
            EXPECT_FALSE(dialog(DeviceTestViewController::kFailureTag)) << c.what;
            continue;
        }
        auto shown = dialog(c.tag);
        ASSERT_TRUE(shown) << c.what;
        EXPECT_EQ(shown->netTitle()->text(), c.title) << c.what;
        EXPECT_EQ(shown->netDetailTitle()->text(), c.detail) << c.what;
        EXPECT_EQ(screen_->netStatus(), c.status) << c.what;
        // The picture is named after the status, so rows with the same status write the same file
        // and the last of them stays.
        if (c.tag == DeviceTestViewController::kResultTag)
            ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/device_test_result_" +
                                                 std::to_string(c.status) + "_phone.png"));
        // Taken down by hand so that the next row's lookup cannot find this row's dialog.
        shown->removeFromSuperview();
    }
}

TEST_F(DeviceTestNetworkTest, ASetUpFailureOffersARetryAndTheTestingDialogWaitsItsTime) {
    open();
    script({}, false);
    screen_->networkTest();
    // Far short of a whole test: the failure dialog has to come from the set-up's answer and not
    // from the end of the test time.
    pf::testing::runFor(0.5);
    EXPECT_FALSE(dialog(DeviceTestViewController::kTestingTag));
    auto failure = dialog(DeviceTestViewController::kFailureTag);
    ASSERT_TRUE(failure);
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/device_test_failure_phone.png"));
    // "取消" only closes.
    screen_->didSelectNetworkTestViewClickedButtonAtIndex(*failure, 0);
    // No timer means that cancelling started no new test.
    EXPECT_FALSE(screen_->timer());
    // "再次测试": a fresh test with a new pinger; the testing dialog cannot be closed.
    script(std::vector<ScriptedEcho>(10, {ScriptedEcho::Reply, 0.01}));
    // The test calls the delegate method itself, without a tap on the dialog's button, so the old
    // dialog is removed by hand on the next line.
    screen_->didSelectNetworkTestViewClickedButtonAtIndex(*failure, 1);
    failure->removeFromSuperview();
    pf::testing::runFor(2);
    auto testing = dialog(DeviceTestViewController::kTestingTag);
    ASSERT_TRUE(testing);
    EXPECT_FALSE(testing->btnCancel()->isEnabled());
    EXPECT_EQ(testing->netTitle()->text(), "正在测试您的网络...");
    EXPECT_TRUE(screen_->timer());
    EXPECT_GT(screen_->pingSendCount(), 0);
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/device_test_testing_phone.png"));
    // Two seconds and four more pass the end of the test, so the result replaces the testing
    // dialog.
    pf::testing::runFor(4);
    EXPECT_TRUE(dialog(DeviceTestViewController::kResultTag));
}

TEST_F(DeviceTestNetworkTest, LeavingMidTestEvaluatesNothing) {
    open();
    // Time-outs would end in the failure dialog if they were evaluated, so its absence below
    // proves something. The first one has already landed when the screen is left at two seconds.
    script(std::vector<ScriptedEcho>(10, {ScriptedEcho::Timeout}));
    screen_->networkTest();
    pf::testing::runFor(2);
    // Makes sure the screen is left while a test is really running.
    ASSERT_TRUE(screen_->timer());
    // The fixture still holds the screen, so it is not destroyed by the pop. The timer has to be
    // stopped by the leaving itself.
    nav_->popViewControllerAnimated(false);
    pf::testing::runFor(6);
    EXPECT_FALSE(screen_->timer());
    EXPECT_FALSE(dialog(DeviceTestViewController::kFailureTag));
    EXPECT_FALSE(dialog(DeviceTestViewController::kResultTag));
    EXPECT_FALSE(dialog(DeviceTestViewController::kTestingTag));
}

TEST_F(DeviceTestNetworkTest, LeavingDuringSetUpOrStartingASecondTestLeavesNoDialogAndNoPinger) {
    std::vector<std::shared_ptr<ScriptedPinger>> pingers;
    // Keeps every pinger made, so the test can count them and ask whether they still ping after
    // the screen has dropped them.
    DeviceTestViewController::setPingerFactory([&pingers] {
        pingers.push_back(ScriptedPinger::make(std::vector<ScriptedEcho>(10, {ScriptedEcho::Reply, 0.01})));
        return pingers.back();
    });
    // Left while the echo socket is being set up.
    open();
    screen_->networkTest();
    // The clock has not moved since the test was started, so the set-up's answer is still queued
    // and reaches a screen that has already been left.
    nav_->popViewControllerAnimated(false);
    pf::testing::runFor(DeviceTestViewController::kTestSeconds + 2);
    // An assertion, because the next line reads the first element.
    ASSERT_EQ(pingers.size(), 1u);
    EXPECT_FALSE(pingers[0]->pinging());
    EXPECT_FALSE(screen_->ping());
    EXPECT_FALSE(dialog(DeviceTestViewController::kTestingTag));
    EXPECT_FALSE(dialog(DeviceTestViewController::kResultTag));

    // A second start while a test runs: one pinger, one verdict.
    pingers.clear();
    open();
    screen_->networkTest();
    pf::testing::runFor(2);
    // Two seconds into a running test. If this call were not ignored, the factory would be asked
    // for a second pinger.
    screen_->networkTest();
    // Counted from the second call, so it covers the end of the running test and also the time at
    // which a second one would have ended.
    pf::testing::runFor(DeviceTestViewController::kTestSeconds + 2);
    EXPECT_EQ(pingers.size(), 1u);
    for (const auto& p : pingers) EXPECT_FALSE(p->pinging());
    EXPECT_TRUE(dialog(DeviceTestViewController::kResultTag));
    EXPECT_FALSE(dialog(DeviceTestViewController::kTestingTag));
}

TEST_F(DeviceTestNetworkTest, TilesStackOnAPhoneAndStandSideBySideOnATablet) {
    auto screen = open();
    EXPECT_EQ(screen->title(), "设备检测");
    ui::Float w = screen->view()->bounds().size.width;
    EXPECT_EQ(screen->micTestView()->frame(), ui::Rect(10, 20, w - 20, 145));
    // The second tile starts 15 points below the first: 20 + 145 + 15 = 180.
    EXPECT_EQ(screen->networkTestTile()->frame(), ui::Rect(10, 20 + 145 + 15, w - 20, 145));
    EXPECT_EQ(screen->micTestView()->label()->text(), "麦克风测试");
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/device_test_phone.png"));

    ui::Screen::mainScreen().configureAsPad();
    ui::Screen::mainScreen().setBounds({0, 0, 1024, 768});
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    // A new window is made only after the screen and the idiom have changed, and open() then
    // builds a new screen in it.
    window_ = ui::Window::create();
    window_->setBackgroundColor(ui::Color::whiteColor());
    window_->makeKeyAndVisible();
    screen = open();
    w = screen->view()->bounds().size.width;
    // For a view 1024 wide each tile is 482, and two tiles with the gap of 20 take 984, which
    // leaves 40 for the outer margins.
    EXPECT_EQ(screen->micTestView()->frame().size.width, w / 2 - 30);
    EXPECT_EQ(screen->networkTestTile()->frame().origin.x - screen->micTestView()->frame().maxX(), 20);
    EXPECT_EQ(screen->micTestView()->frame().origin.y, screen->networkTestTile()->frame().origin.y);
    auto left = screen->navigationItem()->leftBarButtonItems();
    ASSERT_FALSE(left.empty());
    // The back button is the custom view of the last item on the left. On a tablet it is there but
    // hidden.
    auto back = std::dynamic_pointer_cast<ui::Button>(left.back()->customView());
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->isHidden());
    ASSERT_TRUE(ui::render(*window_, pf::testing::outputDirectory() + "/device_test_pad.png"));
}

TEST_F(DeviceTestNetworkTest, TheRealPingerAgainstTheLoopbackAddress) {
    // Only loopback may be pinged from a test.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"deviceTest": {"pingHost": "127.0.0.1"}})"));
    {
        // Set-up is tried on a separate pinger first, so a machine that cannot open the socket
        // skips the test instead of failing it.
        auto probe = pf::IcmpPinger::create();
        probe->setHostName("127.0.0.1");
        bool done = false, ok = false;
        probe->setupWithBlock([&](bool good, const std::string&) { done = true, ok = good; });
        // The callback writes to local variables, so the block must not be left before it has run.
        ASSERT_TRUE(pf::testing::runUntil([&] { return done; }));
        if (!ok) GTEST_SKIP() << "this machine opens no echo socket";
    }
    open();
    screen_->networkTest();
    // A real set-up answers in its own time, so the test waits for the timer to appear rather than
    // moving the clock by a fixed amount.
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen_->timer() != nullptr; }));
    // The clock moves in small steps once every echo sent so far has its answer.
    for (double t = 0; t < DeviceTestViewController::kTestSeconds + 0.5; t += 0.1) {
        // Moving on with an echo still open could turn a good answer into a time-out. The wait
        // also ends when the pinger is gone, which happens when the test finishes inside this
        // loop, and the limit keeps a lost echo from blocking it.
        pf::testing::runUntil(
            [&] { return !screen_->ping() || static_cast<std::int64_t>(screen_->pingList().size()) >= screen_->pingSendCount(); },
            2);
        pf::testing::runFor(0.1);
    }
    pf::testing::runFor(1);
    // A lower bound, because the exact number of real requests may vary a little.
    EXPECT_GE(screen_->pingSendCount(), 9);
    auto result = dialog(DeviceTestViewController::kResultTag);
    ASSERT_TRUE(result);
    // Loopback answers arrive well within the 50 ms that the best verdict allows.
    EXPECT_EQ(result->netTitle()->text(), "您的网络非常好");
    pf::Config::shared().mergeText(R"({"deviceTest": {"pingHost": ""}})");
}

}  // namespace
