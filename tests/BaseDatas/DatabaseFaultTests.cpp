// The databases under a damaged file, a full disk and kills at any moment (the shared
// harness of tests/Testing/StoreFaults.h).

#include "DbFixture.h"

#include <sys/stat.h>

#include <algorithm>

#include "Platform/Foundation/FileManager.h"
#include "Testing/StoreFaults.h"

namespace kvr::testing {
namespace {

using storefaults::Damage;

std::string integrityOf(Database& db) {
    std::vector<DbRow> rows;
    if (!db.query("PRAGMA integrity_check", {}, rows) || rows.empty()) return "no answer";
    return rows[0].textValue("integrity_check");
}

std::int64_t countOf(Database& db, const std::string& sql, const std::vector<DbValue>& args = {}) {
    std::vector<DbRow> rows;
    if (!db.query(sql, args, rows) || rows.empty()) return -1;
    return rows[0].intValue("n");
}

using DatabaseFaults = DbFixture;

// A file that is no database, or a damaged one, goes aside and a new one serves the
// account; an empty file is a new database and stays.
TEST_F(DatabaseFaults, UnreadableDatabasesAreMovedAsideAndMadeAnew) {
    auto helper = GlobalDbHelper::sharedGlobalDbHelper();
    struct Target {
        const char* name;
        std::function<std::shared_ptr<Database>()> open;
    };
    const std::vector<Target> targets = {
        {"role", [&] { return helper->initWithRoleDb(makeUser("20001", 1)); }},
        {"public", [&] { return helper->initWithPublicDb(); }},
    };
    for (const auto& target : targets) {
        for (const auto& c : storefaults::damageCases()) {
            if (c.damage == Damage::Link || c.damage == Damage::OtherUser) continue;
            const std::string label = std::string(target.name) + "/" + c.name;
            std::string path;
            {
                auto db = target.open();
                ASSERT_TRUE(db) << label;
                path = db->path();
                ASSERT_TRUE(db->execute("CREATE TABLE IF NOT EXISTS kept (x INTEGER)")) << label;
                ASSERT_TRUE(db->execute("INSERT INTO kept VALUES (1)")) << label;
            }
            // Opening the databases of another folder closes these.
            GlobalDbHelper::setDocumentsDirectory(documents_ + "/elsewhere");
            helper->initWithPublicDb();
            helper->initWithOutRoleDb();
            GlobalDbHelper::setDocumentsDirectory("");
            pf::FileManager::removeItemAtPath(path + ".unreadable");
            ASSERT_TRUE(storefaults::damageFile(path, c.damage, 5, 100, 100)) << label;

            auto db = target.open();
            ASSERT_TRUE(db) << label;
            EXPECT_TRUE(db->execute("CREATE TABLE IF NOT EXISTS fresh (x INTEGER)")) << label;
            EXPECT_TRUE(db->execute("INSERT INTO fresh VALUES (?)", {DbValue(std::int64_t(7))})) << label;
            EXPECT_EQ(countOf(*db, "SELECT count(*) AS n FROM fresh"), 1) << label;
            EXPECT_EQ(integrityOf(*db), "ok") << label;
            EXPECT_EQ(pf::FileManager::fileExistsAtPath(path + ".unreadable"), c.damage != Damage::Zero) << label;
            db->execute("DROP TABLE IF EXISTS kept");
            db->execute("DROP TABLE IF EXISTS fresh");
        }
    }
}

// What stands in a database's place but is no file of its kind (a folder, a fifo) is
// refused without blocking and left where it is.
TEST_F(DatabaseFaults, AFolderOrFifoInItsPlaceIsRefusedAndLeft) {
    auto helper = GlobalDbHelper::sharedGlobalDbHelper();
    const std::string path = GlobalDbHelper::databasePath("public_db");
    for (const char* kind : {"folder", "fifo"}) {
        pf::FileManager::removeItemAtPath(path);
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true));
        if (std::string(kind) == "folder")
            ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(path, false));
        else
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        int code = storefaults::runInChild([&] {
            auto db = helper->initWithPublicDb();
            return db && db->execute("CREATE TABLE t (x INTEGER)") ? 1 : 0;
        }, 20);
        EXPECT_EQ(code, 0) << kind;
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(path + ".unreadable")) << kind;
        auto item = pf::FileManager::attributesOfItemAtPath(path);
        EXPECT_TRUE(item && item->type != pf::FileType::Regular) << kind;
    }
    pf::FileManager::removeItemAtPath(path);
}

// A journal damaged beside a sound file: the file keeps its rows and stays in place.
TEST_F(DatabaseFaults, ADamagedJournalLeavesASoundFileInPlace) {
    const std::string path = GlobalDbHelper::databasePath("public_db");
    {
        auto db = GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE IF NOT EXISTS kept (x INTEGER)"));
        ASSERT_TRUE(db->execute("INSERT INTO kept VALUES (1)"));
    }
    GlobalDbHelper::setDocumentsDirectory(documents_ + "/elsewhere");
    GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
    GlobalDbHelper::setDocumentsDirectory("");
    // A killed writer leaves its journal behind; then the journal is spoilt.
    ASSERT_EQ(storefaults::runInChild([&] {
        auto db = Database::open(path, "public_db");
        if (!db || !db->execute("INSERT INTO kept VALUES (2)")) return 1;
        ::_exit(0);
    }), 0);
    ASSERT_GT(pf::FileManager::fileSizeAtPath(path + "-wal"), 100u);
    for (auto damage : {Damage::Random, Damage::Header}) {
        ASSERT_TRUE(storefaults::damageFile(path + "-wal", damage, 9, 100, 64));
        auto db = GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
        ASSERT_TRUE(db);
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(path + ".unreadable"));
        EXPECT_GE(countOf(*db, "SELECT count(*) AS n FROM kept WHERE x = 1"), 1);
        EXPECT_EQ(integrityOf(*db), "ok");
    }
}

