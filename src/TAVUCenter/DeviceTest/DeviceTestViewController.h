/*
 * Declares a screen that is its own delegate for the pinger, the network dialogs and the
 * microphone check. One network test at a time passes through its fields: networkTest resets them,
 * the pinger callbacks fill them, and timerNetworkTestEnd hands them to statistiData.
 */
#pragma once
// "设备检测": a microphone tile that opens the microphone check, and a network tile that
// pings the configured host ("deviceTest.pingHost") by ICMP echo for five seconds and
// reports the average round trip as one of three verdicts, or a failure. The same screen
// serves phone and tablet. Main queue only.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/IcmpPinger.h"
#include "PublicUIClass/Dialogs/KVRNetworkTestView.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckingView.h"

namespace pf {
class Timer;
}

namespace kvr {

class DeviceTestView;

// Hands out weak pointers to itself as delegate, so it has to be owned by a shared_ptr; create()
// makes it that way.
class DeviceTestViewController : public BaseViewController,
                                 public KVRNetworkTestViewDelegate,
                                 public MicrophoneCheckingViewDelegate,
                                 public pf::IcmpPingerDelegate {
public:
    // Seconds, like the two below. A request every 0.5 s over 5 s makes about ten per test.
    static constexpr double kEchoTimeout = 1;
    static constexpr double kEchoPeriod = 0.5;
    static constexpr double kTestSeconds = 5;
    // These tell the dialogs apart in the shared delegate method, so they must stay distinct.
    static constexpr long kTestingTag = 100, kFailureTag = 200, kResultTag = 300;
    static constexpr const char* kPingHostSetting = "deviceTest.pingHost";

    static std::shared_ptr<DeviceTestViewController> create() { return ui::make<DeviceTestViewController>(); }
    KVR_CLASS_NAME(DeviceTestViewController)

    // Where pingers come from (tests put scripted ones in); none puts the real one back.
    using PingerFactory = std::function<std::shared_ptr<pf::IcmpPinger>()>;
    // Applies to the whole process and takes effect at the next networkTest; a running test keeps
    // its pinger.
    static void setPingerFactory(PingerFactory factory);

    void viewDidLoad() override;
    void createViews() override;
    void viewWillDisappear(bool animated) override;

    void micTest();
    void networkTest();
    void timerNetworkTestEnd();
    void statistiData();
    void createTestingNetworkView();
    void showTestFailNetworkView();
    void showTestNetworkViewWithTitleDelayTime(const std::string& title, std::int64_t delayMilliseconds);

    void didSelectNetworkTestViewClickedButtonAtIndex(KVRNetworkTestView& view, long buttonIndex) override;
    void checkingViewDescTextBtnClicked(MicrophoneCheckingView& view, ui::Button& button) override;

    void pingerDidSendRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) override;
    void pingerDidReceiveReplyRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) override;
    void pingerDidReceiveUnexpectedReplyRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) override;
    void pingerDidTimeoutRecord(pf::IcmpPinger& pinger, const pf::PingRecord& record) override;
    void pingerDidFailToSendRecordError(pf::IcmpPinger& pinger, const pf::PingRecord& record,
                                        const std::string& error) override;
    void pingerDidFailWithError(pf::IcmpPinger& pinger, const std::string& error) override;

    const std::shared_ptr<DeviceTestView>& micTestView() const { return micTestView_; }
    const std::shared_ptr<DeviceTestView>& networkTestTile() const { return networkTestTile_; }
    const std::shared_ptr<KVRNetworkTestView>& networkTestView() const { return networkTestView_; }
    // Null when no test is running; set from the start of the set-up until the test ends.
    const std::shared_ptr<pf::IcmpPinger>& ping() const { return ping_; }
    const std::vector<pf::PingRecord>& pingList() const { return pingList_; }
    std::int64_t pingSendCount() const { return pingSendCount_; }
    // 0 good, 1 middling, 2 poor, 3 failed. It is also 0 before the first test, so 0 alone does
    // not show that a test has run.
    std::int64_t netStatus() const { return netStatus_; }
    const std::shared_ptr<pf::Timer>& timer() const { return timer_; }
    void viewDidLayoutSubviews() override;

protected:
    DeviceTestViewController() = default;

private:
    // Compares identity, so callbacks from an earlier pinger are refused, as are all callbacks
    // once ping_ is null.
    bool isCurrentPinger(const pf::IcmpPinger& pinger) const { return ping_.get() == &pinger; }

    std::shared_ptr<DeviceTestView> micTestView_;
    std::shared_ptr<DeviceTestView> networkTestTile_;
    std::int64_t pingSendCount_ = 0;
    std::shared_ptr<pf::IcmpPinger> ping_;
    // Copies of the records for everything but plain sends, kept after the test until the next one
    // starts.
    std::vector<pf::PingRecord> pingList_;
    // Set while pings are running, not yet during the set-up.
    std::shared_ptr<pf::Timer> timer_;
    // The reusable testing dialog from viewDidLoad; verdict and failure dialogs are created anew
    // each time and not stored here.
    std::shared_ptr<KVRNetworkTestView> networkTestView_;
    std::int64_t netStatus_ = 0;
};

}  // namespace kvr
