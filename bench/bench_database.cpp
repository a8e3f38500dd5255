// links: BaseDatas kvr::sqlcipher
// The database layer against the raw SQLite C API on the same library and the same file
// settings: 10,000 rows inserted in one transaction, and one row read by its key. The
// raw runs are the anchors; each measured run reports its ratio to its anchor
// ("vs_raw"). Rows are a keyed model of seven columns.

#include <benchmark/benchmark.h>
#include <sqlcipher/sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "anchor.h"
#include "scratch.h"

namespace {

// Times bulk insertion and single-row reads three ways: through bare SQLite calls, through the kvr
// database object, and through the model mapper. One generated set of rows feeds all three, so the
// ratios compare equal work. The scratch folder is prepared on first use, and the raw connection,
// the layer's database and the mapper's helper all depend on it. The insert runs empty their table
// before starting the clock and take turns with a raw insert, while the read runs fill the tables
// once per process and measure their anchor first.
constexpr int kRows = 10000;

class BenchRow : public kvr::BaseModel {
public:
    // Ties column names to member pointers once per process. The names, their order and the table
    // name match kCreate, so the mapper stores the same shape of row as the two SQL paths.
    static const kvr::ModelSchema& schema() {
        using M = BenchRow;
        static const kvr::ModelSchema s = kvr::ModelSchema::of<M>("BenchRow", {
            {"rowKey", &M::rowKey_, kvr::kPrimaryKey},
            {"courseId", &M::courseId_, kvr::kOptional},
            {"seq", &M::seq_, kvr::kOptional},
            {"state", &M::state_, kvr::kOptional},
            {"score", &M::score_, kvr::kOptional},
            {"title", &M::title_, kvr::kOptional},
            {"body", &M::body_, kvr::kOptional},
        }, kvr::TableHooks::named("BenchRowTable"));
        return s;
    }
    const kvr::ModelSchema& modelSchema() const override { return schema(); }
    KVR_PROPERTY(kvr::OptText, rowKey, setRowKey);
    KVR_PROPERTY(kvr::OptText, courseId, setCourseId);
    KVR_PROPERTY(std::int64_t, seq, setSeq);
    KVR_PROPERTY(std::int64_t, state, setState);
    KVR_PROPERTY(double, score, setScore);
    KVR_PROPERTY(kvr::OptText, title, setTitle);
    KVR_PROPERTY(kvr::OptText, body, setBody);
};

struct Values {
    std::string key, course, title, body;
    std::int64_t seq = 0, state = 0;
    double score = 0;
};

// Builds the same rows on every call. Keys run from K100000 to K109999, all distinct and of equal
// length, so no insert in a pass replaces another row of that pass. Row 100, for example, gets
// course CR3 (100 % 97), state 0 and score 50.0.
std::vector<Values> rows() {
    std::vector<Values> out(kRows);
    for (int i = 0; i < kRows; ++i) {
        out[i].key = "K" + std::to_string(100000 + i);
        out[i].course = "CR" + std::to_string(i % 97);
        out[i].title = "一元一次方程（" + std::to_string(i) + "）";
        out[i].body = "「代入消元法」将于 20 分钟后开始，请提前进入教室。" + std::to_string(i);
        out[i].seq = i;
        out[i].state = i % 5;
        out[i].score = i * 0.5;
    }
    return out;
}

// Converts the plain values to model objects ahead of time, so that building them stays out of the
// timed insert.
std::vector<std::shared_ptr<BenchRow>> models(const std::vector<Values>& values) {
    std::vector<std::shared_ptr<BenchRow>> out;
    for (auto& v : values) {
        auto m = std::make_shared<BenchRow>();
        m->setRowKey(v.key);
        m->setCourseId(v.course);
        m->setSeq(v.seq);
        m->setState(v.state);
        m->setScore(v.score);
        m->setTitle(v.title);
        m->setBody(v.body);
        out.push_back(m);
    }
    return out;
}

const char* kCreate =
    "CREATE TABLE IF NOT EXISTS \"BenchRowTable\" (\"rowKey\" TEXT, \"courseId\" TEXT, \"seq\" INTEGER, "
    "\"state\" INTEGER, \"score\" REAL, \"title\" TEXT, \"body\" TEXT, PRIMARY KEY (\"rowKey\"))";
// The placeholder order is shared by Raw::insertAll and args(); a change here has to be made in
// both.
const char* kInsert =
    "INSERT OR REPLACE INTO \"BenchRowTable\" (\"rowKey\", \"courseId\", \"seq\", \"state\", \"score\", \"title\", "
    "\"body\") VALUES (?, ?, ?, ?, ?, ?, ?)";
// The star returns columns in kCreate's order, which Raw::read relies on when it picks them by
// index.
const char* kSelect = "SELECT * FROM \"BenchRowTable\" WHERE \"rowKey\" = ?";
const char* kClear = "DELETE FROM \"BenchRowTable\"";

std::filesystem::path folder() {
    // Runs once, on the first call from whichever benchmark comes first. The old folder is removed
    // before any database is opened in it, and the documents directory is set before the helper
    // opens its databases.
    static auto dir = [] {
        auto d = std::filesystem::path(bench::scratchFolder("kvr-bench-database"));
        std::filesystem::remove_all(d);
        std::filesystem::create_directories(d);
        kvr::GlobalDbHelper::setDocumentsDirectory(d.string());
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithPublicDb();
        kvr::GlobalDbHelper::sharedGlobalDbHelper()->initWithOutRoleDb();
        return d;
    }();
    return dir;
}

// The raw side: a connection opened as the layer opens its own.
class Raw {
public:
    Raw() {
        std::string path = (folder() / "raw.db").string();
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr);
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // In WAL mode this setting syncs at checkpoints and not at every commit. It belongs to the
        // connection, so it has to be issued on each open.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db_, kCreate, nullptr, nullptr, nullptr);
    }
    ~Raw() { sqlite3_close_v2(db_); }

