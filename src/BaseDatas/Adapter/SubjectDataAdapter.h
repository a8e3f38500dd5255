#pragma once
// Table access of the cached subjects ("SubjectTable", public database). Section 0
// means every section.

#include <cstdint>
#include <memory>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/SubjectModel.h"

namespace kvr {

class SubjectDataAdapter : public DataAdapter {
public:
    static void cleanTableData();
    static std::vector<std::shared_ptr<SubjectModel>> getSubjectListBySectionId(std::int64_t sectionId);
    static void deleteSubjectsBySectionId(std::int64_t sectionId);
    // Inserts in one transaction, skipping subject ids already stored (under any section).
    static void batchInserSubjectList(const std::vector<std::shared_ptr<SubjectModel>>& list);
};

}  // namespace kvr
