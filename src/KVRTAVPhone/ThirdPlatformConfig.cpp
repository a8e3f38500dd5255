/*
 * Builds dotted setting keys and looks them up in the shared pf::Config. The named getters ask for
 * the environment and the device kind at each call and pass them to the two key builders; nothing
 * is cached here, so the configuration has to be loaded before a getter is used.
 */
#include "KVRTAVPhone/ThirdPlatformConfig.h"

#include "Base/Screens/BaseViewController.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "Platform/Foundation/Config.h"

namespace kvr {

// For example, pushCredential("gtAppKey", true, true) reads
// "thirdPlatform.gtAppKey.production.pad"; with both switches false it reads
// "thirdPlatform.gtAppKey.test.phone".
std::string ThirdPlatformConfig::pushCredential(const std::string& name, bool production, bool pad) {
    return pf::Config::shared().string("thirdPlatform." + name + (production ? ".production" : ".test") +
                                       (pad ? ".pad" : ".phone"));
}

std::string ThirdPlatformConfig::deviceCredential(const std::string& name, bool pad) {
    return pf::Config::shared().string("thirdPlatform." + name + (pad ? ".pad" : ".phone"));
}

std::string ThirdPlatformConfig::gtAppId() {
    return pushCredential("gtAppId", DataConfig::isProduction(), isPadDevice());
}
std::string ThirdPlatformConfig::gtAppKey() {
    return pushCredential("gtAppKey", DataConfig::isProduction(), isPadDevice());
}
std::string ThirdPlatformConfig::gtAppSecret() {
    return pushCredential("gtAppSecret", DataConfig::isProduction(), isPadDevice());
}
std::string ThirdPlatformConfig::UMengKey() { return deviceCredential("UMengKey", isPadDevice()); }
std::string ThirdPlatformConfig::hotPatchAppKey() { return deviceCredential("hotPatchAppKey", isPadDevice()); }
std::string ThirdPlatformConfig::crashReportAppId() { return deviceCredential("crashReportAppId", isPadDevice()); }

}  // namespace kvr
