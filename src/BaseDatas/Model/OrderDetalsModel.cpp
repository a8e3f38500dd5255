/*
 * Extends the order's fields with courses, prices and refund terms. No table hooks are passed and
 * the parent's are not inherited, so the table name falls back to the class name.
 */
#include "BaseDatas/Model/OrderDetalsModel.h"

namespace kvr {

const ModelSchema& OrderDetalsModel::schema() {
    using M = OrderDetalsModel;
    static const ModelSchema& s = *new ModelSchema([] {
        ModelSchema schema = ModelSchema::derived<M>("OrderDetalsModel", OrderModel::schema(), {
            {"courses", &M::courses_, kOptional},
            {"salePrice", &M::salePrice_, kOptional},
            {"payedPrice", &M::payedPrice_, kOptional},
            {"actualPrice", &M::actualPrice_, kOptional},
            {"refundType", &M::refundType_, kOptional},
            {"refundPolicy", &M::refundPolicy_, kOptional | kJson},
            {"canRefund", &M::canRefund_, kOptional},
        });
        // Covers the inherited fields too, and works on copies, so OrderModel's own flags stay as
        // they are. OR-ing keeps the other bits, such as kJson on refundPolicy.
        for (auto& f : schema.fields) f.flags |= kOptional;
        return schema;
    }());
    return s;
}

}  // namespace kvr
