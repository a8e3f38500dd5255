#pragma once
// One lesson as the lesson lists show it; also a row of the local lesson table.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseTAVModel : public BaseModel {
public:
    static std::shared_ptr<CourseTAVModel> create() { return std::make_shared<CourseTAVModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return false; }

    KVR_PROPERTY(OptText, courseId, setCourseId);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, stuHeadImg, setStuHeadImg);
    KVR_PROPERTY(OptDate, startTime, setStartTime);
    KVR_PROPERTY(OptDate, endTime, setEndTime);
    // 0 none; 1 or 3 courseware available.
    KVR_PROPERTY(std::int64_t, coursewareStatus, setCoursewareStatus);
    // 0 not open yet; anything else open.
    KVR_PROPERTY(std::int64_t, classroomStatus, setClassroomStatus);
    // 1 upcoming, 2 in progress, 3 cancelled, 4 finished.
    KVR_PROPERTY(std::int64_t, status, setStatus);
    // 0 not appraised; 1 good, 2 average, 3 poor.
    KVR_PROPERTY(std::int64_t, evaluateStatus, setEvaluateStatus);
    // 1 replay ready.
    KVR_PROPERTY(std::int64_t, playbackStatus, setPlaybackStatus);
};

}  // namespace kvr
