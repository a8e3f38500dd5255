/*
 * Feeds made-up device facts through the overrides of pf::Device and compares the answers of
 * RVDeviceHelper and UIApplicationAppInfo. The helper remembers some of its first answers while
 * the category reads them anew, so a test that changes such a fact must call resetCachedFacts()
 * before asking the helper again. Overrides, cached facts and permissions are process-wide, and
 * the fixture puts them back after each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Permissions.h"
#include "RVUtils/RVDeviceHelper.h"
#include "RVUtils/UICategory/UIApplicationAppInfo.h"

using kvr::RVDeviceHelper;
using kvr::UIApplicationAppInfo;
using pf::Device;

namespace {

class RVDeviceHelperTest : public ::testing::Test {
protected:
    // Facts remembered before this test would otherwise hide the overrides it is about to set.
    void SetUp() override { RVDeviceHelper::resetCachedFacts(); }
    void TearDown() override {
        // Overrides go before the cache, so that nothing can be remembered from them in between.
        Device::resetOverrides();
        RVDeviceHelper::resetCachedFacts();
        pf::Permissions::reset();
    }
};

// The build is shown in brackets only when it differs from the version.
TEST_F(RVDeviceHelperTest, VersionBuildShowsADifferentBuild) {
    struct Case {
        const char *version, *build, *expected;
    };
    const Case cases[] = {
        {"2.1.0", "2.1.0", "v2.1.0"},
        {"2.1.0", "37", "v2.1.0(37)"},
    };
    for (const auto& c : cases) {
        Device::setAppVersion(c.version);
        Device::setAppBuild(c.build);
        // The helper would otherwise be free to answer the second row with what it remembered from
        // the first.
        RVDeviceHelper::resetCachedFacts();
        EXPECT_EQ(RVDeviceHelper::versionBuild(), c.expected);
        EXPECT_EQ(UIApplicationAppInfo::versionBuild(), c.expected);
    }
}

TEST_F(RVDeviceHelperTest, FirstAnswersAreKeptButTheCategoryReadsAfresh) {
    Device::setAppVersion("1.0");
    Device::setAppName("First");
    EXPECT_EQ(RVDeviceHelper::appVersion(), "1.0");
    EXPECT_EQ(RVDeviceHelper::appName(), "First");
    // The change comes after the helper's first read, so the helper keeps "1.0" while the category
    // reports "2.0".
    Device::setAppVersion("2.0");
    Device::setAppName("Second");
    EXPECT_EQ(RVDeviceHelper::appVersion(), "1.0");
    EXPECT_EQ(RVDeviceHelper::appName(), "First");
    EXPECT_EQ(UIApplicationAppInfo::appVersion(), "2.0");
}

// The helper and the category have separate tables that cover different models: iPad5,3 is known
// only to the helper and iPad1,1 only to the category. An identifier missing from a table comes
// back unchanged, as iPhone9,1 does from both.
TEST_F(RVDeviceHelperTest, ModelNamesOfBothTables) {
    struct Case {
        const char *identifier, *helper, *category;
    };
    const Case cases[] = {
        {"iPhone7,1", "iPhone 6 Plus", "iPhone 6"},
        {"iPhone7,2", "iPhone 6", "iPhone 6 Plus"},
        {"iPod3,1", "iPod Touch (3 Gen)", "iPod Touch (3 Gen)"},
        {"iPad2,2", "iPad 2 (GSM)", "iPad 2"},
        {"iPad5,3", "iPad Air 2 (WiFi)", "iPad5,3"},
        {"iPad1,1", "iPad1,1", "iPad"},
        {"AppleTV3,2", "Apple TV 3 (2013)", "AppleTV3,2"},
        {"x86_64", "Simulator", "Simulator"},
        {"iPhone9,1", "iPhone9,1", "iPhone9,1"},
    };
    for (const auto& c : cases) {
        // No cache reset is made between rows, so deviceType has to follow the current model on
        // each call.
        Device::setModel(c.identifier);
        EXPECT_EQ(RVDeviceHelper::deviceType(), c.helper) << c.identifier;
        EXPECT_EQ(UIApplicationAppInfo::deviceType(), c.category) << c.identifier;
    }
}

// 3 and 4 give the same text, and numbers past 5 are answered like 0, meaning no network.
TEST_F(RVDeviceHelperTest, NetworkKindByDataNetworkNumber) {
    const std::pair<int, const char*> cases[] = {{0, "无"}, {1, "2G"}, {2, "3G"}, {3, "4G"},
                                                 {4, "4G"}, {5, "Wifi"}, {6, "无"}, {9, "无"}};
    for (const auto& [number, text] : cases) {
        Device::setDataNetworkType(static_cast<pf::DataNetworkType>(number));
        EXPECT_EQ(RVDeviceHelper::networkType(), text) << number;
    }
}

TEST_F(RVDeviceHelperTest, QuantitiesAndTheirFailureValues) {
    // This is 1.5 MiB and the answer is 1.0, so disk space is cut to whole MiB. Free memory below
    // keeps its fraction: 3.5 stays 3.5.
    Device::setFreeDiskBytes(1572864);
    EXPECT_EQ(RVDeviceHelper::getFreeDiskSpace(), 1.0f);
    Device::setFreeMemoryBytes(3 * 1048576 + 524288);
    EXPECT_DOUBLE_EQ(RVDeviceHelper::availableMemory(), 3.5);
    Device::setCpuUsagePercent(12.5);
    EXPECT_FLOAT_EQ(RVDeviceHelper::cpu_usage(), 12.5f);

    // The memory getters signal failure with the largest 64-bit integer as a double. The
    // conversion rounds, but it does so equally on both sides, and the exact comparison holds.
    const double notFound = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    Device::setFreeDiskBytes(std::nullopt);
    Device::setFreeMemoryBytes(std::nullopt);
    Device::setUsedMemoryBytes(std::nullopt);
    Device::setCpuUsagePercent(std::nullopt);
    // The failure values differ by getter: 0 for disk space, the huge number for memory and -1 for
    // CPU. A disk result of 0 therefore does not tell a full disk from a failed reading.
    EXPECT_EQ(RVDeviceHelper::getFreeDiskSpace(), 0.0f);
    EXPECT_EQ(RVDeviceHelper::availableMemory(), notFound);
    EXPECT_EQ(RVDeviceHelper::usedMemory(), notFound);
    EXPECT_EQ(RVDeviceHelper::cpu_usage(), -1.0f);
}

TEST_F(RVDeviceHelperTest, WifiAddressOrError) {
    Device::setWifiIPv4Address("10.0.0.8");
    EXPECT_EQ(RVDeviceHelper::getDeviceIP(), "10.0.0.8");
    // An empty address stands for no Wi-Fi address; callers get the word "Error", not an empty
    // text.
    Device::setWifiIPv4Address("");
    EXPECT_EQ(RVDeviceHelper::getDeviceIP(), "Error");
}

TEST_F(RVDeviceHelperTest, RemoteNotificationsNeedTheAlertBit) {
    // Two other bits are set here, so a mere test for nonzero types would wrongly pass.
    pf::Permissions::setNotificationTypes(pf::NotificationTypeBadge | pf::NotificationTypeSound);
    EXPECT_FALSE(RVDeviceHelper::isRegisteredForRemoteNotifications());
    pf::Permissions::setNotificationTypes(pf::NotificationTypeAlert);
    EXPECT_TRUE(RVDeviceHelper::isRegisteredForRemoteNotifications());
}

}  // namespace
