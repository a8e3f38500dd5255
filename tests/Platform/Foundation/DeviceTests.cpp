#include <gtest/gtest.h>

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Testing/Testing.h"

using pf::Device;

namespace {

class DeviceTest : public ::testing::Test {
protected:
    void TearDown() override { Device::resetOverrides(); }
};

TEST_F(DeviceTest, RealValuesArePlausible) {
    EXPECT_FALSE(Device::model().empty());
    EXPECT_FALSE(Device::systemName().empty());
    EXPECT_FALSE(Device::systemVersion().empty());
    EXPECT_GE(Device::cpuCount(), 1);
    auto total = Device::totalDiskBytes();
    auto free = Device::freeDiskBytes();
    ASSERT_TRUE(total && free);
    EXPECT_LE(*free, *total);
    auto memTotal = Device::totalMemoryBytes();
    auto used = Device::usedMemoryBytes();
    ASSERT_TRUE(memTotal && used);
    EXPECT_GT(*used, 0u);
    EXPECT_LT(*used, *memTotal);
    auto cpu = Device::cpuUsagePercent();
    ASSERT_TRUE(cpu);
    EXPECT_GE(*cpu, 0.0);
    // Stable for one machine and one vendor.
    EXPECT_EQ(Device::identifierForVendor(), Device::identifierForVendor());
    EXPECT_EQ(Device::identifierForVendor().size(), 36u);
}

TEST_F(DeviceTest, AppFactsComeFromSettings) {
    const std::string saved = pf::Config::shared().text();
    ASSERT_TRUE(pf::Config::shared().mergeText(
        R"({"app": {"version": "3.2.1", "build": "77", "displayName": "课堂", "bundleId": "cn.example.pad"}})"));
    EXPECT_EQ(Device::appVersion(), "3.2.1");
    EXPECT_EQ(Device::appBuild(), "77");
    EXPECT_EQ(Device::appName(), "课堂");
    EXPECT_EQ(Device::bundleIdentifier(), "cn.example.pad");
    Device::setAppVersion("9.9");
    EXPECT_EQ(Device::appVersion(), "9.9");
    pf::Config::shared().loadText(saved);
}

TEST_F(DeviceTest, EveryFactCanBeSetAndReset) {
    Device::setIdiom(pf::DeviceIdiom::Pad);
    Device::setModel("iPad5,3");
    Device::setSystemVersion("9.3");
    Device::setDataNetworkType(pf::DataNetworkType::Cellular3G);
    Device::setWifiIPv4Address("192.168.1.20");
    Device::setFreeDiskBytes(1572864);
    Device::setFreeMemoryBytes(std::nullopt);  // the query fails
    Device::setCpuUsagePercent(150.0);
    Device::setIdentifierForVendor("");

    EXPECT_EQ(Device::idiom(), pf::DeviceIdiom::Pad);
    EXPECT_EQ(Device::model(), "iPad5,3");
    EXPECT_EQ(Device::systemVersion(), "9.3");
    EXPECT_EQ(Device::dataNetworkType(), pf::DataNetworkType::Cellular3G);
    EXPECT_EQ(Device::wifiIPv4Address(), "192.168.1.20");
    EXPECT_EQ(Device::freeDiskBytes(), 1572864u);
    EXPECT_FALSE(Device::freeMemoryBytes());
    EXPECT_EQ(Device::cpuUsagePercent(), 150.0);
    EXPECT_EQ(Device::identifierForVendor(), "");

    Device::setWifiIPv4Address("");
    EXPECT_FALSE(Device::wifiIPv4Address());

    Device::resetOverrides();
    EXPECT_NE(Device::model(), "iPad5,3");
    EXPECT_TRUE(Device::freeMemoryBytes());
}

}  // namespace
