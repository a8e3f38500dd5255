/*
 * Builds the password sign-in form, mirrors its two fields into held strings and passes the user's
 * choices to the hub through a weak delegate. Typing runs through textFieldChanged, which limits
 * the text, stores it and refreshes the button; a tap on the button validates the stored strings,
 * not the fields, before handing them over. Code that sets a field's text must therefore set the
 * matching string and refresh the button as well. The links and the sheet end in numbered routes
 * that the hub resolves.
 */
#include "TAVLoginPhone/LoginViewFor_iPhone.h"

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

void LoginViewFor_iPhone::init() {
    BaseView::init();
    setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    initUIViewsWithFrame(frame());
}

void LoginViewFor_iPhone::initUIViewsWithFrame(const ui::Rect& frame) {
    // The width comes from the screen and only the height from the frame passed in, so a narrower
    // frame would not narrow the form.
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    auto self = sharedAs<LoginViewFor_iPhone>();
    // Handlers stored in the subviews capture this weak handle; a strong one would tie the view to
    // controls it owns itself, and neither would be released.
    std::weak_ptr<LoginViewFor_iPhone> weakSelf = self;

    scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, W, frame.size.height});
    scrollView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    addSubview(scrollView_);

    auto makeField = [&](const ui::Rect& rect, const std::string& placeholder, const std::string& icon) {
        auto field = ClearButtonTextField::initWithFrame(rect);
        field->setPlaceholder(placeholder);
        field->setTextColor(UIColorCategory::colorWithHexadecimal("333333"));
        field->setFont(ui::Font::systemFontOfSize(14));
        field->setDelegate(std::weak_ptr<ui::TextFieldDelegate>(self).lock());
        field->setLeftView(loginform::leftInputView(icon, {40, 44}));
        field->setLeftViewMode(ui::TextFieldViewMode::Always);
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

    // Rows are placed from the bottom of the one above: this field ends at 110, line1 at 110.5,
    // the password field runs from 115.5 to 165.5, line2 ends at 166 and the button spans 186 to
    // 226.
    userNameTextField_ = makeField({20, 60, W - 40, 50}, "请输入手机号码", "ico_account_number_t");
    userNameTextField_->setKeyboardType(ui::KeyboardType::NumberPad);
    // The clear button empties the held string directly, so a cleared account disables the sign-in
    // button without relying on an edit event.
    userNameTextField_->setClearButtonClickBlock([weakSelf](ClearButtonTextField&) {
        if (auto me = weakSelf.lock()) {
            me->phoneNumberStr_.clear();
            me->updateLoginButtonState();
        }
    });
    auto line1 = RealLineView::initWithFrameLineColor({20, userNameTextField_->frame().maxY(), W - 40, 0.5}, lineColor);
    scrollView_->addSubview(line1);

    passwordTextField_ = makeField({20, line1->frame().maxY() + 5, W - 40, 50}, "请输入密码", "ico_password_t");
    passwordTextField_->setSecureTextEntry(true);
    passwordTextField_->setClearButtonClickBlock([weakSelf](ClearButtonTextField&) {
        if (auto me = weakSelf.lock()) {
            me->userPasswordStr_.clear();
            me->updateLoginButtonState();
        }
    });
    auto line2 =
        RealLineView::initWithFrameLineColor({20, passwordTextField_->frame().maxY(), W - 40, 0.5}, lineColor);
    scrollView_->addSubview(line2);

    loginBtn_ = loginform::mainButton({20, line2->frame().maxY() + 20, W - 40, 40}, "登 录");
    loginBtn_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            if (auto me = weakSelf.lock()) me->loginBtnAction();
        },
        ui::ControlEventTouchUpInside);
    scrollView_->addSubview(loginBtn_);

    // Builds one tappable label. The action receives the view as an argument, so the lambdas
    // passed in below need no capture of their own and cannot prolong its life.
    auto link = [&](const ui::Rect& rect, const std::string& text, ui::TextAlignment alignment,
                    std::function<void(LoginViewFor_iPhone&)> action) {
        auto label = ui::Label::create(rect);
        label->setText(text);
        label->setTextAlignment(alignment);
        label->setFont(ui::Font::systemFontOfSize(15));
        label->setTextColor(UIColorCategory::colorWithHexadecimal("315e8b"));
        label->setUserInteractionEnabled(true);
        label->addGestureRecognizer(ui::TapGestureRecognizer::create([weakSelf, action](ui::GestureRecognizer&) {
            if (auto me = weakSelf.lock()) action(*me);
        }));
        scrollView_->addSubview(label);
        return label;
    };
    const ui::Float linkY = loginBtn_->frame().maxY() + 20;
    forgotPasswordLabel_ = link({20, linkY, 80, 25}, "忘记密码", ui::TextAlignment::Left,
                                [](LoginViewFor_iPhone& me) { me.navigationPushToForgotPasswordVC(); });
    moreFunctionLabel_ = link({W - 100, linkY, 80, 25}, "更多", ui::TextAlignment::Right,
                              [](LoginViewFor_iPhone& me) { me.moreFunctionBtnAction(); });

    // Distance from each field's bottom to 5 below the button: with the button ending at 226 this
    // is 231, giving 121 for the account field and 65.5 for the password field. The two lists must
    // keep the same order.
    const double buttonBottom = loginBtn_->frame().maxY() + 5;
    scrollView_->handleTextFieldWithKeyboardShowExtraHeightList(
        {userNameTextField_, passwordTextField_},
        {buttonBottom - userNameTextField_->frame().maxY(), buttonBottom - passwordTextField_->frame().maxY()});

    // The remembered account (and a password only where the service still keeps one).
    auto service = UserModuleData::sharedUserModuleData();
    // Strings and fields are filled together and the button is refreshed last, because it reads
    // the strings. A missing value counts as empty and leaves the button disabled.
    phoneNumberStr_ = UserModuleData::getAccountNo().value_or("");
    userPasswordStr_ = service->getPassword().value_or("");
    userNameTextField_->setText(phoneNumberStr_);
    passwordTextField_->setText(userPasswordStr_);
    updateLoginButtonState();
}

