/*
 * Ties the order counts and the row list to their keys; the keys inside a row are named by
 * PayOrderItemModel's own schema.
 */
#include "BaseDatas/Model/PayOrderListModel.h"

namespace kvr {

const ModelSchema& PayOrderListModel::schema() {
    using M = PayOrderListModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PayOrderListModel", {
        {"allOrderCount", &M::allOrderCount_, kOptional},
        {"payedOrderCount", &M::payedOrderCount_, kOptional},
        {"stayOrderCount", &M::stayOrderCount_, kOptional},
        {"canceledOrderCount", &M::canceledOrderCount_, kOptional},
        {"items", &M::items_, kOptional},
    }));
    return s;
}

}  // namespace kvr
