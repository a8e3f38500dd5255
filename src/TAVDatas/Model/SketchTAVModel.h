#pragma once
// One course package: a series of one-to-one lessons of one student with one teacher;
// also a row of the local package table.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class CourseTAVModel;

class SketchTAVModel : public BaseModel {
public:
    static std::shared_ptr<SketchTAVModel> create() { return std::make_shared<SketchTAVModel>(); }
    static const ModelSchema& schema();
    const ModelSchema& modelSchema() const override { return schema(); }
    static bool isInPublicDb() { return false; }

    // A package stub of a lesson: id from the lesson id, title, teacher and student.
    static std::shared_ptr<SketchTAVModel> initWithCourseTAVModel(const std::shared_ptr<CourseTAVModel>& course);

    // States 3 and 4 close a package: its progress then reads as complete.
    void applyClosingRule();

    KVR_PROPERTY(OptText, sketchId, setSketchId);
    KVR_PROPERTY(std::int64_t, sketchType, setSketchType);
    KVR_PROPERTY(OptText, teaId, setTeaId);
    KVR_PROPERTY(OptText, teaName, setTeaName);
    KVR_PROPERTY(OptText, teaHeadImg, setTeaHeadImg);
    KVR_PROPERTY(OptText, stuId, setStuId);
    KVR_PROPERTY(OptText, stuName, setStuName);
    KVR_PROPERTY(OptText, stuHeadImg, setStuHeadImg);
    KVR_PROPERTY(OptText, title, setTitle);
    KVR_PROPERTY(OptText, subTitle, setSubTitle);
    KVR_PROPERTY(std::int64_t, courseCount, setCourseCount);
    KVR_PROPERTY(std::int64_t, pastCourseCount, setPastCourseCount);
    KVR_PROPERTY(std::int64_t, appointmentStatus, setAppointmentStatus);
    KVR_PROPERTY(std::int64_t, status, setStatus);
    KVR_PROPERTY(OptText, assistantId, setAssistantId);
    KVR_PROPERTY(OptText, assistantName, setAssistantName);
    KVR_PROPERTY(OptText, assistantHeadImg, setAssistantHeadImg);
    KVR_PROPERTY(OptText, assistantPhone, setAssistantPhone);
    KVR_PROPERTY(OptText, changeStatusText, setChangeStatusText);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, gradeName, setGradeName);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
    KVR_PROPERTY(OptText, subjectName, setSubjectName);
};

}  // namespace kvr
