#include "TAVLoginPhone/ForgotPasswordViewControllerFor_iPhone.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVLoginPhone/SetupPasswordViewControllerFor_iPhone.h"

namespace kvr {

using namespace LoginFormSupport;

void ForgotPasswordViewControllerFor_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("找回密码");
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setupForDismissKeyboard();
}

void ForgotPasswordViewControllerFor_iPhone::createViews() {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, W, formContentHeight()});
    view()->addSubview(scrollView_);

    phoneNV_ = makeFormRow({20, 10, W - 40, 50}, "ico_account_number_t", "请输入手机号", ui::KeyboardType::PhonePad);
    phoneNV_->setFillBorderColor(ui::Color::fromHex("dcdcdc"));
    scrollView_->addSubview(phoneNV_);

    verificationNV_ = makeFormRow({20, UIViewCategory::getEndYwith(*phoneNV_, 1), W - 40, 50},
                                  "ico_verificationCode_number", "请输入验证码", ui::KeyboardType::PhonePad);
    UIViewCategory::setFrameWidth(*verificationNV_->valueTextField(), W - 88 - 10 - 80);
    scrollView_->addSubview(verificationNV_);

    getCodeButton_ = makeCodeButton(verificationNV_->frame());
    onTouchUpInside(*getCodeButton_, *this, &ForgotPasswordViewControllerFor_iPhone::getVerificationCode);
    scrollView_->addSubview(getCodeButton_);

    nextButton_ = ui::Button::create({20, UIViewCategory::getEndYwith(*verificationNV_, 20), W - 40, 40});
    nextButton_->setTitleForState("下一步", ui::ControlStateNormal);
    nextButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    // Enabled, though in the light colour, until the first edit.
    nextButton_->setBackgroundColor(ui::Color::fromHex("f0af60"));
    nextButton_->layer()->setCornerRadius(4);
    nextButton_->setClipsToBounds(true);
    onTouchUpInside(*nextButton_, *this, &ForgotPasswordViewControllerFor_iPhone::nextButtonAction);
    scrollView_->addSubview(nextButton_);

    std::weak_ptr<ForgotPasswordViewControllerFor_iPhone> weak = sharedAs<ForgotPasswordViewControllerFor_iPhone>();
    for (const auto& row : {phoneNV_, verificationNV_}) {
        auto& field = *row->valueTextField();
        field.setDelegate(sharedAs<ForgotPasswordViewControllerFor_iPhone>());
        onEditingChanged(field, *this, &ForgotPasswordViewControllerFor_iPhone::textFieldChanged);
    }
    phoneNV_->valueTextField()->setClearButtonClickBlock([weak](ClearButtonTextField&) {
        if (auto self = weak.lock()) {
            self->phontNumberStr_ = "";
            self->changeNextRegisterButtonControlState();
        }
    });
    verificationNV_->valueTextField()->setClearButtonClickBlock([weak](ClearButtonTextField&) {
        if (auto self = weak.lock()) {
            self->verificationCodeStr_ = "";
            self->changeNextRegisterButtonControlState();
        }
    });
}

void ForgotPasswordViewControllerFor_iPhone::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    scrollView_->RegisterKeyboardNotify();
}

void ForgotPasswordViewControllerFor_iPhone::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    dismissKeyboard();
    scrollView_->RemoveKeyboardNotify();
}

void ForgotPasswordViewControllerFor_iPhone::textFieldChanged(ui::TextField& field) {
    if (&field == phoneNV_->valueTextField().get()) {
        if (!limitFieldText(field, kMobileLengthLimit)) return;
        phontNumberStr_ = field.text();
    } else if (&field == verificationNV_->valueTextField().get()) {
        if (!limitFieldText(field, kCodeLengthLimit)) return;
        verificationCodeStr_ = field.text();
    }
    changeNextRegisterButtonControlState();
}

void ForgotPasswordViewControllerFor_iPhone::changeNextRegisterButtonControlState() {
    setMainButtonEnabled(*nextButton_, phontNumberStr_.value_or("").size() > 0 &&
                                           verificationCodeStr_.value_or("").size() > 0);
}

