#pragma once
// Filters of the "my" lesson listing of the one-to-many edition.

#include "BaseDatas/Model/ListParam.h"

namespace kvr {

class MyOTMCourseParam : public ListParam {
public:
    static std::shared_ptr<MyOTMCourseParam> create() { return std::make_shared<MyOTMCourseParam>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, type, setType);
    KVR_PROPERTY(std::int64_t, subjectId, setSubjectId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(std::uint64_t, visitType, setVisitType);
};

}  // namespace kvr
