#pragma once
// Table access of the cached grades ("GradeTable", public database). Section 0 means
// every section.

#include <memory>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/GradeModel.h"

namespace kvr {

class GradeDataAdapter : public DataAdapter {
public:
    static void cleanTableData();
    static std::vector<std::shared_ptr<GradeModel>> getGradeListBySectionId(std::int64_t sectionId);
    static void deleteGradesBySectionId(std::int64_t sectionId);
    // Inserts in one transaction, skipping grade ids already stored.
    static void batchInserMessageList(const std::vector<std::shared_ptr<GradeModel>>& list);
};

}  // namespace kvr
