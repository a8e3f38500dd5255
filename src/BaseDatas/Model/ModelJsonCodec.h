#pragma once
// Conversion of single field values to and from JSON; shared by the JSON mapper and
// the row mapper (which stores nested models and lists as JSON text).

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "BaseDatas/Model/ModelSchema.h"

namespace kvr {

struct ModelJsonCodec {
    // False when the JSON value cannot become the field's type. A date text of
    // another form gives an absent value, not a failure.
    static bool valueFromJson(const FieldDef& field, const nlohmann::json& value, FieldValue& out,
                              std::string* error);
    // The JSON form of a present value.
    static nlohmann::json valueToJson(const FieldDef& field, const FieldValue& value);
    // Dictionary form of a model (used for nested values).
    static nlohmann::json modelToJson(const BaseModel& model);
    static bool modelFromJson(BaseModel& model, const nlohmann::json& object, std::string* error);
};

}  // namespace kvr
