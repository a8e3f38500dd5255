#pragma once
// One mark of the checking bar: its name, its two pictures and the value the server keeps
// in the answer's "checked" (1 right, 2 wrong, 3 half right).

#include <cstdint>
#include <string>

namespace kvr {

struct HomeWorkCheckToolItem {
    std::string title;
    std::string icon;
    std::string iconSelected;
    std::int64_t status = 0;
};

}  // namespace kvr
