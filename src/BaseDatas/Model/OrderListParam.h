#pragma once
// Paging of the order lists: the ListParam fields and the order kind.

#include <vector>

#include "BaseDatas/Model/ListParam.h"

namespace kvr {

class OrderListParam : public ListParam {
public:
    static std::shared_ptr<OrderListParam> create() { return std::make_shared<OrderListParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr
