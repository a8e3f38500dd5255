#include "CourseHandle/PositionObject.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace kvr {

nlohmann::json PositionObject::toDictionary() const { return nlohmann::json{{"x", x}, {"y", y}}; }

PositionObject PositionObject::fromDictionary(const nlohmann::json& entry) {
    if (!entry.is_object()) return {};
    auto x = entry.find("x");
    auto y = entry.find("y");
    if (x == entry.end() || y == entry.end() || !x->is_number() || !y->is_number()) return {};
    const double px = x->get<double>(), py = y->get<double>();
    if (!std::isfinite(px) || !std::isfinite(py)) return {};
    return {px, py};
}

}  // namespace kvr
