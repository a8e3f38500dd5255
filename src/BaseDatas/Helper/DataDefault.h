#pragma once
// User-defaults access with per-user keys: a private key is bound to the signed-in
// user and role ("K_uid_role") so accounts and roles on one device keep apart; a
// shared key is used as it is. Every write is flushed at once. Never store a secret
// through it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

class UserModel;

class DataDefault {
public:
    DataDefault() = delete;

    // K + "_" + the user's identity when private and a user is given, else K.
    static std::string getRoleKeyWithRoleKeyIsPrivate(const std::shared_ptr<UserModel>& user, const std::string& key,
                                                      bool isPrivate);
    // The same with the session's current user.
    static std::string getRealKeyIsPrivate(const std::string& key, bool isPrivate);
    static std::string getKeyWithRoleInfo(const std::string& key);

    // JSON null when absent.
    static nlohmann::json objectForKeyIsPrivate(const std::string& key, bool isPrivate);
    // A null object stores nothing (an existing value stays).
    static void setObjectForKeyIsPrivate(const nlohmann::json& object, const std::string& key, bool isPrivate);
    static std::int64_t integerForKeyIsPrivate(const std::string& key, bool isPrivate);
    static void setIntegerForKeyIsPrivate(std::int64_t value, const std::string& key, bool isPrivate);
    static bool boolForKeyIsPrivate(const std::string& key, bool isPrivate);
    static void setBoolForKeyIsPrivate(bool value, const std::string& key, bool isPrivate);
    // None when absent or not a text.
    static std::optional<std::string> stringForKeyIsPrivate(const std::string& key, bool isPrivate);
    // None stores nothing; "" is stored.
    static void setStringForKeyIsPrivate(const std::optional<std::string>& value, const std::string& key,
                                         bool isPrivate);
    static void removeWithKeyIsPrivate(const std::string& key, bool isPrivate);

    // Once-a-day flags: [flag, "yyyy-MM-dd"]; valid only on the day written.
    static bool boolForTodayDoWithKeyIsPrivate(const std::string& key, bool isPrivate);
    static void setBoolForTodayDoForKeyIsPrivate(bool value, const std::string& key, bool isPrivate);
};

}  // namespace kvr
