#pragma once
// Small per-user settings as rows of "KeyValueTable" in the current user's database;
// values are kept as text. Reads never fail: a missing row gives 0, false or "".

#include <cstdint>
#include <memory>
#include <string>

#include "BaseDatas/Model/KeyValueModel.h"

namespace kvr {

class KeyValueService {
public:
    KeyValueService() = delete;

    static std::shared_ptr<KeyValueModel> getModelWithKey(const std::string& key);
    static std::int64_t getNSIntegerWithKey(const std::string& key);
    static bool getBoolWithKey(const std::string& key);
    static std::string getNSStringWithKey(const std::string& key);

    static bool saveWithKeyIntVal(const std::string& key, std::int64_t value);
    static bool saveWithKeyStringVal(const std::string& key, const std::string& value);
    static bool saveWithKeyBoolVal(const std::string& key, bool value);
    // Refuses a missing row or a blank key; stamps createDate.
    static bool saveModel(const std::shared_ptr<KeyValueModel>& model);
    static bool removeWithKey(const std::string& key);

    static bool saveModelToDb(const std::shared_ptr<KeyValueModel>& model);
    static std::shared_ptr<KeyValueModel> getKeyModleFromDbByKey(const std::string& key);
    static bool removeDbKeyModelByKey(const std::string& key);
};

}  // namespace kvr
