#include "BaseDatas/Model/CoinsRecordModel.h"

namespace kvr {

const ModelSchema& CoinsRecordModel::schema() {
    using M = CoinsRecordModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CoinsRecordModel", {
        {"payId", &M::payId_, kOptional},
        {"coins", &M::coins_},
        {"payType", &M::payType_},
        {"payTime", &M::payTime_},
        {"payInfo", &M::payInfo_, kOptional},
    }));
    return s;
}

}  // namespace kvr
