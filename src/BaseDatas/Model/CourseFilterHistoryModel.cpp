#include "BaseDatas/Model/CourseFilterHistoryModel.h"

namespace kvr {

std::shared_ptr<CourseFilterHistoryModel> CourseFilterHistoryModel::sharedCourseFilterHistoryModel() {
    static const std::shared_ptr<CourseFilterHistoryModel> shared(new CourseFilterHistoryModel());
    return shared;
}

#define KVR_LOCKED_FIELD(Type, name, setter)             \
    Type CourseFilterHistoryModel::name() const {        \
        std::lock_guard<std::mutex> lock(mutex_);        \
        return name##_;                                  \
    }                                                    \
    void CourseFilterHistoryModel::setter(Type value) {  \
        std::lock_guard<std::mutex> lock(mutex_);        \
        name##_ = std::move(value);                      \
    }

KVR_LOCKED_FIELD(std::int64_t, sectionId, setSectionId)
KVR_LOCKED_FIELD(std::int64_t, gradeId, setGradeId)
KVR_LOCKED_FIELD(std::optional<std::string>, gradeName, setGradeName)
KVR_LOCKED_FIELD(std::int64_t, subjectId, setSubjectId)
KVR_LOCKED_FIELD(std::optional<std::string>, subjectName, setSubjectName)

#undef KVR_LOCKED_FIELD

}  // namespace kvr
