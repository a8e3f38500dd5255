#pragma once
// One stroke point in the board's resolution-free form: the offset from the board
// view's centre as a fraction of its width and height (-0.5 .. 0.5 inside the view).

#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct PositionObject {
    double x = 0;
    double y = 0;

    // {"x", "y"}.
    nlohmann::json toDictionary() const;
    // A point entry as it arrived; none for an entry without a finite number "x" and "y".
    static std::optional<PositionObject> fromDictionary(const nlohmann::json& entry);
};

}  // namespace kvr
