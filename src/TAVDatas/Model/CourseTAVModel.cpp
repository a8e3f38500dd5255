/*
 * Defines both a lesson's field mapping and its row in "CourseTable", with courseId as the primary
 * key. Because isInPublicDb() is false, the table belongs to the user's database, and
 * CourseModelDao reaches it through this schema.
 */
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

const ModelSchema& CourseTAVModel::schema() {
    using M = CourseTAVModel;
    // The five status entries name FieldDef outright because withDefault() cannot be called on a
    // bare brace list. Their default is "0"; for status that is none of the listed states 1 to 4.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseTAVModel", {
        {"courseId", &M::courseId_, kOptional | kPrimaryKey},
        {"title", &M::title_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"teaId", &M::teaId_, kOptional},
        {"teaName", &M::teaName_, kOptional},
        {"teaHeadImg", &M::teaHeadImg_, kOptional},
        {"stuId", &M::stuId_, kOptional},
        {"stuName", &M::stuName_, kOptional},
        {"stuHeadImg", &M::stuHeadImg_, kOptional},
        {"startTime", &M::startTime_, kOptional},
        {"endTime", &M::endTime_, kOptional},
        FieldDef("coursewareStatus", &M::coursewareStatus_, kOptional).withDefault("0"),
        FieldDef("classroomStatus", &M::classroomStatus_, kOptional).withDefault("0"),
        FieldDef("status", &M::status_, kOptional).withDefault("0"),
        FieldDef("evaluateStatus", &M::evaluateStatus_, kOptional).withDefault("0"),
        FieldDef("playbackStatus", &M::playbackStatus_, kOptional).withDefault("0"),
    }, TableHooks::named("CourseTable", isInPublicDb())));
    return s;
}

}  // namespace kvr
