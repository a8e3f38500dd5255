/*
 * Ties each key of an order to the member that holds it, in one table that modelSchema() hands out
 * for every OrderModel.
 */
#include "BaseDatas/Model/OrderModel.h"

namespace kvr {

const ModelSchema& OrderModel::schema() {
    using M = OrderModel;
    // Built on the first call and never deleted, so references to the schema stay valid even while
    // other static objects are destroyed at exit. Each entry names a member made by KVR_PROPERTY,
    // so a renamed property must be changed here too.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("OrderModel", {
        {"orderId", &M::orderId_, kRequired},
        {"courseId", &M::courseId_, kOptional},
        {"courseType", &M::courseType_, kOptional},
        {"title", &M::title_, kOptional},
        {"orderTime", &M::orderTime_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        {"teachers", &M::teachers_, kOptional},
        {"payPrice", &M::payPrice_, kOptional},
        {"payTime", &M::payTime_, kOptional},
        {"payType", &M::payType_, kOptional},
        {"payMode", &M::payMode_, kOptional},
        {"payByCoins", &M::payByCoins_, kOptional},
        {"type", &M::type_, kOptional},
        {"refundPrice", &M::refundPrice_, kOptional},
        {"refundTime", &M::refundTime_, kOptional},
        {"servicePhone", &M::servicePhone_, kOptional},
        {"serviceTime", &M::serviceTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr
