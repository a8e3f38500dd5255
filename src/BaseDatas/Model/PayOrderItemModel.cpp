/*
 * Ties the keys of one order-list row to their members. The table is independent of OrderModel's:
 * it has coverUrl but no teachers or refund fields, so a key wanted in both must be added twice.
 */
#include "BaseDatas/Model/PayOrderItemModel.h"

namespace kvr {

const ModelSchema& PayOrderItemModel::schema() {
    using M = PayOrderItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PayOrderItemModel", {
        {"orderId", &M::orderId_, kRequired},
        {"courseId", &M::courseId_, kOptional},
        {"courseType", &M::courseType_, kOptional},
        {"title", &M::title_, kOptional},
        {"coverUrl", &M::coverUrl_, kOptional},
        {"orderTime", &M::orderTime_, kOptional},
        {"payPrice", &M::payPrice_, kOptional},
        {"payTime", &M::payTime_, kOptional},
        {"type", &M::type_, kOptional},
    }));
    return s;
}

}  // namespace kvr
