#include "PublicUIClass/Lists/RVNameValueModel.h"

#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

namespace kvr {

namespace {

constexpr const char* kModelIdKey = "RVNameValueModelForModelIdKey";
constexpr const char* kNameKey = "RVNameValueModelForNameKey";
constexpr const char* kValKey = "RVNameValueModelForValKey";

}  // namespace

std::shared_ptr<RVNameValueModel> RVNameValueModel::createModelWithModelIdNameValue(std::optional<std::string> modelId,
                                                                                   std::optional<std::string> name,
                                                                                   std::optional<std::string> value) {
    auto model = std::make_shared<RVNameValueModel>();
    model->modelId = std::move(modelId);
    model->name = std::move(name);
    model->val = std::move(value);
    return model;
}

void RVNameValueModel::encodeWithCoder(nlohmann::json& coder) const {
    if (!coder.is_object()) coder = nlohmann::json::object();
    auto put = [&](const char* key, const std::optional<std::string>& text) {
        if (text) coder[key] = *text;
    };
    put(kModelIdKey, modelId);
    put(kNameKey, name);
    put(kValKey, val);
}

std::shared_ptr<RVNameValueModel> RVNameValueModel::initWithCoder(const nlohmann::json& coder) {
    if (!coder.is_object()) return nullptr;
    return createModelWithModelIdNameValue(pf::Json::textAt(coder, kModelIdKey), pf::Json::textAt(coder, kNameKey),
                                           pf::Json::textAt(coder, kValKey));
}

}  // namespace kvr
