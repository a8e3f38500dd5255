#include "BaseDatas/Model/SchoolResultModel.h"

namespace kvr {

const ModelSchema& SchoolResultModel::schema() {
    using M = SchoolResultModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SchoolResultModel", {
        {"isLast", &M::isLast_, kOptional},
        {"schoolList", &M::schoolList_, kOptional},
    }));
    return s;
}

}  // namespace kvr
