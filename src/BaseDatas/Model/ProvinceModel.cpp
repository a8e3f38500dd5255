/*
 * Adds a province's code, name and cities to the RootModel fields; the last text in the cityList
 * entry is its differing JSON key.
 */
#include "BaseDatas/Model/ProvinceModel.h"

namespace kvr {

const ModelSchema& ProvinceModel::schema() {
    using M = ProvinceModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("ProvinceModel", RootModel::schema(), {
        {"provinceCode", &M::provinceCode_},
        {"provinceName", &M::provinceName_},
        {"cityList", &M::cityList_, kRequired, "areaList"},
    }));
    return s;
}

}  // namespace kvr
