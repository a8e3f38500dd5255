#pragma once
// A button that sets its image and title side by side or one above the other, as one
// group centred in the button with a fixed spacing.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class KVRLayoutButton : public ui::Button {
public:
    // 0 image left of title, 1 title left of image, 2 image above title, 3 title above
    // image; any other value leaves both where the platform puts them.
    enum Style : unsigned { ImageLeft = 0, TitleLeft = 1, ImageTop = 2, TitleTop = 3 };

    static std::shared_ptr<KVRLayoutButton> initWithFrame(const ui::Rect& frame) {
        return ui::make<KVRLayoutButton>(frame);
    }

    unsigned layoutStyle = ImageLeft;
    ui::Float spacing = 8;

    void setImageForState(std::shared_ptr<ui::Image> image, ui::ControlStates state);
    void setTitleForState(std::optional<std::string> title, ui::ControlStates state);
    void layoutHorizontalWithLeftViewRightView(ui::View& left, ui::View& right) const;
    void layoutVerticalWithUpViewDownView(ui::View& up, ui::View& down) const;
    void layoutSubviews() override;

protected:
    explicit KVRLayoutButton(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
};

}  // namespace kvr
