#include "TAVLoginPhone/SMSVerificationLoginViewFor_iPhone.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVLoginPhone/LoginFormSupport.h"

namespace kvr {

SMSVerificationLoginViewFor_iPhone::~SMSVerificationLoginViewFor_iPhone() { countdown_.stop(); }

void SMSVerificationLoginViewFor_iPhone::init() {
    BaseView::init();
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initUIViewsWithFrame(frame());
}

void SMSVerificationLoginViewFor_iPhone::initUIViewsWithFrame(const ui::Rect& frame) {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    const ui::Float W = screen.size.width, H = screen.size.height;
    auto self = sharedAs<SMSVerificationLoginViewFor_iPhone>();
    std::weak_ptr<SMSVerificationLoginViewFor_iPhone> weakSelf = self;

    scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, W, frame.size.height});
    scrollView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    addSubview(scrollView_);

    auto makeField = [&](const ui::Rect& rect, const std::string& placeholder, const std::string& icon) {
        auto field = ClearButtonTextField::initWithFrame(rect);
        field->setPlaceholder(placeholder);
        field->setKeyboardType(ui::KeyboardType::NumberPad);
        field->setFont(ui::Font::systemFontOfSize(14));
        field->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
        field->setLeftView(loginform::leftInputView(icon, {40, 50}));
        field->setLeftViewMode(ui::TextFieldViewMode::Always);
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self).lock());
        field->addTargetActionForControlEvents(
            [weakSelf](ui::Control& sender) {
                auto me = weakSelf.lock();
                if (auto f = dynamic_cast<ui::TextField*>(&sender); me && f) me->textFieldChanged(*f);
            },
            ui::ControlEventEditingChanged);
        scrollView_->addSubview(field);
        return field;
    };
    const ui::Color lineColor = UIColorCategory::colorWithHexadecimal("a0a0a0");

    phoneNumberTextField_ = makeField({20, 60, W - 40, 50}, "请输入手机号码", "ico_account_number_t");
    phoneNumberTextField_->setClearButtonClickBlock([weakSelf](ClearButtonTextField&) {
        if (auto me = weakSelf.lock()) {
            me->userNameStr_.clear();
            me->updateLoginButtonState();
        }
    });
    centreLineView_ =
        RealLineView::initWithFrameLineColor({20, phoneNumberTextField_->frame().maxY(), W - 40, 0.5}, lineColor);
    scrollView_->addSubview(centreLineView_);

    verificationCodeTextField_ =
        makeField({20, centreLineView_->frame().maxY() + 5, W - 130, 50}, "请输入验证码", "ico_verificationCode_number");
    verificationCodeTextField_->setClearButtonClickBlock([weakSelf](ClearButtonTextField&) {
        if (auto me = weakSelf.lock()) {
            me->verificationCodeStr_.clear();
            me->updateLoginButtonState();
        }
    });
    bottomLineView_ =
        RealLineView::initWithFrameLineColor({20, verificationCodeTextField_->frame().maxY(), W - 40, 0.5}, lineColor);
    scrollView_->addSubview(bottomLineView_);

    verificationCodeBtn_ = ui::Button::create(
        {verificationCodeTextField_->frame().maxX(), centreLineView_->frame().maxY() + 14, 88, 30});
    verificationCodeBtn_->setTitleForState(std::string("获取验证码"), ui::ControlStateNormal);
    verificationCodeBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    verificationCodeBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
    verificationCodeBtn_->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    verificationCodeBtn_->layer()->setCornerRadius(4);
    verificationCodeBtn_->setClipsToBounds(true);
    verificationCodeBtn_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->verificationCodeBtnAction();
        },
        ui::ControlEventTouchUpInside);
    scrollView_->addSubview(verificationCodeBtn_);

    loginBtn_ = loginform::mainButton({20, verificationCodeTextField_->frame().maxY() + 20, W - 40, 40}, "登 录");
    loginBtn_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->loginBtnAction();
        },
        ui::ControlEventTouchUpInside);
    scrollView_->addSubview(loginBtn_);

    accountPasswordLoginLabel_ = ui::Label::create({20, loginBtn_->frame().maxY() + 20, 110, 17});
    accountPasswordLoginLabel_->setText("账号密码登录");
    accountPasswordLoginLabel_->setTextAlignment(ui::TextAlignment::Left);
    accountPasswordLoginLabel_->setFont(ui::Font::systemFontOfSize(15));
    accountPasswordLoginLabel_->setTextColor(UIColorCategory::colorWithHexadecimal("315e8b"));
    accountPasswordLoginLabel_->setUserInteractionEnabled(true);
    accountPasswordLoginLabel_->addGestureRecognizer(ui::TapGestureRecognizer::create([weakSelf](ui::GestureRecognizer&) {
        if (auto me = weakSelf.lock()) me->accountPasswordLoginBtnAction();
    }));
    scrollView_->addSubview(accountPasswordLoginLabel_);

    // Placed by the screen height: with the hub's panel height it lies below the clipped
    // area, built and wired but not seen.
    otherLoginMethodsView_ = ThirdLoginCustomView::initWithFrame({0, H - 180, W, 120});
    otherLoginMethodsView_->setDelegate(std::weak_ptr<ThirdLoginCustomDelegate>(self));
    scrollView_->addSubview(otherLoginMethodsView_);

    const double buttonBottom = loginBtn_->frame().maxY() + 5;
    scrollView_->handleTextFieldWithKeyboardShowExtraHeightList(
        {phoneNumberTextField_, verificationCodeTextField_},
        {buttonBottom - phoneNumberTextField_->frame().maxY(), buttonBottom - verificationCodeTextField_->frame().maxY()});
}

