/*
 * Stores log rows, reads them back by filter and trims old ones. The filtered query and the
 * trimming go by logId, so a reader that remembers the last id it saw can ask for just the rows
 * after it.
 */
#include "BaseDatas/Adapter/KVRLogModelDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

bool KVRLogModelDataAdapter::insert(const std::shared_ptr<KVRLogModel>& row) { return row && SQLiteMapper::save(*row); }

KVRLogModelDataAdapter::Rows KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(
    std::uint64_t minLevel, std::uint64_t moduleType, const std::string& keyword, int limit, std::uint64_t minLogId,
    bool asc) {
    // Level is the one filter that always applies; the others add their text and argument
    // together, as placeholders bind by position. For minLevel 2, minLogId 100, moduleType 0 and
    // keyword "net" the text is "logLevel >= ? AND logId > ? AND keyword = ?" and args are 2, 100,
    // "net".
    std::string where = "logLevel >= ?";
    std::vector<DbValue> args{minLevel};
    if (minLogId > 0) {
        where += " AND logId > ?";
        args.emplace_back(minLogId);
    }
    if (moduleType != 0) {
        where += " AND moduleType = ?";
        args.emplace_back(moduleType);
    }
    if (!keyword.empty()) {
        where += " AND keyword = ?";
        args.emplace_back(keyword);
    }
    // Ids grow with every insert, so they order rows exactly as written; creation
    // times may tie or step back with the wall clock.
    return SQLiteMapper::searchAs<KVRLogModel>(DbCondition(where, std::move(args)), asc ? "logId ASC" : "logId DESC",
                                               0, limit > 0 ? limit : 0);
}

KVRLogModelDataAdapter::Rows KVRLogModelDataAdapter::getLogWithMinLevelModuleTypeKeywordLimitMinLogId(
    std::uint64_t minLevel, std::uint64_t moduleType, const std::string& keyword, int limit, std::uint64_t minLogId) {
    return getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(minLevel, moduleType, keyword, limit, minLogId, false);
}

KVRLogModelDataAdapter::Rows KVRLogModelDataAdapter::getLogWithLevel(std::uint64_t level) {
    return SQLiteMapper::searchAs<KVRLogModel>(DbCondition::columnsEqual({{"logLevel", level}}), "logId ASC");
}

KVRLogModelDataAdapter::Rows KVRLogModelDataAdapter::getAllLog() {
    return SQLiteMapper::searchAs<KVRLogModel>(DbCondition::none(), "logId ASC");
}

bool KVRLogModelDataAdapter::removeAllUsersWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType) {
    // Both columns must match exactly: a moduleType of 0 selects rows holding 0 here, not all
    // modules as in the filtered query.
    return SQLiteMapper::deleteWhere(KVRLogModel::schema(),
                                     DbCondition::columnsEqual({{"logLevel", level}, {"moduleType", moduleType}}));
}

bool KVRLogModelDataAdapter::removeAllData() { return SQLiteMapper::clearTable(KVRLogModel::schema()); }

// With ids 1 to 10, maxLogId 8 and keep 3, the inner query picks 8, 7 and 6; ids 1 to 5 go, while
// 9 and 10 lie above the mark and stay.
bool KVRLogModelDataAdapter::removeLogsUpToLogIdKeepingNewest(std::uint64_t maxLogId, std::int64_t keep) {
    // SQLite reads a negative LIMIT as no limit, which would keep all the rows instead of none.
    if (keep < 0) keep = 0;
    // The newest `keep` rows at or below the mark stay; older ones go.
    return SQLiteMapper::deleteWhere(
        KVRLogModel::schema(),
        DbCondition("logId <= ? AND logId NOT IN (SELECT logId FROM LogModelTable WHERE logId <= ? "
                    "ORDER BY logId DESC LIMIT ?)",
                    {maxLogId, maxLogId, keep}));
}

}  // namespace kvr
