/*
 * Builds the field table that ties JSON keys to the members of a followed teacher; modelSchema()
 * in the header hands out the same table.
 */
#include "BaseDatas/Model/TeacherFollowedModel.h"

namespace kvr {

const ModelSchema& TeacherFollowedModel::schema() {
    using M = TeacherFollowedModel;
    // Built on the first call and never freed, so the reference stays valid until the process
    // ends.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherFollowedModel", {
        {"teaId", &M::teaId_, kOptional},
        {"teaName", &M::teaName_, kOptional},
        {"teaHeadImg", &M::teaHeadImg_, kOptional},
        {"teaRate", &M::teaRate_, kOptional},
        {"fans", &M::fans_, kOptional},
        {"students", &M::students_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"sectionName", &M::sectionName_, kOptional},
    }));
    return s;
}

}  // namespace kvr
