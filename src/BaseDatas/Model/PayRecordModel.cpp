/*
 * Ties the keys of a payment record to its members in one table, built on first use.
 */
#include "BaseDatas/Model/PayRecordModel.h"

namespace kvr {

const ModelSchema& PayRecordModel::schema() {
    using M = PayRecordModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PayRecordModel", {
        {"payId", &M::payId_},
        {"price", &M::price_},
        {"payType", &M::payType_},
        {"payTime", &M::payTime_},
    }));
    return s;
}

}  // namespace kvr
