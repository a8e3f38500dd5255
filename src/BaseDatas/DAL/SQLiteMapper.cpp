#include "BaseDatas/DAL/SQLiteMapper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <mutex>
#include <unordered_map>

#include "BaseDatas/DAL/Database.h"
#include "BaseDatas/DAL/GlobalDbHelper.h"
#include "BaseDatas/Model/ModelJsonCodec.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

using nlohmann::json;

namespace {

const char* kRowidColumn = "kvr_rowid";

// While a transaction's work runs, the classes of that database stay on it even if
// the holder switches the user database meanwhile.
struct TransactionScope {
    bool publicDb = false;
    std::shared_ptr<Database> db;
};
thread_local std::vector<TransactionScope> tTransactions;

std::string q(const std::string& identifier) { return Database::quoteIdentifier(identifier); }

// Takes the value's text over: a row's texts are then copied once, by the binding.
DbValue toDb(const FieldDef& f, FieldValue&& v) {
    if (std::holds_alternative<std::monostate>(v)) return {};
    switch (f.type) {
        case FieldType::Text:
        case FieldType::JsonText:
            if (auto p = std::get_if<std::string>(&v)) return DbValue(std::move(*p));
            return {};
        case FieldType::Int:
        case FieldType::UInt:
            return DbValue(detail::toInt64(v));
        case FieldType::Bool:
            return DbValue(detail::toInt64(v) != 0);
        case FieldType::Real:
            if (auto p = std::get_if<double>(&v)) return DbValue(*p);
            return DbValue(double(detail::toInt64(v)));
        case FieldType::Date:
            if (auto p = std::get_if<pf::Date>(&v)) return DbValue(*p);
            return {};
        case FieldType::Model:
        case FieldType::ModelList: {
            json j = ModelJsonCodec::valueToJson(f, v);
            if (j.is_null()) return {};
            return DbValue(j.dump(-1, ' ', false, json::error_handler_t::replace));
        }
    }
    return {};
}

FieldValue fromDb(const FieldDef& f, const DbValue& v) {
    if (v.isNull()) return {};
    switch (f.type) {
        case FieldType::Text:
        case FieldType::JsonText:
            return v.textValue();
        case FieldType::Int:
            return v.intValue();
        case FieldType::UInt:
            return std::uint64_t(v.intValue());
        case FieldType::Bool:
            return v.intValue() != 0;
        case FieldType::Real:
            return v.realValue();
        case FieldType::Date: {
            if (!v.isText()) return {};
            auto date = BaseModel::NSDateFromNSString(v.textValue());
            return date ? FieldValue(*date) : FieldValue();
        }
        case FieldType::Model:
        case FieldType::ModelList: {
            json j = pf::Json::parse(v.textValue()).value_or(json(json::value_t::discarded));
            FieldValue out;
            if (j.is_discarded() || !ModelJsonCodec::valueFromJson(f, j, out, nullptr)) return {};
            return out;
        }
    }
    return {};
}

enum class InsertMode { Plain, IgnoreExisting, Replace };

// What a class's rows need, worked out once per class: its columns, its key and the
// insert texts (only values are bound per row).
struct TablePlan {
    // The schema the plan was made from, to tell a reused address from the same class.
    const FieldDef* fieldsData = nullptr;
    std::size_t fieldsSize = 0;
    std::string table;

    std::vector<const FieldDef*> columns;
    std::vector<const FieldDef*> keys;
    // The one column the database numbers when it is 0 (none when there are several).
    const FieldDef* autoColumn = nullptr;
    bool severalAuto = false;
    // By mode, by "the numbered column is left out", by "the row id is given".
    std::array<std::array<std::array<std::string, 2>, 2>, 3> inserts;

