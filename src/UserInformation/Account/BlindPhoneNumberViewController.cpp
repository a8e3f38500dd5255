/*
 * Binds a phone number to an account in two screens. The first collects a number and a code, asks
 * the server to send the code and then to check it, and goes on only if the number is not yet
 * registered. It hands the number to the second screen, which takes a password twice and sends
 * both with the stored social sign-in. Server answers arrive in callbacks that hold the screens
 * weakly, so each one checks that its screen still exists before touching it.
 */
#include "UserInformation/Account/BlindPhoneNumberViewController.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Model/BindAccountParam.h"
#include "BaseDatas/Model/ThirdLoginParam.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextInput.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "RVUtils/NSCategory/NSStringBase64.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

// On a tablet the 60 points are the margins of 30 on both sides, and the callers place the form at
// x 30 to match. On a phone the form takes the full width.
ui::Float bindingFormWidth() {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    return isPadDevice() ? BaseSplitViewController::detailColumnWidth() - 60 : W;
}

// Sets the state and the colour together. Change the two submit buttons through this, or one may
// look active while it ignores taps.
void styleEnabled(ui::Button& button, bool on) {
    button.setEnabled(on);
    button.setBackgroundColor(on ? ThemeColorHelper::currentThemeColor() : ui::Color::fromHex("c8c8c8"));
}

std::shared_ptr<RVImageValueView> bindingRow(const ui::Rect& frame, ui::Float separation, const std::string& placeholder,
                                             bool secure) {
    auto row = RVImageValueView::initWithFrameSeparationDistance(frame, separation);
    row->valueTextField()->setPlaceholder(placeholder);
    row->valueTextField()->setSecureTextEntry(secure);
    return row;
}

// Phone numbers go into the log only encrypted.
std::string encryptedForLog(const std::string& phone) {
    // If encryption gives no result, an empty text is logged, not the plain number.
    return NSStringBase64::encodeAES256WithInputKey(phone, std::nullopt).value_or("");
}

}  // namespace

void BlindPhoneNumberViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("绑定手机号");
    initUI();
    setupForDismissKeyboard();
}

