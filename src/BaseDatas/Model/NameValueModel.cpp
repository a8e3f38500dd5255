/*
 * Maps an id/name pair whose two fields are both required. Only the JSON key is renamed to "id";
 * lookups by field name still use "modelId".
 */
#include "BaseDatas/Model/NameValueModel.h"

namespace kvr {

const ModelSchema& NameValueModel::schema() {
    using M = NameValueModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("NameValueModel", {
        {"modelId", &M::modelId_, kRequired, "id"},
        {"name", &M::name_, kRequired},
    }));
    return s;
}

// Takes the name by value and moves it on, so a temporary is not copied.
std::shared_ptr<NameValueModel> NameValueModel::initWithIdName(std::int64_t modelId, std::string name) {
    auto item = create();
    item->setModelId(modelId);
    item->setName(std::move(name));
    return item;
}

}  // namespace kvr