    bool madeFrom(const ModelSchema& schema) const {
        return fieldsData == schema.fields.data() && fieldsSize == schema.fields.size() &&
               table == schema.tableName();
    }
};

std::string insertText(const TablePlan& plan, InsertMode mode, const std::function<bool(const FieldDef*)>& leftOut,
                       bool withRowid) {
    std::string names, marks;
    for (auto* f : plan.columns) {
        if (leftOut(f)) continue;
        names += (names.empty() ? "" : ", ") + q(f->name);
        marks += marks.empty() ? "?" : ", ?";
    }
    if (withRowid) {
        names += (names.empty() ? "" : ", ") + std::string("rowid");
        marks += marks.empty() ? "?" : ", ?";
    }
    const char* verb = "INSERT";
    if (mode == InsertMode::Replace) verb = "INSERT OR REPLACE";
    if (mode == InsertMode::IgnoreExisting) verb = "INSERT OR IGNORE";
    std::string sql = std::string(verb) + " INTO " + q(plan.table);
    sql += names.empty() ? " DEFAULT VALUES" : " (" + names + ") VALUES (" + marks + ")";
    return sql;
}

std::unique_ptr<TablePlan> makePlan(const ModelSchema& schema) {
    auto plan = std::make_unique<TablePlan>();
    plan->fieldsData = schema.fields.data();
    plan->fieldsSize = schema.fields.size();
    plan->table = schema.tableName();
    plan->columns = schema.columns();
    plan->keys = schema.primaryKeys();
    for (auto* f : plan->columns) {
        if (!f->autoIncrement()) continue;
        plan->severalAuto = plan->autoColumn != nullptr;
        plan->autoColumn = f;
    }
    for (int mode = 0; mode < 3; ++mode)
        for (int omit = 0; omit < 2; ++omit)
            for (int rowid = 0; rowid < 2; ++rowid)
                plan->inserts[mode][omit][rowid] = insertText(
                    *plan, InsertMode(mode), [&](const FieldDef* f) { return omit && f == plan->autoColumn; },
                    rowid != 0);
    return plan;
}

const TablePlan& planFor(const ModelSchema& schema) {
    static std::mutex mutex;
    static std::unordered_map<const ModelSchema*, std::unique_ptr<TablePlan>> plans;
    // Plans replaced for a reused address stay alive: a caller may still be using one.
    static std::vector<std::unique_ptr<TablePlan>> retired;
    std::lock_guard<std::mutex> lock(mutex);
    auto& slot = plans[&schema];
    if (!slot || !slot->madeFrom(schema)) {
        if (slot) retired.push_back(std::move(slot));
        slot = makePlan(schema);
    }
    return *slot;
}

bool isColumnName(const ModelSchema& schema, const std::string& name) {
    if (name == "rowid") return true;
    for (auto* f : planFor(schema).columns)
        if (f->name == name) return true;
    return false;
}

// " WHERE ..." for a condition; false when it names a column the class lacks.
bool whereClause(const ModelSchema& schema, const DbCondition& c, std::string& sql, std::vector<DbValue>& args) {
    if (c.empty()) return true;
    std::string clause;
    for (auto& [column, value] : c.equals) {
        if (!isColumnName(schema, column)) return false;
        if (!clause.empty()) clause += " AND ";
        if (value.isNull()) {
            clause += q(column) + " IS NULL";
        } else {
            clause += q(column) + " = ?";
            args.push_back(value);
        }
    }
    if (!c.where.empty()) {
        if (!clause.empty()) clause += " AND ";
        clause += "(" + c.where + ")";
        args.insert(args.end(), c.args.begin(), c.args.end());
    }
    sql += " WHERE " + clause;
    return true;
}

// Runs `op` on the class's database queue after making sure its table exists.
template <class F>
bool withTable(const ModelSchema& schema, F&& op) {
    auto db = SQLiteMapper::databaseFor(schema);
    if (!db) return false;
    auto held = db->hold();
    if (!db->ensureTable(schema)) return false;
    return op(*db);
}

bool insertModel(BaseModel& model, InsertMode mode) {
    const ModelSchema& schema = model.modelSchema();
    const TablePlan& plan = planFor(schema);
    return withTable(schema, [&](Database& db) {
        std::vector<DbValue> args;
        args.reserve(plan.columns.size() + 1);
        std::vector<const FieldDef*> assigned;  // numbered by the database
        for (auto* f : plan.columns) {
            FieldValue value = f->get(model);
            if (f->autoIncrement() && detail::toInt64(value) == 0) {
                assigned.push_back(f);
                continue;
            }
            args.push_back(toDb(*f, std::move(value)));
        }
        // A key-less row read from the database is identified by its row id.
        bool withRowid = plan.keys.empty() && model.rowid() > 0;
        if (withRowid) args.push_back(DbValue(model.rowid()));
        std::string built;
        if (plan.severalAuto)
            built = insertText(
                plan, mode, [&](const FieldDef* f) { return std::find(assigned.begin(), assigned.end(), f) != assigned.end(); },
                withRowid);
        const std::string& sql = plan.severalAuto ? built : plan.inserts[int(mode)][!assigned.empty()][withRowid];
        int changes = 0;
        std::int64_t rowid = 0;
        if (!db.execute(sql, args, &changes, &rowid) || changes == 0) return false;
        model.setRowid(rowid);
        if (!assigned.empty()) assigned.back()->set(model, FieldValue(rowid));
        return true;
    });
}

// The field of each column of a result, found once for all its rows.
class RowMapping {
public:
    explicit RowMapping(const ModelSchema& schema) : schema_(schema) {}
    ModelPtr model(const DbRow& row) {
        if (!columns_ || columns_ != row.columns() || fields_.size() != row.size()) {
            columns_ = row.columns();
            fields_.assign(row.size(), nullptr);
            rowidAt_ = row.size();
            for (std::size_t i = 0; i < row.size(); ++i) {
                const std::string& column = row.columnName(i);
                if (column == kRowidColumn)
                    rowidAt_ = i;
                else
                    fields_[i] = schema_.field(column);
            }
        }
        ModelPtr model = schema_.make();
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i == rowidAt_)
                model->setRowid(row.valueAt(i).intValue());
            else if (fields_[i])
                fields_[i]->set(*model, fromDb(*fields_[i], row.valueAt(i)));
        }
        return model;
    }