void BlindPhoneNumberViewController::initUI() {
    const bool pad = isPadDevice();
    const ui::Float W = bindingFormWidth();
    auto font = ui::Font::systemFontOfSize(pad ? 15 : 14);
    // The width follows the measured title, and the code field, the divider and the button are all
    // placed from it. With W 375 and CW 100, the field ends at 249, the divider stands at 274 and
    // the button fills 275 to 375.
    const ui::Float CW = BaseHelper::sizeOfStringWithFont("获取验证码", font).width + 30;
    // The height of 91 holds two rows of 44 and three lines of 1: lines at 0, 45 and 90, rows at 1
    // and 46.
    containView_ = ui::View::create({pad ? 30.0 : 0.0, 20, W, 91});
    containView_->setBackgroundColor(ui::Color::whiteColor());
    if (pad) {
        containView_->layer()->setCornerRadius(6);
        containView_->setClipsToBounds(true);
    }
    phoneNV_ = bindingRow({0, 1, W, 44}, 0, "输入手机号", false);
    verificationNV_ = bindingRow({0, 46, W - CW - 26, 44}, 0, "输入验证码", false);
    // Weak, because the screen owns the controls and the controls own these handlers; a strong
    // pointer in a handler would keep the screen alive in a circle.
    std::weak_ptr<BlindPhoneNumberViewController> weak = sharedAs<BlindPhoneNumberViewController>();
    for (const auto& [row, phoneRow] : {std::pair{phoneNV_, true}, std::pair{verificationNV_, false}}) {
        row->setFillBorderColor(ui::Color::clear());
        auto field = row->valueTextField();
        field->setKeyboardType(ui::KeyboardType::PhonePad);
        field->setDelegate(sharedAs<BlindPhoneNumberViewController>());
        // Copied to a plain variable because C++17 does not let a lambda capture a structured
        // binding.
        const bool isPhone = phoneRow;
        field->addTargetActionForControlEvents(
            [weak, isPhone](ui::Control& c) {
                auto self = weak.lock();
                auto f = dynamic_cast<ui::TextField*>(&c);
                if (!self || !f) return;
                // The two handlers differ by one letter: textFieldChanged stores the phone number,
                // textFieldChange stores the code.
                if (isPhone) self->textFieldChanged(*f);
                else self->textFieldChange(*f);
            },
            ui::ControlEventEditingChanged);
        containView_->addSubview(row);
    }
    getCodeButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    getCodeButton_->setFrame({W - CW, 47, CW, 40});
    getCodeButton_->layer()->setCornerRadius(4);
    getCodeButton_->setTitleForState("获取验证码", ui::ControlStateNormal);
    getCodeButton_->titleLabel()->setFont(font);
    getCodeButton_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    getCodeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->getVerificationCode();
        },
        ui::ControlEventTouchUpInside);
    containView_->addSubview(getCodeButton_);
    for (const ui::Rect& line : {ui::Rect{0, 0, W, 1}, ui::Rect{10, 45, W - 10, 1}, ui::Rect{W - CW - 1, 50, 1, 34},
                                 ui::Rect{0, 90, W, 1}}) {
        auto v = ui::View::create(line);
        v->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        containView_->addSubview(v);
    }
    view()->addSubview(containView_);
    nextRegisterButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    nextRegisterButton_->setFrame({pad ? 30.0 : 10.0, containView_->frame().maxY() + (pad ? 50 : 20), pad ? W : W - 20, 45});
    nextRegisterButton_->layer()->setCornerRadius(4);
    nextRegisterButton_->setClipsToBounds(true);
    nextRegisterButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    nextRegisterButton_->setTitleForState("下一步", ui::ControlStateNormal);
    nextRegisterButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    // Starts disabled, as both texts are still empty; the change handlers switch it on.
    styleEnabled(*nextRegisterButton_, false);
    nextRegisterButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->nextStepButtonAction();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(nextRegisterButton_);
}

// Keeps the text as typed. Blanks are trimmed where the text is used, so the field is not
// rewritten under the user's cursor.
void BlindPhoneNumberViewController::textFieldChanged(ui::TextField& field) {
    phoneNum_ = field.text();
    changeNextRegisterButtonControlState();
}

void BlindPhoneNumberViewController::textFieldChange(ui::TextField& field) {
    code_ = field.text();
    changeNextRegisterButtonControlState();
}

// Asked before an edit is applied, and it lets every edit through. For the phone field it clears
// the code's text and code_ together, so the two agree without waiting for a change event from the
// code field.
bool BlindPhoneNumberViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                            ui::TextRange,
                                                                                            const std::string&) {
    // A new number needs a new code.
    if (&textField == phoneNV_->valueTextField().get()) {
        verificationNV_->valueTextField()->setText("");
        code_.clear();
    }
    return true;
}

// Counts characters only: 6 for the code and 11 for the number, after trimming. "12345 " counts as
// 5 and keeps the button off, while eleven letters would switch it on; the form of the number is
// checked when a button is tapped.
void BlindPhoneNumberViewController::changeNextRegisterButtonControlState() {
    const bool ready = pf::Text::length(NSStringCategory::trimWithSpace(code_)) == 6 &&
                       pf::Text::length(NSStringCategory::trimWithSpace(phoneNum_)) == 11;
    styleEnabled(*nextRegisterButton_, ready);
}

