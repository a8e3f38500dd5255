#include "BaseDatas/Model/GradeModel.h"

namespace kvr {

const ModelSchema& GradeModel::schema() {
    using M = GradeModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("GradeModel", {
        {"sectionId", &M::sectionId_, kOptional},
        {"gradeId", &M::gradeId_, kPrimaryKey},
        {"name", &M::name_},
    }, TableHooks::named("GradeTable", isInPublicDb())));
    return s;
}

}  // namespace kvr