private:
    const ModelSchema& schema_;
    DbRow::Columns columns_;
    std::vector<const FieldDef*> fields_;
    std::size_t rowidAt_ = 0;
};

}  // namespace

std::shared_ptr<Database> SQLiteMapper::databaseFor(const ModelSchema& schema) {
    for (auto it = tTransactions.rbegin(); it != tTransactions.rend(); ++it)
        if (it->publicDb == schema.table.isInPublicDb) return it->db;
    return GlobalDbHelper::sharedGlobalDbHelper()->databaseForSchema(schema);
}

bool SQLiteMapper::createTable(const ModelSchema& schema) {
    return withTable(schema, [](Database&) { return true; });
}

bool SQLiteMapper::clearTable(const ModelSchema& schema) { return deleteWhere(schema, DbCondition::none()); }

bool SQLiteMapper::inTransaction(const ModelSchema& schema, const std::function<bool()>& work) {
    auto db = databaseFor(schema);
    if (!db) return false;
    return db->inTransaction([&] {
        tTransactions.push_back({schema.table.isInPublicDb, db});
        bool commit = false;
        try {
            commit = work();
        } catch (...) {
            commit = false;
        }
        tTransactions.pop_back();
        return commit;
    });
}

bool SQLiteMapper::insertWhenAbsent(BaseModel& model) {
    // Without a key nothing tells that a row is already there.
    if (planFor(model.modelSchema()).keys.empty()) return false;
    return insertModel(model, InsertMode::IgnoreExisting);
}

bool SQLiteMapper::save(BaseModel& model) {
    const auto& keys = planFor(model.modelSchema()).keys;
    if (keys.empty() && model.rowid() == 0) return insertModel(model, InsertMode::Plain);
    return insertModel(model, InsertMode::Replace);
}

bool SQLiteMapper::update(BaseModel& model) {
    if (model.rowid() == 0) return save(model);
    const ModelSchema& schema = model.modelSchema();
    const TablePlan& plan = planFor(schema);
    return withTable(schema, [&](Database& db) {
        const auto& keys = plan.keys;
        std::string sets, where;
        std::vector<DbValue> args, keyArgs;
        for (auto* f : plan.columns) {
            DbValue value = toDb(*f, f->get(model));
            if (f->primaryKey()) {
                where += (where.empty() ? "" : " AND ") + q(f->name) + " = ?";
                keyArgs.push_back(value);
                continue;
            }
            sets += (sets.empty() ? "" : ", ") + q(f->name) + " = ?";
            args.push_back(value);
        }
        if (keys.empty()) {
            where = "rowid = ?";
            keyArgs.push_back(DbValue(model.rowid()));
        }
        if (sets.empty()) return true;
        args.insert(args.end(), keyArgs.begin(), keyArgs.end());
        return db.execute("UPDATE " + q(schema.tableName()) + " SET " + sets + " WHERE " + where, args);
    });
}

