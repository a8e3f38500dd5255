#pragma once
// Once-per-version actions after an application update: upgrade detection against
// "preVersion", a local sign-out after an upgrade, a one-time action for a re-release
// under the same version, and emptying the image cache once.

#include <functional>
#include <string>

namespace kvr {

class VersionController {
public:
    VersionController() = delete;

    static constexpr const char* kPreVersionKey = "preVersion";
    // The one-time action number of this build.
    static constexpr long long kManualVersion = 1;

    // True when the running version is newer than the stored one (which is then
    // updated). Nothing stored: false, and nothing is stored.
    static bool isUpgradeByAppVersion();
    static void requireReloginIfUpdated();
    // True when the action ran now; the image cache is emptied (once) either way.
    static bool manualUpdateAppWithSameVersion(const std::function<void()>& action);
    static bool clearAllImageCache();

    // Position-by-position comparison of dotted versions (a missing position is 0);
    // the first differing position decides.
    static bool isVersionNewer(const std::string& stored, const std::string& running);

    // Empties the image download cache's disk cache and calls `done` when finished.
    // No image cache exists by default: `done` is called at once.
    using ImageCacheCleaner = std::function<void(std::function<void()> done)>;
    static void setImageCacheCleaner(ImageCacheCleaner cleaner);
};

}  // namespace kvr
