#include "BaseDatas/Model/SubjectInfoModel.h"

namespace kvr {

const ModelSchema& SubjectInfoModel::schema() {
    using M = SubjectInfoModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SubjectInfoModel", {
        {"subjectId", &M::subjectId_},
        {"subject", &M::subject_},
        {"icon", &M::icon_, kOptional},
        {"tinyName", &M::tinyName_, kOptional},
    }));
    return s;
}

}  // namespace kvr
