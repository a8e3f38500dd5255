#pragma once
// Request fields of a lesson's courseware set; one page holds the whole set.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CoursewareParam : public BaseModel {
public:
    static std::shared_ptr<CoursewareParam> create() { return std::make_shared<CoursewareParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::int64_t, pageNo, setPageNo);
    KVR_PROPERTY(std::int64_t, pageSize, setPageSize);
};

}  // namespace kvr
