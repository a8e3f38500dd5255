#pragma once
// A school found by the school searches; all six keys required.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class SchoolModel : public RootModel {
public:
    static std::shared_ptr<SchoolModel> create() { return std::make_shared<SchoolModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::string, provinceCode, setProvinceCode);
    KVR_PROPERTY(std::string, provinceName, setProvinceName);
    // The city's code and name.
    KVR_PROPERTY(std::string, areaCode, setAreaCode);
    KVR_PROPERTY(std::string, areaName, setAreaName);
    KVR_PROPERTY(std::string, schoolCode, setSchoolCode);
    KVR_PROPERTY(std::string, schoolName, setSchoolName);
};

}  // namespace kvr
