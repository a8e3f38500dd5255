#pragma once
// Lesson counts of a teacher's courses.

#include "BaseDatas/Model/RootModel.h"

namespace kvr {

class CourseStatisticsModel : public RootModel {
public:
    static std::shared_ptr<CourseStatisticsModel> create() { return std::make_shared<CourseStatisticsModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(std::int64_t, progress, setProgress);
    KVR_PROPERTY(std::int64_t, ended, setEnded);
    KVR_PROPERTY(std::int64_t, canceled, setCanceled);
    KVR_PROPERTY(std::int64_t, all, setAll);
    KVR_PROPERTY(std::int64_t, completed, setCompleted);
    KVR_PROPERTY(std::int64_t, today, setToday);
};

}  // namespace kvr
