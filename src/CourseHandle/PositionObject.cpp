/*
 * Converts a normalised point to and from its JSON entry, refusing entries whose coordinates are
 * not finite numbers.
 */
#include "CourseHandle/PositionObject.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace kvr {

nlohmann::json PositionObject::toDictionary() const { return nlohmann::json{{"x", x}, {"y", y}}; }

std::optional<PositionObject> PositionObject::fromDictionary(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto x = entry.find("x");
    auto y = entry.find("y");
    if (x == entry.end() || y == entry.end() || !x->is_number() || !y->is_number()) return std::nullopt;
    // Integers are accepted as well and become doubles, so {"x": 0, "y": 0} is the centre, not a
    // missing point.
    const double px = x->get<double>(), py = y->get<double>();
    if (!std::isfinite(px) || !std::isfinite(py)) return std::nullopt;
    return PositionObject{px, py};
}

}  // namespace kvr
