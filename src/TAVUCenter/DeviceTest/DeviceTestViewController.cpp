/*
 * Runs a timed ping test and opens the microphone check, both started from tiles. networkTest sets
 * up a pinger, whose callbacks count the requests sent and collect the outcomes; a timer then ends
 * the run in timerNetworkTestEnd, and statistiData turns the records into a verdict dialog. ping_
 * ties these steps together: while it is set, no second test starts, and callbacks from any other
 * pinger are dropped. Leaving the screen stops the run without a verdict.
 */
#include "TAVUCenter/DeviceTest/DeviceTestViewController.h"
#include "BaseDatas/Helper/UserInfoHelper.h"

#include <cmath>
#include <cstdio>

#include "Base/Web/BaseWebViewController.h"
#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "TAVDatas/Module/TAVCommonModuleData.h"
#include "TAVUCenter/DeviceTest/DeviceTestView.h"

// fmt must be a string literal, as it is joined with the others at compile time. The ## drops the
// comma before an empty argument list, so messages without arguments compile too.
#define KVR_DEVICE_TEST_LOG(fmt, ...) std::fprintf(stderr, "%s[行号:%d] " fmt "\n", __func__, __LINE__, ##__VA_ARGS__)

namespace kvr {

namespace {

// A function-local static is built at first use, so it is ready whatever the order in which other
// statics are initialized. All screens share this one factory.
DeviceTestViewController::PingerFactory& pingerFactory() {
    static DeviceTestViewController::PingerFactory factory;
    return factory;
}

bool deviceTestOnPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

}  // namespace

void DeviceTestViewController::setPingerFactory(PingerFactory factory) { pingerFactory() = std::move(factory); }

void DeviceTestViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("设备检测");
    pingList_.clear();
    // On a tablet the left navigation button is hidden and its action does nothing.
    if (deviceTestOnPad())
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& b) { b.setHidden(true); }, [] {});
    // The testing dialog is built once here and shown again for each test, so networkTest needs a
    // loaded view.
    createTestingNetworkView();
}

void DeviceTestViewController::createViews() {
    // The screen owns the tiles and they hold these handlers; a strong capture would keep the
    // screen alive in a cycle.
    std::weak_ptr<DeviceTestViewController> weak = sharedAs<DeviceTestViewController>();
    auto mic = BaseHelper::themeImageWithImageName("DeviceTest_mic");
    micTestView_ = DeviceTestView::initWithTextNormalIconSelectedImgActionTarget("麦克风测试", mic, mic, [weak](ui::Button&) {
        if (auto self = weak.lock()) self->micTest();
    });
    auto net = BaseHelper::themeImageWithImageName("DeviceTest_network");
    networkTestTile_ = DeviceTestView::initWithTextNormalIconSelectedImgActionTarget("网络测试", net, net, [weak](ui::Button&) {
        if (auto self = weak.lock()) self->networkTest();
    });
    view()->addSubview(micTestView_);
    view()->addSubview(networkTestTile_);
}

void DeviceTestViewController::viewDidLayoutSubviews() {
    BaseViewController::viewDidLayoutSubviews();
    // A layout pass can come before createViews has made the tiles.
    if (!micTestView_) return;
    const ui::Float w = view()->bounds().size.width;
    if (deviceTestOnPad()) {
        // Two tiles side by side with a gap of 20: at a width of 700 the first covers 20 to 340
        // and the second 360 to 680.
        const ui::Float centre = w / 2;
        micTestView_->setFrame({20, 20, centre - 10 - 20, 145});
        networkTestTile_->setFrame({centre + 10, 20, w - 20 - (centre + 10), 145});
    } else {
        // Stacked on a phone: the first tile ends at 165 and the second starts at 180.
        micTestView_->setFrame({10, 20, w - 20, 145});
        networkTestTile_->setFrame({10, micTestView_->frame().maxY() + 15, w - 20, 145});
    }
}

void DeviceTestViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    // A test ends with the screen, also while its pinger is still being set up: nothing
    // else would stop the pinger or close the testing dialog, whose button is disabled.
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (ping_) {
        ping_->stop();
        ping_.reset();
        if (networkTestView_) networkTestView_->dismiss();
    }
}

void DeviceTestViewController::createTestingNetworkView() {
    std::vector<std::shared_ptr<ui::Image>> frames;
    // An image that cannot be loaded is left out, so the animation may have fewer than five frames
    // but holds no null.
    for (int i = 1; i <= 5; ++i)
        if (auto frame = BaseHelper::themeImageWithImageName("networkGif/net_" + std::to_string(i))) frames.push_back(frame);
    networkTestView_ = KVRNetworkTestView::initWithImageArrTitleDelegateCancelButtonTitleOtherButtonTitle(
        frames, "正在测试您的网络...", std::weak_ptr<KVRNetworkTestViewDelegate>(sharedAs<DeviceTestViewController>()),
        "确定", std::nullopt);
    networkTestView_->setTag(kTestingTag);
    networkTestView_->setCancelBtnTextColor(UIColorCategory::colorWithHexadecimal("E2E2E2"));
    // The user cannot close this dialog; timerNetworkTestEnd and viewWillDisappear do so.
    networkTestView_->btnCancel()->setEnabled(false);
}

void DeviceTestViewController::micTest() {
    MicrophoneCheckingView::showDelegate(
        std::weak_ptr<MicrophoneCheckingViewDelegate>(sharedAs<DeviceTestViewController>()));
}

void DeviceTestViewController::networkTest() {
    // One test at a time: the running one keeps its pinger and gives its verdict.
    if (ping_) return;
    // An installed factory takes precedence, and the real pinger is used when none is set.
    auto pinger = pingerFactory() ? pingerFactory()() : pf::IcmpPinger::create();
    if (!pinger) return;
    // Stored before the set-up starts, because the block below compares against it and would drop
    // its result if it ran at once and found ping_ empty.
    ping_ = pinger;
    pinger->setHostName(pf::Config::shared().string(kPingHostSetting));
    pinger->setDelegate(std::weak_ptr<pf::IcmpPingerDelegate>(sharedAs<DeviceTestViewController>()));
    pinger->setTimeout(kEchoTimeout);
    pinger->setPingPeriod(kEchoPeriod);
    // Results of the previous run must go before new callbacks arrive, or they would be mixed into
    // the next average.
    pingList_.clear();
    pingSendCount_ = 0;
    auto self = sharedAs<DeviceTestViewController>();
    // The block holds the screen and the pinger strongly, so both still exist when the set-up
    // answers, even if the screen has been left by then.
    pinger->setupWithBlock([self, pinger](bool ok, const std::string& error) {
        // A set-up that ends after the screen was left, or after its test ended, answers no one.
        if (self->ping_ != pinger) return;
        if (!ok) {
            KVR_DEVICE_TEST_LOG("FAIL>%s", error.c_str());
            // Cleared before the dialog appears: its retry button calls networkTest, which returns
            // at once while ping_ is set.
            self->ping_.reset();
            self->showTestFailNetworkView();
            return;
        }
        pinger->startPing();
        self->networkTestView_->show();
        std::weak_ptr<DeviceTestViewController> weak = self;
        // The timer starts after the set-up has succeeded, so the set-up takes nothing from the
        // five seconds. It does not repeat and holds the screen weakly, as the screen owns the
        // timer.
        self->timer_ = pf::Timer::scheduledTimerWithTimeInterval(kTestSeconds, false, [weak](pf::Timer&) {
            if (auto screen = weak.lock()) screen->timerNetworkTestEnd();
        });
    });
}