void BlindPhoneNumberViewController::getVerificationCode() {
    view()->endEditing(true);
    // What is checked is what is sent: the number without surrounding blanks.
    const std::string phone = NSStringCategory::trimWithSpace(phoneNum_);
    if (NSStringCategory::isNullOrEmpty(phone) || !BaseHelper::isValidateMobile(phone)) {
        BaseHelper::showProgressHudWithText("请输入正确手机号码");
        return;
    }
    // Started before the request, so the button is already disabled while the answer is pending
    // and a second tap cannot ask for another code. On success the countdown runs on; a failure
    // cuts it short.
    startDurationTimer();
    LogService::reportWithIdKeywordText(5000000, "获取验证码", encryptedForLog(phone));
    std::weak_ptr<BlindPhoneNumberViewController> weak = sharedAs<BlindPhoneNumberViewController>();
    UserModuleData::sharedUserModuleData()->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
        phone, 0, nullptr,
        [phone](const std::string&, std::int64_t) {
            // The number is captured by value, since the local variable is gone by the time the
            // answer comes. The message names the number the code went to, even if the field has
            // changed since.
            BaseHelper::showProgressHudWithText("已发送验证码到『" + phone + "』，请注意查收");
        },
        [weak](const std::string& message) {
            // The message needs no screen and is shown in either case; only the countdown reset
            // does.
            BaseHelper::showProgressHudWithText(message);
            if (auto s = weak.lock()) s->stopDurationTimer();
        });
}

// Counts one step at once, so the button changes on the tap and not a second later. The timer is
// created only if that step left the button disabled, that is, if the count had not already run
// out.
void BlindPhoneNumberViewController::startDurationTimer() {
    updateCodeButtonForCountBackwards();
    if (!getCodeButton_->isEnabled()) {
        // The countdown ends with the screen: the timer does not keep it alive.
        std::weak_ptr<BlindPhoneNumberViewController> weak = sharedAs<BlindPhoneNumberViewController>();
        durationTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1, true, [weak](pf::Timer& timer) {
            if (auto self = weak.lock())
                self->updateCodeButtonForCountBackwards();
            else
                timer.invalidate();
        });
    }
}

// The countdown text is set for the disabled state only. The normal title stays untouched
// underneath and shows again as soon as the button is enabled.
void BlindPhoneNumberViewController::updateCodeButtonForCountBackwards() {
    getCodeButton_->setEnabled(false);
    getCodeButton_->setTitleColorForState(ui::Color::rgb255(136, 136, 136), ui::ControlStateNormal);
    // From 60, the tap itself shows 59, the tick at 59 seconds shows 0, and the tick at 60 seconds
    // reaches -1 and stops the countdown. The button is thus blocked for about a minute.
    --timerMaxSeconds_;
    getCodeButton_->setTitleForState("重新获取(" + std::to_string(timerMaxSeconds_) + ")", ui::ControlStateDisabled);
    if (timerMaxSeconds_ < 0) stopDurationTimer();
}

// The timer is invalidated before the pointer is dropped, because afterwards there would be no
// handle left to stop it with. Calling this without a timer only resets the count and the button.
void BlindPhoneNumberViewController::stopDurationTimer() {
    if (durationTimer_) durationTimer_->invalidate();
    durationTimer_.reset();
    // A stopped countdown, finished or cut short by a failed request, starts again from 60.
    timerMaxSeconds_ = 60;
    updateCodeButtonForNormal();
}

void BlindPhoneNumberViewController::updateCodeButtonForNormal() {
    getCodeButton_->setEnabled(true);
    getCodeButton_->setBackgroundColor(ui::Color::whiteColor());
    // The countdown greys the colour of the normal state too, so enabling the button alone would
    // leave it grey.
    getCodeButton_->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
}

