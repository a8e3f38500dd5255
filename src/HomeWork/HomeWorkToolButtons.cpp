/*
 * Builds a row of image buttons from pairs of picture names. The buttons are neither placed nor
 * sized here; that is left to the caller, who gets them in the order of `tools`, so index 2 is the
 * third tool.
 */
#include "HomeWork/HomeWorkToolButtons.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"

namespace kvr {

std::vector<std::shared_ptr<ui::Button>> makeHomeWorkToolButtons(const std::shared_ptr<ui::View>& bar,
                                                                 const std::vector<HomeWorkToolPictures>& tools,
                                                                 const std::function<void(ui::Button&)>& action) {
    std::vector<std::shared_ptr<ui::Button>> buttons;
    buttons.reserve(tools.size());
    for (const auto& tool : tools) {
        auto button = ui::Button::create();
        button->setImageForState(BaseHelper::themeImageWithImageName(tool.icon), ui::ControlStateNormal);
        button->setImageForState(BaseHelper::themeImageWithImageName(tool.iconSelected), ui::ControlStateSelected);
        // Pressing already shows the selected picture, before the tap is complete.
        button->setImageForState(BaseHelper::themeImageWithImageName(tool.iconSelected), ui::ControlStateHighlighted);
        // Each closure copies `action`, because the buttons outlive this call and the caller's
        // reference.
        button->addTargetActionForControlEvents(
            [action](ui::Control& sender) {
                if (auto b = dynamic_cast<ui::Button*>(&sender)) action(*b);
            },
            ui::ControlEventTouchUpInside);
        bar->addSubview(button);
        buttons.push_back(button);
    }
    return buttons;
}

}  // namespace kvr
