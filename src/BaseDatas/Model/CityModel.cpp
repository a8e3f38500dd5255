#include "BaseDatas/Model/CityModel.h"

namespace kvr {

const ModelSchema& CityModel::schema() {
    using M = CityModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CityModel", {
        {"areaCode", &M::areaCode_, kOptional},
        {"areaName", &M::areaName_, kOptional},
    }));
    return s;
}

}  // namespace kvr
