#include "BaseDatas/Model/HXPSubjectModel.h"

namespace kvr {

const ModelSchema& HXPSubjectModel::schema() {
    using M = HXPSubjectModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("HXPSubjectModel", {
        {"entryTime", &M::entryTime_, kOptional},
        {"time", &M::time_, kOptional},
        {"subjectId", &M::subjectId_, kOptional},
        {"subjectName", &M::subjectName_, kOptional},
        {"gradeId", &M::gradeId_, kOptional},
        {"gradeName", &M::gradeName_, kOptional},
    }));
    return s;
}

}  // namespace kvr
