#include "BaseDatas/Adapter/SubjectDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"

namespace kvr {

namespace {
DbCondition subjectSectionCondition(std::int64_t sectionId) {
    return sectionId == 0 ? DbCondition::none() : DbCondition::columnsEqual({{"sectionId", sectionId}});
}
}  // namespace

void SubjectDataAdapter::cleanTableData() { SQLiteMapper::clearTable(SubjectModel::schema()); }

std::vector<std::shared_ptr<SubjectModel>> SubjectDataAdapter::getSubjectListBySectionId(std::int64_t sectionId) {
    return SQLiteMapper::searchAs<SubjectModel>(subjectSectionCondition(sectionId));
}

void SubjectDataAdapter::deleteSubjectsBySectionId(std::int64_t sectionId) {
    SQLiteMapper::deleteWhere(SubjectModel::schema(), subjectSectionCondition(sectionId));
}

void SubjectDataAdapter::batchInserSubjectList(const std::vector<std::shared_ptr<SubjectModel>>& list) {
    SQLiteMapper::inTransaction(SubjectModel::schema(), [&] {
        for (auto& subject : list)
            if (subject) SQLiteMapper::insertWhenAbsent(*subject);
        return true;
    });
}

}  // namespace kvr
