/*
 * Answers build-dependent settings by turning an environment and an edition into a pf::Config key
 * or a fixed text. The GET_ functions pass the compiled environment and the current bundle name to
 * the matching For functions, which take both as arguments and so can answer for another
 * combination. Nothing is cached here: each call looks its setting up again.
 */
#include "BaseDatas/Helper/DataConfig.h"

#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"

namespace kvr {

namespace {

// These names are part of the configuration keys, so changing one here means renaming the keys as
// well.
const char* envName(bool production) { return production ? "production" : "test"; }

std::string setting(const std::string& key) { return pf::Config::shared().string(key); }

// Base URLs are joined with paths, so they end with "/" even when the setting does not.
std::string baseUrlSetting(bool production, const char* name) {
    std::string url = setting(std::string("server.") + envName(production) + "." + name);
    // The empty test must come first, since back() on an empty string is undefined. An empty
    // setting stays empty instead of becoming "/".
    if (!url.empty() && url.back() != '/') url += '/';
    return url;
}

}  // namespace

bool DataConfig::isTAVBundleName(const std::string& bundleName) {
    return bundleName == "KVRTAV" || bundleName == "KVRTAVPhone";
}

std::string DataConfig::devicModelFor(const std::string& bundleName) {
    // Only the exact name "KVRTAV" gives "pad"; "KVRTAVPhone" belongs to the same edition but
    // gives "phone".
    return bundleName == "KVRTAV" ? "pad" : "phone";
}

bool DataConfig::isTAVProject() { return isTAVBundleName(pf::Device::bundleName()); }

// The edition selects the setting's name and the environment its group: false and true read
// "server.test.appBaseUrl".
std::string DataConfig::baseUrlFor(bool production, bool tavProject) {
    return baseUrlSetting(production, tavProject ? "appBaseUrl" : "classAppBaseUrl");
}
std::string DataConfig::reportBaseUrlFor(bool production) { return baseUrlSetting(production, "reportBaseUrl"); }
std::string DataConfig::baseIpUrlFor(bool production) { return baseUrlSetting(production, "ipBaseUrl"); }
std::string DataConfig::baseVivoUrlFor(bool production) { return baseUrlSetting(production, "fileBaseUrl"); }
std::string DataConfig::appSecretFor(bool production) {
    return setting(std::string("security.") + envName(production) + ".appSecret");
}
std::string DataConfig::justalkAppKeyFor(bool production) {
    return setting(std::string("rtc.") + envName(production) + ".appKey");
}
// Has no leading "/" because the base URL brings its own, and ends with one so that a module path
// can follow.
std::string DataConfig::basePathFor(bool tavProject) { return tavProject ? "v1.0.3/rest/" : "v1.2.2/rest/"; }

std::string DataConfig::GET_BASE_URL() { return baseUrlFor(isProduction(), isTAVProject()); }
std::string DataConfig::GET_REPORT_BASE_URL() { return reportBaseUrlFor(isProduction()); }
std::string DataConfig::GET_BASE_IP_URL() { return baseIpUrlFor(isProduction()); }
std::string DataConfig::GET_BASE_VIVO_URL() { return baseVivoUrlFor(isProduction()); }
std::string DataConfig::GET_APP_SECERT() { return appSecretFor(isProduction()); }
std::string DataConfig::GET_JUSTALK_APPKEY() { return justalkAppKeyFor(isProduction()); }
std::string DataConfig::GET_BASE_PATH() { return basePathFor(isTAVProject()); }
std::string DataConfig::GET_DEVIC_MODEL() {
    // A tablet is a tablet to the servers whichever edition runs on it.
    if (pf::Device::idiom() == pf::DeviceIdiom::Pad) return "pad";
    return devicModelFor(pf::Device::bundleName());
}

}  // namespace kvr
