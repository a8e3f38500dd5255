#include "TAVDatas/Dao/SketchTAVModelDao.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

void SketchTAVModelDao::saveSketchListToDb(const std::vector<std::shared_ptr<SketchTAVModel>>& list) {
    SQLiteMapper::inTransaction(SketchTAVModel::schema(), [&] {
        for (auto& sketch : list) {
            if (!sketch || isNullOrEmpty(sketch->sketchId())) continue;
            SQLiteMapper::insertWhenAbsent(*sketch);
        }
        return true;
    });
}

bool SketchTAVModelDao::updateSketchModel(const std::shared_ptr<SketchTAVModel>& sketch) {
    return sketch && SQLiteMapper::update(*sketch);
}

bool SketchTAVModelDao::removeSketchById(const std::string& sketchId) {
    return SQLiteMapper::deleteWhere(SketchTAVModel::schema(), DbCondition::columnsEqual({{"sketchId", sketchId}}));
}

std::vector<std::shared_ptr<SketchTAVModel>> SketchTAVModelDao::getLocalData() {
    // In the server's order: rows are stored in reply order (page 1 empties the table), so
    // the row id is each package's position.
    return SQLiteMapper::searchAs<SketchTAVModel>(DbCondition::none(), "rowid", 0, kLocalLimit);
}

}  // namespace kvr