// A second damage keeps the copy the first one moved aside.
TEST_F(DatabaseFaults, ASecondDamageKeepsTheFirstCopyMovedAside) {
    auto helper = GlobalDbHelper::sharedGlobalDbHelper();
    const std::string path = GlobalDbHelper::databasePath("public_db");
    std::vector<std::string> kept;
    for (const char* text : {"first damage", "second damage"}) {
        GlobalDbHelper::setDocumentsDirectory(documents_ + "/elsewhere");
        helper->initWithPublicDb();
        GlobalDbHelper::setDocumentsDirectory("");
        ASSERT_TRUE(storefaults::writeAll(path, std::string(text) + std::string(200, '#')));
        ASSERT_TRUE(helper->initWithPublicDb());
        kept.push_back(std::string(text) + std::string(200, '#'));
    }
    std::vector<std::string> aside;
    for (auto& name : pf::FileManager::contentsOfDirectoryAtPath(pf::FileManager::parentPath(path)).value_or(std::vector<std::string>{}))
        if (name.rfind("public_db.db.unreadable", 0) == 0)
            aside.push_back(storefaults::readAll(pf::FileManager::parentPath(path) + "/" + name));
    std::sort(aside.begin(), aside.end());
    EXPECT_EQ(aside, kept);
}

TEST_F(DatabaseFaults, FullDiskFailsTheWriteKeepsTheFileAndWritesAgainLater) {
    const std::string path = documents_ + "/db/full.db";
    {
        auto db = Database::open(path, "full");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE t (x INTEGER, blob TEXT)"));
        ASSERT_TRUE(db->execute("INSERT INTO t VALUES (1, 'old')"));
    }
    int code = storefaults::runInChild([&] {
        auto db = Database::open(path, "full");
        if (!db) return 10;
        if (!storefaults::limitFileSize(pf::FileManager::fileSizeAtPath(path) + 8192)) return 11;
        if (db->execute("INSERT INTO t VALUES (2, ?)", {DbValue(std::string(200000, 'b'))})) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        if (!db->execute("INSERT INTO t VALUES (3, 'after')")) return 14;
        return 0;
    });
    ASSERT_EQ(code, 0);
    bool unreadable = true;
    auto db = Database::open(path, "full", &unreadable);
    ASSERT_TRUE(db);
    EXPECT_FALSE(unreadable);
    EXPECT_EQ(integrityOf(*db), "ok");
    EXPECT_EQ(countOf(*db, "SELECT count(*) AS n FROM t WHERE x IN (1, 3)"), 2);
    EXPECT_EQ(countOf(*db, "SELECT count(*) AS n FROM t WHERE x = 2"), 0);

    // A new database under a full disk is not taken for a damaged one, and works once
    // space is back.
    const std::string fresh = documents_ + "/db/fresh.db";
    code = storefaults::runInChild([&] {
        if (!storefaults::limitFileSize(0)) return 10;
        bool damaged = true;
        auto db = Database::open(fresh, "fresh", &damaged);
        if (damaged || !db) return 11;
        if (db->execute("CREATE TABLE t (x INTEGER)")) return 12;
        if (!storefaults::liftFileSizeLimit()) return 13;
        return db->execute("CREATE TABLE t (x INTEGER)") && db->execute("INSERT INTO t VALUES (1)") ? 0 : 14;
    });
    EXPECT_EQ(code, 0);
}

TEST_F(DatabaseFaults, KilledAtAnyMomentKeepsEveryAcknowledgedRow) {
    const std::string path = documents_ + "/db/killed.db";
    {
        auto db = Database::open(path, "killed");
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->execute("CREATE TABLE t (n INTEGER PRIMARY KEY, pad TEXT)"));
    }
    std::uint32_t total = 0;
    storefaults::KillLoopOptions options;
    options.seed = 2;
    options.rounds = 50;
    storefaults::killLoop(
        options,
        [&](int, const storefaults::Ack& ack) {
            auto db = Database::open(path, "killed");
            if (!db) ::_exit(20);
            for (std::uint32_t n = total + 1;; ++n) {
                if (!db->execute("INSERT OR REPLACE INTO t VALUES (?, ?)",
                                 {DbValue(std::int64_t(n)), DbValue(std::string(3000, 'p'))}))
                    ::_exit(21);
                ack(n);
            }
        },
        [&](int round, std::uint32_t last) {
            total = std::max(total, last);
            auto db = Database::open(path, "killed");
            ASSERT_TRUE(db) << round;
            EXPECT_EQ(integrityOf(*db), "ok") << round;
            EXPECT_EQ(countOf(*db, "SELECT count(*) AS n FROM t WHERE n <= ?", {DbValue(std::int64_t(total))}),
                      std::int64_t(total))
                << round;
            total = std::max<std::uint32_t>(total, std::uint32_t(countOf(*db, "SELECT max(n) AS n FROM t")));
        });
    EXPECT_GT(total, 0u);
}

}  // namespace
}  // namespace kvr::testing
