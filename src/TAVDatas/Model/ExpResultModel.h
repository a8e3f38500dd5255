/*
 * Pairs an appraised item's title with shared pointers to its sub-item results; modelSchema()
 * gives code that holds only a BaseModel this class's own table.
 */
#pragma once
// One appraised item with its sub-items.

#include <vector>

#include "TAVDatas/Model/ExpResultItemModel.h"

namespace kvr {

class ExpResultModel : public BaseModel {
public:
    static std::shared_ptr<ExpResultModel> create() { return std::make_shared<ExpResultModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExpResultItemModel>>, expItems, setExpItems);
};

}  // namespace kvr
