/*
 * Maps both appraisals of a lesson through JSON text: the getters serialise the nested model and
 * the setters build a new one.
 */
#include "TAVDatas/Model/TeacherCourseEvaModel.h"

namespace kvr {

const ModelSchema& TeacherCourseEvaModel::schema() {
    using M = TeacherCourseEvaModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("TeacherCourseEvaModel", {
        {"send", &M::sendJson, &M::setSendJson, kOptional | kJson},
        {"receive", &M::receiveJson, &M::setReceiveJson, kOptional | kJson},
    }));
    return s;
}

// An unset side gives nullopt, not the text of an empty object.
OptText TeacherCourseEvaModel::sendJson() const {
    if (!send_) return std::nullopt;
    return send_->toJSONString();
}

// Replaces the whole side, so nothing of the previous appraisal is merged in; nullopt clears it.
void TeacherCourseEvaModel::setSendJson(OptText text) {
    send_ = text ? BaseModel::modelWithJsonText<TeacherEvaluateModel>(*text) : nullptr;
}

OptText TeacherCourseEvaModel::receiveJson() const {
    if (!receive_) return std::nullopt;
    return receive_->toJSONString();
}

void TeacherCourseEvaModel::setReceiveJson(OptText text) {
    receive_ = text ? BaseModel::modelWithJsonText<StudentEvaluateModel>(*text) : nullptr;
}

}  // namespace kvr
