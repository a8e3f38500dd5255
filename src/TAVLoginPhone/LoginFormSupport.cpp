#include "TAVLoginPhone/LoginFormSupport.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "RVUtils/NSCategory/NSStringBase64.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace LoginFormSupport {

bool limitFieldText(ui::TextField& field, std::size_t limit) {
    const std::string text = field.text();
    if (pf::Text::length(text) <= limit) return true;
    if (field.markedTextRange()) return false;
    const pf::Range cut = pf::Text::rangeOfComposedCharacterSequenceAtIndex(text, limit);
    const std::size_t keep = cut.location == pf::Range::NotFound ? limit : cut.location;
    field.setText(pf::Text::substringToIndex(text, keep));
    return true;
}

void setMainButtonEnabled(ui::Button& button, bool enabled) {
    button.setEnabled(enabled);
    button.setBackgroundColor(enabled ? ThemeColorHelper::currentThemeColor() : ui::Color::fromHex("f0af60"));
}

std::shared_ptr<RVImageValueView> makeFormRow(const ui::Rect& frame, const std::string& iconName,
                                              const std::string& placeholder, ui::KeyboardType keyboard,
                                              bool secure) {
    auto row = RVImageValueView::initWithFrameImageSizeNeedBottomLine(frame, {20, 20}, true);
    row->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    row->setLineColor(ui::Color::fromHex("a0a0a0"));
    row->iconImgView()->setImage(BaseHelper::themeImageWithImageName(iconName));
    auto& field = *row->valueTextField();
    field.setPlaceholder(placeholder);
    field.setKeyboardType(keyboard);
    field.setSecureTextEntry(secure);
    field.setFont(ui::Font::systemFontOfSize(14));
    return row;
}

std::optional<std::string> passwordRuleMessage(const std::string& password) {
    const std::size_t length = pf::Text::length(NSStringCategory::trimWithSpace(password));
    if (length == 0) return "密码不能为空";
    if (length < 6) return "密码不能少于6位";
    if (length > kPasswordLengthLimit) return "密码不能大于18位";
    return std::nullopt;
}

bool isAcceptableMobile(const std::optional<std::string>& phone) {
    return !NSStringCategory::isNullOrEmpty(phone) && BaseHelper::isValidateMobile(*phone);
}

std::shared_ptr<ui::Button> makeCodeButton(const ui::Rect& codeRowFrame) {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    auto button = ui::Button::create({W - 108, codeRowFrame.origin.y + 9, 88, 30});
    button->setTitleForState("获取验证码", ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(13));
    button->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    button->layer()->setCornerRadius(4);
    return button;
}

ui::Float formContentHeight() {
    // The application frame leaves out the 20-point status bar.
    return ui::Screen::mainScreen().bounds().size.height - 20 - 44;
}

ui::Float stackWidth(const ui::ViewController& screen) {
    if (auto nav = screen.navigationController(); nav && nav->isViewLoaded()) {
        const ui::Float width = nav->viewIfLoaded()->bounds().size.width;
        if (width > 0) return width;
    }
    return ui::Screen::mainScreen().bounds().size.width;
}

std::string encryptedForLog(const std::string& text) {
    return NSStringBase64::encodeAES256WithInputKey(text, std::nullopt).value_or("");
}

}  // namespace LoginFormSupport

void VerifyCodeCountdown::start(std::shared_ptr<void> owner, StepBlock step, FinishBlock finished) {
    stop();
    stepBlock_ = std::move(step);
    finishBlock_ = std::move(finished);
    this->step();
    if (secondsLeft_ == kSeconds) return;  // ended in its first step
    // The timer keeps the owner (the screen) alive until the countdown ends.
    timer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [this, owner](pf::Timer&) { this->step(); });
}

void VerifyCodeCountdown::stop() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    secondsLeft_ = kSeconds;
}

void VerifyCodeCountdown::step() {
    --secondsLeft_;
    if (secondsLeft_ < 0) {
        auto finished = finishBlock_;
        stop();
        if (finished) finished();
        return;
    }
    if (stepBlock_) stepBlock_(secondsLeft_);
}

}  // namespace kvr
