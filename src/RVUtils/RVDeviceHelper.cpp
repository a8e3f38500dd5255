#include "RVUtils/RVDeviceHelper.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Permissions.h"

namespace kvr {
namespace {

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

struct Cache {
    std::optional<std::string> version, build, name;
};

Cache& cache() {
    static Cache c;
    return c;
}

std::string cached(std::optional<std::string> Cache::*slot, std::string (*read)()) {
    std::lock_guard<std::mutex> lock(cacheMutex());
    auto& v = cache().*slot;
    if (!v) v = read();
    return *v;
}

const std::unordered_map<std::string, std::string>& modelTable() {
    static const std::unordered_map<std::string, std::string> table = {
        {"iPhone1,1", "iPhone 2G"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone3,2", "iPhone 4"},
        {"iPhone3,3", "iPhone 4 (CDMA)"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5"},
        {"iPhone5,2", "iPhone 5 (GSM+CDMA)"},
        {"iPhone5,3", "iPhone 5c (GSM+CDMA)"},
        {"iPhone5,4", "iPhone 5c (UK+Europe+Asis+China)"},
        {"iPhone6,1", "iPhone 5s (GSM+CDMA)"},
        {"iPhone6,2", "iPhone 5s (UK+Europe+Asis+China)"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPhone8,1", "iPhone 6s"},
        {"iPhone8,2", "iPhone 6s Plus"},
        {"iPod1,1", "iPod Touch (1 Gen)"},
        {"iPod2,1", "iPod Touch (2 Gen)"},
        {"iPod3,1", "iPod Touch (3 Gen)"},
        {"iPod4,1", "iPod Touch (4 Gen)"},
        {"iPod5,1", "iPod Touch (5 Gen)"},
        {"iPad2,1", "iPad 2 (WiFi)"},
        {"iPad2,2", "iPad 2 (GSM)"},
        {"iPad2,3", "iPad 2 (CDMA)"},
        {"iPad2,4", "iPad 2 (WiFi)"},
        {"iPad2,5", "iPad Mini (WiFi)"},
        {"iPad2,6", "iPad Mini (GSM)"},
        {"iPad2,7", "iPad Mini (GSM+CDMA)"},
        {"iPad3,1", "iPad 3 (WiFi)"},
        {"iPad3,2", "iPad 3 (GSM+CDMA)"},
        {"iPad3,3", "iPad 3 (GSM)"},
        {"iPad3,4", "iPad 4 (WiFi)"},
        {"iPad3,5", "iPad 4 (GSM)"},
        {"iPad3,6", "iPad 4 (GSM+CDMA)"},
        {"iPad4,1", "iPad Air (WiFi)"},
        {"iPad4,2", "iPad Air (Cellular)"},
        {"iPad4,3", "iPad Air"},
        {"iPad4,4", "iPad Mini 2G (WiFi)"},
        {"iPad4,5", "iPad Mini 2G (Cellular)"},
        {"iPad4,6", "iPad Mini 2G"},
        {"iPad4,7", "iPad Mini 3 (WiFi)"},
        {"iPad4,8", "iPad Mini 3 (Cellular)"},
        {"iPad4,9", "iPad Mini 3 (China)"},
        {"iPad5,3", "iPad Air 2 (WiFi)"},
        {"iPad5,4", "iPad Air 2 (Cellular)"},
        {"iPad6,3", "iPad Pro 9.7-inch (WiFi)"},
        {"iPad6,4", "iPad Pro 12.9-inch (Cellular)"},
        {"iPad6,7", "iPad Pro 12.9-inch (WiFi)"},
        {"iPad6,8", "iPad Pro 12.9-inch (Cellular)"},
        {"AppleTV2,1", "Apple TV 2G"},
        {"AppleTV3,1", "Apple TV 3"},
        {"AppleTV3,2", "Apple TV 3 (2013)"},
        {"i386", "Simulator"},
        {"x86_64", "Simulator"},
    };
    return table;
}

constexpr double kMiB = 1024.0 * 1024.0;
const double kNotFound = static_cast<double>(std::numeric_limits<std::int64_t>::max());

}  // namespace

std::string RVDeviceHelper::appVersion() { return cached(&Cache::version, &pf::Device::appVersion); }
std::string RVDeviceHelper::build() { return cached(&Cache::build, &pf::Device::appBuild); }
std::string RVDeviceHelper::appName() { return cached(&Cache::name, &pf::Device::appName); }

std::string RVDeviceHelper::versionBuild() { return versionBuildText(appVersion(), build()); }

std::string RVDeviceHelper::versionBuildText(const std::string& version, const std::string& build) {
    std::string text = "v" + version;
    if (build != version) text += "(" + build + ")";
    return text;
}

std::string RVDeviceHelper::appId() { return pf::Device::bundleIdentifier(); }
std::string RVDeviceHelper::sysVersion() { return pf::Device::systemVersion(); }

std::string RVDeviceHelper::deviceType() { return deviceTypeForIdentifier(pf::Device::model()); }

std::string RVDeviceHelper::deviceTypeForIdentifier(const std::string& identifier) {
    auto it = modelTable().find(identifier);
    return it == modelTable().end() ? identifier : it->second;
}

std::string RVDeviceHelper::networkType() {
    switch (static_cast<int>(pf::Device::dataNetworkType())) {
        case 1: return "2G";
        case 2: return "3G";
        case 3:
        case 4: return "4G";
        case 5: return "Wifi";
        default: return "无";
    }
}

float RVDeviceHelper::getFreeDiskSpace() {
    auto bytes = pf::Device::freeDiskBytes();
    if (!bytes) return 0;
    return static_cast<float>(*bytes / 1048576u);
}

double RVDeviceHelper::availableMemory() {
    auto bytes = pf::Device::freeMemoryBytes();
    return bytes ? static_cast<double>(*bytes) / kMiB : kNotFound;
}

double RVDeviceHelper::usedMemory() {
    auto bytes = pf::Device::usedMemoryBytes();
    return bytes ? static_cast<double>(*bytes) / kMiB : kNotFound;
}

float RVDeviceHelper::cpu_usage() {
    auto percent = pf::Device::cpuUsagePercent();
    return percent ? static_cast<float>(*percent) : -1.0f;
}

bool RVDeviceHelper::isRegisteredForRemoteNotifications() {
    return (pf::Permissions::notificationTypes() & pf::NotificationTypeAlert) != 0;
}

std::string RVDeviceHelper::getDeviceIP() {
    auto address = pf::Device::wifiIPv4Address();
    return address ? *address : std::string("Error");
}

void RVDeviceHelper::resetCachedFacts() {
    std::lock_guard<std::mutex> lock(cacheMutex());
    cache() = Cache{};
}

}  // namespace kvr
