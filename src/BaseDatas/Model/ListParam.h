#pragma once
// Parameters of time-paged lists: page size, boundary time and paging direction.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ListParam : public BaseModel {
public:
    static std::shared_ptr<ListParam> create() { return std::make_shared<ListParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, size, setSize);
    KVR_PROPERTY(OptDate, dt, setDt);
    KVR_PROPERTY(std::uint64_t, pullType, setPullType);
};

}  // namespace kvr