// Overwrites whatever was typed. The limits of textFieldChanged are not applied to values that
// arrive this way.
void LoginViewFor_iPhone::fillAccountPassword(const std::string& account, const std::string& password) {
    userNameTextField_->setText(account);
    passwordTextField_->setText(password);
    phoneNumberStr_ = account;
    userPasswordStr_ = password;
    updateLoginButtonState();
}

// Tells the two fields apart by address and ignores any other. The account is limited to 11 and
// the password to 18; when limitFieldText returns false, neither the held string nor the button
// changes.
void LoginViewFor_iPhone::textFieldChanged(ui::TextField& field) {
    const bool isPassword = &field == passwordTextField_.get();
    if (!isPassword && &field != userNameTextField_.get()) return;
    if (!LoginFormSupport::limitFieldText(field, isPassword ? kPasswordLimit : kAccountLimit)) return;
    (isPassword ? userPasswordStr_ : phoneNumberStr_) = field.text();
    updateLoginButtonState();
}

// Looks only for blank values, so a malformed number still enables the button and is reported on
// the tap by verificationParameter.
void LoginViewFor_iPhone::updateLoginButtonState() {
    LoginFormSupport::setMainButtonEnabled(*loginBtn_,
                                    !loginform::isBlank(phoneNumberStr_) && !loginform::isBlank(userPasswordStr_));
}

