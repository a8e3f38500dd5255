#include "BaseDatas/Model/SubjectModel.h"

namespace kvr {

const ModelSchema& SubjectModel::schema() {
    using M = SubjectModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("SubjectModel", {
        {"sectionId", &M::sectionId_, kOptional},
        {"subjectId", &M::subjectId_, kPrimaryKey},
        {"name", &M::name_},
    }, TableHooks::named("SubjectTable", isInPublicDb())));
    return s;
}

std::shared_ptr<SubjectModel> SubjectModel::initWithSectionIdSubjectIdName(std::int64_t sectionId,
                                                                           std::int64_t subjectId, OptText name) {
    auto subject = create();
    subject->sectionId_ = sectionId;
    subject->subjectId_ = subjectId;
    subject->name_ = std::move(name);
    return subject;
}

}  // namespace kvr
