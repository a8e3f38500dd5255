/*
 * Lists the keys of a displayable payment order; payModel is a nested object with its own table in
 * ThirdPayModel.
 */
#include "BaseDatas/Model/ThirdPayDetailModel.h"

namespace kvr {

const ModelSchema& ThirdPayDetailModel::schema() {
    using M = ThirdPayDetailModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ThirdPayDetailModel", {
        {"payModel", &M::payModel_, kRequired},
        {"orderName", &M::orderName_, kRequired},
        {"orderPrice", &M::orderPrice_, kRequired},
    }));
    return s;
}

}  // namespace kvr
