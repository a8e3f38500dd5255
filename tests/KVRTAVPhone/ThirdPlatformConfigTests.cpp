/*
 * Merges a small settings text into the shared config and checks which credential comes out for
 * each environment and device kind. Config and device idiom are process-wide, so the test sets the
 * idiom before each lookup that depends on it and drops the override at the end.
 */
#include <gtest/gtest.h>

#include "KVRTAVPhone/ThirdPlatformConfig.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"

namespace {

using kvr::ThirdPlatformConfig;

TEST(ThirdPlatformConfig, CredentialsComeFromSettingsBySwitchAndDeviceKind) {
    pf::Config::shared().mergeText(R"({"thirdPlatform": {
        "gtAppId": {"test": {"phone": "tp", "pad": "tt"}, "production": {"phone": "pp", "pad": "pt"}},
        "UMengKey": {"phone": "u-phone", "pad": "u-pad"}}})");
    // The first flag picks production over test, the second pad over phone: (true, false) reads
    // production.phone, "pp".
    EXPECT_EQ(ThirdPlatformConfig::pushCredential("gtAppId", false, false), "tp");
    EXPECT_EQ(ThirdPlatformConfig::pushCredential("gtAppId", false, true), "tt");
    EXPECT_EQ(ThirdPlatformConfig::pushCredential("gtAppId", true, false), "pp");
    EXPECT_EQ(ThirdPlatformConfig::pushCredential("gtAppId", true, true), "pt");

    pf::Device::setIdiom(pf::DeviceIdiom::Pad);
    // This key has no environment level in the settings, so the idiom alone selects the value.
    EXPECT_EQ(ThirdPlatformConfig::UMengKey(), "u-pad");
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    EXPECT_EQ(ThirdPlatformConfig::UMengKey(), "u-phone");
    EXPECT_EQ(ThirdPlatformConfig::gtAppId(), "tp");  // this build talks to the test environment
    // Unset settings give no credential rather than a built-in one.
    EXPECT_EQ(ThirdPlatformConfig::crashReportAppId(), "");
    pf::Device::resetOverrides();
}

}  // namespace
