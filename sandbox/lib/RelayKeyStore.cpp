#include "RelayKeyStore.h"

#include <sqlite3.h>

#include "Platform/Foundation/Clock.h"
#include "SandboxEndpoints.h"

namespace kvr::sandbox {

sqlite3* openRelayKeyStore(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        if (error) *error = "cannot open the key store";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    return db;
}

std::string issueLessonSignalKey(const std::string& path, const std::string& account, const std::string& channel,
                                 double lifetime) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return "";
    }
    sqlite3_busy_timeout(db, 2000);
    std::string key = SandboxContext::newToken();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO signalKeys(signalKey, account, channel, expiresAt) VALUES(?, ?, ?, ?)", -1,
                           &stmt, nullptr) != SQLITE_OK)
        key.clear();
    if (stmt) {
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 2, account.data(), static_cast<int>(account.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, channel.data(), static_cast<int>(channel.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(stmt, 4, pf::Clock::now() + lifetime);
        if (sqlite3_step(stmt) != SQLITE_DONE) key.clear();
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return key;
}

}  // namespace kvr::sandbox
