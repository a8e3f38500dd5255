/*
 * Holds the four texts of a booking, any of which may be unset, and exposes their field table to
 * generic model code.
 */
#pragma once
// A trial-lesson booking.

#include "BaseDatas/Model/BaseModel.h"

namespace kvr {

class AppointmentParam : public BaseModel {
public:
    static std::shared_ptr<AppointmentParam> create() { return std::make_shared<AppointmentParam>(); }
    static const ModelSchema& schema();
    // Virtual, so code holding just a BaseModel reference still reaches this class's fields.
    const ModelSchema& modelSchema() const override { return schema(); }

    KVR_PROPERTY(OptText, studentName, setStudentName);
    KVR_PROPERTY(OptText, phone, setPhone);
    KVR_PROPERTY(OptText, gradeId, setGradeId);
    KVR_PROPERTY(OptText, subjectId, setSubjectId);
};

}  // namespace kvr
