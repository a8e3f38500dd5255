/*
 * Reads, deletes and fills the grade cache. Reading and deleting share gradeSectionCondition, so
 * both pick the same rows for a section.
 */
#include "BaseDatas/Adapter/GradeDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

namespace {
DbCondition gradeSectionCondition(std::int64_t sectionId) {
    return sectionId == 0 ? DbCondition::none() : DbCondition::columnsEqual({{"sectionId", sectionId}});
}
}  // namespace

void GradeDataAdapter::cleanTableData() { SQLiteMapper::clearTable(GradeModel::schema()); }

std::vector<std::shared_ptr<GradeModel>> GradeDataAdapter::getGradeListBySectionId(std::int64_t sectionId) {
    return SQLiteMapper::searchAs<GradeModel>(gradeSectionCondition(sectionId));
}

void GradeDataAdapter::deleteGradesBySectionId(std::int64_t sectionId) {
    // Section 0 carries no condition, so the whole table is emptied then, as cleanTableData does.
    SQLiteMapper::deleteWhere(GradeModel::schema(), gradeSectionCondition(sectionId));
}

void GradeDataAdapter::batchInserMessageList(const std::vector<std::shared_ptr<GradeModel>>& list) {
    SQLiteMapper::inTransaction(GradeModel::schema(), [&] {
        // Null entries are passed over, and a refused insert does not stop the rest.
        for (auto& grade : list)
            if (grade) SQLiteMapper::insertWhenAbsent(*grade);
        return true;
    });
}

}  // namespace kvr
