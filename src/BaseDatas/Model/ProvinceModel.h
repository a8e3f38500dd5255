#pragma once
// A province with its cities ("areaList" in JSON); every key required.

#include <vector>

#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class ProvinceModel : public RootModel {
public:
    static std::shared_ptr<ProvinceModel> create() { return std::make_shared<ProvinceModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::string, provinceCode, setProvinceCode);
    KVR_PROPERTY(std::string, provinceName, setProvinceName);
    KVR_PROPERTY(std::vector<std::shared_ptr<CityModel>>, cityList, setCityList);
};

}  // namespace kvr
