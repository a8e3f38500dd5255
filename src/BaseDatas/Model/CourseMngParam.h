#pragma once
// Paging of the teacher's course management list.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class CourseMngParam : public PullParams {
public:
    static std::shared_ptr<CourseMngParam> create() { return std::make_shared<CourseMngParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, type, setType);
};

}  // namespace kvr
