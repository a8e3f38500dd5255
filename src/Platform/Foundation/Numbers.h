#pragma once
// Conversions between the number kinds that stay defined for every input.

#include <cmath>
#include <cstdint>
#include <limits>

namespace pf {

// A real number as an integer, cut toward zero and held at the 64-bit limits (a cast of a
// value past them is undefined); NaN is 0.
inline std::int64_t saturatingInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace pf
