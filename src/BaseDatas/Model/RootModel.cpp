#include "BaseDatas/Model/RootModel.h"

namespace kvr {

const ModelSchema& RootModel::schema() {
    static const ModelSchema s = ModelSchema::of<RootModel>("RootModel", {});
    return s;
}

}  // namespace kvr
