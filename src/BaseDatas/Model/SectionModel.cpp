#include "BaseDatas/Model/SectionModel.h"

namespace kvr {

const ModelSchema& SectionModel::schema() {
    using P = NameValueModel;
    // The stored column is "id" (the JSON key), not the property name.
    static const ModelSchema& s = *new ModelSchema([] {
        std::vector<FieldDef> fields{FieldDef("id", &P::modelId, &P::setModelId, kPrimaryKey, "id")};
        for (auto& f : P::schema().fields)
            if (f.name != "modelId") fields.push_back(f);
        return ModelSchema::of<SectionModel>("SectionModel", std::move(fields),
                                             TableHooks::named("SectionTable", isInPublicDb()));
    }());
    return s;
}

std::shared_ptr<SectionModel> SectionModel::initWithIdName(std::int64_t modelId, std::string name) {
    auto section = create();
    section->setModelId(modelId);
    section->setName(std::move(name));
    return section;
}

}  // namespace kvr
