#pragma once
// A button with its image at the top centre and its title over the whole button.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class RVImgTitleButton : public ui::Button {
public:
    static std::shared_ptr<RVImgTitleButton> initWithFrame(const ui::Rect& frame) {
        return ui::make<RVImgTitleButton>(frame);
    }
    void layoutSubviews() override;

protected:
    explicit RVImgTitleButton(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
};

}  // namespace kvr
