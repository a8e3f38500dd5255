#pragma once
// A tab button: the image 2 points from the top, centred, the title under it in 14-point type.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class RVTabBarButton : public ui::Button {
public:
    static std::shared_ptr<RVTabBarButton> initWithFrame(const ui::Rect& frame) {
        return ui::make<RVTabBarButton>(frame);
    }
    void layoutSubviews() override;

protected:
    explicit RVTabBarButton(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
};

}  // namespace kvr
