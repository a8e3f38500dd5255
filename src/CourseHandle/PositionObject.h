#pragma once
// One stroke point in the board's resolution-free form: the offset from the board
// view's centre as a fraction of its width and height (-0.5 .. 0.5 inside the view).

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct PositionObject {
    double x = 0;
    double y = 0;

    // {"x", "y"}.
    nlohmann::json toDictionary() const;
    // A point entry as it arrived; an entry without a usable "x" or "y" reads as the
    // board's centre (0, 0).
    static PositionObject fromDictionary(const nlohmann::json& entry);
};

}  // namespace kvr
