#pragma once
// Block actions and picture setters of buttons. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Control.h"
#include "Platform/UI/Geometry.h"

namespace ui {
class Button;
}

namespace kvr {

struct UIButtonCategory {
    // Keeps one block on the button (a later call replaces it) and sends the events to
    // callActionBlock; events of earlier calls stay registered and run the new block.
    static void handleControlEventWithBlock(ui::Button& button, ui::ControlEvents events, std::function<void()> block);
    static void callActionBlock(ui::Control& sender);
    // The app's own named picture for the normal state, inset to show centred at `imgSize`
    // within the button's frame of now.
    static void setButtonImgNameImgSize(ui::Button& button, const std::string& imgName, ui::Size imgSize);
    // Loads the address's picture for the state (a new address cancels the earlier load).
    static void setImageForStateWithURLString(const std::shared_ptr<ui::Button>& button, ui::ControlStates state,
                                              const std::string& urlString);
};

}  // namespace kvr
