#pragma once
// One open SQLite database file. Statements run on the caller's thread one at a time
// under the database's lock, so statements from several threads never interleave, and
// a transaction's work (which holds the lock throughout) sees no other statement in
// between. Prepared statements are kept per database and reused by their text.

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "BaseDatas/DAL/DbValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace kvr {

struct ModelSchema;

class Database {
public:
    // Opens (creating) the file and reads its schema; nullptr when it cannot be opened, or
    // when the file is no database or a damaged one (`unreadable` then true). A full disk
    // or a busy file still gives the database: its statements work again later.
    static std::shared_ptr<Database> open(const std::string& path, const std::string& name,
                                          bool* unreadable = nullptr);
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
    // Runs `work` holding the database's lock (the same thread may take it again).
    void perform(const std::function<void()>& work);
    // Holds the database's lock for a run of statements.
    std::unique_lock<std::recursive_mutex> hold() { return std::unique_lock<std::recursive_mutex>(mutex_); }

    static std::string quoteIdentifier(const std::string& name);

private:
    Database(std::string path, std::string name, sqlite3* db);
    bool executeHere(const std::string& sql, const std::vector<DbValue>& args, int* changes, std::int64_t* lastRowid);
    bool queryHere(const std::string& sql, const std::vector<DbValue>& args, std::vector<DbRow>& rows);
    // Stores the dates of the table an earlier version wrote without a zone as instants.
    void restoreOldDates(const ModelSchema& schema);
    // The statement of `sql`, reset and unbound; nullptr when it does not prepare.
    sqlite3_stmt* statement(const std::string& sql);

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        std::uint64_t lastUse = 0;
    };

    std::string path_;
    std::string name_;
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
    std::unordered_map<std::string, Cached> statements_;
    std::uint64_t uses_ = 0;
    std::set<std::string> tables_;
    int transactionDepth_ = 0;
};

}  // namespace kvr
