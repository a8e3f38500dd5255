#pragma once
// A city of a province as the region service gives it; both keys optional.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CityModel : public BaseModel {
public:
    static std::shared_ptr<CityModel> create() { return std::make_shared<CityModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, areaCode, setAreaCode);
    KVR_PROPERTY(OptText, areaName, setAreaName);
};

}  // namespace kvr