// Checks again when tapped, because the button's rule looked only at lengths. The first failed
// check shows its message and ends the step without a request.
void BlindPhoneNumberViewController::nextStepButtonAction() {
    view()->endEditing(true);
    // The button's rule trims both texts; the check and the request take the same texts.
    const std::string phone = NSStringCategory::trimWithSpace(phoneNum_);
    const std::string code = NSStringCategory::trimWithSpace(code_);
    if (NSStringCategory::isNullOrEmpty(phone) || !BaseHelper::isValidateMobile(phone)) {
        BaseHelper::showProgressHudWithText("请输入正确手机号码");
        return;
    }
    if (code.empty()) {
        BaseHelper::showProgressHudWithText("验证码不能为空");
        return;
    }
    // The trimmed number replaces the typed one before the request, because the success path reads
    // phoneNum_ for the log and for the next screen.
    phoneNum_ = phone;
    std::weak_ptr<BlindPhoneNumberViewController> weak = sharedAs<BlindPhoneNumberViewController>();
    UserModuleData::sharedUserModuleData()->requestIsExistPhoneVerifyCodeStartSuccessFailure(
        phone, code, [] { BaseHelper::showProgressHudShowLoadingCanHide("正在验证...", true, false); },
        [weak](const nlohmann::json& exists) {
            // Done before the screen is looked up, so the loading display also goes away when the
            // user has already left.
            BaseHelper::hideProgressHud();
            auto self = weak.lock();
            if (!self) return;
            // Accepts both forms of answer: true or 1 means taken, false or 0 means free. The type
            // is tested before each get, since nlohmann::json throws when asked for a value of the
            // wrong type.
            const bool taken = exists.is_boolean() ? exists.get<bool>() : exists.is_number() && exists.get<double>() != 0;
            if (taken) {
                // Closing the alert leaves this screen. It may be tapped much later, so the screen
                // is looked up again at that moment.
                auto close = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
                    if (auto s = weak.lock()) s->popViewController();
                });
                KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
                    "该手机号码已注册Kivora账号，暂时无法绑定，您可以直接使用该手机号码登录", close)
                    ->show();
                return;
            }
            LogService::reportWithIdKeywordText(5000001, "绑定手机-验证通过", encryptedForLog(self->phoneNum_));
            self->goToBlindPhoneNum();
        },
        [](const std::string& message) { BaseHelper::showProgressHudWithText(message); });
}

// The number is set before the push, as the password screen has no field for it and sends it as
// given. Without a navigation controller nothing is shown and the new screen is dropped.
void BlindPhoneNumberViewController::goToBlindPhoneNum() {
    auto next = SettingPasswordViewController::create();
    next->setPhoneNum(phoneNum_);
    if (navigationController()) navigationController()->pushViewControllerAnimated(next, true);
}

void SettingPasswordViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("设置密码");
    setupForDismissKeyboard();
    const bool pad = isPadDevice();
    const ui::Float B = bindingFormWidth();
    const ui::Float x = pad ? 30 : 0;
    firstNV_ = bindingRow({x, pad ? 30.0 : 15.0, B, 44}, 10, "请输入6-18位密码", true);
    // Starts one point above the first row's lower edge so that the two borders fall on one line:
    // on a tablet the first row ends at 74 and the second begins at 73.
    secondNV_ = bindingRow({x, firstNV_->frame().maxY() - 1, B, 44}, 10, "请再次输入密码", true);
    std::weak_ptr<SettingPasswordViewController> weak = sharedAs<SettingPasswordViewController>();
    long tag = 0;
    for (const auto& row : {firstNV_, secondNV_}) {
        row->setFillBorderColor(ui::Color::fromHex("dcdcdc"));
        auto field = row->valueTextField();
        // The first field gets tag 0 and the repeat gets tag 1.
        field->setTag(tag++);
        field->setDelegate(sharedAs<SettingPasswordViewController>());
        field->addTargetActionForControlEvents(
            [weak](ui::Control& c) {
                auto self = weak.lock();
                if (auto f = dynamic_cast<ui::TextField*>(&c); self && f) self->textFieldChanged(*f);
            },
            ui::ControlEventEditingChanged);
        // An emptied field can no longer meet the length rule, so the button is switched off
        // directly. finishButton_ is created only after this loop; that works because the block
        // reads the member when it runs, not when it is set.
        field->setClearButtonClickBlock([weak](ClearButtonTextField&) {
            if (auto self = weak.lock()) styleEnabled(*self->finishButton_, false);
        });
        view()->addSubview(row);
    }
    finishButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    finishButton_->setFrame({pad ? 30.0 : 20.0, secondNV_->frame().maxY() + (pad ? 50 : 20), pad ? B : B - 40, 45});
    finishButton_->layer()->setCornerRadius(4);
    finishButton_->setClipsToBounds(true);
    finishButton_->setTitleForState("完成", ui::ControlStateNormal);
    finishButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    styleEnabled(*finishButton_, false);
    finishButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->finishButtonAction();
        },
        ui::ControlEventTouchUpInside);
    view()->addSubview(finishButton_);
}

