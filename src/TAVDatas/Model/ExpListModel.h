/*
 * Holds an appraisal item as two optional texts and a list of shared sub-item models, and hands
 * its field table to BaseModel code through the virtual modelSchema().
 */
#pragma once
// One appraisal item the server offers the teacher.

#include <vector>

#include "TAVDatas/Model/ExpListItemModel.h"

namespace kvr {

class ExpListModel : public BaseModel {
public:
    static std::shared_ptr<ExpListModel> create() { return std::make_shared<ExpListModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, expId, setExpId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(std::vector<std::shared_ptr<ExpListItemModel>>, expItems, setExpItems);
};

}  // namespace kvr
