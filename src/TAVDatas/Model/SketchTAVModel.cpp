/*
 * Maps a course package to its named fields and to the local table "SketchTable", builds a stub
 * package from a lesson, and evens out the progress of a closed package.
 */
#include "TAVDatas/Model/SketchTAVModel.h"

#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

const ModelSchema& SketchTAVModel::schema() {
    using M = SketchTAVModel;
    // The number fields carry the default "0", while the text fields have no default. sketchId is
    // the primary key.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SketchTAVModel", {
        {"sketchId", &M::sketchId_, kOptional | kPrimaryKey},
        FieldDef("sketchType", &M::sketchType_, kOptional).withDefault("0"),
        {"teaId", &M::teaId_, kOptional},
        {"teaName", &M::teaName_, kOptional},
        {"teaHeadImg", &M::teaHeadImg_, kOptional},
        {"stuId", &M::stuId_, kOptional},
        {"stuName", &M::stuName_, kOptional},
        {"stuHeadImg", &M::stuHeadImg_, kOptional},
        {"title", &M::title_, kOptional},
        {"subTitle", &M::subTitle_, kOptional},
        FieldDef("courseCount", &M::courseCount_, kOptional).withDefault("0"),
        FieldDef("pastCourseCount", &M::pastCourseCount_, kOptional).withDefault("0"),
        FieldDef("appointmentStatus", &M::appointmentStatus_, kOptional).withDefault("0"),
        FieldDef("status", &M::status_, kOptional).withDefault("0"),
        {"assistantId", &M::assistantId_, kOptional},
        {"assistantName", &M::assistantName_, kOptional},
        {"assistantHeadImg", &M::assistantHeadImg_, kOptional},
        {"assistantPhone", &M::assistantPhone_, kOptional},
        {"changeStatusText", &M::changeStatusText_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
    }, TableHooks::named("SketchTable", isInPublicDb())));
    return s;
}

// Returns nullptr for a null lesson, so callers must test the result. Counts, status, subject and
// assistant are not filled in and stay as create() leaves them.
std::shared_ptr<SketchTAVModel> SketchTAVModel::initWithCourseTAVModel(const std::shared_ptr<CourseTAVModel>& course) {
    if (!course) return nullptr;
    auto sketch = create();
    // This is also the table's primary key, so a stub that is saved is keyed by the lesson's id.
    sketch->setSketchId(course->courseId());
    sketch->setTitle(course->title());
    sketch->setTeaId(course->teaId());
    sketch->setTeaName(course->teaName());
    sketch->setTeaHeadImg(course->teaHeadImg());
    sketch->setStuId(course->stuId());
    sketch->setStuName(course->stuName());
    sketch->setStuHeadImg(course->stuHeadImg());
    return sketch;
}

// Overwrites the total with the number taken: status 3 with courseCount 20 and pastCourseCount 12
// then reads 12 of 12, and the 20 is gone. Set the status and both counts before calling.
void SketchTAVModel::applyClosingRule() {
    if (status_ == 3 || status_ == 4) courseCount_ = pastCourseCount_;
}

}  // namespace kvr
