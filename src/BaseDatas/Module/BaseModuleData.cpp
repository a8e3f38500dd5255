/*
 * Supplies what the service clients share: the request signature, the stored account name, the
 * conversion of menu lists and the hand-over of a request to NetworkHelper. None of it keeps state
 * here; settings are read anew on each call.
 */
#include "BaseDatas/Module/BaseModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Model/NameValueModel.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

std::string BaseModuleData::getSingKeyValue() {
    return stringWithMD5(pf::Config::shared().string("security.signPrefix") + DataConfig::GET_APP_SECERT());
}

std::string BaseModuleData::stringWithMD5(const std::string& text) {
    // The digest covers the text as a C string.
    return pf::Crypto::md5Hex(std::string_view(text.c_str()));
}

std::optional<std::string> BaseModuleData::getAccountNo() {
    auto value = pf::UserDefaults::standardUserDefaults().objectForKey("userName");
    // A missing value or one that is not text both give none, so get() below cannot throw.
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

std::vector<std::shared_ptr<NameValueModel>> BaseModuleData::conversionMenuListDataWith(const nlohmann::json& list) {
    std::vector<std::shared_ptr<NameValueModel>> items;
    if (!list.is_array()) return items;
    for (const auto& entry : list) {
        if (!entry.is_object() || entry.empty()) continue;
        // Only the first pair counts; {"试听课": 1} gives the name 试听课 and the id 1.
        auto first = entry.begin();
        // The value is wrapped under a key of its own because the integer getter reads from an
        // object by key.
        nlohmann::json holder = {{"v", first.value()}};
        items.push_back(NameValueModel::initWithIdName(NSDictionaryCategory::getNSIntegerValueWithKey(holder, "v"),
                                                       first.key()));
    }
    return items;
}

RequestTaskPtr BaseModuleData::request(const std::string& path, const nlohmann::json& params, HandleBlock handle,
                                       const StartBlock& start, SuccessBlock success, FailureBlock failure) {
    if (start) start();
    return NetworkHelper::requestForModuleParamsHandleSuccessFailure(path, params, std::move(handle),
                                                                     std::move(success), std::move(failure));
}

}  // namespace kvr
