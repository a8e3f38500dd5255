#include "BaseDatas/Helper/DataDefault.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/UserDefaults.h"

namespace kvr {

namespace {

pf::UserDefaults& store() { return pf::UserDefaults::standardUserDefaults(); }

std::string today() { return pf::DateFormatter::format(pf::Date::now(), "yyyy-MM-dd"); }

}  // namespace

std::string DataDefault::getRoleKeyWithRoleKeyIsPrivate(const std::shared_ptr<UserModel>& user,
                                                        const std::string& key, bool isPrivate) {
    if (isPrivate && user) return key + "_" + user->getUserId();
    return key;
}

std::string DataDefault::getRealKeyIsPrivate(const std::string& key, bool isPrivate) {
    return getRoleKeyWithRoleKeyIsPrivate(VNTGlobal::sharedVNTGlobal()->userModel(), key, isPrivate);
}

std::string DataDefault::getKeyWithRoleInfo(const std::string& key) { return getRealKeyIsPrivate(key, true); }

nlohmann::json DataDefault::objectForKeyIsPrivate(const std::string& key, bool isPrivate) {
    std::fprintf(stderr, "%s[行号:%d] key==%s\n", __func__, __LINE__, key.c_str());
    return store().objectForKey(getRealKeyIsPrivate(key, isPrivate));
}

void DataDefault::setObjectForKeyIsPrivate(const nlohmann::json& object, const std::string& key, bool isPrivate) {
    if (object.is_null()) return;
    store().setObjectForKey(object, getRealKeyIsPrivate(key, isPrivate));
}

std::int64_t DataDefault::integerForKeyIsPrivate(const std::string& key, bool isPrivate) {
    return store().integerForKey(getRealKeyIsPrivate(key, isPrivate));
}

void DataDefault::setIntegerForKeyIsPrivate(std::int64_t value, const std::string& key, bool isPrivate) {
    store().setIntegerForKey(value, getRealKeyIsPrivate(key, isPrivate));
}

bool DataDefault::boolForKeyIsPrivate(const std::string& key, bool isPrivate) {
    return store().boolForKey(getRealKeyIsPrivate(key, isPrivate));
}

void DataDefault::setBoolForKeyIsPrivate(bool value, const std::string& key, bool isPrivate) {
    store().setBoolForKey(value, getRealKeyIsPrivate(key, isPrivate));
}

std::optional<std::string> DataDefault::stringForKeyIsPrivate(const std::string& key, bool isPrivate) {
    auto value = store().objectForKey(getRealKeyIsPrivate(key, isPrivate));
    if (!value.is_string()) return std::nullopt;
    return value.get<std::string>();
}

void DataDefault::setStringForKeyIsPrivate(const std::optional<std::string>& value, const std::string& key,
                                           bool isPrivate) {
    if (!value) return;
    store().setStringForKey(*value, getRealKeyIsPrivate(key, isPrivate));
}

void DataDefault::removeWithKeyIsPrivate(const std::string& key, bool isPrivate) {
    store().removeObjectForKey(getRealKeyIsPrivate(key, isPrivate));
}

bool DataDefault::boolForTodayDoWithKeyIsPrivate(const std::string& key, bool isPrivate) {
    auto value = store().objectForKey(getRealKeyIsPrivate(key, isPrivate));
    if (!value.is_array() || value.empty()) return false;
    const auto& last = value.back();
    if (!last.is_string() || last.get<std::string>() != today()) return false;
    const auto& flag = value.front();
    if (flag.is_boolean()) return flag.get<bool>();
    if (flag.is_number()) return flag.get<double>() != 0;
    return false;
}

void DataDefault::setBoolForTodayDoForKeyIsPrivate(bool value, const std::string& key, bool isPrivate) {
    store().setObjectForKey(nlohmann::json::array({value, today()}), getRealKeyIsPrivate(key, isPrivate));
}

}  // namespace kvr
