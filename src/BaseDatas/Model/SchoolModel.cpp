#include "BaseDatas/Model/SchoolModel.h"

namespace kvr {

const ModelSchema& SchoolModel::schema() {
    using M = SchoolModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("SchoolModel", RootModel::schema(), {
        {"provinceCode", &M::provinceCode_},
        {"provinceName", &M::provinceName_},
        {"areaCode", &M::areaCode_},
        {"areaName", &M::areaName_},
        {"schoolCode", &M::schoolCode_},
        {"schoolName", &M::schoolName_},
    }));
    return s;
}

}  // namespace kvr
