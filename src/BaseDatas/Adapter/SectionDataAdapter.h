#pragma once
// Table access of the cached school sections ("SectionTable", public database).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/SectionModel.h"

namespace kvr {

class SectionDataAdapter : public DataAdapter {
public:
    static void cleanTableData();
    static std::vector<std::shared_ptr<SectionModel>> getSectionList();
    // Inserts in one transaction, skipping section ids already stored.
    static void batchInserSectionList(const std::vector<std::shared_ptr<SectionModel>>& list);
    // The section(s) the cached grade belongs to; empty when the grade is not cached.
    static std::vector<std::shared_ptr<SectionModel>> getSectionByGradeId(std::int64_t gradeId);
    static std::optional<std::string> getSectionNameById(std::int64_t sectionId);
};

}  // namespace kvr
