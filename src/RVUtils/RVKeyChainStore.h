#pragma once
// Archived objects (any JSON value) kept in the secure store, one item per service name.

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct KeychainQuery {
    std::string itemClass;      // generic password
    std::string service;
    std::string account;
    std::string accessibility;  // readable after the first unlock
};

struct RVKeyChainStore {
    static KeychainQuery getKeychainQuery(const std::string& service);
    // Replaces any earlier item of the name; failures are silent.
    static void saveData(const std::string& service, const nlohmann::json& data);
    // None when there is no item or it does not unarchive.
    static std::optional<nlohmann::json> load(const std::string& service);
    static void deleteKeyData(const std::string& service);
};

}  // namespace kvr
