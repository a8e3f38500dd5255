/*
 * Drives SQLiteMapper with four small model classes that differ in how a row is told apart: a text
 * key, no key, a compound key and a key numbered by the database. Each model lists its columns
 * once in a static schema, and that schema also decides which table and which database a call
 * works on. Most tests write through the mapper and then read back with a search, a count or raw
 * SQL, so both the returned flag and the stored rows are checked. The exact counts rely on each
 * test starting with empty tables. Later tests cover user switching, transactions, reused
 * statements and threads.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <atomic>
#include <chrono>
#include <thread>

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "DbFixture.h"

namespace kvr {
namespace {

// Keyed by a text column, with every stored kind.
class Note : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = Note;
        // Built on the first call and shared from then on. C++ makes the initialisation of a
        // function-local static thread-safe, which the tests with several threads rely on.
        static const ModelSchema s = ModelSchema::of<M>("Note", {
            {"noteId", &M::noteId_, kPrimaryKey},
            {"body", &M::body_, kOptional},
            {"rank", &M::rank_, kOptional},
            {"done", &M::done_, kOptional},
            {"weight", &M::weight_, kOptional},
            {"at", &M::at_, kOptional},
            {"tags", &M::tags_, kOptional | kJson},
            {"scratch", &M::scratch_, kOptional | kNoColumn},
        }, TableHooks::named("NoteTable"));
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    // Sets the key, body and rank; the other fields keep their defaults unless the test sets them
    // itself.
    static std::shared_ptr<Note> make(const std::string& id, const std::string& body, std::int64_t rank = 0) {
        auto n = std::make_shared<Note>();
        n->setNoteId(id);
        n->setBody(body);
        n->setRank(rank);
        return n;
    }
    KVR_PROPERTY(OptText, noteId, setNoteId);
    KVR_PROPERTY(OptText, body, setBody);
    KVR_PROPERTY(std::int64_t, rank, setRank);
    KVR_PROPERTY(bool, done, setDone);
    KVR_PROPERTY(double, weight, setWeight);
    KVR_PROPERTY(OptDate, at, setAt);
    KVR_PROPERTY(OptText, tags, setTags);
    KVR_PROPERTY(OptText, scratch, setScratch);
};

// No table name and no key: rows are told apart by row id only.
class Loose : public BaseModel {
public:
    static const ModelSchema& schema() {
        // With no table hooks given, the table takes the class name, which the keyless test
        // confirms in sqlite_master.
        static const ModelSchema s = ModelSchema::of<Loose>("Loose", {{"text", &Loose::text_, kOptional}});
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(OptText, text, setText);
};

// Compound key, public database.
class Pair : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = Pair;
        // The two key columns count together: (c1, 1) and (c1, 2) are different rows, and saving
        // (c1, 2) twice leaves one. The true flag puts the table in the public database, so its
        // rows stay visible after a user switch.
        static const ModelSchema s = ModelSchema::of<M>("Pair", {
            {"course", &M::course_, kPrimaryKey},
            {"order", &M::order_, kPrimaryKey},
            {"state", &M::state_, kOptional},
        }, TableHooks::named("PairTable", true));
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(OptText, course, setCourse);
    KVR_PROPERTY(std::uint64_t, order, setOrder);
    KVR_PROPERTY(std::uint64_t, state, setState);
};

// Integer key numbered by the database.
class Counted : public BaseModel {
public:
    static const ModelSchema& schema() {
        using M = Counted;
        // A countId left at 0 asks the database for a number, which save writes back into the
        // object. Any other value, such as 500, is stored as given.
        static const ModelSchema s = ModelSchema::of<M>("Counted", {
            {"countId", &M::countId_, kPrimaryKey | kAutoIncrement},
            {"what", &M::what_, kOptional},
        });
        return s;
    }
    const ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(std::int64_t, countId, setCountId);
    KVR_PROPERTY(OptText, what, setWhat);
};

using MapperTest = kvr::testing::DbFixture;

TEST_F(MapperTest, RowRoundTripKeepsEveryStoredKind) {
    auto n = Note::make("a", "first", 5);
    n->setDone(true);
    n->setWeight(2.5);
    n->setAt(BaseModel::NSDateFromNSString("2024-03-05 08:09:10.123"));
    n->setTags("[1,\"x\"]");
    n->setScratch("not stored");
    ASSERT_TRUE(SQLiteMapper::save(*n));
    // save writes the new row id back into the object it was given.
    EXPECT_GT(n->rowid(), 0);

    auto back = SQLiteMapper::searchOneAs<Note>(DbCondition::columnsEqual({{"noteId", "a"}}));
    ASSERT_TRUE(back);
    // Comparing whole dictionaries covers each field at once. scratch is taken out of the expected
    // side because a kNoColumn field is not written, so it comes back unset.
    EXPECT_EQ(back->toDictionary(), [&] {
        auto d = n->toDictionary();
        d.erase("scratch");
        return d;
    }());
    EXPECT_FALSE(back->scratch());
    EXPECT_EQ(back->rowid(), n->rowid());

    // Dates are stored as the instant's text in UTC with its offset, booleans as 0/1, lists
    // as JSON text.
    std::vector<DbRow> rows;
    // Raw SQL shows the stored form itself, before the mapper turns it back into fields.
    SQLiteMapper::rawQuery(Note::schema(), "SELECT at, done, tags FROM NoteTable", {},
                           [&](const std::vector<DbRow>& r) { rows = r; });
    ASSERT_EQ(rows.size(), 1u);
    // The text given above is read as a time eight hours ahead of UTC, so 08:09:10.123 is stored
    // as 00:09:10.123Z.
    EXPECT_EQ(rows[0].textValue("at"), "2024-03-05 00:09:10.123Z");
    EXPECT_EQ(rows[0].value("done")->storage(), DbValue(1).storage());
    EXPECT_EQ(rows[0].textValue("tags"), "[1,\"x\"]");
}

TEST_F(MapperTest, InsertWhenAbsentSaveAndUpdateByKey) {
    auto first = Note::make("k", "one");
    EXPECT_TRUE(SQLiteMapper::insertWhenAbsent(*first));
    auto second = Note::make("k", "two");
    // The key "k" is taken, so the call reports false and leaves the stored body "one" as it was.
    EXPECT_FALSE(SQLiteMapper::insertWhenAbsent(*second));
    EXPECT_EQ(SQLiteMapper::searchOneAs<Note>(DbCondition::none())->body(), "one");

    // save goes by key: the same object that was refused above now replaces the row, and the count
    // stays at 1.
    EXPECT_TRUE(SQLiteMapper::save(*second));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 1);
    EXPECT_EQ(SQLiteMapper::searchOneAs<Note>(DbCondition::none())->body(), "two");

    // Never read from the database: update saves it.
    auto fresh = Note::make("new", "inserted by update");
    EXPECT_TRUE(SQLiteMapper::update(*fresh));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 2);

    auto read = SQLiteMapper::searchOneAs<Note>(DbCondition::columnsEqual({{"noteId", "k"}}));
    read->setBody("changed");
    // This object was read from the database, so update changes its row in place instead of adding
    // one.
    EXPECT_TRUE(SQLiteMapper::update(*read));
    EXPECT_EQ(SQLiteMapper::searchOneAs<Note>(DbCondition::columnsEqual({{"noteId", "k"}}))->body(), "changed");
}

TEST_F(MapperTest, KeylessClassUsesClassNameAndAlwaysAddsRows) {
    Loose a;
    a.setText("x");
    // Nothing tells whether a key-less row is already there: insert-when-absent refuses.
    EXPECT_FALSE(SQLiteMapper::insertWhenAbsent(a));
    EXPECT_EQ(SQLiteMapper::count(Loose::schema(), DbCondition::none()), 0);
    EXPECT_TRUE(SQLiteMapper::save(a));
    Loose b;
    b.setText("x");
    // Equal content does not make two keyless rows the same row, so a second object with the text
    // "x" adds a second row.
    EXPECT_TRUE(SQLiteMapper::save(b));
    EXPECT_EQ(SQLiteMapper::count(Loose::schema(), DbCondition::none()), 2);

    std::vector<DbRow> rows;
    // The schema argument picks the database to ask; the SQL itself may name another table, here
    // SQLite's own catalogue.
    SQLiteMapper::rawQuery(Loose::schema(), "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?",
                           {"Loose"}, [&](const std::vector<DbRow>& r) { rows = r; });
    EXPECT_EQ(rows.size(), 1u);

    // A row read back is known by its row id.
    auto read = SQLiteMapper::searchAs<Loose>(DbCondition::none(), "rowid");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_FALSE(SQLiteMapper::insertWhenAbsent(*read[0]));
    read[0]->setText("y");
    EXPECT_TRUE(SQLiteMapper::update(*read[0]));
    // One row now holds "y" and the total is still 2, so the update found its row by row id and
    // did not add a third.
    EXPECT_EQ(SQLiteMapper::count(Loose::schema(), DbCondition::columnsEqual({{"text", "y"}})), 1);
    EXPECT_EQ(SQLiteMapper::count(Loose::schema(), DbCondition::none()), 2);
}

TEST_F(MapperTest, CompoundKeyAndAutoIncrement) {
    Pair p;
    p.setCourse("c1");
    p.setOrder(1);
    ASSERT_TRUE(SQLiteMapper::save(p));
    // The object already went through one save, yet a changed key must give a new row. If save
    // went by the remembered row id, (c1, 1) would be overwritten and the count below would be 1.
    p.setOrder(2);
    ASSERT_TRUE(SQLiteMapper::save(p));
    p.setState(9);
    ASSERT_TRUE(SQLiteMapper::save(p));  // replaces (c1, 2)
    EXPECT_EQ(SQLiteMapper::count(Pair::schema(), DbCondition::none()), 2);
    EXPECT_EQ(SQLiteMapper::count(Pair::schema(), DbCondition::columnsEqual({{"state", 9}})), 1);

    Counted a, b;
    a.setWhat("a");
    b.setWhat("b");
    ASSERT_TRUE(SQLiteMapper::save(a));
    ASSERT_TRUE(SQLiteMapper::save(b));
    EXPECT_GT(a.countId(), 0);
    EXPECT_GT(b.countId(), a.countId());
    // Searching with the number that save wrote back proves it is the number of the stored row.
    auto back = SQLiteMapper::searchOneAs<Counted>(DbCondition::columnsEqual({{"countId", b.countId()}}));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->what(), "b");
    // A number given by the caller is stored as given, between numbered rows.
    Counted given;
    given.setCountId(500);
    given.setWhat("given");
    ASSERT_TRUE(SQLiteMapper::save(given));
    EXPECT_EQ(given.countId(), 500);
    Counted after;
    ASSERT_TRUE(SQLiteMapper::save(after));
    // The database numbers on from the largest key in the table, so after the given 500 comes 501.
    EXPECT_EQ(after.countId(), 501);
}

TEST_F(MapperTest, ConditionsPagesAndColumnUpdates) {
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(SQLiteMapper::save(*Note::make("n" + std::to_string(i), "b", i)));

    // The last two arguments are rows to skip and rows to return. Ranks 3 to 9 match, in the order
    // 9, 8, 7, 6, 5, 4, 3; skipping two and taking three gives 7, 6, 5.
    auto page = SQLiteMapper::searchAs<Note>(DbCondition("rank >= ?", {3}), "rank DESC", 2, 3);
    ASSERT_EQ(page.size(), 3u);
    EXPECT_EQ(page[0]->rank(), 7);
    EXPECT_EQ(page[2]->rank(), 5);

    EXPECT_TRUE(SQLiteMapper::updateColumns(Note::schema(), {{"done", true}}, DbCondition("rank < ?", {2})));
    // The column was set with true and is found with 1, since booleans are stored as integers.
    // Ranks 0 and 1 are the two rows below 2.
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::columnsEqual({{"done", 1}})), 2);
    // Without a condition every row changes / goes.
    EXPECT_TRUE(SQLiteMapper::updateColumns(Note::schema(), {{"body", "all"}}, DbCondition::none()));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::columnsEqual({{"body", "all"}})), 10);
    // Rank 0 belongs to a single row, so nine of the ten remain.
    EXPECT_TRUE(SQLiteMapper::deleteWhere(Note::schema(), DbCondition::columnsEqual({{"rank", 0}})));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 9);
    EXPECT_TRUE(SQLiteMapper::deleteWhere(Note::schema(), DbCondition::none()));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 0);
}

TEST_F(MapperTest, FailuresAnswerEmptyAndNeverThrow) {
    ASSERT_TRUE(SQLiteMapper::save(*Note::make("a", "b")));
    // A column the class does not have, and a malformed condition.
    EXPECT_FALSE(SQLiteMapper::deleteWhere(Note::schema(), DbCondition::columnsEqual({{"nope", 1}})));
    EXPECT_TRUE(SQLiteMapper::search(Note::schema(), DbCondition("rank >>> ?", {1})).empty());
    // A failed count answers 0, the same as a count that matches nothing, so the number alone does
    // not tell a caller which it was.
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition("nope = ?", {1})), 0);
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 1);

    bool called = false;
    // Starts at a value the query cannot give, so the 0 checked below must come from the callback.
    std::size_t seen = 99;
    // The callback runs even when the statement fails, with an empty list, and it runs before
    // rawQuery returns. That is why the locals can be captured by reference and checked right
    // after.
    SQLiteMapper::rawQuery(Note::schema(), "SELECT * FROM MissingTable", {}, [&](const std::vector<DbRow>& rows) {
        called = true;
        seen = rows.size();
    });
    EXPECT_TRUE(called);
    EXPECT_EQ(seen, 0u);
}

TEST_F(MapperTest, HostileValuesAreBoundNeverSpliced) {
    // Each text would change the meaning of a statement if it were pasted into the SQL: quotes end
    // a literal, and % and _ are wildcards under LIKE. Each serves as both key and body, so
    // writing and searching are both covered.
    const std::string hostile[] = {"'", "\"", "x'; DROP TABLE NoteTable; --", "a\" OR 1=1 --", "%_\\", "'); DELETE FROM NoteTable; --"};
    for (auto& h : hostile) ASSERT_TRUE(SQLiteMapper::save(*Note::make(h, h)));
    ASSERT_TRUE(SQLiteMapper::save(*Note::make("plain", "plain")));
    for (auto& h : hostile) {
        auto n = SQLiteMapper::searchOneAs<Note>(DbCondition::columnsEqual({{"noteId", h}}));
        ASSERT_TRUE(n) << h;
        EXPECT_EQ(n->body(), h);
        // Exactly one match shows the value was compared as plain text, without widening the
        // condition to other rows.
        EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition("body = ?", {h})), 1) << h;
    }
    // No row has this key, yet the call reports true: deleting nothing counts as success. All rows
    // remain, six hostile and one plain, hence 7.
    EXPECT_TRUE(SQLiteMapper::deleteWhere(Note::schema(), DbCondition::columnsEqual({{"noteId", "x' OR '1'='1"}})));
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 7);
}

TEST_F(MapperTest, TransactionCommitsOrRollsBack) {
    // The callback's result decides the outcome: false rolls back, so neither t1 nor t2 is left,
    // and true commits.
    SQLiteMapper::inTransaction(Note::schema(), [] {
        SQLiteMapper::save(*Note::make("t1", "x"));
        SQLiteMapper::save(*Note::make("t2", "x"));
        return false;
    });
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 0);
    EXPECT_TRUE(SQLiteMapper::inTransaction(Note::schema(), [] {
        SQLiteMapper::save(*Note::make("t1", "x"));
        SQLiteMapper::insertWhenAbsent(*Note::make("t1", "dup"));  // fails, batch goes on
        SQLiteMapper::save(*Note::make("t2", "x"));
        return true;
    }));
    // t1 and t2 are stored; the refused duplicate neither added a row nor undid the batch.
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 2);
}

TEST_F(MapperTest, HolderFilesAndUserSwitching) {
    namespace fs = std::filesystem;
    // Both files exist before anyone signs in: the public database, and the signed-out one, which
    // uses role_0 in place of a user and role.
    EXPECT_TRUE(fs::exists(fs::path(documents_) / "db" / "public_db.db"));
    EXPECT_TRUE(fs::exists(fs::path(documents_) / "db" / "role_0_db.db"));

    ASSERT_TRUE(SQLiteMapper::save(*Note::make("signed-out", "x")));
    Pair shared;
    shared.setCourse("pub");
    ASSERT_TRUE(SQLiteMapper::save(shared));

    signIn("10086", 4);
    EXPECT_TRUE(fs::exists(fs::path(documents_) / "db" / "role_10086_4_db.db"));
    // Note lives in the database of the signed-in user and role, so the row saved while signed out
    // is not visible here.
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 0);
    ASSERT_TRUE(SQLiteMapper::save(*Note::make("student", "x")));
    EXPECT_EQ(SQLiteMapper::count(Pair::schema(), DbCondition::none()), 1);  // public rows stay visible

    signIn("10086", 2);  // same user, other role: other file
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 0);

    // Switching back reopens the earlier file with its row intact; switching does not clear a
    // database.
    signIn("10086", 4);
    auto rows = SQLiteMapper::searchAs<Note>(DbCondition::none());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->noteId(), "student");

    signOut();
    rows = SQLiteMapper::searchAs<Note>(DbCondition::none());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->noteId(), "signed-out");
}

TEST_F(MapperTest, UserIdentityCannotNameAFileOutsideTheFolder) {
    signIn("../../evil", 4);
    auto db = GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb();
    ASSERT_TRUE(db);
    namespace fs = std::filesystem;
    // The identity holds path separators and parent steps. A database must still open, and its
    // file must sit directly in the db folder, neither above it nor in a subfolder.
    EXPECT_EQ(fs::path(db->path()).parent_path(), fs::path(documents_) / "db");
    EXPECT_EQ(GlobalDbHelper::databasePath("x.db"), (fs::path(documents_) / "db" / "x.db").string());
}

TEST_F(MapperTest, TransactionStaysOnItsDatabaseAcrossASwitch) {
    signIn("1", 4);
    SQLiteMapper::inTransaction(Note::schema(), [&] {
        SQLiteMapper::save(*Note::make("a", "x"));
        // Switches the current database to the signed-out one in the middle of the transaction.
        // The save of "b" must still go to user 1's database, where the transaction began;
        // otherwise the batch would be split over two files.
        GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
        SQLiteMapper::save(*Note::make("b", "x"));
        return true;
    });
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 0);  // signed-out database
    signIn("1", 4);
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 2);
}

// Statements are kept and reused by their text: a reuse must not see the last call's
// values, an older column list, or fail once more texts were used than are kept.
TEST_F(MapperTest, KeptStatementsBehaveAsFreshOnes) {
    auto db = GlobalDbHelper::sharedGlobalDbHelper()->getRoleDb();
    ASSERT_TRUE(db->execute("CREATE TABLE kept (a INTEGER, b TEXT)"));
    ASSERT_TRUE(db->execute("INSERT INTO kept VALUES (?, ?)", {1, "one"}));
    // Same text as the insert before it, so the kept statement is reused. If its old bindings were
    // not cleared, b would receive "one" again.
    ASSERT_TRUE(db->execute("INSERT INTO kept VALUES (?, ?)", {2}));  // b left unbound: null
    std::vector<DbRow> rows;
    ASSERT_TRUE(db->query("SELECT * FROM kept ORDER BY a", {}, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1].isNull("b"));
    ASSERT_EQ(rows[0].cells().size(), 2u);

    ASSERT_TRUE(db->execute("ALTER TABLE kept ADD COLUMN c TEXT DEFAULT 'x'"));
    // The same SELECT text as before the ALTER, which must now report three columns instead of
    // two.
    ASSERT_TRUE(db->query("SELECT * FROM kept ORDER BY a", {}, rows));
    ASSERT_EQ(rows[0].cells().size(), 3u);
    EXPECT_EQ(rows[0].cells()[2].first, "c");
    EXPECT_EQ(rows[0].textValue("c"), "x");

    // Appending i % 3 gives three different texts, each reused many times with a new value. The
    // row with a = 1 is last written at i = 199, since 199 = 3 * 66 + 1. No row has a = 0, and an
    // update that matches nothing still succeeds.
    for (int i = 0; i < 200; ++i)
        ASSERT_TRUE(db->execute("UPDATE kept SET c = ? WHERE a = " + std::to_string(i % 3), {i}));
    ASSERT_TRUE(db->query("SELECT * FROM kept ORDER BY a", {}, rows));
    EXPECT_EQ(rows[0].textValue("c"), "199");
    EXPECT_FALSE(db->execute("INSERT INTO missing VALUES (1)"));
    // A text with no statement in it is reported as a failure too.
    EXPECT_FALSE(db->execute("   "));
}

// While one thread's transaction runs, another thread's statement waits for its end.
TEST_F(MapperTest, ATransactionSeesNoStatementOfAnotherThread) {
    // Creating the table first keeps its creation out of the transaction and out of the reader's
    // count.
    ASSERT_TRUE(SQLiteMapper::createTable(Note::schema()));
    std::atomic<bool> inside{false};
    // A plain integer is enough: the reader writes it and this thread reads it after join, which
    // orders the two.
    std::int64_t seen = -1;
    std::thread reader;
    ASSERT_TRUE(SQLiteMapper::inTransaction(Note::schema(), [&] {
        SQLiteMapper::save(*Note::make("a", "x"));
        reader = std::thread([&] {
            inside = true;
            seen = SQLiteMapper::count(Note::schema(), DbCondition::none());
        });
        while (!inside) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // room for a wrong interleaving
        SQLiteMapper::save(*Note::make("b", "x"));
        return true;
    }));
    // The join has to come after the transaction. The reader waits for the transaction to end, so
    // joining inside the callback would block both threads for good.
    reader.join();
    // 2 means the count ran after the commit; 1 would mean it saw the open transaction, and 0 that
    // it ran before the first save was visible.
    EXPECT_EQ(seen, 2);
}

TEST_F(MapperTest, OperationsFromSeveralThreadsSerialise) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            // Keys such as "2-17" do not repeat between threads, so 4 * 25 saves must leave 100
            // rows and a lost save shows as a smaller count. The thread number is captured by
            // value because the loop goes on changing it.
            for (int i = 0; i < 25; ++i)
                SQLiteMapper::save(*Note::make(std::to_string(t) + "-" + std::to_string(i), "x", i));
        });
    for (auto& th : threads) th.join();
    EXPECT_EQ(SQLiteMapper::count(Note::schema(), DbCondition::none()), 100);
}

}  // namespace
}  // namespace kvr
