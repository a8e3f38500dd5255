/*
 * Builds the field table of a listed homework, in which homeworkId alone lacks kOptional.
 */
#include "TAVDatas/Model/HomeWorkModel.h"

namespace kvr {

const ModelSchema& HomeWorkModel::schema() {
    using M = HomeWorkModel;
    // Built on the first call and never deleted, so references to the table stay valid even during
    // static destruction.
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HomeWorkModel", {
        {"homeworkId", &M::homeworkId_},
        {"teaName", &M::teaName_, kOptional},
        {"stuName", &M::stuName_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"title", &M::title_, kOptional},
        {"subTitle", &M::subTitle_, kOptional},
        {"homeworkType", &M::homeworkType_, kOptional},
        {"dt", &M::dt_, kOptional},
    }));
    return s;
}

}  // namespace kvr
