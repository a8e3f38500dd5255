#pragma once
// A name and value item with an identifier, archived as a JSON object.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kvr {

class RVNameValueModel {
public:
    static std::shared_ptr<RVNameValueModel> createModelWithModelIdNameValue(std::optional<std::string> modelId,
                                                                           std::optional<std::string> name,
                                                                           std::optional<std::string> value);

    std::optional<std::string> modelId;
    std::optional<std::string> name;
    std::optional<std::string> val;

    // Keys "RVNameValueModelForModelIdKey", "RVNameValueModelForNameKey",
    // "RVNameValueModelForValKey".
    void encodeWithCoder(nlohmann::json& coder) const;
    // A missing key (or one that is not a text) leaves its field empty; nullptr for a
    // coder that is not an object.
    static std::shared_ptr<RVNameValueModel> initWithCoder(const nlohmann::json& coder);
};

}  // namespace kvr
