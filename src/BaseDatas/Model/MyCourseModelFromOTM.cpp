/*
 * Flattens a one-to-many course detail into the lesson object by copying field by field through
 * the setters. The progress status is left unset, like the student.
 */
#include "BaseDatas/Model/CourseOTMDetailModel.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/TeacherModel.h"

namespace kvr {

std::shared_ptr<MyCourseModel> MyCourseModel::initWithCourseOTMDetailModel(
    const std::shared_ptr<CourseOTMDetailModel>& detail) {
    auto lesson = MyCourseModel::create();
    // A null detail gives an empty lesson, so callers get a non-null pointer either way.
    if (!detail) return lesson;
    lesson->setSketchId(detail->sketchId());
    lesson->setCourseId(detail->courseId());
    lesson->setSubjectId(detail->subjectId());
    lesson->setSubjectName(detail->subjectName());
    // The lesson keeps this flag as an integer, so it is reduced to 1 or 0.
    lesson->setSysRecommend(detail->sysRecommend() ? 1 : 0);
    lesson->setTitle(detail->title());
    lesson->setStartTime(detail->startTime());
    lesson->setEndTime(detail->endTime());
    // The list may be empty or begin with a null entry; the three teacher fields then stay absent,
    // and later teachers are not tried.
    if (!detail->teachers().empty() && detail->teachers().front()) {
        const auto& teacher = detail->teachers().front();
        lesson->setTeaId(teacher->teaId());
        lesson->setTeaName(teacher->teaName());
        lesson->setTeaHeadImg(teacher->teaHeadImg());
    }
    lesson->setPayCount(detail->payCount());
    lesson->setType(detail->type());
    lesson->setCoverUrl(detail->coverUrl());
    lesson->setPrice(detail->price());
    return lesson;
}

}  // namespace kvr
