/*
 * Keeps the region rows in their table through the SQLite mapper, holding no state of its own.
 */
#include "BaseDatas/Adapter/AreaDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

void AreaDataAdapter::cleanTableData() { SQLiteMapper::clearTable(AreaModel::schema()); }

// Null elements are passed over, and the rest are still inserted.
void AreaDataAdapter::batchInserAreaList(const std::vector<std::shared_ptr<AreaModel>>& list) {
    SQLiteMapper::inTransaction(AreaModel::schema(), [&] {
        for (auto& area : list)
            if (area) SQLiteMapper::insertWhenAbsent(*area);
        return true;
    });
}

std::int64_t AreaDataAdapter::getAreaDataCount() { return SQLiteMapper::count(AreaModel::schema(), DbCondition::none()); }

// An empty result can mean a blank code or a region without children.
std::vector<std::shared_ptr<AreaModel>> AreaDataAdapter::getAreaByPareCode(const std::optional<std::string>& code) {
    if (isNullOrEmpty(code)) return {};
    return SQLiteMapper::searchAs<AreaModel>(DbCondition::columnsEqual({{"pAreaCode", *code}}));
}

}  // namespace kvr
