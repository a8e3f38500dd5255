#include "Platform/Foundation/Device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/FileManager.h"

namespace pf {
namespace {

struct Overrides {
    std::optional<DeviceIdiom> idiom;
    std::optional<std::string> model, systemName, systemVersion, vendorId;
    std::optional<std::string> appName, bundleId, bundleName, appVersion, appBuild;
    std::optional<DataNetworkType> network;
    std::optional<std::string> wifiAddress;  // "" = none
    std::optional<std::optional<std::uint64_t>> freeDisk, totalDisk, freeMemory, totalMemory, usedMemory;
    std::optional<int> cpuCount;
    std::optional<std::optional<double>> cpuUsage;
};

std::mutex& factsMutex() {
    static std::mutex m;
    return m;
}

Overrides& overrides() {
    static Overrides o;
    return o;
}

template <class T>
std::optional<T> overridden(std::optional<T> Overrides::*member) {
    std::lock_guard<std::mutex> lock(factsMutex());
    return overrides().*member;
}

template <class T, class V>
void setOverride(std::optional<T> Overrides::*member, V&& value) {
    std::lock_guard<std::mutex> lock(factsMutex());
    overrides().*member = std::forward<V>(value);
}

utsname uname_() {
    utsname u {};
    if (::uname(&u) != 0) u = utsname{};
    return u;
}

std::string uuidText(const std::uint8_t b[16]) {
    char out[37];
    std::snprintf(out, sizeof out, "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X", b[0], b[1],
                  b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
    return out;
}

// Stable for one machine and one vendor (the bundle id without its last part), like the
// phone's vendor identifier; random for the process when the machine has no id.
std::string realVendorId(const std::string& bundleId) {
    std::string machineId;
    std::ifstream in("/etc/machine-id");
    if (in) std::getline(in, machineId);
    if (machineId.empty()) {
        static const std::string perProcess = Crypto::randomUuidString();
        return perProcess;
    }
    std::string vendor = bundleId.substr(0, bundleId.rfind('.'));
    // A name-based (version 5 style) UUID of the machine and the vendor.
    Crypto::Bytes digest = Crypto::sha1(machineId + "|vendor|" + vendor);
    if (digest.size() < 16) return "";
    std::uint8_t bytes[16];
    std::copy(digest.begin(), digest.begin() + 16, bytes);
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x50);
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
    return uuidText(bytes);
}

bool isWireless(const std::string& name) {
    return FileManager::fileExistsAtPath("/sys/class/net/" + name + "/wireless");
}

// IPv4 of the Wi-Fi interface: the first wireless interface holding one; on a machine
// without wireless the first wired one stands in. The last address of it wins.
std::optional<std::string> realWifiAddress() {
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) return std::nullopt;
    struct Entry {
        std::string name, address;
    };
    std::vector<Entry> entries;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET || !a->ifa_name) continue;
        if ((a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP)) continue;
        char text[INET_ADDRSTRLEN] = {};
        auto* sin = reinterpret_cast<sockaddr_in*>(a->ifa_addr);
        if (!::inet_ntop(AF_INET, &sin->sin_addr, text, sizeof text)) continue;
        entries.push_back({a->ifa_name, text});
    }
    ::freeifaddrs(list);
    std::string chosen;
    for (const auto& e : entries) {
        if (isWireless(e.name)) {
            chosen = e.name;
            break;
        }
    }
    if (chosen.empty() && !entries.empty()) chosen = entries.front().name;
    std::optional<std::string> address;
    for (const auto& e : entries) {
        if (e.name == chosen) address = e.address;
    }
    return address;
}

std::optional<struct statvfs> homeFileSystem() {
    struct statvfs s {};
    if (::statvfs(AppFolders::home().c_str(), &s) != 0) return std::nullopt;
    return s;
}

