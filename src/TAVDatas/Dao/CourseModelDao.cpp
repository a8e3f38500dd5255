/*
 * Stores, updates, removes and reads lessons by passing each request to SQLiteMapper with the
 * schema of CourseTAVModel. Nothing is cached here, so each read goes back to the mapper.
 */
#include "TAVDatas/Dao/CourseModelDao.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

void CourseModelDao::saveCourseListToDb(const std::vector<std::shared_ptr<CourseTAVModel>>& list) {
    SQLiteMapper::inTransaction(CourseTAVModel::schema(), [&] {
        // Null entries are skipped; an empty list still runs the transaction, with nothing to
        // insert.
        for (auto& course : list)
            if (course) SQLiteMapper::insertWhenAbsent(*course);
        return true;
    });
}

bool CourseModelDao::updateSketchModel(const std::shared_ptr<CourseTAVModel>& course) {
    // A null lesson gives false before the mapper is called.
    return course && SQLiteMapper::update(*course);
}

bool CourseModelDao::removeCourseById(const std::string& courseId) {
    return SQLiteMapper::deleteWhere(CourseTAVModel::schema(), DbCondition::columnsEqual({{"courseId", courseId}}));
}

std::vector<std::shared_ptr<CourseTAVModel>> CourseModelDao::getLocalData() {
    // No order is requested, so callers must not rely on one.
    return SQLiteMapper::searchAs<CourseTAVModel>(DbCondition::none());
}

}  // namespace kvr
