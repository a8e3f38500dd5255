/*
 * Turns a reply's data into a ResultList that opens with a flag: true with the parsed values, or
 * false with an optional failure text. The handle functions return closures that run later, on the
 * reply, so what they need is captured up front. List parsing goes through eachItem, which checks
 * the shape of "items" before it visits a row.
 */
#include "BaseDatas/Module/ModuleReply.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

using nlohmann::json;

HandleBlock ModuleReply::alertHandle(std::optional<std::string> missingText) {
    return [missingText](const json& bizData) -> ResultList {
        if (!NSDictionaryCategory::ContainsKey(bizData, "alert")) {
            if (missingText) return {false, *missingText};
            return {false};
        }
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "alert")};
    };
}

HandleBlock ModuleReply::valueHandle(std::string key, std::optional<std::string> missingText, bool nullIsPresent) {
    return [key, missingText, nullIsPresent](const json& bizData) -> ResultList {
        const bool present = nullIsPresent ? pf::Json::hasKey(bizData, key) : pf::Json::contains(bizData, key);
        if (!present) {
            if (missingText) return {false, *missingText};
            return {false};
        }
        return {true, bizData.at(key)};
    };
}

HandleBlock ModuleReply::modelHandle(const ModelSchema& schema) {
    // The schema is captured by reference, so it must outlive the handler; the other handlers copy
    // what they capture.
    return [&schema](const json& bizData) -> ResultList {
        ModelPtr model = schema.make();
        if (!model->fillWithJson(bizData)) return {false, std::string(kParseFailed)};
        return {true, model};
    };
}

std::optional<std::vector<ModelPtr>> ModuleReply::itemsOf(const json& bizData, const ModelSchema& schema) {
    std::vector<ModelPtr> list;
    // The visitor returns true even for an item that does not map, so false here can only come
    // from the shape of "items".
    const bool complete = eachItem(bizData, [&](const json& item) {
        ModelPtr model = schema.make();
        if (model->fillWithJson(item)) list.push_back(model);
        return true;
    });
    if (!complete) return std::nullopt;
    return list;
}

json ModuleReply::fieldsOf(const std::shared_ptr<BaseModel>& model) {
    json fields = model ? model->toDictionary() : json::object();
    if (!fields.is_object()) fields = json::object();
    return fields;
}

void ModuleReply::failOnMain(const FailureBlock& failure, const std::string& text) {
    if (!failure) return;
    pf::dispatchAsyncMain([failure, text] { failure(text); });
}

const json& ModuleReply::dataOrEmpty(const json& bizData) {
    // Static, because the caller gets a reference that must stay valid after the return.
    static const json empty = json::object();
    return bizData.is_null() ? empty : bizData;
}

bool ModuleReply::eachItem(const json& bizData, const std::function<bool(const json&)>& visit) {
    if (!bizData.is_object()) return true;
    auto items = bizData.find("items");
    if (items == bizData.end() || items->is_null()) return true;
    if (!items->is_array()) return false;
    // A stray element among rows is only dropped.
    if (!isRowList(*items)) return false;
    for (const auto& item : *items)
        if (!visit(item)) return false;
    return true;
}

bool ModuleReply::isRowList(const json& items) {
    // The empty test is needed since any_of is false on an empty list: [] and [1, {}] pass, [1, 2]
    // does not.
    return items.empty() || std::any_of(items.begin(), items.end(), [](const json& e) { return e.is_object(); });
}

}  // namespace kvr
