/*
 * Empties a model's table by handing its schema to SQLiteMapper.
 */
#include "TAVDatas/Dao/BaseModelDao.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

void BaseModelDao::cleanTableData(const ModelSchema& modelClass) { SQLiteMapper::clearTable(modelClass); }

}  // namespace kvr
