/*
 * Ties the payment details of an order to their keys, with the courses as a nested list. Its
 * entries are CourseInPaymentDetailsModel objects, not the course class that OrderDetalsModel
 * uses.
 */
#include "BaseDatas/Model/PaymentDetailsModel.h"

namespace kvr {

const ModelSchema& PaymentDetailsModel::schema() {
    using M = PaymentDetailsModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("PaymentDetailsModel", {
        {"courseType", &M::courseType_, kOptional},
        {"courses", &M::courses_, kOptional},
        {"payPrice", &M::payPrice_, kOptional},
        {"salePrice", &M::salePrice_, kOptional},
        {"payedPrice", &M::payedPrice_, kOptional},
        {"actualPrice", &M::actualPrice_, kOptional},
        {"type", &M::type_, kOptional},
        {"paySurplusTime", &M::paySurplusTime_, kOptional},
    }));
    return s;
}

}  // namespace kvr
