/*
 * Maps a title and a list of label texts; the list crosses the field table as JSON text, dumped by
 * the getter and parsed back by the setter.
 */
#include "TAVDatas/Model/ExpResultItemModel.h"
#include "Platform/Foundation/Json.h"

#include <nlohmann/json.hpp>

namespace kvr {

const ModelSchema& ExpResultItemModel::schema() {
    using M = ExpResultItemModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("ExpResultItemModel", {
        {"title", &M::title_},
        {"detailItems", &M::detailItemsJson, &M::setDetailItemsJson, kJson},
    }));
    return s;
}

OptText ExpResultItemModel::detailItemsJson() const {
    nlohmann::json list = nlohmann::json::array();
    for (auto& text : detailItems_) list.push_back(text);
    return list.dump();
}

void ExpResultItemModel::setDetailItemsJson(OptText text) {
    detailItems_.clear();
    if (!text) return;
    // Text that does not parse becomes a discarded value, which is no array, so the list stays
    // empty.
    auto list = pf::Json::parse(*text).value_or(nlohmann::json(nlohmann::json::value_t::discarded));
    if (!list.is_array()) return;
    for (auto& e : list) {
        // ["a", null, 5] gives "a" and "5": nulls are dropped, other values keep their JSON text.
        if (e.is_string())
            detailItems_.push_back(e.get<std::string>());
        else if (!e.is_null())
            detailItems_.push_back(e.dump());
    }
}

}  // namespace kvr
