#pragma once
// Credentials the start-up hands to the platform clients (push, analytics, hot patch, crash
// reports). All are deployment settings of pf::Config under "thirdPlatform.": the push ones
// by environment ("production" or "test") and device kind ("pad" or "phone"), the others
// by device kind only, e.g. "thirdPlatform.gtAppId.test.phone", "thirdPlatform.UMengKey.pad".

#include <string>

namespace kvr {

class ThirdPlatformConfig {
public:
    ThirdPlatformConfig() = delete;

    static std::string gtAppId();
    static std::string gtAppKey();
    static std::string gtAppSecret();
    static std::string UMengKey();
    static std::string hotPatchAppKey();
    static std::string crashReportAppId();

    // The setting `name` for the given switches (what the operations above ask with the
    // build's production switch and the device's kind).
    static std::string pushCredential(const std::string& name, bool production, bool pad);
    static std::string deviceCredential(const std::string& name, bool pad);
};

}  // namespace kvr
