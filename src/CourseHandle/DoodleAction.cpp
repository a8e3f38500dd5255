/*
 * Reads a whiteboard stroke from JSON, writes it back, and adds points while one is being drawn. A
 * received stroke is checked completely before it is returned, so callers get either a usable
 * stroke or null.
 */
#include "CourseHandle/DoodleAction.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "CourseHandle/PositionHandler.h"

namespace kvr {

namespace {

// The unsigned case comes first because is_number_integer is also true for unsigned values, and
// reading one above the int64 maximum would change it: 9223372036854775808 gives none. A fraction
// such as 4.0, a string or a boolean gives none too.
std::optional<std::int64_t> doodleIntegerMember(const nlohmann::json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end()) return std::nullopt;
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (it->is_number_integer()) return it->get<std::int64_t>();
    return std::nullopt;
}

}  // namespace

std::shared_ptr<DoodleAction> DoodleAction::initWithDictionary(const nlohmann::json& data) {
    if (!data.is_object()) return nullptr;
    auto actionType = doodleIntegerMember(data, "actionType");
    auto pageId = doodleIntegerMember(data, "pageId");
    auto type = doodleIntegerMember(data, "type");
    auto width = data.find("width");
    auto points = data.find("pointsArr");
    if (!actionType || !pageId || !type || width == data.end() || !width->is_number() || points == data.end() ||
        !points->is_array())
        return nullptr;
    const double w = width->get<double>();
    if (!std::isfinite(w)) return nullptr;
    auto stroke = create();
    stroke->actionType_ = *actionType;
    stroke->pageId_ = *pageId;
    stroke->type_ = *type;
    stroke->width_ = w;
    // An unusable point is dropped, not drawn at the centre; a stroke left without one is none.
    std::vector<PositionObject> list;
    list.reserve(points->size());
    // Order is kept: three entries whose second has a string for "x" leave the first and third.
    for (const auto& entry : *points)
        if (auto point = PositionObject::fromDictionary(entry)) list.push_back(*point);
    if (list.empty()) return nullptr;
    stroke->pointsArr_ = std::move(list);
    return stroke;
}

nlohmann::json DoodleAction::toDictionary() const {
    nlohmann::json points = nlohmann::json::array();
    // An unset list is written as an empty array, which initWithDictionary refuses, so only a
    // stroke with points survives the round trip.
    if (pointsArr_)
        for (const auto& point : *pointsArr_) points.push_back(point.toDictionary());
    return nlohmann::json{
        {"actionType", actionType_}, {"width", width_}, {"pageId", pageId_}, {"type", type_}, {"pointsArr", points}};
}

// A stroke from create() has no list, so setPointsArr must come first, if only with an empty
// vector. The point (300, 50) on a 400 x 200 view is stored as (0.25, -0.25).
void DoodleAction::addPointAndOriginalViewSize(ui::Point point, ui::Size size) {
    if (!pointsArr_) return;
    pointsArr_->push_back(PositionHandler::toLogicPositionWithLocationAndOrignialViewSize(point, size));
}

// The list order decides, not the bit value: type 324 (4 + 64 + 256) holds black and red and gives
// 256, red.
std::int64_t DoodleAction::colorBit() const {
    for (std::int64_t bit : {kTypeRed, kTypeBlack, kTypeBlue, kTypeGreen, kTypeOrange})
        if (type_ & bit) return bit;
    return 0;
}

}  // namespace kvr
