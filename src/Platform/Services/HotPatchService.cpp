/*
 * Collects offered patch scripts and, on sync, checks each one's signature against the
 * verification key and counts the outcome; no script is run. The methods share one process-wide
 * state. The service must be started and the key set before sync, since a sync before the start
 * does nothing and leaves the offers waiting, while one without a key rejects them.
 */
#include "Platform/Services/HotPatchService.h"

#include <vector>

#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Hex.h"

namespace pf {

namespace {

struct HotPatchOffer {
    std::string name, script, signature;
};

struct HotPatchState {
    bool started = false;
    bool development = false;
    std::string verificationKey;
    std::vector<HotPatchOffer> offered;
    std::size_t syncs = 0, verified = 0, rejected = 0;
};

HotPatchState& hotPatchState() {
    static HotPatchState s;
    return s;
}

// Compares without stopping at the first difference.
bool sameSignature(const std::string& a, const std::string& b) {
    // The loop indexes both strings by the size of a, so unequal sizes must leave here.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

bool signatureHolds(const std::string& key, const HotPatchOffer& patch) {
    if (key.empty() || patch.signature.empty()) return false;
    // The signature is compared as text with the hex form of the HMAC-SHA1 of the script, 40
    // characters for 20 bytes, so it must use the same letter case as Hex::encode.
    return sameSignature(Hex::encode(Crypto::hmacSha1(key, patch.script)), patch.signature);
}

}  // namespace

void HotPatchService::startWithAppKey(const std::string&) { hotPatchState().started = true; }
bool HotPatchService::isStarted() { return hotPatchState().started; }
void HotPatchService::setupDevelopment() { hotPatchState().development = true; }
bool HotPatchService::isDevelopment() { return hotPatchState().development; }
void HotPatchService::setVerificationKey(const std::string& key) { hotPatchState().verificationKey = key; }

void HotPatchService::offerPatch(const std::string& name, const std::string& script, const std::string& signature) {
    hotPatchState().offered.push_back({name, script, signature});
}

void HotPatchService::sync() {
    auto& s = hotPatchState();
    if (!s.started) return;
    ++s.syncs;
    for (const auto& patch : s.offered) {
        // A verified patch would be the only one allowed to run; this client runs none.
        if (signatureHolds(s.verificationKey, patch))
            ++s.verified;
        else
            ++s.rejected;
    }
    // Each offer is judged once: with one matching signature among three offers, verified grows by
    // 1 and rejected by 2, and a second sync adds only to syncs.
    s.offered.clear();
}

std::size_t HotPatchService::syncCount() { return hotPatchState().syncs; }
std::size_t HotPatchService::verifiedCount() { return hotPatchState().verified; }
std::size_t HotPatchService::rejectedCount() { return hotPatchState().rejected; }
void HotPatchService::reset() { hotPatchState() = HotPatchState{}; }

}  // namespace pf
