#include "BaseDatas/DAL/Database.h"

#include <sqlcipher/sqlite3.h>

#include <cstdio>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/ModelSchema.h"

namespace kvr {

namespace {

// Enough for every statement text the tables use over and over; the oldest goes first.
constexpr std::size_t kCachedStatements = 64;

// Texts are bound in place (no copy by SQLite): the values outlive the statement's use,
// whose end resets it and clears its bindings.
bool bindAll(sqlite3_stmt* stmt, const std::vector<DbValue>& args) {
    int index = 1;
    for (auto& a : args) {
        int rc = SQLITE_OK;
        const auto& s = a.storage();
        if (auto p = std::get_if<std::int64_t>(&s))
            rc = sqlite3_bind_int64(stmt, index, *p);
        else if (auto p = std::get_if<double>(&s))
            rc = sqlite3_bind_double(stmt, index, *p);
        else if (auto p = std::get_if<std::string>(&s))
            rc = sqlite3_bind_text(stmt, index, p->data(), int(p->size()), SQLITE_STATIC);
        else
            rc = sqlite3_bind_null(stmt, index);
        if (rc != SQLITE_OK) return false;
        ++index;
    }
    return true;
}

const char* columnType(FieldType type) {
    switch (type) {
        case FieldType::Int:
        case FieldType::UInt:
        case FieldType::Bool:
            return "INTEGER";
        case FieldType::Real:
            return "REAL";
        default:
            return "TEXT";
    }
}

}  // namespace

std::string Database::quoteIdentifier(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::shared_ptr<Database> Database::open(const std::string& path, const std::string& name, bool* unreadable) {
    if (unreadable) *unreadable = false;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) {
        std::fprintf(stderr, "database %s: cannot open (%s)\n", name.c_str(), db ? sqlite3_errmsg(db) : "no memory");
        if (db) sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // The open reads nothing yet: these first statements read the header and the schema,
    // so a file that is no database, or a damaged one, shows now and not in every later
    // statement. With WAL this still survives a crash of the app; only a power loss may
    // drop the last commits. Synchronous first: a new file's switch to WAL is then synced
    // once, not twice.
    for (const char* sql : {"PRAGMA synchronous=NORMAL", "PRAGMA journal_mode=WAL", "SELECT count(*) FROM sqlite_master"}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) continue;
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        // A full disk or a busy file is no damage: the file stays where it is.
        const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
        if (unreadable) *unreadable = damaged;
        // The caller that asked about damage tells of it once, as it deals with it.
        if (!damaged || !unreadable) std::fprintf(stderr, "database %s: %s\n", name.c_str(), sqlite3_errmsg(db));
        if (!damaged) continue;
        sqlite3_close(db);
        return nullptr;
    }
    return std::shared_ptr<Database>(new Database(path, name, db));
}

Database::Database(std::string path, std::string name, sqlite3* db)
    : path_(std::move(path)), name_(std::move(name)), db_(db) {}

Database::~Database() {
    for (auto& [sql, cached] : statements_) sqlite3_finalize(cached.stmt);
    if (db_) sqlite3_close_v2(db_);
}

void Database::perform(const std::function<void()>& work) {
    auto held = hold();
    work();
}

sqlite3_stmt* Database::statement(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        it->second.lastUse = ++uses_;
        return it->second.stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "database %s: %s\n", name_.c_str(), sqlite3_errmsg(db_));
        sqlite3_finalize(stmt);
        return nullptr;
    }
    if (!stmt) return nullptr;  // only blanks or a comment
    if (statements_.size() >= kCachedStatements) {
        auto oldest = statements_.begin();
        for (auto i = statements_.begin(); i != statements_.end(); ++i)
            if (i->second.lastUse < oldest->second.lastUse) oldest = i;
        sqlite3_finalize(oldest->second.stmt);
        statements_.erase(oldest);
    }
    statements_.emplace(sql, Cached{stmt, ++uses_});
    return stmt;
}

namespace {

// Leaves a kept statement ready for its next use: no open read, no values left bound.
struct StatementUse {
    sqlite3_stmt* stmt;
    ~StatementUse() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

}  // namespace

bool Database::executeHere(const std::string& sql, const std::vector<DbValue>& args, int* changes,
                           std::int64_t* lastRowid) {
    sqlite3_stmt* stmt = statement(sql);
    if (!stmt) return false;
    StatementUse use{stmt};
    bool ok = bindAll(stmt, args);
    if (ok) {
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        ok = rc == SQLITE_DONE;
        if (!ok) std::fprintf(stderr, "database %s: %s\n", name_.c_str(), sqlite3_errmsg(db_));
    }
    if (ok && changes) *changes = sqlite3_changes(db_);
    if (ok && lastRowid) *lastRowid = sqlite3_last_insert_rowid(db_);
    return ok;
}

bool Database::queryHere(const std::string& sql, const std::vector<DbValue>& args, std::vector<DbRow>& rows) {
    rows.clear();
    sqlite3_stmt* stmt = statement(sql);
    if (!stmt) return false;
    StatementUse use{stmt};
    bool ok = bindAll(stmt, args);
    int rc = SQLITE_DONE;
    // Every row of the result shares one list of column names.
    DbRow::Columns names;
    while (ok && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        int n = sqlite3_column_count(stmt);
        if (!names || names->size() != std::size_t(n)) {
            auto list = std::make_shared<std::vector<std::string>>();
            for (int i = 0; i < n; ++i) {
                const char* colName = sqlite3_column_name(stmt, i);
                list->push_back(colName ? colName : "");
            }
            names = std::move(list);
        }
        std::vector<DbValue> values(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            DbValue& value = values[std::size_t(i)];
            switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_INTEGER:
                    value = DbValue(std::int64_t(sqlite3_column_int64(stmt, i)));
                    break;
                case SQLITE_FLOAT:
                    value = DbValue(sqlite3_column_double(stmt, i));
                    break;
                case SQLITE_TEXT:
                case SQLITE_BLOB: {
                    const auto* text = sqlite3_column_text(stmt, i);
                    int bytes = sqlite3_column_bytes(stmt, i);
                    value = DbValue(std::string(text ? reinterpret_cast<const char*>(text) : "", std::size_t(bytes)));
                    break;
                }
                default:
                    break;
            }
        }
        rows.emplace_back(names, std::move(values));
    }
    ok = ok && rc == SQLITE_DONE;
    if (!ok) {
        std::fprintf(stderr, "database %s: %s\n", name_.c_str(), sqlite3_errmsg(db_));
        rows.clear();
    }
    return ok;
}

