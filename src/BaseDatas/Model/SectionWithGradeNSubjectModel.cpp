#include "BaseDatas/Model/SectionWithGradeNSubjectModel.h"

namespace kvr {

const ModelSchema& SectionWithGradeNSubjectModel::schema() {
    using M = SectionWithGradeNSubjectModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::derived<M>("SectionWithGradeNSubjectModel", NameValueModel::schema(), {
        {"grades", &M::grades_, kOptional},
        {"subjects", &M::subjects_, kOptional},
    }));
    return s;
}

}  // namespace kvr
