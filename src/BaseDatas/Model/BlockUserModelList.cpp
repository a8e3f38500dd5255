#include "BaseDatas/Model/BlockUserModelList.h"

#include <nlohmann/json.hpp>

namespace kvr {

const ModelSchema& BlockUserModelList::schema() {
    using M = BlockUserModelList;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("BlockUserModelList", {
        {"isAll", &M::isAll_, kOptional},
        {"users", &M::users_, kOptional},
    }));
    return s;
}

std::string BlockUserModelList::toJSONString() const {
    nlohmann::json dictionary = toDictionary();
    dictionary.erase("users");
    nlohmann::json users = nlohmann::json::array();
    for (auto& user : users_) {
        nlohmann::json entry = nlohmann::json::object();
        if (user && user->userId()) entry["userId"] = *user->userId();
        users.push_back(std::move(entry));
    }
    if (!users.empty()) dictionary["users"] = std::move(users);
    return dictionary.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kvr
