#pragma once
// One sub-item of an appraisal item and its labels.

#include <vector>

#include "TAVDatas/Model/ExpDetailListItemModel.h"

namespace kvr {

class ExpListItemModel : public BaseModel {
public:
    static std::shared_ptr<ExpListItemModel> create() { return std::make_shared<ExpListItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, detailId, setDetailId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExpDetailListItemModel>>, detailItems, setDetailItems);
    // Several labels may be chosen.
    KVR_PROPERTY(bool, isMulti, setIsMulti);
};

}  // namespace kvr
