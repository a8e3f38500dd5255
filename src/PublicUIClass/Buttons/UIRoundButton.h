#pragma once
// A rounded button with a one-point border whose colour follows its selected state.

#include <memory>

#include "Platform/UI/Button.h"

namespace kvr {

class UIRoundButton : public ui::Button {
public:
    static std::shared_ptr<UIRoundButton> initWithFrameTitleColorSelectTitleColorBorderColorSelectedBColor(
        const ui::Rect& frame, const ui::Color& titleColor, const ui::Color& selectTitleColor,
        const ui::Color& borderColor, const ui::Color& selectedBColor);

    ui::Color bordColor;
    ui::Color selectedBordColor;

    void layoutSubviews() override;

protected:
    explicit UIRoundButton(const ui::Rect& frame) : Button(frame, ui::ButtonType::Custom) {}
};

}  // namespace kvr
