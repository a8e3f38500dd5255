#pragma once
// A button with its image at the top centre and its title under it, `pad` apart.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class UIButtonVertical : public ui::Button {
public:
    static std::shared_ptr<UIButtonVertical> initWithFrame(const ui::Rect& frame) {
        return ui::make<UIButtonVertical>(frame);
    }
    ui::Float pad = 0;
    void layoutSubviews() override;

protected:
    explicit UIButtonVertical(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
};

// Keeps the button's image view at its size with its top centre at (width / 2, top).
void placeImageAtTopCentre(ui::Button& button, ui::Float top);

}  // namespace kvr
