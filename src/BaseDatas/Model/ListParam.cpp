#include "BaseDatas/Model/ListParam.h"

#include <nlohmann/json.hpp>

namespace kvr {

const ModelSchema& ListParam::schema() {
    using M = ListParam;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ListParam", {
        {"size", &M::size_},
        {"dt", &M::dt_, kOptional},
        {"pullType", &M::pullType_},
    }));
    return s;
}

nlohmann::json ListParam::pagingFields() const {
    nlohmann::json fields = toDictionary();
    if (!fields.is_object()) fields = nlohmann::json::object();
    if (!dt_) fields["dt"] = 0;
    return fields;
}

}  // namespace kvr
