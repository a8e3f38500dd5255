// The lesson object from a listed lesson of this edition. MyCourseModel lives with the
// shared models, which cannot see this edition's lesson model, so the conversion is
// defined here.

#include "BaseDatas/Model/MyCourseModel.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

std::shared_ptr<MyCourseModel> MyCourseModel::initWithCourseTAVModel(const std::shared_ptr<CourseTAVModel>& course) {
    auto lesson = create();
    if (!course) return lesson;
    lesson->setCourseId(course->courseId());
    lesson->setSubjectName(course->subjectName());
    lesson->setTitle(course->title());
    lesson->setStartTime(course->startTime());
    lesson->setEndTime(course->endTime());
    lesson->setTeaId(course->teaId());
    lesson->setTeaName(course->teaName());
    lesson->setTeaHeadImg(course->teaHeadImg());
    lesson->setStuId(course->stuId());
    lesson->setStuName(course->stuName());
    lesson->setStuHeadImg(course->stuHeadImg());
    return lesson;
}

}  // namespace kvr
