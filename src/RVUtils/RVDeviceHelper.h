#pragma once
// Facts about the running app and the device, as the log, the request engine and the
// screens ask for them. The app version, build and name are read once per process.

#include <string>

namespace kvr {

struct RVDeviceHelper {
    static std::string appVersion();
    static std::string build();
    // "v<version>", followed by "(<build>)" when the build differs from the version.
    static std::string versionBuild();
    // "v<version>", with "(<build>)" when the build differs.
    static std::string versionBuildText(const std::string& version, const std::string& build);
    static std::string appId();
    static std::string sysVersion();
    static std::string appName();
    // The model name of the machine identifier; the identifier itself when unknown.
    static std::string deviceType();
    static std::string deviceTypeForIdentifier(const std::string& identifier);
    // "无", "2G", "3G", "4G" or "Wifi". Main thread.
    static std::string networkType();
    // MiB, fraction dropped; 0 when unknown.
    static float getFreeDiskSpace();
    // MiB; the largest 64-bit integer when unknown.
    static double availableMemory();
    static double usedMemory();
    // Percent of one core summed over threads; -1 when unknown.
    static float cpu_usage();
    static bool isRegisteredForRemoteNotifications();
    // Dotted IPv4 of the Wi-Fi interface, or "Error".
    static std::string getDeviceIP();

    // Forgets the cached version, build and name (a new process, for tests).
    static void resetCachedFacts();
};

}  // namespace kvr
