#pragma once
// Parameters of time-paged lists: page size, boundary time and paging direction.

#include <nlohmann/json_fwd.hpp>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class ListParam : public BaseModel {
public:
    static std::shared_ptr<ListParam> create() { return std::make_shared<ListParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    // The request fields: the dictionary form, with "dt" 0 while no boundary is set.
    nlohmann::json pagingFields() const;

    KVR_PROPERTY(std::int64_t, size, setSize);
    KVR_PROPERTY(OptDate, dt, setDt);
    KVR_PROPERTY(std::uint64_t, pullType, setPullType);
};

}  // namespace kvr
