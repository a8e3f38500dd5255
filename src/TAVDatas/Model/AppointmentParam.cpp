/*
 * Lists the booking's four text fields for schema-driven code; all are optional, so a partly
 * filled booking can still be described.
 */
#include "TAVDatas/Model/AppointmentParam.h"

namespace kvr {

const ModelSchema& AppointmentParam::schema() {
    using M = AppointmentParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("AppointmentParam", {
        {"studentName", &M::studentName_, kOptional},
        {"phone", &M::phone_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
    }));
    return s;
}

}  // namespace kvr