    void clear() { sqlite3_exec(db_, kClear, nullptr, nullptr, nullptr); }

    // One statement prepared once, bound and stepped per row, in one transaction.
    void insertAll(const std::vector<Values>& values) {
        // Takes the write lock at the start. A single transaction also means one commit for all
        // the rows; without it each step would commit by itself and the commits would dominate the
        // time.
        sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, kInsert, -1, &stmt, nullptr);
        for (auto& v : values) {
            // Bind positions count from 1. The length is given in bytes, which suits the
            // multi-byte UTF-8 titles and bodies, and SQLITE_TRANSIENT makes SQLite take its own
            // copy of the text.
            sqlite3_bind_text(stmt, 1, v.key.data(), int(v.key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 2, v.course.data(), int(v.course.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int64(stmt, 3, v.seq);
            sqlite3_bind_int64(stmt, 4, v.state);
            sqlite3_bind_double(stmt, 5, v.score);
            sqlite3_bind_text(stmt, 6, v.title.data(), int(v.title.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(stmt, 7, v.body.data(), int(v.body.size()), SQLITE_TRANSIENT);
            sqlite3_step(stmt);
            // A stepped statement must be reset before it can be bound again. Reset keeps the old
            // bindings, which does no harm because all seven are overwritten for the next row.
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    // Prepared, bound, stepped and finalized, the columns copied out.
    Values read(const std::string& key) {
        Values v;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db_, kSelect, -1, &stmt, nullptr);
        sqlite3_bind_text(stmt, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        // The key is the primary key, so at most one row comes back. When none matches, the result
        // keeps its empty strings and zeros.
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            auto text = [&](int i) {
                // The text is fetched before its byte count, so the count refers to the UTF-8
                // form. A NULL column gives a null pointer and zero bytes, and becomes an empty
                // string.
                const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                return std::string(p ? p : "", std::size_t(sqlite3_column_bytes(stmt, i)));
            };
            // Column indexes count from 0, unlike the bind positions.
            v.key = text(0);
            v.course = text(1);
            v.seq = sqlite3_column_int64(stmt, 2);
            v.state = sqlite3_column_int64(stmt, 3);
            v.score = sqlite3_column_double(stmt, 4);
            v.title = text(5);
            v.body = text(6);
        }
        // Finalizing invalidates the column pointers, so it comes after the strings have been
        // copied out.
        sqlite3_finalize(stmt);
        return v;
    }

private:
    sqlite3* db_ = nullptr;
};

// Opened on first use and kept for the process, so opening the connection is paid once and not per
// read or insert.
Raw& raw() {
    static Raw r;
    return r;
}

// Uses its own file beside raw.db. Both hold a table of the same name without touching each
// other's rows.
std::shared_ptr<kvr::Database> layer() {
    static auto db = [] {
        auto d = kvr::Database::open((folder() / "layer.db").string(), "bench_layer");
        d->execute(kCreate);
        return d;
    }();
    return db;
}

// Lists the values in the order of kInsert's placeholders.
std::vector<kvr::DbValue> args(const Values& v) {
    return {v.key, v.course, v.seq, v.state, v.score, v.title, v.body};
}

// Each insert starts from an empty table; the clearing is not timed.
double rawInsert(const std::vector<Values>& values) {
    raw().clear();
    auto start = bench::Clock::now();
    raw().insertAll(values);
    return bench::nanosSince(start);
}

void BM_InsertRaw(benchmark::State& state) {
    auto values = rows();
    // The benchmark library expects seconds while rawInsert returns nanoseconds: 5,000,000 ns
    // becomes 0.005 s.
    for (auto _ : state) state.SetIterationTime(rawInsert(values) * 1e-9);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertRaw)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InsertDatabase(benchmark::State& state) {
    auto values = rows();
    auto db = layer();
    // The raw insert and the layer's in turn, so that both meet the same load.
    bench::loopInterleavedWithRatio(state, "vs_raw", [&] { return rawInsert(values); }, [&] {
        // Cleared before the clock starts, as rawInsert does for its side.
        db->execute(kClear);
        auto start = bench::Clock::now();
        db->inTransaction([&] {
            // The SQL text is handed over for every row, so whatever the layer does to turn it
            // into a statement is part of the measured time, as is building the argument vector.
            for (auto& v : values) db->execute(kInsert, args(v));
            return true;
        });
        return bench::nanosSince(start);
    });
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertDatabase)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_InsertModels(benchmark::State& state) {
    auto values = rows();
    auto list = models(values);
    folder();  // the databases are opened before the model's table is made
    kvr::SQLiteMapper::createTable(BenchRow::schema());
    bench::loopInterleavedWithRatio(state, "vs_raw", [&] { return rawInsert(values); }, [&] {
        kvr::SQLiteMapper::clearTable(BenchRow::schema());
        // The clock covers the whole transaction including its end, matching the raw side, where
        // COMMIT is timed too.
        auto start = bench::Clock::now();
        kvr::SQLiteMapper::inTransaction(BenchRow::schema(), [&] {
            for (auto& m : list) kvr::SQLiteMapper::save(*m);
            return true;
        });
        return bench::nanosSince(start);
    });
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertModels)->UseManualTime()->Unit(benchmark::kMillisecond);

// Reads go over a full table, a different key each time.
struct Keys {
    std::vector<std::string> keys;
    std::size_t next = 0;
    // Wraps round at the end of the list: with 1,429 keys, call 1,430 returns the first key again.
    // The list must not be empty, since the modulus is its size.
    const std::string& operator()() { return keys[next++ % keys.size()]; }
};

// Fills all three tables on the first call only; later calls just rebuild the key list. Rows left
// by an insert benchmark do not matter to the two SQL tables, because kInsert replaces rows with
// equal keys.
Keys filledKeys() {
    static bool filled = false;
    auto values = rows();
    if (!filled) {
        filled = true;
        raw().clear();
        raw().insertAll(values);
        auto db = layer();
        db->inTransaction([&] {
            for (auto& v : values) db->execute(kInsert, args(v));
            return true;
        });
        auto list = models(values);
        kvr::SQLiteMapper::inTransaction(BenchRow::schema(), [&] {
            for (auto& m : list) kvr::SQLiteMapper::save(*m);
            return true;
        });
    }
    Keys k;
    // Every seventh row is taken, from index 0 to 9996, which spreads 1,429 existing keys over the
    // whole table.
    for (std::size_t i = 0; i < values.size(); i += 7) k.keys.push_back(values[i].key);
    return k;
}

void BM_ReadByKeyRaw(benchmark::State& state) {
    auto keys = filledKeys();
    for (auto _ : state) benchmark::DoNotOptimize(raw().read(keys()));
}
BENCHMARK(BM_ReadByKeyRaw)->Unit(benchmark::kMicrosecond);

void BM_ReadByKeyDatabase(benchmark::State& state) {
    auto keys = filledKeys();
    // The anchor is measured once before the loop. It draws from the same key sequence, and the
    // measured loop carries on where it stopped.
    double anchor = bench::nanosPerCall([&] { benchmark::DoNotOptimize(raw().read(keys())); });
    auto db = layer();
    bench::loopWithRatio(state, "vs_raw", anchor, [&] {
        std::vector<kvr::DbRow> found;
        db->query(kSelect, {keys()}, found);
        benchmark::DoNotOptimize(found);
    });
}
BENCHMARK(BM_ReadByKeyDatabase)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ReadByKeyModel(benchmark::State& state) {
    auto keys = filledKeys();
    double anchor = bench::nanosPerCall([&] { benchmark::DoNotOptimize(raw().read(keys())); });
    bench::loopWithRatio(state, "vs_raw", anchor, [&] {
        // Finds the row by the same key column as kSelect, but the time also includes building the
        // condition and producing a model.
        auto m = kvr::SQLiteMapper::searchOneAs<BenchRow>(kvr::DbCondition::columnsEqual({{"rowKey", keys()}}));
        benchmark::DoNotOptimize(m);
    });
}
BENCHMARK(BM_ReadByKeyModel)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
