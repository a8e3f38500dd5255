#pragma once
// Paging of the hot-course list.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class HotCourseOTMParams : public PullParams {
public:
    static std::shared_ptr<HotCourseOTMParams> create() { return std::make_shared<HotCourseOTMParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, isDync, setIsDync);
};

}  // namespace kvr
