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
    return SQLiteMapper::searchAs<SketchTAVModel>(DbCondition::none(), "", 0, kLocalLimit);
}

}  // namespace kvr
