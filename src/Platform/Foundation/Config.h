#pragma once
// The configuration file (JSON): server hosts, app ids, keys and secrets. Keys are
// dotted paths into the file ("server.appHost", "crypto.aesKey").

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace pf {

class Config {
public:
    static Config& shared();

    // Replaces the settings with those of a file / a JSON text. False (and the old
    // settings kept) when it cannot be read or is not a JSON object.
    bool loadFile(const std::string& path, std::string* error = nullptr);
    bool loadText(const std::string& jsonText, std::string* error = nullptr);
    // Merges a JSON object text over the current settings (tests add their own values).
    bool mergeText(const std::string& jsonText, std::string* error = nullptr);
    void reset();

    bool has(const std::string& key) const;
    std::string string(const std::string& key, const std::string& fallback = "") const;
    std::int64_t integer(const std::string& key, std::int64_t fallback = 0) const;
    double number(const std::string& key, double fallback = 0) const;
    bool boolean(const std::string& key, bool fallback = false) const;
    std::vector<std::string> strings(const std::string& key) const;
    // A key or secret text: none when the setting is missing, not a text, or not
    // `length` bytes long (0: any length but empty). A refusal writes the setting's name,
    // never its value, to the console.
    std::optional<std::string> secret(const std::string& key, std::size_t length = 0) const;

    void setString(const std::string& key, const std::string& value);
    void setInteger(const std::string& key, std::int64_t value);
    void setBoolean(const std::string& key, bool value);

    // The whole configuration as JSON text (for handing to a sandbox process).
    std::string text() const;
    const std::string& path() const { return path_; }

    Config();
    ~Config();

private:
    struct Impl;
    mutable std::mutex mutex_;
    std::unique_ptr<Impl> impl_;
    std::string path_;
};

}  // namespace pf
