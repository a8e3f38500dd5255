/*
 * Fills a menu entry from a JSON object, leaving its texts as they were when the input is not an
 * object.
 */
#include "CourseCalendar/Notes/MenuModel.h"

#include <nlohmann/json.hpp>

namespace kvr {

std::shared_ptr<MenuModel> MenuModel::MenuModelWithDict(const nlohmann::json& dict) {
    auto model = create();
    model->initWithDict(dict);
    return model;
}

void MenuModel::initWithDict(const nlohmann::json& dict) {
    if (!dict.is_object()) return;
    auto text = [&](const char* key, std::string& out) {
        auto it = dict.find(key);
        // The type check comes before get, which would throw on a number or null.
        if (it != dict.end() && it->is_string()) out = it->get<std::string>();
    };
    text("imageName", imageName_);
    text("itemName", itemName_);
}

}  // namespace kvr
