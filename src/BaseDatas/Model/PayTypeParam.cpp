/*
 * Names the keys of a payment request. All are optional, so a request may be filled with just the
 * fields that apply to it.
 */
#include "BaseDatas/Model/PayTypeParam.h"

namespace kvr {

const ModelSchema& PayTypeParam::schema() {
    using M = PayTypeParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PayTypeParam", {
        {"payWay", &M::payWay_, kOptional},
        {"payMode", &M::payMode_, kOptional},
        {"sketchId", &M::sketchId_, kOptional},
        {"sketchType", &M::sketchType_, kOptional},
        {"orderId", &M::orderId_, kOptional},
        {"payPhone", &M::payPhone_, kOptional},
    }));
    return s;
}

}  // namespace kvr
