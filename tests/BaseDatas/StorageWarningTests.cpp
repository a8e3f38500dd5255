// Low-storage warning: thresholds on free space less the 200 MB reserve, and the
// alert that follows the cleaning.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BaseDatas/Helper/FreespaceAlertViewHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"

namespace kvr {
namespace {

// Replaces the presenter's callbacks with recorders, so no real interface is needed. alerts_ keeps
// the alerts themselves, and steps_ keeps the order of everything shown or done.
class StorageWarningTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreespaceAlertPresenter p;
        p.showAlert = [this](const FreespaceAlert& alert) {
            alerts_.push_back(alert);
            steps_.push_back("alert" + std::to_string(alert.kind));
        };
        p.showProgress = [this](const std::string& text) { steps_.push_back("progress:" + text); };
        p.showToast = [this](const std::string& text) { steps_.push_back("toast:" + text); };
        p.clearImageDiskCache = [this] { steps_.push_back("clear"); };
        FreespaceAlertViewHelper::setPresenter(p);
    }
    // The recorders capture this fixture, while the presenter is set statically and would outlive
    // it. It must be emptied here, along with the device overrides, or later tests would inherit
    // them.
    void TearDown() override {
        FreespaceAlertViewHelper::setPresenter({});
        pf::Device::resetOverrides();
    }
    static void freeMegabytes(std::uint64_t mb) { pf::Device::setFreeDiskBytes(mb * 1024 * 1024); }

    std::vector<FreespaceAlert> alerts_;
    std::vector<std::string> steps_;
};

// Each figure is judged after subtracting 200: 601 leaves 401 and no alert, 600 leaves 400 and
// kind 1, 400 leaves 200 and still kind 1, 399 leaves 199 and kind 2. Zero checks that the
// subtraction does not wrap round to a huge unsigned value.
TEST_F(StorageWarningTest, ThresholdsOnUsableSpace) {
    const std::vector<std::pair<std::uint64_t, int>> cases = {{650, 0}, {601, 0}, {600, 1}, {400, 1}, {399, 2}, {0, 2}};
    for (auto& [mb, kind] : cases) {
        alerts_.clear();
        freeMegabytes(mb);
        FreespaceAlertViewHelper::checkFreeSpace();
        pf::testing::drainMain();
        if (kind == 0) {
            EXPECT_TRUE(alerts_.empty()) << mb;
        } else {
            ASSERT_EQ(alerts_.size(), 1u) << mb;
            EXPECT_EQ(alerts_[0].kind, kind) << mb;
        }
    }
}

TEST_F(StorageWarningTest, AlertContents) {
    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    // Kind 4 has no alert, so four calls give three alerts.
    for (int kind : {1, 2, 3, 4}) FreespaceAlertViewHelper::showAlertViewType(kind);
    pf::testing::drainMain();
    ASSERT_EQ(alerts_.size(), 3u);
    EXPECT_EQ(alerts_[0].title, "存储空间不足，是否立即清理缓存？");
    EXPECT_EQ(alerts_[0].message, "为保证正常使用Kivora授课，请至少留出400M的存储空间");
    ASSERT_EQ(alerts_[0].buttons.size(), 2u);
    EXPECT_EQ(alerts_[0].buttons[0].title, "取消");
    EXPECT_TRUE(alerts_[0].buttons[0].isCancel);
    EXPECT_EQ(alerts_[0].buttons[1].title, "清理");
    ASSERT_EQ(alerts_[1].buttons.size(), 1u);
    EXPECT_EQ(alerts_[1].buttons[0].title, "立即清理");
    EXPECT_EQ(alerts_[1].buttons[0].colorHex, "e47f11");
    EXPECT_FALSE(alerts_[2].title);
    EXPECT_EQ(alerts_[2].message, "当前存储空间不足200M，请检查后清理");
    EXPECT_EQ(alerts_[2].buttons[0].title, "确定");
    for (auto& a : alerts_) EXPECT_EQ(a.width, 350);
}

TEST_F(StorageWarningTest, CleaningStillShortShowsTheLastAlert) {
    int cleared = 0;
    auto observer = pf::NotificationCenter::defaultCenter().addObserver(
        this, "cn.brelo.clearCache", [&](const pf::Notification&) { ++cleared; });
    freeMegabytes(350);  // usable 150
    FreespaceAlertViewHelper::checkFreeSpace();
    pf::testing::drainMain();
    ASSERT_EQ(alerts_.size(), 1u);
    // Drops the entry for the first alert, so the list below starts with the button press.
    steps_.clear();
    // The recorder for clearing frees nothing, so usable space is still 150 afterwards and the
    // last alert follows.
    alerts_[0].buttons[0].action();
    pf::testing::drainMain();
    EXPECT_EQ(steps_, (std::vector<std::string>{"progress:正在清理缓存...", "clear", "toast:清理缓存成功", "alert3"}));
    EXPECT_EQ(cleared, 1);

    // With room again after cleaning, no further alert.
    steps_.clear();
    freeMegabytes(350);
    FreespaceAlertViewHelper::showAlertViewType(2);
    pf::testing::drainMain();
    auto press = alerts_.back().buttons[0].action;
    // Raised after the alert but before the press: space is measured again after cleaning, and 700
    // usable ends the sequence at the toast.
    freeMegabytes(900);
    steps_.clear();
    press();
    pf::testing::drainMain();
    EXPECT_EQ(steps_.back(), "toast:清理缓存成功");
    // The observer writes to a local counter by reference, so it must be gone before the test
    // returns.
    pf::NotificationCenter::defaultCenter().removeObserver(observer);
}

}  // namespace
}  // namespace kvr
