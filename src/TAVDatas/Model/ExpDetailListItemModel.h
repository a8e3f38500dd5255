#pragma once
// One label a teacher may choose for an appraisal sub-item.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExpDetailListItemModel : public BaseModel {
public:
    static std::shared_ptr<ExpDetailListItemModel> create() { return std::make_shared<ExpDetailListItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // "0" while no value is set; an empty text stays as it is.
    std::string labelId() const { return labelId_ ? *labelId_ : std::string("0"); }
    void setLabelId(OptText value) { labelId_ = std::move(value); }
    KVR_PROPERTY(OptText, title, setTitle);

private:
    OptText labelId_;
    OptText rawLabelId() const { return labelId_; }
};

}  // namespace kvr