void SMSVerificationLoginViewFor_iPhone::textFieldChanged(ui::TextField& field) {
    if (&field == verificationCodeTextField_.get()) {
        if (!LoginFormSupport::limitFieldText(field, kCodeLimit)) return;
        verificationCodeStr_ = field.text();
    } else if (&field == phoneNumberTextField_.get()) {
        if (!LoginFormSupport::limitFieldText(field, kPhoneLimit)) return;
        userNameStr_ = field.text();
    }
    updateLoginButtonState();
}

void SMSVerificationLoginViewFor_iPhone::updateLoginButtonState() {
    LoginFormSupport::setMainButtonEnabled(*loginBtn_, !verificationCodeStr_.empty() && !userNameStr_.empty());
}

bool SMSVerificationLoginViewFor_iPhone::verifyLoginParameters() {
    std::string message;
    if (loginform::isBlank(userNameStr_) || !BaseHelper::isValidateMobile(userNameStr_))
        message = "请输入正确的手机号码";
    else if (loginform::isBlank(verificationCodeStr_))
        message = "请输入验证码";
    if (message.empty()) return true;
    BaseHelper::showProgressHudWithText(message);
    return false;
}

void SMSVerificationLoginViewFor_iPhone::verificationCodeBtnAction() {
    if (loginform::isBlank(userNameStr_) || !BaseHelper::isValidateMobile(userNameStr_)) {
        BaseHelper::showProgressHudWithText("请输入正确的手机号码");
        return;
    }
    requestLoginVerifyCodeWithPhone(userNameStr_);
}

void SMSVerificationLoginViewFor_iPhone::requestLoginVerifyCodeWithPhone(const std::string& phone) {
    std::weak_ptr<SMSVerificationLoginViewFor_iPhone> weakSelf = sharedAs<SMSVerificationLoginViewFor_iPhone>();
    UserModuleData::sharedUserModuleData()->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
        phone, 1, nullptr,
        [weakSelf](const std::string& alert, std::int64_t phoneExist) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(alert);
            auto me = weakSelf.lock();
            if (me && phoneExist) me->startDurationTimer();
        },
        [weakSelf](const std::string& message) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(message);
            if (auto me = weakSelf.lock()) me->stopDurationTimer();
        });
}

void SMSVerificationLoginViewFor_iPhone::loginBtnAction() {
    if (!verifyLoginParameters()) return;
    if (auto delegate = delegate_.lock())
        delegate->loginResponseEeventWithAccountAndPasswordLoginType(userNameStr_, verificationCodeStr_,
                                                                     kLoginTypeVerifyCode);
}

void SMSVerificationLoginViewFor_iPhone::accountPasswordLoginBtnAction() {
    auto delegate = delegate_.lock();
    if (!delegate) return;
    phoneNumberTextField_->setText("");
    userNameStr_.clear();
    verificationCodeStr_.clear();
    verificationCodeTextField_->setText("");
    phoneNumberTextField_->resignFirstResponder();
    verificationCodeTextField_->resignFirstResponder();
    updateLoginButtonState();
    delegate->sideNavigationPushVCWithPushVCType(3);
}

void SMSVerificationLoginViewFor_iPhone::startDurationTimer() {
    // The countdown holds the panel until it ends; the button is disabled while it runs.
    std::weak_ptr<SMSVerificationLoginViewFor_iPhone> weak = sharedAs<SMSVerificationLoginViewFor_iPhone>();
    countdown_.start(
        sharedAs<SMSVerificationLoginViewFor_iPhone>(),
        [weak](int secondsLeft) {
            if (auto self = weak.lock()) self->updateCodeButtonForCountBackwards(secondsLeft);
        },
        [weak] {
            if (auto self = weak.lock()) self->updateCodeButtonForNormal();
        });
}

void SMSVerificationLoginViewFor_iPhone::updateCodeButtonForCountBackwards(int secondsLeft) {
    verificationCodeBtn_->setEnabled(false);
    verificationCodeBtn_->setBackgroundColor(ui::Color::rgba(0.7373, 0.7373, 0.7373, 1));
    char title[32];
    std::snprintf(title, sizeof title, "重新获取(%d)", secondsLeft);
    verificationCodeBtn_->setTitleForState(std::string(title), ui::ControlStateDisabled);
}

void SMSVerificationLoginViewFor_iPhone::stopDurationTimer() {
    countdown_.stop();
    updateCodeButtonForNormal();
}

void SMSVerificationLoginViewFor_iPhone::updateCodeButtonForNormal() {
    verificationCodeBtn_->setEnabled(true);
    verificationCodeBtn_->setBackgroundColor(ui::Color::rgba(0.8627, 0.4588, 0.2157, 1));
}

bool SMSVerificationLoginViewFor_iPhone::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

bool SMSVerificationLoginViewFor_iPhone::textFieldShouldChangeCharactersInRangeReplacementString(
    ui::TextField& textField, ui::TextRange, const std::string&) {
    // A code belongs to the number it was sent to.
    if (&textField == phoneNumberTextField_.get()) {
        verificationCodeTextField_->setText("");
        verificationCodeStr_.clear();
    }
    return true;
}

void SMSVerificationLoginViewFor_iPhone::requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                                                        const std::optional<std::string>& error) {
    loginform::forwardThirdLoginResult(delegate_.lock(), data, error);
}

}  // namespace kvr