std::optional<std::uint64_t> pagesBytes(int name) {
    long pages = ::sysconf(name);
    long size = ::sysconf(_SC_PAGESIZE);
    if (pages < 0 || size <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

double steadySeconds() {
    timespec t {};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
}

// Seconds since this process started, from /proc.
std::optional<double> processAge() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!stat || !std::getline(stat, line)) return std::nullopt;
    auto close = line.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream rest(line.substr(close + 2));
    std::string field;
    // Field 22 (starttime); the text after ")" begins at field 3.
    for (int i = 3; i <= 22; ++i) {
        if (!(rest >> field)) return std::nullopt;
    }
    double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    double uptime = 0;
    std::ifstream up("/proc/uptime");
    if (!up || !(up >> uptime) || ticks <= 0) return std::nullopt;
    try {
        return uptime - std::stod(field) / ticks;
    } catch (...) {
        return std::nullopt;
    }
}

std::string setting(const char* key, const char* fallback) { return Config::shared().string(key, fallback); }

}  // namespace

DeviceIdiom Device::idiom() {
    if (auto v = overridden(&Overrides::idiom)) return *v;
    return Config::shared().string("device.idiom", "phone") == "pad" ? DeviceIdiom::Pad : DeviceIdiom::Phone;
}

std::string Device::model() {
    if (auto v = overridden(&Overrides::model)) return *v;
    return uname_().machine;
}

std::string Device::systemName() {
    if (auto v = overridden(&Overrides::systemName)) return *v;
    return uname_().sysname;
}

std::string Device::systemVersion() {
    if (auto v = overridden(&Overrides::systemVersion)) return *v;
    // The version of the phone system this stand-in plays; the kernel's release number
    // would send the screens down their oldest-system paths.
    return Config::shared().string("device.systemVersion", "12.0");
}

std::string Device::identifierForVendor() {
    if (auto v = overridden(&Overrides::vendorId)) return *v;
    return realVendorId(bundleIdentifier());
}

std::string Device::appName() {
    if (auto v = overridden(&Overrides::appName)) return *v;
    return setting("app.displayName", "Kivora");
}

std::string Device::bundleIdentifier() {
    if (auto v = overridden(&Overrides::bundleId)) return *v;
    return setting("app.bundleId", "cn.brelo.KVRTAVPhone");
}

std::string Device::bundleName() {
    if (auto v = overridden(&Overrides::bundleName)) return *v;
    return setting("app.bundleName", "KVRTAVPhone");
}

std::string Device::appVersion() {
    if (auto v = overridden(&Overrides::appVersion)) return *v;
    return setting("app.version", "1.0.0");
}

std::string Device::appBuild() {
    if (auto v = overridden(&Overrides::appBuild)) return *v;
    return setting("app.build", "1");
}

DataNetworkType Device::dataNetworkType() {
    if (auto v = overridden(&Overrides::network)) return *v;
    // Any working non-loopback interface counts as Wi-Fi: a desktop has no cellular.
    return realWifiAddress() ? DataNetworkType::WiFi : DataNetworkType::None;
}

std::optional<std::string> Device::wifiIPv4Address() {
    if (auto v = overridden(&Overrides::wifiAddress)) {
        if (v->empty()) return std::nullopt;
        return *v;
    }
    return realWifiAddress();
}

std::optional<std::uint64_t> Device::freeDiskBytes() {
    if (auto v = overridden(&Overrides::freeDisk)) return *v;
    auto fs = homeFileSystem();
    if (!fs) return std::nullopt;
    return static_cast<std::uint64_t>(fs->f_bfree) * fs->f_frsize;
}

std::optional<std::uint64_t> Device::totalDiskBytes() {
    if (auto v = overridden(&Overrides::totalDisk)) return *v;
    auto fs = homeFileSystem();
    if (!fs) return std::nullopt;
    return static_cast<std::uint64_t>(fs->f_blocks) * fs->f_frsize;
}

std::optional<std::uint64_t> Device::freeMemoryBytes() {
    if (auto v = overridden(&Overrides::freeMemory)) return *v;
    return pagesBytes(_SC_AVPHYS_PAGES);
}

