#include "BaseDatas/Model/CourseModel.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/CourseStatusModel.h"
#include "Platform/Foundation/Json.h"

namespace kvr {

using nlohmann::json;

const ModelSchema& CourseModel::schema() {
    using M = CourseModel;
    static const ModelSchema& s = *new ModelSchema(ModelSchema::of<M>("CourseModel", {
        {"sketchId", &M::sketchId_},
        {"scheduleId", &M::scheduleId_},
        {"title", &M::title_},
        {"teaId", &M::teaId_},
        {"teaName", &M::teaName_},
        {"teaHeadImg", &M::teaHeadImg_},
        {"stuId", &M::stuId_},
        {"stuName", &M::stuName_},
        {"stuHeadImg", &M::stuHeadImg_},
        {"beginDate", &M::beginDate_},
        {"endDate", &M::endDate_},
        {"complate", &M::complate_},
        {"status", &M::statusJson, &M::setStatusJson, kJson},
    }));
    return s;
}

OptText CourseModel::statusJson() const {
    json out = json::object();
    for (auto& [key, step] : status_)
        if (step) out[key] = step->toDictionary();
    return out.dump();
}

void CourseModel::setStatusJson(OptText text) {
    status_.clear();
    if (!text) return;
    json object = pf::Json::parse(*text).value_or(json(json::value_t::discarded));
    if (!object.is_object()) return;
    for (auto& [key, value] : object.items())
        if (auto step = BaseModel::modelWithJson<CourseStatusModel>(value)) status_[key] = step;
}

}  // namespace kvr
