#pragma once
// A course payment's parameters; every field is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CoursePayParams : public BaseModel {
public:
    static std::shared_ptr<CoursePayParams> create() { return std::make_shared<CoursePayParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, orderId, setOrderId);
    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(bool, payEnsure, setPayEnsure);
};

}  // namespace kvr