std::optional<std::uint64_t> Device::totalMemoryBytes() {
    if (auto v = overridden(&Overrides::totalMemory)) return *v;
    return pagesBytes(_SC_PHYS_PAGES);
}

std::optional<std::uint64_t> Device::usedMemoryBytes() {
    if (auto v = overridden(&Overrides::usedMemory)) return *v;
    std::ifstream statm("/proc/self/statm");
    std::uint64_t size = 0, resident = 0;
    if (!statm || !(statm >> size >> resident)) return std::nullopt;
    long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0) return std::nullopt;
    return resident * static_cast<std::uint64_t>(page);
}

int Device::cpuCount() {
    if (auto v = overridden(&Overrides::cpuCount)) return *v;
    long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

std::optional<double> Device::cpuUsagePercent() {
    if (auto v = overridden(&Overrides::cpuUsage)) return *v;
    static std::mutex sampleMutex;
    static bool sampled = false;
    static double lastCpu = 0, lastWall = 0;
    timespec t {};
    if (::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t) != 0) return std::nullopt;
    double cpu = static_cast<double>(t.tv_sec) + t.tv_nsec / 1e9;
    double wall = steadySeconds();
    std::lock_guard<std::mutex> lock(sampleMutex);
    if (!sampled) {
        auto age = processAge();
        if (!age) return std::nullopt;
        lastCpu = 0;
        lastWall = wall - *age;
        sampled = true;
    }
    double spanWall = wall - lastWall;
    double spanCpu = cpu - lastCpu;
    lastCpu = cpu;
    lastWall = wall;
    if (spanWall <= 0) return 0.0;
    return spanCpu / spanWall * 100.0;
}

void Device::setIdiom(DeviceIdiom idiom) { setOverride(&Overrides::idiom, idiom); }
void Device::setModel(const std::string& model) { setOverride(&Overrides::model, model); }
void Device::setSystemName(const std::string& name) { setOverride(&Overrides::systemName, name); }
void Device::setSystemVersion(const std::string& version) { setOverride(&Overrides::systemVersion, version); }
void Device::setIdentifierForVendor(const std::string& uuid) { setOverride(&Overrides::vendorId, uuid); }
void Device::setAppName(const std::string& name) { setOverride(&Overrides::appName, name); }
void Device::setBundleIdentifier(const std::string& bundleId) { setOverride(&Overrides::bundleId, bundleId); }
void Device::setBundleName(const std::string& name) { setOverride(&Overrides::bundleName, name); }
void Device::setAppVersion(const std::string& version) { setOverride(&Overrides::appVersion, version); }
void Device::setAppBuild(const std::string& build) { setOverride(&Overrides::appBuild, build); }
void Device::setDataNetworkType(DataNetworkType type) { setOverride(&Overrides::network, type); }
void Device::setWifiIPv4Address(const std::string& address) { setOverride(&Overrides::wifiAddress, address); }
void Device::setFreeDiskBytes(std::optional<std::uint64_t> bytes) { setOverride(&Overrides::freeDisk, bytes); }
void Device::setTotalDiskBytes(std::optional<std::uint64_t> bytes) { setOverride(&Overrides::totalDisk, bytes); }
void Device::setFreeMemoryBytes(std::optional<std::uint64_t> bytes) { setOverride(&Overrides::freeMemory, bytes); }
void Device::setTotalMemoryBytes(std::optional<std::uint64_t> bytes) { setOverride(&Overrides::totalMemory, bytes); }
void Device::setUsedMemoryBytes(std::optional<std::uint64_t> bytes) { setOverride(&Overrides::usedMemory, bytes); }
void Device::setCpuCount(int count) { setOverride(&Overrides::cpuCount, count); }
void Device::setCpuUsagePercent(std::optional<double> percent) { setOverride(&Overrides::cpuUsage, percent); }

void Device::resetOverrides() {
    std::lock_guard<std::mutex> lock(factsMutex());
    overrides() = Overrides{};
}

}  // namespace pf
