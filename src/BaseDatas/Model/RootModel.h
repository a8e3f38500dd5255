#pragma once
// Base of the reply models whose JSON keys are their property names; every property
// of a subclass is required except one named "msg" (the subclass's field table says so).

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class RootModel : public BaseModel {
public:
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
};

}  // namespace kvr
