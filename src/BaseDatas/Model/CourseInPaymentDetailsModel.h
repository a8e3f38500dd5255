#pragma once
// A course of an order's payment detail; only the course id is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

class CourseInPaymentDetailsModel : public BaseModel {
public:
    static std::shared_ptr<CourseInPaymentDetailsModel> create() { return std::make_shared<CourseInPaymentDetailsModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(std::uint64_t, saleStatus, setSaleStatus);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(std::vector<std::shared_ptr<TeacherModel>>, teachers, setTeachers);
    KVR_PROPERTY(OptText, courseCount, setCourseCount);
    KVR_PROPERTY(std::int64_t, buyCourseCount, setBuyCourseCount);
};

}  // namespace kvr