// Reads both fields, whichever one changed, since the rule spans them: at least 6 characters each,
// and equal. The upper limit is not part of it, so two equal texts of 20 characters enable the
// button and are turned down on submit with a message.
void SettingPasswordViewController::textFieldChanged(ui::TextField&) {
    const std::string first = firstNV_->valueTextField()->text(), second = secondNV_->valueTextField()->text();
    styleEnabled(*finishButton_, pf::Text::length(first) >= 6 && pf::Text::length(second) >= 6 && first == second);
}

// Checks run from the form to the stored sign-in, and each failure ends the submit. Short or
// differing texts only switch the button off; a password that is too long or a missing sign-in is
// explained with a message.
void SettingPasswordViewController::finishButtonAction() {
    dismissKeyboard();
    const std::string first = firstNV_->valueTextField()->text(), second = secondNV_->valueTextField()->text();
    // The button's rule and the placeholder's limit hold at submit, whatever was pasted or set.
    if (pf::Text::length(first) < 6 || pf::Text::length(second) < 6 || first != second) {
        styleEnabled(*finishButton_, false);
        return;
    }
    if (pf::Text::length(first) > 18) {
        BaseHelper::showProgressHudWithText("密码长度不能超过18位");
        return;
    }
    // The binding belongs to a social sign-in: without its stored open id there is nothing to bind.
    auto third = UserModuleData::sharedUserModuleData()->getThirdLoginParamFromDisk();
    // The null test comes first and guards the access after it. value_or makes a missing open id
    // and an empty one the same case.
    if (!third || NSStringCategory::isNullOrEmpty(third->openId().value_or(""))) {
        BaseHelper::showProgressHudWithText(kNoSocialSignInText);
        return;
    }
    auto param = BindAccountParam::create();
    // Joins three sources: the identity and its type from the stored sign-in, the number from the
    // previous screen, and the password from the field. The password is not trimmed, so blanks in
    // it count.
    param->setOpenId(third->openId());
    param->setType(third->type());
    param->setPhone(phoneNum_);
    param->setPassword(firstNV_->valueTextField()->text());
    std::weak_ptr<SettingPasswordViewController> weak = sharedAs<SettingPasswordViewController>();
    UserModuleData::sharedUserModuleData()->requestBindUserAccountStartSuccessFailure(
        param,
        [weak] {
            // This loading display belongs to the screen's own view, so both answers below must
            // hide it on that same view.
            if (auto self = weak.lock()) BaseHelper::showProgressLoadingInView(self->view());
        },
        [weak](const std::string& text) {
            // The screen stays locked for the whole handler. The message and the notification go
            // out even if the user has left, as the binding has succeeded either way; only hiding
            // the display and going back need the screen.
            auto self = weak.lock();
            if (self) BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(text);
            pf::NotificationCenter::defaultCenter().postNotificationName("cn.brelo.kvr.BindingPhoneNotification");
            // The target screen is named by a string, so a rename of that screen has to be
            // repeated here by hand.
            if (self) self->popToViewControllerNameActionBlock("AccountManagerViewController", [](const auto&) {});
        },
        [weak](const std::string& message) {
            // The screen and both passwords stay as they are, so the user can submit again.
            if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
    // Logged once the request has been handed over, whatever its answer, so an entry here does not
    // mean that the binding succeeded.
    LogService::reportWithIdKeywordText(5000007, "绑定手机-设置密码", "");
}

}  // namespace kvr
