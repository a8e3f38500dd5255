// Build settings by environment and edition.

#include <gtest/gtest.h>

#include "BaseDatas/Helper/DataConfig.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"

namespace kvr {
namespace {

TEST(BuildConfig, EditionAndDeviceModelByBundleName) {
    struct Case {
        const char* bundle;
        bool tav;
        const char* path;
        const char* model;
    };
    std::vector<Case> cases = {{"KVRTAVPhone", true, "v1.0.3/rest/", "phone"},
                               {"KVRTAV", true, "v1.0.3/rest/", "pad"},
                               {"KVRClass", false, "v1.2.2/rest/", "phone"},
                               {"kvrtav", false, "v1.2.2/rest/", "phone"}};
    for (auto& c : cases) {
        pf::Device::setBundleName(c.bundle);
        EXPECT_EQ(DataConfig::isTAVProject(), c.tav) << c.bundle;
        EXPECT_EQ(DataConfig::GET_BASE_PATH(), c.path) << c.bundle;
        EXPECT_EQ(DataConfig::GET_DEVIC_MODEL(), c.model) << c.bundle;
        // The phone edition run on a tablet tells the servers it is a tablet.
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        EXPECT_EQ(DataConfig::GET_DEVIC_MODEL(), "pad") << c.bundle;
        pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    }
    pf::Device::resetOverrides();
}

TEST(BuildConfig, EnvironmentChangesHostsAndSecretButNoPath) {
    pf::Config::shared().mergeText(R"({"server":{
        "production":{"appBaseUrl":"https://app.example/","classAppBaseUrl":"https://class.example/",
                      "reportBaseUrl":"https://report.example","fileBaseUrl":"https://file.example/"},
        "test":{"appBaseUrl":"https://t-app.example/","classAppBaseUrl":"https://t-class.example/",
                "reportBaseUrl":"https://t-report.example/","fileBaseUrl":"https://t-file.example/"}},
        "security":{"production":{"appSecret":"abc"},"test":{"appSecret":"0123456789abcdef0123456789abcdef"}}})");
    EXPECT_FALSE(DataConfig::isProduction());
    EXPECT_EQ(DataConfig::baseUrlFor(true, true), "https://app.example/");
    EXPECT_EQ(DataConfig::baseUrlFor(true, false), "https://class.example/");
    EXPECT_EQ(DataConfig::baseUrlFor(false, true), "https://t-app.example/");
    EXPECT_EQ(DataConfig::reportBaseUrlFor(true), "https://report.example/") << "base URLs end with /";
    EXPECT_EQ(DataConfig::baseVivoUrlFor(false), "https://t-file.example/");
    EXPECT_EQ(DataConfig::appSecretFor(true), "abc");
    EXPECT_EQ(DataConfig::GET_APP_SECERT(), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(DataConfig::GET_USER_MODUL_PATH(), "user/");
    EXPECT_EQ(DataConfig::GET_SYSTEM_TIME_PATH(), "system/time");
    EXPECT_EQ(DataConfig::GET_VIVO_UPLOAD_FILE_PATH(), "rest/v1/uploadFile");
}

}  // namespace
}  // namespace kvr
