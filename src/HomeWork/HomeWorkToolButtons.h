#pragma once
// The picture buttons of the homework screens' tool bars (annotation pens, checking marks).

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class Button;
class View;
}  // namespace ui

namespace kvr {

struct HomeWorkToolPictures {
    std::string icon;
    std::string iconSelected;  // also the highlighted picture
};

// One button a tool, added to `bar` in order; a tap runs `action` with the button.
std::vector<std::shared_ptr<ui::Button>> makeHomeWorkToolButtons(const std::shared_ptr<ui::View>& bar,
                                                                 const std::vector<HomeWorkToolPictures>& tools,
                                                                 const std::function<void(ui::Button&)>& action);

// The pictures of a tool list whose items carry `icon` and `iconSelected`.
template <class Tool>
std::vector<HomeWorkToolPictures> homeWorkToolPictures(const std::vector<Tool>& tools) {
    std::vector<HomeWorkToolPictures> pictures;
    pictures.reserve(tools.size());
    for (const auto& tool : tools) pictures.push_back({tool.icon, tool.iconSelected});
    return pictures;
}

}  // namespace kvr
