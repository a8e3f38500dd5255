#pragma once
// A course of an order's detail; only the course id is required.

#include <vector>

#include "BaseDatas/Model/BaseModel.h"
#include "BaseDatas/Model/TeacherModel.h"
#include "BaseDatas/Model/CourseTagModel.h"

namespace kvr {

class CourseInOrderDetailsModel : public BaseModel {
public:
    static std::shared_ptr<CourseInOrderDetailsModel> create() { return std::make_shared<CourseInOrderDetailsModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, coverUrl, setCoverUrl);
    KVR_PROPERTY(OptText, price, setPrice);
    KVR_PROPERTY(std::vector<std::shared_ptr<TeacherModel>>, teachers, setTeachers);
    KVR_PROPERTY(std::vector<std::shared_ptr<CourseTagModel>>, tags, setTags);
    KVR_PROPERTY(OptText, courseCount, setCourseCount);
};

}  // namespace kvr
