#pragma once
// A segmented row of text buttons in one bordered, rounded frame: one selected at a time,
// or each toggling on its own in multiple mode.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/View.h"

namespace kvr {

class RVSwitchButtonDelegate {
public:
    virtual ~RVSwitchButtonDelegate() = default;
    // Optional: the index of the tapped button.
    virtual void switchButtonClick(std::int32_t index) { (void)index; }
};

class RVSwitchButton : public ui::View {
public:
    static std::shared_ptr<RVSwitchButton> initWithFrame(const ui::Rect& frame) {
        return ui::make<RVSwitchButton>(frame);
    }

    // Builds the buttons from the texts; with no texts nothing is built.
    void initButtonWithBorderWidthBorderColor(ui::Float borderWidth, const ui::Color& borderColor);
    void selectedButton(ui::Button& button);
    void selectedStatusButton(ui::Button& button) const;
    void unSelectedStatusButton(ui::Button& button) const;

    std::vector<std::string> buttonTexts;
    bool isMutil = false;
    ui::Color buttonBackgroundColor = ui::Color::whiteColor();
    ui::Color selectedButtonBackgroundColor = ui::Color::rgb255(0, 147, 221);
    ui::FontPtr buttonTextFont = ui::Font::systemFontOfSize(13);
    ui::Color buttonTextColor = ui::Color::rgb255(227, 227, 227);
    ui::Color selectedButtonTextColor = ui::Color::whiteColor();
    ui::Float radius = 4;

    std::shared_ptr<RVSwitchButtonDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<RVSwitchButtonDelegate>& delegate) { delegate_ = delegate; }
    std::int32_t selectedIndex() const { return selectedIndex_; }
    // In no fixed order.
    std::vector<std::int32_t> mutilSelectedIndex() const;

protected:
    explicit RVSwitchButton(const ui::Rect& frame) : View(frame) {}
    void init() override;

private:
    std::weak_ptr<RVSwitchButtonDelegate> delegate_;
    std::int32_t selectedIndex_ = 0;
    std::map<std::string, std::int32_t> mutilSelectedIndexDic_;
};

}  // namespace kvr
