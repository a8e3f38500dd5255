#pragma once
// Paging of a user's course list.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class CourseParams : public PullParams {
public:
    static std::shared_ptr<CourseParams> create() { return std::make_shared<CourseParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, uid, setUid);
    KVR_PROPERTY(std::uint64_t, role, setRole);
    KVR_PROPERTY(std::int64_t, complete, setComplete);
};

}  // namespace kvr
