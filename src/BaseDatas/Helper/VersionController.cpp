/*
 * Runs update actions once by keeping markers in DataDefault and writing each marker before its
 * action starts. isUpgradeByAppVersion() compares version texts and drives the local sign-out,
 * while manualUpdateAppWithSameVersion() compares a plain number and then calls
 * clearAllImageCache(), which has a marker of its own.
 */
#include "BaseDatas/Helper/VersionController.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataDefault.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Device.h"

namespace kvr {

namespace {

std::mutex& cleanerMutex() {
    static std::mutex m;
    return m;
}

VersionController::ImageCacheCleaner& cleanerSlot() {
    static VersionController::ImageCacheCleaner cleaner;
    return cleaner;
}

// "2.10.1" gives 2, 10, 1. A part counts by its leading digits, so "3b" is 3 and an empty part is
// 0; the result has at least one entry.
std::vector<long long> components(const std::string& version) {
    std::vector<long long> out;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = version.find('.', start);
        std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        out.push_back(std::strtoll(part.c_str(), nullptr, 10));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return out;
}

// The bundle name ends the key, so applications with different bundle names keep separate markers.
std::string manualVersionKey() { return "cn.brelo.vum.preManualVersion_" + pf::Device::bundleName(); }
std::string clearImageCacheKey() { return "cn.brelo.vum.clearAllImageCache_" + pf::Device::bundleName(); }

}  // namespace

bool VersionController::isVersionNewer(const std::string& stored, const std::string& running) {
    auto a = components(stored);
    auto b = components(running);
    std::size_t n = std::max(a.size(), b.size());
    // Parts compare as numbers: from "1.9" to "1.10" is newer, since 9 < 10, while "1.2" and
    // "1.2.0" tie and give false.
    for (std::size_t i = 0; i < n; ++i) {
        long long x = i < a.size() ? a[i] : 0;
        long long y = i < b.size() ? b[i] : 0;
        if (x != y) return x < y;
    }
    return false;
}

bool VersionController::isUpgradeByAppVersion() {
    auto stored = DataDefault::stringForKeyIsPrivate(kPreVersionKey, false);
    if (!stored) return false;
    const std::string running = pf::Device::appVersion();
    // An empty stored text counts as an upgrade, unlike a missing one, which returned above.
    bool upgrade = stored->empty() || isVersionNewer(*stored, running);
    // Storing the running version uses up the upgrade: the next call under the same version gives
    // false, whoever asks.
    if (upgrade) DataDefault::setStringForKeyIsPrivate(running, kPreVersionKey, false);
    return upgrade;
}

void VersionController::requireReloginIfUpdated() {
    if (isUpgradeByAppVersion()) UserModuleData::sharedUserModuleData()->logoutLocalAccount();
}

bool VersionController::manualUpdateAppWithSameVersion(const std::function<void()>& action) {
    bool ran = false;
    // With kManualVersion at 1, a stored 0 runs the action and a stored 1 does not; raising the
    // constant runs it once more.
    if (DataDefault::integerForKeyIsPrivate(manualVersionKey(), false) < kManualVersion) {
        DataDefault::setIntegerForKeyIsPrivate(kManualVersion, manualVersionKey(), false);
        if (action) action();
        ran = true;
    }
    clearAllImageCache();
    return ran;
}

bool VersionController::clearAllImageCache() {
    if (DataDefault::integerForKeyIsPrivate(clearImageCacheKey(), false) >= 1) return false;
    // Set before the cleaner starts, so a later call returns false even while the clearing is
    // still going on.
    DataDefault::setIntegerForKeyIsPrivate(1, clearImageCacheKey(), false);
    ImageCacheCleaner cleaner;
    {
        // Copied under the lock and called outside it, so a cleaner may itself call
        // setImageCacheCleaner().
        std::lock_guard<std::mutex> lock(cleanerMutex());
        cleaner = cleanerSlot();
    }
    auto done = [] { std::fprintf(stderr, "image disk cache cleared\n"); };
    if (cleaner)
        cleaner(done);
    else
        done();
    return true;
}

void VersionController::setImageCacheCleaner(ImageCacheCleaner cleaner) {
    std::lock_guard<std::mutex> lock(cleanerMutex());
    cleanerSlot() = std::move(cleaner);
}

}  // namespace kvr
