#include "BaseDatas/Model/QQGroupModel.h"

namespace kvr {

const ModelSchema& QQGroupModel::schema() {
    using M = QQGroupModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("QQGroupModel", {
        {"qunInfo", &M::qunInfo_},
        {"qunNumber", &M::qunNumber_},
    }));
    return s;
}

}  // namespace kvr
