#pragma once
// Table operations over model classes: each class's field table gives its table and
// columns, and its isInPublicDb hook picks the database (asked anew for every call).
// Failures answer false, 0, none or an empty list; nothing throws.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/DAL/DbValue.h"
#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class Database;

class SQLiteMapper {
public:
    using Assignments = std::vector<std::pair<std::string, DbValue>>;

    // The database the class's operations go to now (none before it was opened).
    static std::shared_ptr<Database> databaseFor(const ModelSchema& schema);

    static bool createTable(const ModelSchema& schema);
    static bool clearTable(const ModelSchema& schema);
    // Runs `work` in one transaction of the class's database; commits when it answers true.
    static bool inTransaction(const ModelSchema& schema, const std::function<bool()>& work);

    // Inserts unless a row with the same key (or row id) exists; false when it does.
    static bool insertWhenAbsent(BaseModel& model);
    // Inserts, replacing a row with the same key.
    static bool save(BaseModel& model);
    // Updates the row with the same key; a model never read from the database is saved.
    static bool update(BaseModel& model);
    // Sets columns to values on the rows matching the condition (all rows without one).
    static bool updateColumns(const ModelSchema& schema, const Assignments& values, const DbCondition& where);
    static bool deleteWhere(const ModelSchema& schema, const DbCondition& where);
    static std::int64_t count(const ModelSchema& schema, const DbCondition& where);

    // Rows matching the condition, ordered by `orderBy` (code text such as "ts desc"),
    // from `offset`, at most `limit` rows (0: no limit).
    static std::vector<ModelPtr> search(const ModelSchema& schema, const DbCondition& where,
                                        const std::string& orderBy = "", int offset = 0, int limit = 0);
    static ModelPtr searchOne(const ModelSchema& schema, const DbCondition& where, const std::string& orderBy = "");

    // A complete query on the class's database; the converter sees no rows when it fails.
    static void rawQuery(const ModelSchema& schema, const std::string& sql, const std::vector<DbValue>& args,
                         const std::function<void(const std::vector<DbRow>&)>& converter);
    // A complete query whose rows map column by column onto new models of the class.
    static std::vector<ModelPtr> rawQueryModels(const ModelSchema& schema, const std::string& sql,
                                                const std::vector<DbValue>& args);

    static ModelPtr modelFromRow(const ModelSchema& schema, const DbRow& row);

    // Typed forms.
    template <class T>
    static std::vector<std::shared_ptr<T>> searchAs(const DbCondition& where, const std::string& orderBy = "",
                                                    int offset = 0, int limit = 0) {
        return cast<T>(search(T::schema(), where, orderBy, offset, limit));
    }
    template <class T>
    static std::shared_ptr<T> searchOneAs(const DbCondition& where, const std::string& orderBy = "") {
        return std::dynamic_pointer_cast<T>(searchOne(T::schema(), where, orderBy));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> rawQueryAs(const std::string& sql, const std::vector<DbValue>& args) {
        return cast<T>(rawQueryModels(T::schema(), sql, args));
    }
    template <class R, class T>
    static R rawQueryWithConverter(const std::string& sql, const std::vector<DbValue>& args,
                                   const std::function<R(const std::vector<DbRow>&)>& converter) {
        R result{};
        rawQuery(T::schema(), sql, args, [&](const std::vector<DbRow>& rows) { result = converter(rows); });
        return result;
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> cast(const std::vector<ModelPtr>& list) {
        std::vector<std::shared_ptr<T>> out;
        out.reserve(list.size());
        for (auto& m : list)
            if (auto t = std::dynamic_pointer_cast<T>(m)) out.push_back(t);
        return out;
    }
};

}  // namespace kvr
