/*
 * Builds a row of buttons from buttonTexts and routes each tap to selectedButton, which updates
 * the selection, recolours the buttons and then tells the delegate. The texts, colours, font and
 * isMutil are read while the row is built, so they must be set before
 * initButtonWithBorderWidthBorderColor. A button's position among the subviews is its index.
 */
#include "PublicUIClass/Buttons/RVSwitchButton.h"

#include <algorithm>

#include "Platform/UI/Label.h"

namespace kvr {

void RVSwitchButton::init() {
    View::init();
    layer()->setCornerRadius(radius);
    setClipsToBounds(true);
}

void RVSwitchButton::initButtonWithBorderWidthBorderColor(ui::Float b, const ui::Color& c) {
    layer()->setBorderWidth(b);
    layer()->setBorderColor(c);
    // Walks a copy of the list, since removing a view changes the original.
    for (auto old = subviews(); const auto& view : old) view->removeFromSuperview();
    // The width below divides by the count.
    if (buttonTexts.empty()) return;
    const ui::Size size = frame().size;
    const auto n = static_cast<ui::Float>(buttonTexts.size());
    // Neighbours overlap by one border so that shared edges are not drawn double. Width 300, 3
    // buttons and border 3 give w = 100 + 2 = 102 and a step of 99, so the last button runs from
    // 198 to 300.
    const ui::Float w = size.width / n + (n - 1) * b / n;
    std::weak_ptr<RVSwitchButton> weak = sharedAs<RVSwitchButton>();
    for (std::size_t i = 0; i < buttonTexts.size(); ++i) {
        auto button = ui::Button::create(ui::Rect(static_cast<ui::Float>(i) * (w - b), 0, w, size.height));
        button->layer()->setBorderWidth(b);
        button->layer()->setBorderColor(c);
        // Single mode starts with button 0 on, matching the initial selectedIndex_; multiple mode
        // starts with none on.
        if (!isMutil && i == 0) {
            button->setSelected(true);
            selectedStatusButton(*button);
        } else {
            unSelectedStatusButton(*button);
        }
        button->titleLabel()->setFont(buttonTextFont);
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->selectedButton(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        button->setTitleForState(buttonTexts[i], ui::ControlStateNormal);
        addSubview(button);
    }
}

void RVSwitchButton::selectedStatusButton(ui::Button& button) const {
    button.setBackgroundColor(selectedButtonBackgroundColor);
    button.setTitleColorForState(selectedButtonTextColor, ui::ControlStateNormal);
}

void RVSwitchButton::unSelectedStatusButton(ui::Button& button) const {
    button.setBackgroundColor(buttonBackgroundColor);
    button.setTitleColorForState(buttonTextColor, ui::ControlStateNormal);
}

void RVSwitchButton::selectedButton(ui::Button& tapped) {
    const auto& buttons = subviews();
    auto it = std::find_if(buttons.begin(), buttons.end(), [&](const auto& v) { return v.get() == &tapped; });
    // A button that is not in this row changes nothing and is not reported.
    if (it == buttons.end()) return;
    selectedIndex_ = static_cast<std::int32_t>(it - buttons.begin());
    const std::string key = std::to_string(selectedIndex_);
    if (isMutil) {
        tapped.setSelected(!tapped.isSelected());
        if (tapped.isSelected()) {
            selectedStatusButton(tapped);
            mutilSelectedIndexDic_[key] = selectedIndex_;
        } else {
            unSelectedStatusButton(tapped);
            mutilSelectedIndexDic_.erase(key);
        }
    } else {
        for (const auto& view : buttons) {
            auto* button = dynamic_cast<ui::Button*>(view.get());
            if (!button) continue;
            button->setSelected(button == &tapped);
            if (button == &tapped)
                selectedStatusButton(*button);
            else
                unSelectedStatusButton(*button);
        }
    }
    // Runs after the state is updated, so the observer reads the new selection. Tapping the
    // already selected button in single mode reports again.
    if (auto observer = delegate()) observer->switchButtonClick(selectedIndex_);
}

std::vector<std::int32_t> RVSwitchButton::mutilSelectedIndex() const {
    std::vector<std::int32_t> out;
    // The keys are decimal text and sort as text, so indices 2 and 10 come out as 10, 2.
    for (const auto& [key, index] : mutilSelectedIndexDic_) out.push_back(index);
    return out;
}

}  // namespace kvr
