/*
 * Extends the schema of ListParam with the order kind, so paging fields and type travel together.
 */
#include "BaseDatas/Model/OrderListParam.h"

namespace kvr {

const ModelSchema& OrderListParam::schema() {
    using M = OrderListParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("OrderListParam", ListParam::schema(), {
        {"type", &M::type_, kOptional},
    }));
    return s;
}

}  // namespace kvr
