#pragma once
// Table access of the operational log rows ("LogModelTable", current user's database).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/KVRLogModel.h"

namespace kvr {

class KVRLogModelDataAdapter : public DataAdapter {
public:
    using Rows = std::vector<std::shared_ptr<KVRLogModel>>;

    // Saves the row; a row without id gets the next one from the database.
    static bool insert(const std::shared_ptr<KVRLogModel>& row);
    // Rows of at least `minLevel`, with id above `minLogId` (when above 0), of `moduleType`
    // (when not 0) and `keyword` (when not empty), in id order (that is, the order they
    // were written), at most `limit` rows (0: all).
    static Rows getLogWithMinLevelModuleTypeKeywordLimitMinLogIdAsc(std::uint64_t minLevel, std::uint64_t moduleType,
                                                                    const std::string& keyword, int limit,
                                                                    std::uint64_t minLogId, bool asc);
    // The same, newest first.
    static Rows getLogWithMinLevelModuleTypeKeywordLimitMinLogId(std::uint64_t minLevel, std::uint64_t moduleType,
                                                                 const std::string& keyword, int limit,
                                                                 std::uint64_t minLogId);
    static Rows getLogWithLevel(std::uint64_t level);
    static Rows getAllLog();
    static bool removeAllUsersWithLevelModuleType(std::uint64_t level, std::uint64_t moduleType);
    static bool removeAllData();
    static void cleanTableData() { removeAllData(); }
    // Deletes rows with id at or below `maxLogId`, keeping the `keep` newest of them.
    static bool removeLogsUpToLogIdKeepingNewest(std::uint64_t maxLogId, std::int64_t keep);
};

}  // namespace kvr
