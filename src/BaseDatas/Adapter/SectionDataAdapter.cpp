#include "BaseDatas/Adapter/SectionDataAdapter.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/GradeModel.h"

namespace kvr {

void SectionDataAdapter::cleanTableData() { SQLiteMapper::clearTable(SectionModel::schema()); }

std::vector<std::shared_ptr<SectionModel>> SectionDataAdapter::getSectionList() {
    return SQLiteMapper::searchAs<SectionModel>(DbCondition::none());
}

void SectionDataAdapter::batchInserSectionList(const std::vector<std::shared_ptr<SectionModel>>& list) {
    SQLiteMapper::inTransaction(SectionModel::schema(), [&] {
        for (auto& section : list)
            if (section) SQLiteMapper::insertWhenAbsent(*section);
        return true;
    });
}

std::vector<std::shared_ptr<SectionModel>> SectionDataAdapter::getSectionByGradeId(std::int64_t gradeId) {
    // The join reads the grade table, which may not have been made yet.
    SQLiteMapper::createTable(GradeModel::schema());
    return SQLiteMapper::rawQueryAs<SectionModel>(
        "SELECT s.id AS id, s.name AS name FROM SectionTable s JOIN GradeTable g ON s.id = g.sectionId "
        "WHERE g.gradeId = ?",
        {gradeId});
}

std::optional<std::string> SectionDataAdapter::getSectionNameById(std::int64_t sectionId) {
    auto section = SQLiteMapper::searchOneAs<SectionModel>(DbCondition::columnsEqual({{"id", sectionId}}));
    if (!section) return std::nullopt;
    return section->name();
}

}  // namespace kvr
