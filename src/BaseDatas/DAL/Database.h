#pragma once
// One open SQLite database file. Every statement runs on the database's own serial
// queue, so statements from several threads never interleave, and a transaction's
// work (which runs on that queue) sees no other statement in between.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "BaseDatas/DAL/DbValue.h"

struct sqlite3;

namespace pf {
class DispatchQueue;
}

namespace kvr {

struct ModelSchema;

class Database {
public:
    // Opens (creating) the file; nullptr when it cannot be opened.
    static std::shared_ptr<Database> open(const std::string& path, const std::string& name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // A statement with bound values; false when it fails.
    bool execute(const std::string& sql, const std::vector<DbValue>& args = {}, int* changes = nullptr,
                 std::int64_t* lastRowid = nullptr);
    // A query; false when it fails (rows then empty).
    bool query(const std::string& sql, const std::vector<DbValue>& args, std::vector<DbRow>& rows);
    // Runs `work` in one transaction; commits when it answers true, else rolls back.
    // Nested calls join the outer transaction.
    bool inTransaction(const std::function<bool()>& work);
    // Creates the class's table (and any missing column) once per open database.
    bool ensureTable(const ModelSchema& schema);
    // Runs `work` on the database's queue and waits.
    void perform(const std::function<void()>& work);

    static std::string quoteIdentifier(const std::string& name);

private:
    Database(std::string path, std::string name, sqlite3* db);
    bool executeHere(const std::string& sql, const std::vector<DbValue>& args, int* changes, std::int64_t* lastRowid);
    bool queryHere(const std::string& sql, const std::vector<DbValue>& args, std::vector<DbRow>& rows);

    std::string path_;
    std::string name_;
    sqlite3* db_ = nullptr;
    std::shared_ptr<pf::DispatchQueue> queue_;
    std::set<std::string> tables_;
    int transactionDepth_ = 0;
};

}  // namespace kvr