bool Database::execute(const std::string& sql, const std::vector<DbValue>& args, int* changes,
                       std::int64_t* lastRowid) {
    auto held = hold();
    return executeHere(sql, args, changes, lastRowid);
}

bool Database::query(const std::string& sql, const std::vector<DbValue>& args, std::vector<DbRow>& rows) {
    auto held = hold();
    return queryHere(sql, args, rows);
}

bool Database::inTransaction(const std::function<bool()>& work) {
    auto held = hold();
    if (transactionDepth_ > 0) {
        // Already inside a transaction of this database: the outer one decides.
        return work();
    }
    if (!executeHere("BEGIN IMMEDIATE", {}, nullptr, nullptr)) return false;
    ++transactionDepth_;
    bool commit = false;
    try {
        commit = work();
    } catch (...) {
        commit = false;
    }
    --transactionDepth_;
    bool ok = executeHere(commit ? "COMMIT" : "ROLLBACK", {}, nullptr, nullptr) && commit;
    if (commit && !ok) executeHere("ROLLBACK", {}, nullptr, nullptr);
    // A rollback may undo tables created inside the transaction.
    if (!ok) tables_.clear();
    return ok;
}

bool Database::ensureTable(const ModelSchema& schema) {
    auto held = hold();
    const std::string& table = schema.tableName();
    if (tables_.count(table)) return true;
    auto columns = schema.columns();
    auto keys = schema.primaryKeys();
    bool integerKey = keys.size() == 1 && keys[0]->autoIncrement();
    std::string sql = "CREATE TABLE IF NOT EXISTS " + quoteIdentifier(table) + " (";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const FieldDef* f = columns[i];
        if (i) sql += ", ";
        sql += quoteIdentifier(f->name) + " " + columnType(f->type);
        if (integerKey && f == keys[0]) sql += " PRIMARY KEY AUTOINCREMENT";
        if (!f->columnDefault.empty()) sql += " DEFAULT " + f->columnDefault;
    }
    if (!keys.empty() && !integerKey) {
        sql += ", PRIMARY KEY (";
        for (std::size_t i = 0; i < keys.size(); ++i) sql += (i ? ", " : "") + quoteIdentifier(keys[i]->name);
        sql += ")";
    }
    sql += ")";
    if (!executeHere(sql, {}, nullptr, nullptr)) return false;

    // A table made by an earlier version may lack newer columns.
    std::vector<DbRow> info;
    if (!queryHere("PRAGMA table_info(" + quoteIdentifier(table) + ")", {}, info)) return false;
    std::set<std::string> present;
    for (auto& r : info) present.insert(r.textValue("name"));
    for (auto* f : columns) {
        if (present.count(f->name)) continue;
        std::string alter = "ALTER TABLE " + quoteIdentifier(table) + " ADD COLUMN " + quoteIdentifier(f->name) +
                            " " + columnType(f->type);
        if (!f->columnDefault.empty()) alter += " DEFAULT " + f->columnDefault;
        executeHere(alter, {}, nullptr, nullptr);
    }
    restoreOldDates(schema);
    tables_.insert(table);
    return true;
}

void Database::restoreOldDates(const ModelSchema& schema) {
    // An earlier version wrote dates as the device's wall time without a zone. Beside the
    // instants written now, such texts would sort and compare hours out of turn (a page
    // by date loses or repeats rows), so they become the instants they read as; a text
    // that reads as no date stays as it is.
    const std::string table = quoteIdentifier(schema.tableName());
    for (const FieldDef* f : schema.columns()) {
        if (f->type != FieldType::Date) continue;
        const std::string column = quoteIdentifier(f->name);
        std::vector<DbRow> rows;
        if (!queryHere("SELECT rowid AS r, " + column + " AS d FROM " + table + " WHERE typeof(" + column +
                           ") = 'text' AND " + column + " NOT GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] " +
                           "[0-9][0-9]:[0-9][0-9]:[0-9][0-9].[0-9][0-9][0-9]Z'",
                       {}, rows) ||
            rows.empty())
            continue;
        inTransaction([&] {
            for (const DbRow& row : rows) {
                const auto date = BaseModel::NSDateFromNSString(row.textValue("d"));
                if (!date) continue;
                if (!executeHere("UPDATE " + table + " SET " + column + " = ? WHERE rowid = ?",
                                 {DbValue(*date), DbValue(row.intValue("r"))}, nullptr, nullptr))
                    return false;
            }
            return true;
        });
    }
}

}  // namespace kvr