// Counts requests only; what became of each is added to pingList_ by the callbacks below. The
// count is the divisor of the average in statistiData.
void DeviceTestViewController::pingerDidSendRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) {
    if (!isCurrentPinger(pinger)) return;
    ++pingSendCount_;
    KVR_DEVICE_TEST_LOG("SENT>%s", record.description().c_str());
}

void DeviceTestViewController::pingerDidReceiveReplyRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) {
    if (isCurrentPinger(pinger)) pingList_.push_back(record);
}

void DeviceTestViewController::pingerDidReceiveUnexpectedReplyRecord(pf::IcmpPinger& pinger,
                                                                     const pf::PingRecord& record) {
    if (!isCurrentPinger(pinger)) return;
    KVR_DEVICE_TEST_LOG("BREPLY>%s", record.description().c_str());
    // Unexpected replies join the same list, so they take part in the verdict according to their
    // state.
    pingList_.push_back(record);
}

void DeviceTestViewController::pingerDidTimeoutRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) {
    if (!isCurrentPinger(pinger)) return;
    KVR_DEVICE_TEST_LOG("TIMOUT>%s", record.description().c_str());
    pingList_.push_back(record);
}

void DeviceTestViewController::pingerDidFailToSendRecordError(pf::IcmpPinger& pinger, const pf::PingRecord& record,
                                                             const std::string& error) {
    if (!isCurrentPinger(pinger)) return;
    KVR_DEVICE_TEST_LOG("FSENT>%s %s", record.description().c_str(), error.c_str());
    pingList_.push_back(record);
}

void DeviceTestViewController::pingerDidFailWithError(pf::IcmpPinger& pinger, const std::string& error) {
    // Just logged: the run goes on until its timer fires, and the verdict comes from the records
    // gathered so far.
    if (isCurrentPinger(pinger)) KVR_DEVICE_TEST_LOG("FAIL>%s", error.c_str());
}

// Ends a run in a fixed order: the pinger stops, the dialog closes, and ping_ is cleared before
// the verdict. From then on late callbacks are ignored, and a retry from the failure dialog can
// start a new test. The records and the count outlive the pinger, so statistiData can still read
// them.
void DeviceTestViewController::timerNetworkTestEnd() {
    if (ping_) ping_->stop();
    networkTestView_->dismiss();
    ping_.reset();
    timer_.reset();
    statistiData();
}

// Sets netStatus_ and shows one dialog: failure if requests went out and nothing was recorded or
// if any record failed, otherwise a verdict by the average round trip.
void DeviceTestViewController::statistiData() {
    if (pingSendCount_ > 0 && pingList_.empty()) {
        KVR_DEVICE_TEST_LOG("网络连接异常 ");
        netStatus_ = 3;
        showTestFailNetworkView();
        return;
    }
    // Here nothing was sent either, so no dialog appears and netStatus_ keeps its value.
    if (pingList_.empty()) return;
    std::int64_t replied = 0, failed = 0;
    double sum = 0;
    for (const auto& record : pingList_) {
        // Only replies add to the sum; a record that is neither replied nor failed affects the
        // average just through the number sent.
        if (record.state == pf::PingRecord::Replied) {
            ++replied;
            sum += record.roundTrip();
        } else if (record.state == pf::PingRecord::Failed) {
            ++failed;
        }
    }
    (void)replied;
    // Every request sent counts, those still unanswered at the end included.
    const double average = pingSendCount_ > 0 ? sum / static_cast<double>(pingSendCount_) : 0;
    // One failed record is enough for the failure dialog, however good the other round trips were.
    if (failed > 0) {
        KVR_DEVICE_TEST_LOG("网络连接异常 ");
        netStatus_ = 3;
        showTestFailNetworkView();
        return;
    }
    // The sum of round trips carries rounding: an average of exactly 50 ms must not read
    // as 49 ms, nor tip over a verdict's limit.
    constexpr double kRounding = 1e-9;
    std::string title;
    // Times are in seconds: up to 50 ms is the best verdict, up to 100 ms the middle one, and
    // anything above is the worst.
    if (average <= 0.05 + kRounding) {
        netStatus_ = 0;
        title = "您的网络非常好";
        KVR_DEVICE_TEST_LOG("网络连接很好,延时时间%f", average);
    } else if (average <= 0.1 + kRounding) {
        netStatus_ = 1;
        title = "您的网络一般";
        KVR_DEVICE_TEST_LOG("网络连接一般,延时时间%f", average);
    } else {
        netStatus_ = 2;
        title = "您的网络有点差呦";
        KVR_DEVICE_TEST_LOG("网络连接很差,延时时间%f", average);
    }
    // Converted to whole milliseconds by cutting off: 0.0476 s shows as 47 ms. The tolerance is
    // scaled by 1000 too, so a sum that lands a hair under 0.05 s still shows 50.
    showTestNetworkViewWithTitleDelayTime(title, static_cast<std::int64_t>(std::trunc(average * 1000 + kRounding * 1000)));
}

