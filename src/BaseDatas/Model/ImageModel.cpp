#include "BaseDatas/Model/ImageModel.h"

namespace kvr {

const ModelSchema& ImageModel::schema() {
    using M = ImageModel;
    static const ModelSchema s = ModelSchema::of<M>("ImageModel", {
        {"original", &M::original_, kOptional},
        {"thumb", &M::thumb_, kOptional, "thumbnail"},
    });
    return s;
}

}  // namespace kvr
