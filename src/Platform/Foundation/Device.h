#pragma once
// Facts about the device and the app. Real values where Linux has them (uname, statvfs,
// sysconf, /proc, getifaddrs); each can be set for tests, and reset to the real one.
// App facts come from the settings "app.displayName", "app.bundleId", "app.bundleName",
// "app.version" and "app.build" when given. Thread-safe.

#include <cstdint>
#include <optional>
#include <string>

namespace pf {

enum class DeviceIdiom { Phone, Pad };

// The data network the status bar would show, numbered as the phone does.
enum class DataNetworkType : int { None = 0, Cellular2G = 1, Cellular3G = 2, Cellular4G = 3, LTE = 4, WiFi = 5 };

class Device {
public:
    static DeviceIdiom idiom();
    // The machine identifier ("x86_64", or the phone's "iPhone7,2" form when set).
    static std::string model();
    static std::string systemName();
    static std::string systemVersion();
    // The vendor identifier as UUID text; "" when the device offers none.
    static std::string identifierForVendor();

    static std::string appName();
    static std::string bundleIdentifier();
    static std::string bundleName();
    static std::string appVersion();
    static std::string appBuild();

    static DataNetworkType dataNetworkType();
    // The dotted IPv4 address of the Wi-Fi interface (the last one listed); none without.
    static std::optional<std::string> wifiIPv4Address();

    // Bytes on the file system that holds the app home; free counts blocks reserved for
    // the system too. None when the query fails.
    static std::optional<std::uint64_t> freeDiskBytes();
    static std::optional<std::uint64_t> totalDiskBytes();
    // Free physical memory, total physical memory, and this process's resident memory.
    static std::optional<std::uint64_t> freeMemoryBytes();
    static std::optional<std::uint64_t> totalMemoryBytes();
    static std::optional<std::uint64_t> usedMemoryBytes();
    static int cpuCount();
    // This process's processor use since the previous call (since start on the first),
    // in percent of one core summed over threads; none when it cannot be read.
    static std::optional<double> cpuUsagePercent();

    // Test settings; each replaces the real value until resetOverrides().
    static void setIdiom(DeviceIdiom idiom);
    static void setModel(const std::string& model);
    static void setSystemName(const std::string& name);
    static void setSystemVersion(const std::string& version);
    static void setIdentifierForVendor(const std::string& uuid);
    static void setAppName(const std::string& name);
    static void setBundleIdentifier(const std::string& bundleId);
    static void setBundleName(const std::string& name);
    static void setAppVersion(const std::string& version);
    static void setAppBuild(const std::string& build);
    static void setDataNetworkType(DataNetworkType type);
    // Empty text: no Wi-Fi address.
    static void setWifiIPv4Address(const std::string& address);
    static void setFreeDiskBytes(std::optional<std::uint64_t> bytes);
    static void setTotalDiskBytes(std::optional<std::uint64_t> bytes);
    static void setFreeMemoryBytes(std::optional<std::uint64_t> bytes);
    static void setTotalMemoryBytes(std::optional<std::uint64_t> bytes);
    static void setUsedMemoryBytes(std::optional<std::uint64_t> bytes);
    static void setCpuCount(int count);
    static void setCpuUsagePercent(std::optional<double> percent);
    static void resetOverrides();
};

}  // namespace pf