void DeviceTestViewController::showTestFailNetworkView() {
    auto dialog = KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
        BaseHelper::themeImageWithImageName("network_fail"), "暂时连不上网络", std::string("请查看WIFI是否正常后再次测试"),
        std::weak_ptr<KVRNetworkTestViewDelegate>(sharedAs<DeviceTestViewController>()), "取消", "再次测试");
    dialog->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    dialog->setOtherBtnTextColor(ThemeColorHelper::currentThemeColor());
    // The tag lets the shared delegate method recognise this dialog, whose second button starts
    // the test again.
    dialog->setTag(kFailureTag);
    dialog->show();
}

void DeviceTestViewController::showTestNetworkViewWithTitleDelayTime(const std::string& title,
                                                                     std::int64_t delayMilliseconds) {
    // The picture follows netStatus_ while the title is passed in, so netStatus_ must be set
    // before this call, as statistiData does.
    const char* image = netStatus_ == 0   ? "network_good"
                        : netStatus_ == 1 ? "network_general"
                        : netStatus_ == 2 ? "network_bad"
                                          : "network_fail";
    auto dialog = KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
        BaseHelper::themeImageWithImageName(image), title, "网络延迟：" + std::to_string(delayMilliseconds) + "ms",
        std::weak_ptr<KVRNetworkTestViewDelegate>(sharedAs<DeviceTestViewController>()), "确定", std::nullopt);
    dialog->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    dialog->setTag(kResultTag);
    dialog->show();
}

void DeviceTestViewController::didSelectNetworkTestViewClickedButtonAtIndex(KVRNetworkTestView& view, long buttonIndex) {
    // Several dialogs report here. Only the failure dialog has a second button, index 1; closing
    // it or a result dialog needs no action.
    if (view.tag() == kFailureTag && buttonIndex == 1) networkTest();
}

void DeviceTestViewController::checkingViewDescTextBtnClicked(MicrophoneCheckingView&, ui::Button&) {
    // The check is closed first, so it does not stay open while the address is fetched.
    MicrophoneCheckingView::disMiss();
    // The answer may come after the screen is gone; the weak reference then fails to lock and no
    // page opens.
    std::weak_ptr<DeviceTestViewController> weak = sharedAs<DeviceTestViewController>();
    TAVCommonModuleData::sharedTAVCommonModuleData()->requestHtml5UrlWithTypeStartSuccessFailure(
        1, nullptr,
        [weak](const std::string& url) {
            auto self = weak.lock();
            // The server's address opens as any link it hands out: a web page or nothing.
            auto link = UserInfoHelper::openableLink(url, false);
            if (!self || !link) return;
            auto web = BaseWebViewController::create();
            web->setUrlString(*link);
            // Without a navigation controller the page is dropped.
            if (auto nav = self->navigationController()) nav->pushViewControllerAnimated(web, true);
        },
        nullptr);
}

}  // namespace kvr
