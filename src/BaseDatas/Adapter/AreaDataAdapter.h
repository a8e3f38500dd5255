#pragma once
// Table access of the cached region tree ("AreaTable", public database).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Adapter/DataAdapter.h"
#include "BaseDatas/Model/AreaModel.h"

namespace kvr {

class AreaDataAdapter : public DataAdapter {
public:
    static void cleanTableData();
    // Inserts in one transaction, skipping codes already stored.
    static void batchInserAreaList(const std::vector<std::shared_ptr<AreaModel>>& list);
    static std::int64_t getAreaDataCount();
    // Regions under a parent code; empty for an absent or blank code.
    static std::vector<std::shared_ptr<AreaModel>> getAreaByPareCode(const std::optional<std::string>& code);
};

}  // namespace kvr
