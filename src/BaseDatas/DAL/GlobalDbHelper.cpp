#include "BaseDatas/DAL/GlobalDbHelper.h"

#include <cstdio>
#include <filesystem>

#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/Model/ModelSchema.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/AppFolders.h"

namespace kvr {

namespace {

std::mutex& pathMutex() {
    static std::mutex m;
    return m;
}
std::string& documentsSetting() {
    static std::string path;
    return path;
}

// The user identity comes from the server: keep it from naming a file outside the
// folder by escaping every byte that is not a plain name character.
std::string safeFileName(const std::string& name) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : name) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                     c == '-' || c == '.';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::shared_ptr<GlobalDbHelper> GlobalDbHelper::sharedGlobalDbHelper() {
    static std::mutex lock;
    static std::shared_ptr<GlobalDbHelper> instance;
    std::lock_guard<std::mutex> guard(lock);
    if (!instance) instance.reset(new GlobalDbHelper());
    return instance;
}

void GlobalDbHelper::setDocumentsDirectory(const std::string& path) {
    std::lock_guard<std::mutex> guard(pathMutex());
    documentsSetting() = path;
}

std::string GlobalDbHelper::documentsDirectory() {
    {
        std::lock_guard<std::mutex> guard(pathMutex());
        if (!documentsSetting().empty()) return documentsSetting();
    }
    return pf::AppFolders::documents();
}

std::string GlobalDbHelper::databasePath(const std::string& name) {
    std::string file = safeFileName(name);
    if (file.size() < 3 || file.compare(file.size() - 3, 3, ".db") != 0) file += ".db";
    return (std::filesystem::path(documentsDirectory()) / "db" / file).string();
}

std::shared_ptr<Database> GlobalDbHelper::openNamed(const std::string& name) {
    std::string path = databasePath(name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (ec) std::fprintf(stderr, "database folder: cannot create (%s)\n", ec.message().c_str());
    bool unreadable = false;
    auto db = Database::open(path, name, &unreadable);
    if (db || !unreadable) return db;
    // A file that cannot be read would fail every statement of the account for good: it
    // goes aside (its journal with it) and a new one takes its place.
    // A copy an earlier damage moved aside is kept: the first free of a few names, the
    // last of them reused once all are taken.
    std::string aside = path + ".unreadable";
    for (int n = 2; n <= 9 && std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
        aside = path + ".unreadable-" + std::to_string(n);
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::filesystem::remove(aside + suffix, ec);
        std::filesystem::rename(path + suffix, aside + suffix, ec);
    }
    std::fprintf(stderr, "database %s: damaged or not a database, moved aside to %s; a new one is made\n",
                 name.c_str(), std::filesystem::path(aside).filename().c_str());
    return Database::open(path, name);
}

std::shared_ptr<Database> GlobalDbHelper::initWithPublicDb() {
    auto db = openNamed("public_db");
    std::lock_guard<std::mutex> guard(mutex_);
    publicDb_ = db;
    return db;
}

std::shared_ptr<Database> GlobalDbHelper::initWithRoleDb(const std::shared_ptr<UserModel>& user) {
    if (!user) return initWithOutRoleDb();
    auto db = openNamed("role_" + user->getUserId() + "_db");
    std::lock_guard<std::mutex> guard(mutex_);
    roleDb_ = db;
    return db;
}

std::shared_ptr<Database> GlobalDbHelper::initWithOutRoleDb() {
    auto db = openNamed("role_0_db");
    std::lock_guard<std::mutex> guard(mutex_);
    roleDb_ = db;
    return db;
}

std::shared_ptr<Database> GlobalDbHelper::getPublicDb() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return publicDb_;
}

std::shared_ptr<Database> GlobalDbHelper::getRoleDb() const {
    std::lock_guard<std::mutex> guard(mutex_);
    return roleDb_;
}

std::shared_ptr<Database> GlobalDbHelper::databaseForSchema(const ModelSchema& schema) const {
    return schema.table.isInPublicDb ? getPublicDb() : getRoleDb();
}

}  // namespace kvr
