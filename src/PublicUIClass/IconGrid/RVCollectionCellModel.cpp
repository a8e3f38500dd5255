/*
 * Converts an icon item to a JSON object and back under a fixed set of keys. Writing puts in every
 * key, with null for what is empty or has no JSON form, and reading accepts missing or mistyped
 * keys. The payload goes through payload and readPayload, which have to agree on the supported
 * types.
 */
#include "PublicUIClass/IconGrid/RVCollectionCellModel.h"

#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

namespace kvr {

namespace {

nlohmann::json optionalText(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

bool readFlag(const nlohmann::json& coder, const char* key) {
    auto it = coder.find(key);
    // A missing key or a value that is not a boolean, such as 1, reads as false.
    return it != coder.end() && it->is_boolean() && it->get<bool>();
}

nlohmann::json payload(const std::any& data) {
    // any_cast matches the exact stored type, so a float or a const char* finds no branch and is
    // archived as null.
    if (const auto* s = std::any_cast<std::string>(&data)) return *s;
    if (const auto* i = std::any_cast<long long>(&data)) return *i;
    if (const auto* i = std::any_cast<long>(&data)) return *i;
    if (const auto* i = std::any_cast<int>(&data)) return *i;
    if (const auto* d = std::any_cast<double>(&data)) return *d;
    if (const auto* b = std::any_cast<bool>(&data)) return *b;
    return nullptr;
}

std::any readPayload(const nlohmann::json& coder) {
    auto it = coder.find("data");
    if (it == coder.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>();
    // Has to come before is_number, which is true for integers as well. Whole numbers come back as
    // long long whatever their width was, so a caller who stored an int cannot any_cast<int> the
    // restored value.
    if (it->is_number_integer()) return it->get<long long>();
    if (it->is_number()) return it->get<double>();
    return {};
}

}  // namespace

void RVCollectionCellModel::encodeWithCoder(nlohmann::json& coder) const {
    // Anything but an object is replaced; an existing object keeps its unrelated keys.
    if (!coder.is_object()) coder = nlohmann::json::object();
    coder["ModelID"] = optionalText(modelId);
    const auto* iconText = std::get_if<std::string>(&iconName);
    coder["IconName"] = iconText ? nlohmann::json(*iconText) : nlohmann::json(nullptr);
    coder["TitleName"] = optionalText(titleName);
    coder["IsSelected"] = isSelected;
    coder["IsShowRedImg"] = isShowRedImg;
    coder["HtmlUrl"] = optionalText(htmlUrl);
    coder["data"] = payload(data);
}

std::shared_ptr<RVCollectionCellModel> RVCollectionCellModel::initWithCoder(const nlohmann::json& coder) {
    if (!coder.is_object()) return nullptr;
    auto item = create();
    item->modelId = pf::Json::textAt(coder, "ModelID");
    // Without a text the icon stays in its monostate, which is also how an archived image icon
    // comes back.
    if (auto icon = pf::Json::textAt(coder, "IconName")) item->iconName = *icon;
    item->titleName = pf::Json::textAt(coder, "TitleName");
    item->isSelected = readFlag(coder, "IsSelected");
    item->isShowRedImg = readFlag(coder, "IsShowRedImg");
    item->htmlUrl = pf::Json::textAt(coder, "HtmlUrl");
    item->data = readPayload(coder);
    return item;
}

}  // namespace kvr
