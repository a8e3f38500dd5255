#pragma once
// One appraised sub-item and the texts of its chosen labels.

#include <string>
#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ExpResultItemModel : public BaseModel {
public:
    static std::shared_ptr<ExpResultItemModel> create() { return std::make_shared<ExpResultItemModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, title, setTitle);

public:
    const std::vector<std::string>& detailItems() const { return detailItems_; }
    void setDetailItems(std::vector<std::string> value) { detailItems_ = std::move(value); }

    // The plain list travels as JSON text through the field table.
    OptText detailItemsJson() const;
    void setDetailItemsJson(OptText text);

private:
    std::vector<std::string> detailItems_;
};

}  // namespace kvr
