#pragma once
// App facts read afresh on every call, and the older, shorter model-name table.
// Names sent to servers come from RVDeviceHelper, not from here.

#include <string>

namespace kvr {

struct UIApplicationAppInfo {
    static std::string appVersion();
    static std::string build();
    static std::string versionBuild();
    static std::string appId();
    static std::string sysVersion();
    static std::string deviceType();
    static std::string deviceTypeForIdentifier(const std::string& identifier);
};

}  // namespace kvr
