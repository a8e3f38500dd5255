#include "BaseDatas/Model/Bind3rdInfoModel.h"

namespace kvr {

const ModelSchema& Bind3rdInfoModel::schema() {
    using M = Bind3rdInfoModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("Bind3rdInfoModel", {
        {"openId", &M::openId_, kOptional},
        {"type", &M::type_, kOptional},
    }));
    return s;
}

}  // namespace kvr
