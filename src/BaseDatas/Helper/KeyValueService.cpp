#include "BaseDatas/Helper/KeyValueService.h"

#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Helper/TextNumber.h"

namespace kvr {

std::shared_ptr<KeyValueModel> KeyValueService::getModelWithKey(const std::string& key) {
    return getKeyModleFromDbByKey(key);
}

std::int64_t KeyValueService::getNSIntegerWithKey(const std::string& key) {
    auto model = getModelWithKey(key);
    return model ? TextNumber::integerValue(model->val().value_or("")) : 0;
}

bool KeyValueService::getBoolWithKey(const std::string& key) {
    auto model = getModelWithKey(key);
    return model && TextNumber::boolValue(model->val().value_or(""));
}

std::string KeyValueService::getNSStringWithKey(const std::string& key) {
    auto model = getModelWithKey(key);
    return model ? model->val().value_or("") : "";
}

bool KeyValueService::saveWithKeyIntVal(const std::string& key, std::int64_t value) {
    return saveModelToDb(KeyValueModel::createWithKeyValRemark(key, std::to_string(value), "int"));
}

bool KeyValueService::saveWithKeyStringVal(const std::string& key, const std::string& value) {
    return saveModelToDb(KeyValueModel::createWithKeyValRemark(key, value, "string"));
}

bool KeyValueService::saveWithKeyBoolVal(const std::string& key, bool value) {
    return saveModelToDb(KeyValueModel::createWithKeyValRemark(key, value ? "1" : "0", "bool"));
}

bool KeyValueService::saveModel(const std::shared_ptr<KeyValueModel>& model) {
    if (!model || !model->key() || TextNumber::isBlank(*model->key())) return false;
    model->setCreateDate(pf::Date::now());
    return saveModelToDb(model);
}

bool KeyValueService::removeWithKey(const std::string& key) { return removeDbKeyModelByKey(key); }

bool KeyValueService::saveModelToDb(const std::shared_ptr<KeyValueModel>& model) {
    return model && SQLiteMapper::save(*model);
}

std::shared_ptr<KeyValueModel> KeyValueService::getKeyModleFromDbByKey(const std::string& key) {
    return SQLiteMapper::searchOneAs<KeyValueModel>(DbCondition::columnsEqual({{"key", key}}));
}

bool KeyValueService::removeDbKeyModelByKey(const std::string& key) {
    return SQLiteMapper::deleteWhere(KeyValueModel::schema(), DbCondition::columnsEqual({{"key", key}}));
}

}  // namespace kvr
