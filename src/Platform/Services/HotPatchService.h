#pragma once
// The hot-patch client. The service may offer script patches; this client never runs one.
// A synchronisation checks each offered patch's signature (hex HMAC-SHA1 of the script
// under the verification key, a setting) and drops it either way, keeping only the
// counts, so a developer can see what would have been applied. Main thread only.

#include <cstddef>
#include <string>

namespace pf {

class HotPatchService {
public:
    HotPatchService() = delete;

    static void startWithAppKey(const std::string& appKey);
    static bool isStarted();
    static void setupDevelopment();
    static bool isDevelopment();
    // The key signatures are checked with; empty: no patch ever verifies.
    static void setVerificationKey(const std::string& key);

    // What the service offers at the next synchronisation (the developer's injector).
    static void offerPatch(const std::string& name, const std::string& script, const std::string& signature);
    // Takes the offered patches, verifies and drops them. Nothing happens before start.
    static void sync();

    static std::size_t syncCount();
    static std::size_t verifiedCount();
    static std::size_t rejectedCount();
    // Stopped, nothing offered, counts at 0.
    static void reset();
};

}  // namespace pf
