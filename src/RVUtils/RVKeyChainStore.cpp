#include "RVUtils/RVKeyChainStore.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/SecureStore.h"

namespace kvr {

KeychainQuery RVKeyChainStore::getKeychainQuery(const std::string& service) {
    return KeychainQuery{"genp", service, service, "ck"};
}

void RVKeyChainStore::saveData(const std::string& service, const nlohmann::json& data) {
    KeychainQuery q = getKeychainQuery(service);
    auto& store = pf::SecureStore::shared();
    store.removeItem(q.service, q.account);
    // The archive keeps the value's kind, binary data included.
    std::vector<std::uint8_t> archive = nlohmann::json::to_cbor(nlohmann::json::array({data}));
    store.addItem(q.service, q.account, archive);
}

std::optional<nlohmann::json> RVKeyChainStore::load(const std::string& service) {
    KeychainQuery q = getKeychainQuery(service);
    auto archive = pf::SecureStore::shared().item(q.service, q.account);
    if (!archive) return std::nullopt;
    try {
        nlohmann::json root = nlohmann::json::from_cbor(*archive);
        if (root.is_array() && root.size() == 1) return root[0];
        std::fprintf(stderr, "Unarchive of %s failed: %s\n", service.c_str(), "not an archive");
    } catch (const nlohmann::json::exception& e) {
        // Only the error number: the parser's text may quote bytes of the secret.
        std::fprintf(stderr, "Unarchive of %s failed: %s\n", service.c_str(),
                     ("decode error " + std::to_string(e.id)).c_str());
    }
    return std::nullopt;
}

void RVKeyChainStore::deleteKeyData(const std::string& service) {
    KeychainQuery q = getKeychainQuery(service);
    pf::SecureStore::shared().removeItem(q.service, q.account);
}

}  // namespace kvr
