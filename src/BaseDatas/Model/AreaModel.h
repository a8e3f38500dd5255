#pragma once
// A region of the public region tree: provinces carry the parent code "0".

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AreaModel : public BaseModel {
public:
    static std::shared_ptr<AreaModel> create() { return std::make_shared<AreaModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return true; }

    KVR_PROPERTY(OptText, areaCode, setAreaCode);
    KVR_PROPERTY(OptText, pAreaCode, setPAreaCode);
    KVR_PROPERTY(OptText, areaName, setAreaName);
};

}  // namespace kvr
