/*
 * Pairs a date with a list of lesson models, so a calendar reply can be read through this class's
 * schema.
 */
#pragma once
// One calendar day and its lessons.

#include <vector>

#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

class CalanderCourseModel : public BaseModel {
public:
    static std::shared_ptr<CalanderCourseModel> create() { return std::make_shared<CalanderCourseModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptDate, date, setDate);
    // Shared pointers: a change to a lesson shows wherever that same object is held.
    KVR_PROPERTY(std::vector<std::shared_ptr<CourseTAVModel>>, courses, setCourses);
};

}  // namespace kvr
