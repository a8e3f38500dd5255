#include "TAVDatas/Module/TAVModuleReply.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

using nlohmann::json;

HandleBlock TAVModuleReply::alertHandle(std::optional<std::string> missingText) {
    return [missingText](const json& bizData) -> ResultList {
        if (!NSDictionaryCategory::ContainsKey(bizData, "alert")) {
            if (missingText) return {false, *missingText};
            return {false};
        }
        return {true, NSDictionaryCategory::getNSStringValueWithKey(bizData, "alert")};
    };
}

HandleBlock TAVModuleReply::modelHandle(const ModelSchema& schema) {
    return [&schema](const json& bizData) -> ResultList {
        ModelPtr model = schema.make();
        if (!model->fillWithJson(bizData)) return {false, std::string(kParseFailed)};
        return {true, model};
    };
}

std::vector<ModelPtr> TAVModuleReply::itemsOf(const json& bizData, const ModelSchema& schema) {
    std::vector<ModelPtr> list;
    if (!bizData.is_object()) return list;
    auto items = bizData.find("items");
    if (items == bizData.end() || !items->is_array()) return list;
    for (const auto& item : *items) {
        ModelPtr model = schema.make();
        if (model->fillWithJson(item)) list.push_back(model);
    }
    return list;
}

json TAVModuleReply::fieldsOf(const std::shared_ptr<BaseModel>& model) {
    json fields = model ? model->toDictionary() : json::object();
    if (!fields.is_object()) fields = json::object();
    return fields;
}

void TAVModuleReply::failOnMain(const FailureBlock& failure, const std::string& text) {
    if (!failure) return;
    pf::dispatchAsyncMain([failure, text] { failure(text); });
}

}  // namespace kvr
