#include "BaseDatas/Model/RootModel.h"

namespace kvr {

const ModelSchema& RootModel::schema() {
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<RootModel>("RootModel", {}));
    return s;
}

}  // namespace kvr