bool SQLiteMapper::updateColumns(const ModelSchema& schema, const Assignments& values, const DbCondition& where) {
    if (values.empty()) return false;
    return withTable(schema, [&](Database& db) {
        std::string sql = "UPDATE " + q(schema.tableName()) + " SET ";
        std::vector<DbValue> args;
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!isColumnName(schema, values[i].first) || values[i].first == "rowid") return false;
            sql += (i ? ", " : "") + q(values[i].first) + " = ?";
            args.push_back(values[i].second);
        }
        if (!whereClause(schema, where, sql, args)) return false;
        return db.execute(sql, args);
    });
}

bool SQLiteMapper::deleteWhere(const ModelSchema& schema, const DbCondition& where) {
    return withTable(schema, [&](Database& db) {
        std::string sql = "DELETE FROM " + q(schema.tableName());
        std::vector<DbValue> args;
        if (!whereClause(schema, where, sql, args)) return false;
        return db.execute(sql, args);
    });
}

std::int64_t SQLiteMapper::count(const ModelSchema& schema, const DbCondition& where) {
    std::int64_t n = 0;
    withTable(schema, [&](Database& db) {
        std::string sql = "SELECT COUNT(*) AS n FROM " + q(schema.tableName());
        std::vector<DbValue> args;
        if (!whereClause(schema, where, sql, args)) return false;
        std::vector<DbRow> rows;
        if (!db.query(sql, args, rows) || rows.empty()) return false;
        n = rows[0].intValue("n");
        return true;
    });
    return n;
}

std::vector<ModelPtr> SQLiteMapper::search(const ModelSchema& schema, const DbCondition& where,
                                           const std::string& orderBy, int offset, int limit) {
    std::vector<ModelPtr> out;
    withTable(schema, [&](Database& db) {
        std::string sql = "SELECT *, rowid AS " + q(kRowidColumn) + " FROM " + q(schema.tableName());
        std::vector<DbValue> args;
        if (!whereClause(schema, where, sql, args)) return false;
        if (!orderBy.empty()) sql += " ORDER BY " + orderBy;
        if (limit > 0 || offset > 0) {
            sql += " LIMIT ? OFFSET ?";
            args.push_back(DbValue(limit > 0 ? limit : -1));
            args.push_back(DbValue(offset > 0 ? offset : 0));
        }
        std::vector<DbRow> rows;
        if (!db.query(sql, args, rows)) return false;
        RowMapping mapping(schema);
        out.reserve(rows.size());
        for (auto& r : rows) out.push_back(mapping.model(r));
        return true;
    });
    return out;
}

ModelPtr SQLiteMapper::searchOne(const ModelSchema& schema, const DbCondition& where, const std::string& orderBy) {
    auto list = search(schema, where, orderBy, 0, 1);
    return list.empty() ? nullptr : list.front();
}

void SQLiteMapper::rawQuery(const ModelSchema& schema, const std::string& sql, const std::vector<DbValue>& args,
                            const std::function<void(const std::vector<DbRow>&)>& converter) {
    std::vector<DbRow> rows;
    withTable(schema, [&](Database& db) { return db.query(sql, args, rows); });
    if (converter) converter(rows);
}

std::vector<ModelPtr> SQLiteMapper::rawQueryModels(const ModelSchema& schema, const std::string& sql,
                                                   const std::vector<DbValue>& args) {
    std::vector<ModelPtr> out;
    rawQuery(schema, sql, args, [&](const std::vector<DbRow>& rows) {
        RowMapping mapping(schema);
        out.reserve(rows.size());
        for (auto& r : rows) out.push_back(mapping.model(r));
    });
    return out;
}

ModelPtr SQLiteMapper::modelFromRow(const ModelSchema& schema, const DbRow& row) {
    return RowMapping(schema).model(row);
}

}  // namespace kvr
