#pragma once
// Filters of the one-to-many course list.

#include "BaseDatas/Model/PullParams.h"

namespace kvr {

class CourseOTMParams : public PullParams {
public:
    static std::shared_ptr<CourseOTMParams> create() { return std::make_shared<CourseOTMParams>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, teacherId, setTeacherId);
    // 2 asks the list call to fetch the live sale data afterwards.
    KVR_PROPERTY(std::int64_t, isDync, setIsDync);
    KVR_PROPERTY(std::int64_t, sectionId, setSectionId);
    KVR_PROPERTY(std::int64_t, gradeId, setGradeId);
    KVR_PROPERTY(std::int64_t, subjectId, setSubjectId);
    KVR_PROPERTY(std::int64_t, schoolTime, setSchoolTime);
    KVR_PROPERTY(std::int64_t, sortBy, setSortBy);
    KVR_PROPERTY(OptText, keyword, setKeyword);
    KVR_PROPERTY(std::int64_t, topicId, setTopicId);
    KVR_PROPERTY(std::uint64_t, courseType, setCourseType);
};

}  // namespace kvr
