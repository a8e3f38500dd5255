#pragma once
// The sandbox's own SQLite database. Statements run one at a time (handlers call in
// from several server threads); every value is a bound parameter.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kvr::sandbox {

class SandboxStore {
public:
    SandboxStore();
    ~SandboxStore();
    SandboxStore(const SandboxStore&) = delete;
    SandboxStore& operator=(const SandboxStore&) = delete;

    // Removes any database at `path` and creates a new one with the sandbox tables.
    bool createFresh(const std::string& path, std::string* error = nullptr);
    void close();
    bool isOpen() const;

    // `params` is a JSON array bound to "?" in order (null: none). False on any error.
    bool execute(const std::string& sql, const nlohmann::json& params, std::string* error = nullptr);
    bool execute(const std::string& sql);
    // Rows as JSON objects keyed by column name; an empty array on error.
    nlohmann::json query(const std::string& sql, const nlohmann::json& params);
    // The first row, or null.
    nlohmann::json queryOne(const std::string& sql, const nlohmann::json& params);
    std::int64_t lastInsertRowId() const;
    // Rows changed by the last statement.
    int changes() const;

    // Runs `body` inside one transaction; it commits when `body` returns true.
    bool transaction(const std::function<bool()>& body);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    mutable std::recursive_mutex mutex_;
};

}  // namespace kvr::sandbox