// Shows the message of the first rule that fails: with both values blank the user reads only about
// the phone number. An empty message means that all rules passed. The blank checks still matter
// although the button is disabled then, since this and loginBtnAction can be called directly.
bool LoginViewFor_iPhone::verificationParameter() {
    std::string message;
    if (loginform::isBlank(phoneNumberStr_))
        message = "请输入手机号码";
    else if (!BaseHelper::isValidateMobile(phoneNumberStr_))
        message = "请输入正确的手机号码";
    else if (loginform::isBlank(userPasswordStr_))
        message = "密码不能为空";
    if (message.empty()) return true;
    BaseHelper::showProgressHudWithText(message);
    return false;
}

// With the delegate gone the tap ends here silently, after validation.
void LoginViewFor_iPhone::loginBtnAction() {
    if (!verificationParameter()) return;
    if (auto delegate = delegate_.lock())
        delegate->loginResponseEeventWithAccountAndPasswordLoginType(phoneNumberStr_, userPasswordStr_,
                                                                     kLoginTypePassword);
}

void LoginViewFor_iPhone::navigationPushToForgotPasswordVC() {
    if (auto delegate = delegate_.lock()) delegate->sideNavigationPushVCWithPushVCType(0);
}

// The keyboard is dismissed before the sheet appears. The member keeps the sheet until
// actionSheetClickedButtonAtIndex releases it, and the delegate is set before show so that a
// choice can be reported.
void LoginViewFor_iPhone::moreFunctionBtnAction() {
    userNameTextField_->resignFirstResponder();
    passwordTextField_->resignFirstResponder();
    moreSheet_ = CustomActionSheetView::initWithButtons(
        {SheetInfoModel::create("短信验证登录"), SheetInfoModel::create("家长登录")});
    moreSheet_->setDelegate(std::weak_ptr<CustomActionSheetDelegate>(sharedAs<LoginViewFor_iPhone>()));
    for (const auto& row : moreSheet_->rowButtons()) row->setTitleColorForState(ui::Color::orange(), ui::ControlStateNormal);
    moreSheet_->show();
}

void LoginViewFor_iPhone::actionSheetViewDidSelectIndex(CustomActionSheetView&, std::int64_t index) {
    // The sheet's rows count from 0; the panel's choices from 1 (0 is cancel).
    actionSheetClickedButtonAtIndex(index + 1);
}

// Choice 1 is the SMS row and takes route 2, choice 2 the parent row and takes route 4; other
// values open nothing. The sheet is released first, so that happens even without a delegate.
void LoginViewFor_iPhone::actionSheetClickedButtonAtIndex(std::int64_t index) {
    moreSheet_.reset();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    if (index == 1) delegate->sideNavigationPushVCWithPushVCType(2);
    if (index == 2) delegate->sideNavigationPushVCWithPushVCType(4);
}

bool LoginViewFor_iPhone::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// Runs before the edit lands, for deletions as well as typing. Field and held string are emptied
// together; the button is left to textFieldChanged, which follows the accepted edit.
bool LoginViewFor_iPhone::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                   ui::TextRange,
                                                                                   const std::string&) {
    // A changed account makes the password typed for the old one meaningless.
    if (&textField == userNameTextField_.get()) {
        passwordTextField_->setText("");
        userPasswordStr_.clear();
    }
    return true;
}

// Clearing the password also hands an empty one, without an account, to the shared service from
// which the form is pre-filled. The account field needs nothing here, as its clear block empties
// its string.
bool LoginViewFor_iPhone::textFieldShouldClear(ui::TextField& textField) {
    if (&textField == passwordTextField_.get()) {
        passwordTextField_->setText("");
        userPasswordStr_.clear();
        UserModuleData::sharedUserModuleData()->saveAccountNoPassword(std::nullopt, std::string());
        updateLoginButtonState();
    }
    return true;
}

// Passes the third-party result on with its error, leaving the form as it is.
void LoginViewFor_iPhone::requestThirdLoginWithDataError(const std::shared_ptr<ThirdLoginParam>& data,
                                                         const std::optional<std::string>& error) {
    loginform::forwardThirdLoginResult(delegate_.lock(), data, error);
}

}  // namespace kvr
