#pragma once
// One tool of the annotation bar: what it does (its title) and its two pictures.

#include <string>

namespace kvr {

struct HomeWorkCommentToolItem {
    std::string title;
    std::string icon;
    std::string iconSelected;
};

}  // namespace kvr
