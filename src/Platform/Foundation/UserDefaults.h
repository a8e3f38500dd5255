#pragma once
// User defaults: key -> JSON value, kept in a JSON file and written out on every change.
// The shared store lives in <home>/Library/Preferences and follows a change of the app
// home. Data values are bytes (a JSON binary value in memory, Base64 in the file).
// Thread-safe. Never put a secret here: that is what SecureStore is for.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace pf {

class UserDefaults {
public:
    // The app's store: <home>/Library/Preferences/user-defaults.json.
    static UserDefaults& standardUserDefaults();
    // A store kept in the given file (loaded now; missing or unreadable starts empty).
    explicit UserDefaults(std::string filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The stored value, or JSON null when the key is absent.
    nlohmann::json objectForKey(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    // A null value removes the key.
    void setObjectForKey(const nlohmann::json& value, const std::string& key);
    void removeObjectForKey(const std::string& key);

    // Typed access. A missing key or one of another kind gives "", 0, 0.0, false or none;
    // numbers convert between integer and double, as the phone's store does.
    std::string stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    std::optional<std::vector<std::uint8_t>> dataForKey(const std::string& key) const;

    void setStringForKey(const std::string& value, const std::string& key);
    void setIntegerForKey(std::int64_t value, const std::string& key);
    void setDoubleForKey(double value, const std::string& key);
    void setBoolForKey(bool value, const std::string& key);
    void setDataForKey(const std::vector<std::uint8_t>& value, const std::string& key);

    // Every write is flushed already; true when the last write reached the file. After a
    // failed one the values are written again first.
    bool synchronize();
    std::vector<std::string> allKeys() const;
    // Drops every key (and writes the empty store).
    void removeAllObjects();
    std::string filePath() const;

private:
    struct Impl;
    void followHome() const;  // the shared store only
    bool flushLocked();

    mutable std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace pf