void ForgotPasswordViewControllerFor_iPhone::getVerificationCode() {
    view()->endEditing(true);
    if (!isAcceptableMobile(phontNumberStr_)) {
        BaseHelper::showProgressHudOnKeyBorderWithText("请输入正确手机号码");
        return;
    }
    requestForgotPasswordVerifyCodeWithPhone();
}

void ForgotPasswordViewControllerFor_iPhone::requestForgotPasswordVerifyCodeWithPhone() {
    std::weak_ptr<ForgotPasswordViewControllerFor_iPhone> weak = sharedAs<ForgotPasswordViewControllerFor_iPhone>();
    UserModuleData::sharedUserModuleData()->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
        *phontNumberStr_, 1, [] {},
        [weak](const std::string& alert, std::int64_t phoneExist) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::showProgressHudOnKeyBorderWithText(alert);
            // A number without an account gets no code, so no countdown either.
            if (phoneExist) self->startDurationTimer();
        },
        [](const std::string& message) { BaseHelper::showProgressHudOnKeyBorderWithText(message); });
}

void ForgotPasswordViewControllerFor_iPhone::startDurationTimer() {
    std::weak_ptr<ForgotPasswordViewControllerFor_iPhone> weak = sharedAs<ForgotPasswordViewControllerFor_iPhone>();
    countdown_.start(
        sharedAs<ForgotPasswordViewControllerFor_iPhone>(),
        [weak](int secondsLeft) {
            if (auto self = weak.lock()) self->updateCodeButtonForCountBackwards(secondsLeft);
        },
        [weak] {
            if (auto self = weak.lock()) self->stopDurationTimer();
        });
}

void ForgotPasswordViewControllerFor_iPhone::stopDurationTimer() {
    countdown_.stop();
    updateCodeButtonForNormal();
}

void ForgotPasswordViewControllerFor_iPhone::updateCodeButtonForCountBackwards(int secondsLeft) {
    getCodeButton_->setEnabled(false);
    getCodeButton_->setBackgroundColor(ui::Color::rgba(0.7373, 0.7373, 0.7373, 1));
    getCodeButton_->setTitleForState("(" + std::to_string(secondsLeft) + ")s再次获取", ui::ControlStateDisabled);
}

void ForgotPasswordViewControllerFor_iPhone::updateCodeButtonForNormal() {
    getCodeButton_->setTitleForState("重新获取", ui::ControlStateNormal);
    getCodeButton_->setEnabled(true);
    getCodeButton_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
}

std::optional<std::string> ForgotPasswordViewControllerFor_iPhone::validationParameters() const {
    if (!isAcceptableMobile(phontNumberStr_)) return "请输入正确手机号码";
    if (NSStringCategory::trimWithSpace(verificationCodeStr_.value_or("")).empty()) return "验证码不能为空";
    return std::nullopt;
}

void ForgotPasswordViewControllerFor_iPhone::nextButtonAction() {
    // Tapped before the code field was ever edited: nothing to check yet.
    if (!verificationCodeStr_) return;
    if (auto message = validationParameters()) {
        BaseHelper::showProgressHudOnKeyBorderWithText(*message);
        return;
    }
    std::weak_ptr<ForgotPasswordViewControllerFor_iPhone> weak = sharedAs<ForgotPasswordViewControllerFor_iPhone>();
    UserModuleData::sharedUserModuleData()->requestIsExistPhoneVerifyCodeStartSuccessFailure(
        *phontNumberStr_, *verificationCodeStr_,
        [] { BaseHelper::showProgressHudShowLoadingCanHide("正在验证", true, false); },
        [weak](const nlohmann::json&) {
            BaseHelper::hideProgressHud();
            auto self = weak.lock();
            if (!self) return;
            auto next = SetupPasswordViewControllerFor_iPhone::create();
            next->setSetupPasswordType(0);
            next->setPhoneNumber(self->phontNumberStr_.value_or(""));
            next->setVerifyCode(self->verificationCodeStr_.value_or(""));
            if (auto nav = self->navigationController()) nav->pushViewControllerAnimated(next, true);
        },
        [](const std::string& message) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
        });
}

}  // namespace kvr
