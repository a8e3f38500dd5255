#include "SandboxStore.h"

#include <sqlcipher/sqlite3.h>

#include <filesystem>
#include <nlohmann/json.hpp>

namespace kvr::sandbox {

using nlohmann::json;

namespace {

const char* kSchema = R"SQL(
CREATE TABLE accounts(
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  username TEXT UNIQUE,
  phone TEXT UNIQUE,
  password TEXT,
  createTime REAL);
CREATE TABLE roles(
  uid TEXT PRIMARY KEY,
  accountId INTEGER NOT NULL REFERENCES accounts(id),
  role INTEGER NOT NULL,
  name TEXT, nickname TEXT, headImg TEXT, mobile TEXT,
  sex INTEGER NOT NULL DEFAULT 0,
  qq TEXT, address TEXT, points TEXT,
  provinceCode TEXT, provinceName TEXT, areaCode TEXT, areaName TEXT,
  schoolCode TEXT, schoolName TEXT, gradeCode TEXT, gradeName TEXT,
  sectionId INTEGER NOT NULL DEFAULT 0,
  teaGrades TEXT, teaSubjects TEXT, teaTextbooks TEXT,
  level INTEGER NOT NULL DEFAULT 1,
  agoraUId INTEGER NOT NULL,
  validToken TEXT NOT NULL,
  popup INTEGER NOT NULL DEFAULT 0,
  isCompleteUserInfo INTEGER NOT NULL DEFAULT 1);
CREATE TABLE socialBindings(
  openId TEXT NOT NULL, type INTEGER NOT NULL, accountId INTEGER NOT NULL,
  PRIMARY KEY(openId, type));
CREATE TABLE accessTokens(
  token TEXT PRIMARY KEY, uid TEXT NOT NULL, expiresAt REAL NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE smsCodes(phone TEXT NOT NULL, purpose INTEGER NOT NULL, sentAt REAL NOT NULL);
CREATE TABLE smsChecked(phone TEXT NOT NULL, checkedAt REAL NOT NULL);
CREATE TABLE feedback(
  id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT, content TEXT, contact TEXT,
  images TEXT, createTime REAL);
CREATE TABLE accountRecords(
  id INTEGER PRIMARY KEY AUTOINCREMENT, uid TEXT NOT NULL, kind TEXT NOT NULL, body TEXT NOT NULL);
CREATE TABLE devices(guid TEXT PRIMARY KEY, body TEXT, createTime REAL);
CREATE TABLE reportRows(
  id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, guid TEXT, body TEXT NOT NULL,
  receivedAt REAL);
CREATE TABLE files(
  id INTEGER PRIMARY KEY AUTOINCREMENT, storedName TEXT NOT NULL UNIQUE, fileName TEXT,
  contentType TEXT, fileSize INTEGER, userId TEXT, createTime REAL);
)SQL";

bool bind(sqlite3_stmt* stmt, const json& params) {
    if (params.is_null()) return true;
    if (!params.is_array()) return false;
    int index = 1;
    for (const auto& value : params) {
        int rc = SQLITE_OK;
        if (value.is_null()) {
            rc = sqlite3_bind_null(stmt, index);
        } else if (value.is_boolean()) {
            rc = sqlite3_bind_int(stmt, index, value.get<bool>() ? 1 : 0);
        } else if (value.is_number_integer()) {
            rc = sqlite3_bind_int64(stmt, index, value.get<std::int64_t>());
        } else if (value.is_number_unsigned()) {
            rc = sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(value.get<std::uint64_t>()));
        } else if (value.is_number_float()) {
            rc = sqlite3_bind_double(stmt, index, value.get<double>());
        } else {
            std::string text = value.is_string() ? value.get<std::string>() : value.dump();
            rc = sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) return false;
        ++index;
    }
    return true;
}

json columnValue(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
        case SQLITE_INTEGER:
            return json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
        case SQLITE_FLOAT:
            return json(sqlite3_column_double(stmt, column));
        case SQLITE_NULL:
            return json(nullptr);
        default: {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            int size = sqlite3_column_bytes(stmt, column);
            return json(std::string(text ? text : "", static_cast<std::size_t>(size)));
        }
    }
}

}  // namespace

constexpr int kStoreBusyMilliseconds = 10000;

struct SandboxStore::Impl {
    sqlite3* db = nullptr;

    // Runs one statement; rows go to `rows` when given.
    bool run(const std::string& sql, const json& params, json* rows, std::string* error) {
        if (!db) {
            if (error) *error = "database not open";
            return false;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            if (error) *error = sqlite3_errmsg(db);
            return false;
        }
        bool ok = bind(stmt, params);
        if (!ok && error) *error = "cannot bind the statement's values";
        while (ok) {
            int rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) {
                if (error) *error = sqlite3_errmsg(db);
                ok = false;
                break;
            }
            if (rows) {
                json row = json::object();
                int count = sqlite3_column_count(stmt);
                for (int c = 0; c < count; ++c) row[sqlite3_column_name(stmt, c)] = columnValue(stmt, c);
                rows->push_back(std::move(row));
            }
        }
        sqlite3_finalize(stmt);
        return ok;
    }
};

SandboxStore::SandboxStore() : impl_(std::make_unique<Impl>()) {}

SandboxStore::~SandboxStore() { close(); }

bool SandboxStore::createFresh(const std::string& path, std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    close();
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ec);
    if (sqlite3_open_v2(path.c_str(), &impl_->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        if (error) *error = impl_->db ? sqlite3_errmsg(impl_->db) : "cannot open the database";
        close();
        return false;
    }
    // The relays read the keys through connections of their own: a write that meets one of
    // their reads waits for it instead of failing at once (a key issued but never stored).
    sqlite3_busy_timeout(impl_->db, kStoreBusyMilliseconds);
    char* message = nullptr;
    if (sqlite3_exec(impl_->db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        if (error) *error = message ? message : "cannot create the tables";
        sqlite3_free(message);
        close();
        return false;
    }
    return true;
}

void SandboxStore::close() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (impl_->db) sqlite3_close_v2(impl_->db);
    impl_->db = nullptr;
}

bool SandboxStore::isOpen() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return impl_->db != nullptr;
}

bool SandboxStore::execute(const std::string& sql, const json& params, std::string* error) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return impl_->run(sql, params, nullptr, error);
}

bool SandboxStore::execute(const std::string& sql) { return execute(sql, json(nullptr)); }

json SandboxStore::query(const std::string& sql, const json& params) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    json rows = json::array();
    if (!impl_->run(sql, params, &rows, nullptr)) return json::array();
    return rows;
}

json SandboxStore::queryOne(const std::string& sql, const json& params) {
    json rows = query(sql, params);
    return rows.empty() ? json(nullptr) : rows.front();
}

std::int64_t SandboxStore::lastInsertRowId() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return impl_->db ? sqlite3_last_insert_rowid(impl_->db) : 0;
}

int SandboxStore::changes() const {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return impl_->db ? sqlite3_changes(impl_->db) : 0;
}

bool SandboxStore::transaction(const std::function<bool()>& body) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (!impl_->run("BEGIN IMMEDIATE", json(nullptr), nullptr, nullptr)) return false;
    bool ok = false;
    try {
        ok = body();
    } catch (...) {
        ok = false;
    }
    impl_->run(ok ? "COMMIT" : "ROLLBACK", json(nullptr), nullptr, nullptr);
    return ok;
}

}  // namespace kvr::sandbox
