#pragma once
// What the settings rows share: the row of 44 points across the main screen, the grey of
// their secondary texts and the disclosure arrow centred vertically at the right.

#include <memory>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"

namespace kvr {

inline const ui::Color kSettingsRowGrey = ui::Color::rgb255(193, 192, 198);

inline ui::Rect settingsRowRect() { return ui::Rect(0, 0, ui::Screen::mainScreen().bounds().size.width, 44); }

inline std::shared_ptr<ui::ImageView> settingsRowArrow(ui::View& cell, ui::Float width) {
    auto arrow = ui::ImageView::create(ui::Rect(width - 25, 0, 15, 15));
    arrow->setImage(BaseHelper::themeImageWithImageName("arrow_right"));
    cell.addSubview(arrow);
    UIViewCategory::setUIViewMiddle(*arrow);
    return arrow;
}

}  // namespace kvr
