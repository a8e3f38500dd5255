#pragma once
// Page-numbered list parameters (the first page is 1).

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class PullParams : public BaseModel {
public:
    static std::shared_ptr<PullParams> create() { return std::make_shared<PullParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, pageNo, setPageNo);
    KVR_PROPERTY(std::int64_t, pageSize, setPageSize);
};

}  // namespace kvr
