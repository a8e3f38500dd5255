/*
 * Runs the registration form: the fields feed one shared parameter object, from which the button
 * state, the validation, the request and the failure report are all derived. A verification code
 * is requested first, with a countdown blocking repeats; the register button then validates and
 * submits. On success the screen pops back to the hub and lets it sign in with the new account.
 * The handlers that clear or limit text must keep the parameter object in step with the fields,
 * because the fields are not read again on submission.
 */
#include "TAVLoginPhone/RegisterViewControllerFor_iPhone.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/TAVRegisterParams.h"
#include "TAVDatas/Module/TAVUserModuleData.h"
#include "TAVLoginPhone/LoginViewControllerFor_iPhone.h"

namespace kvr {

using namespace LoginFormSupport;

namespace {

// The tags mark the tappable words and are stripped before display; registerHintText expects
// exactly one pair, in this order.
constexpr const char* kRegisterHintMarkup = "如果你已有Talmeo、Vessa账号，可以使用<help>短信验证</help>快速登录";

// The hint's text without its tags, and the range of the "help" span in it.
std::pair<std::string, ui::TextRange> registerHintText() {
    const std::string markup = kRegisterHintMarkup;
    const std::string open = "<help>", close = "</help>";
    const auto begin = markup.find(open);
    const auto end = markup.find(close);
    const std::string before = markup.substr(0, begin);
    // These offsets are bytes: in UTF-8 the opening tag is found at 50 and the closing one at 68,
    // so 68 - 50 - 6 leaves the 12 bytes of the four-character span. The range returned below is
    // measured with Text::length instead, because byte counts would mark the wrong words; in
    // characters the span starts at 24 and is 4 long.
    const std::string span = markup.substr(begin + open.size(), end - begin - open.size());
    const std::string after = markup.substr(end + close.size());
    return {before + span + after, {pf::Text::length(before), pf::Text::length(span)}};
}

// A loose test for enabling the button: an unset value counts as empty, spaces at the ends are
// ignored, "A" fails and "AB" passes.
bool registerFieldLongEnough(const OptText& text) {
    return pf::Text::length(NSStringCategory::trimWithSpace(text.value_or(""))) >= 2;
}

}  // namespace

// Created on first use and kept, so all callers write to and read from the same object.
const std::shared_ptr<TAVRegisterParams>& RegisterViewControllerFor_iPhone::registerNewUserParams() {
    if (!registerNewUserParams_) registerNewUserParams_ = TAVRegisterParams::create();
    return registerNewUserParams_;
}

void RegisterViewControllerFor_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("注册");
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setupForDismissKeyboard();
    createFormViews();
}

// Builds the rows from top to bottom, each placed from the end of the one before, and wires the
// four fields last in a single loop. Moving or resizing a row therefore shifts what follows it.
void RegisterViewControllerFor_iPhone::createFormViews() {
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, W, formContentHeight()});
    view()->addSubview(scrollView_);

    nicknameNV_ = makeFormRow({20, 10, W - 40, 50}, "ico_account_number_t", "请输入学生姓名");
    scrollView_->addSubview(nicknameNV_);
    phoneNV_ = makeFormRow({20, UIViewCategory::getEndYwith(*nicknameNV_, 1), W - 40, 50}, "icon_phone_number",
                           "请输入手机号", ui::KeyboardType::PhonePad);
    scrollView_->addSubview(phoneNV_);
    verificationNV_ = makeFormRow({20, UIViewCategory::getEndYwith(*phoneNV_, 1), W - 40, 50},
                                  "ico_verificationCode_number", "请输入验证码", ui::KeyboardType::PhonePad);
    // Narrowed so that the typed code does not run under the button placed on the same row.
    UIViewCategory::setFrameWidth(*verificationNV_->valueTextField(), W - 178);
    scrollView_->addSubview(verificationNV_);

    getCodeButton_ = makeCodeButton(verificationNV_->frame());
    getCodeButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    onTouchUpInside(*getCodeButton_, *this, &RegisterViewControllerFor_iPhone::getVerificationCode);
    scrollView_->addSubview(getCodeButton_);

    const ui::Float passwordY = UIViewCategory::getEndYwith(*verificationNV_, 1);
    passwordTextField_ = makeFormRow({20, passwordY, W - 40, 50}, "ico_password_t", "请输入密码",
                                     ui::KeyboardType::Default, true);
    // Leaves room for the show/hide button, which starts at W - 50 on this row.
    UIViewCategory::setFrameWidth(*passwordTextField_->valueTextField(), W - 90);
    scrollView_->addSubview(passwordTextField_);

    iconcShowOrHidePawButton_ = ui::Button::create({W - 50, passwordY, 40, 50});
    // The normal state stands for a hidden password and the selected state for a visible one;
    // iconcShowOrHidePawButtonAction relies on this pairing.
    iconcShowOrHidePawButton_->setImageForState(BaseHelper::themeImageWithImageName("icon_hide_pwd"),
                                                ui::ControlStateNormal);
    iconcShowOrHidePawButton_->setImageForState(BaseHelper::themeImageWithImageName("icon_show_pwd"),
                                                ui::ControlStateSelected);
    onTouchUpInside(*iconcShowOrHidePawButton_, *this, &RegisterViewControllerFor_iPhone::iconcShowOrHidePawButtonAction);
    scrollView_->addSubview(iconcShowOrHidePawButton_);

    auto line = RealLineView::initWithFrameLineColor(
        {20, UIViewCategory::getEndYwith(*passwordTextField_, 0), W - 40, 0.5}, ui::Color::fromHex("a0a0a0"));
    scrollView_->addSubview(line);

    registerUserButton_ = ui::Button::create({20, UIViewCategory::getEndYwith(*line, 20), W - 40, 40});
    registerUserButton_->setTitleForState("注册", ui::ControlStateNormal);
    registerUserButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    registerUserButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    registerUserButton_->layer()->setCornerRadius(4);
    registerUserButton_->setClipsToBounds(true);
    // Nothing has been typed yet; changeNextRegisterButtonControlState enables it later.
    setMainButtonEnabled(*registerUserButton_, false);
    onTouchUpInside(*registerUserButton_, *this, &RegisterViewControllerFor_iPhone::registerUserButtonAction);
    scrollView_->addSubview(registerUserButton_);

    descInfoLabel_ = RichTextLabel::create({20, UIViewCategory::getEndYwith(*registerUserButton_, 21), W - 40, 80});
    descInfoLabel_->setNumberOfLines(0);
    descInfoLabel_->setUserInteractionEnabled(true);
    descInfoLabel_->setBackgroundColor(ui::Color::clear());
    descInfoLabel_->setFont(ui::Font::systemFontOfSize(16));
    descInfoLabel_->setTextColor(ui::Color::fromHex("b9b8b8"));
    descInfoLabel_->setVerticalAlignment(VerticalAlignment::Top);
    // The same attributes serve the resting and the pressed link, so its colour does not change
    // under the finger.
    ui::TextAttributes span;
    span.foregroundColor = ThemeColorHelper::currentThemeColor();
    descInfoLabel_->setLinkAttributes(span);
    descInfoLabel_->setActiveLinkAttributes(span);
    const auto [hint, helpRange] = registerHintText();
    // The text is set before the link, because the link's range refers to positions in it.
    descInfoLabel_->setText(RichTextLabel::Text(hint));
    descInfoLabel_->addLinkWithTextCheckingResult({helpRange, "help"});
    descInfoLabel_->setRichTextDelegate(sharedAs<RegisterViewControllerFor_iPhone>());
    scrollView_->addSubview(descInfoLabel_);

    std::weak_ptr<RegisterViewControllerFor_iPhone> weak = sharedAs<RegisterViewControllerFor_iPhone>();
    using Setter = void (TAVRegisterParams::*)(OptText);
    // Pairs each row with the setter for its value, so one loop can wire them all. A new row needs
    // an entry here and a branch in textFieldChanged.
    const std::pair<std::shared_ptr<RVImageValueView>, Setter> rows[] = {
        {nicknameNV_, &TAVRegisterParams::setUsername},
        {phoneNV_, &TAVRegisterParams::setPhone},
        {verificationNV_, &TAVRegisterParams::setVerifyCode},
        {passwordTextField_, &TAVRegisterParams::setPassword},
    };
    for (const auto& [row, setter] : rows) {
        auto& field = *row->valueTextField();
        field.setDelegate(sharedAs<RegisterViewControllerFor_iPhone>());
        onEditingChanged(field, *this, &RegisterViewControllerFor_iPhone::textFieldChanged);
        // The setter is copied under its own name because a structured binding cannot be captured
        // directly before C++20. Clearing stores an empty string, which fails the length test and
        // disables the register button.
        field.setClearButtonClickBlock([weak, setter = setter](ClearButtonTextField&) {
            auto self = weak.lock();
            if (!self) return;
            ((*self->registerNewUserParams()).*setter)(std::string());
            self->changeNextRegisterButtonControlState();
        });
    }
}

// Finds the edited row by the address of its field. Phone, code and password are limited first,
// and a false result leaves both the stored value and the button as they were; the name has no
// limit here.
void RegisterViewControllerFor_iPhone::textFieldChanged(ui::TextField& field) {
    auto& params = *registerNewUserParams();
    if (&field == phoneNV_->valueTextField().get()) {
        if (!limitFieldText(field, kMobileLengthLimit)) return;
        params.setPhone(field.text());
    } else if (&field == verificationNV_->valueTextField().get()) {
        if (!limitFieldText(field, kCodeLengthLimit)) return;
        params.setVerifyCode(field.text());
    } else if (&field == passwordTextField_->valueTextField().get()) {
        if (!limitFieldText(field, kPasswordLengthLimit)) return;
        params.setPassword(field.text());
    } else if (&field == nicknameNV_->valueTextField().get()) {
        params.setUsername(field.text());
    }
    changeNextRegisterButtonControlState();
}

// Enables the button once all four values have at least two characters. That is deliberately less
// than validationParameters asks for: a phone number of two digits gets past this test and is
// judged on the tap.
void RegisterViewControllerFor_iPhone::changeNextRegisterButtonControlState() {
    const auto& params = *registerNewUserParams();
    setMainButtonEnabled(*registerUserButton_,
                         registerFieldLongEnough(params.username()) && registerFieldLongEnough(params.phone()) &&
                             registerFieldLongEnough(params.password()) &&
                             registerFieldLongEnough(params.verifyCode()));
}

// Field and stored value are emptied together, since setting the text from code does not go
// through textFieldChanged.
void RegisterViewControllerFor_iPhone::emptyVerifyCode() {
    verificationNV_->valueTextField()->setText("");
    registerNewUserParams()->setVerifyCode(std::string());
}

// Runs before the phone number changes, on typing and deleting alike. The button is refreshed
// afterwards by textFieldChanged.
bool RegisterViewControllerFor_iPhone::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                              ui::TextRange,
                                                                                              const std::string&) {
    // A code belongs to the number it was sent to.
    if (&textField == phoneNV_->valueTextField().get()) emptyVerifyCode();
    return true;
}

// The clear button bypasses ordinary typing, so the code is dropped here too; the phone value
// itself is emptied by the clear block of its row.
bool RegisterViewControllerFor_iPhone::textFieldShouldClear(ui::TextField& textField) {
    if (&textField == phoneNV_->valueTextField().get()) emptyVerifyCode();
    return true;
}

bool RegisterViewControllerFor_iPhone::textFieldShouldReturn(ui::TextField& textField) {
    textField.resignFirstResponder();
    return true;
}

// Selected means visible. The first tap turns selected from false to true and secure entry off;
// the next one reverses both. The flag is flipped first because the second statement reads it.
void RegisterViewControllerFor_iPhone::iconcShowOrHidePawButtonAction() {
    iconcShowOrHidePawButton_->setSelected(!iconcShowOrHidePawButton_->isSelected());
    passwordTextField_->valueTextField()->setSecureTextEntry(!iconcShowOrHidePawButton_->isSelected());
}

void RegisterViewControllerFor_iPhone::getVerificationCode() {
    view()->endEditing(true);
    // Kept as a copy, so the log, the request and the confirmation all name the same number even
    // if the field is edited before the answer arrives.
    const OptText phone = registerNewUserParams()->phone();
    // Checked ahead of the dereferences below, and before anything is logged or sent.
    if (!isAcceptableMobile(phone)) {
        BaseHelper::showProgressHudOnKeyBorderWithText("请输入正确手机号码");
        return;
    }
    // The number enters the log only in encrypted form.
    LogService::reportWithIdKeywordText(5000000, "获取验证码", encryptedForLog(*phone));
    BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide("获取验证码...", "", true, false);
    auto self = sharedAs<RegisterViewControllerFor_iPhone>();
    std::weak_ptr<RegisterViewControllerFor_iPhone> weak = self;
    // The success handler holds the screen strongly, so the screen lives for as long as that
    // handler is kept; the failure handler holds it weakly and can still show its message when the
    // screen is gone.
    UserModuleData::sharedUserModuleData()->requestVerifyCodeWithPhoneTypeStartSuccessFailure(
        *phone, 2, [] {},
        [self, phone](const std::string&, std::int64_t phoneExist) {
            BaseHelper::hideProgressHud();
            // A number that is already registered leads to the sign-in offer. No countdown starts
            // then, so the code button stays usable for another number.
            if (phoneExist) {
                self->showAccountExistsAlert();
                return;
            }
            self->startDurationTimer();
            BaseHelper::showProgressHudWithText("已发送验证码到『" + *phone + "』，请注意查收");
        },
        [weak](const std::string& message) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudOnKeyBorderWithText(message);
            // Brings the code button back to its normal look, whether or not a countdown was
            // running.
            if (auto screen = weak.lock()) screen->stopDurationTimer();
        });
}

// Offers the way to sign-in for a number that already has an account. The action captures the
// screen weakly, so an open alert does not keep it alive; cancelling leaves the form unchanged.
void RegisterViewControllerFor_iPhone::showAccountExistsAlert() {
    std::weak_ptr<RegisterViewControllerFor_iPhone> weak = sharedAs<RegisterViewControllerFor_iPhone>();
    auto toLogin = KVRAlertButtonItem::itemWithLabelAction("去登录", [weak] {
        if (auto self = weak.lock()) self->clickJumpLoginViewController();
    });
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("该手机号已经注册，可直接登录"), "您可能已是Vessa、Talmeo用户",
        KVRAlertButtonItem::itemWithLabel("取消"), {toLogin});
    alert->setMsgTextFont(ui::Font::systemFontOfSize(17));
    alert->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
    alert->setShowWidth(300);
    alert->setBtnsTextFont(ui::Font::systemFontOfSize(17));
    alert->show();
}

// Each tick redraws the code button with the seconds left, and the end of the countdown goes
// through stopDurationTimer, which makes the button usable again. Both callbacks do nothing once
// the screen is gone.
void RegisterViewControllerFor_iPhone::startDurationTimer() {
    std::weak_ptr<RegisterViewControllerFor_iPhone> weak = sharedAs<RegisterViewControllerFor_iPhone>();
    countdown_.start(
        sharedAs<RegisterViewControllerFor_iPhone>(),
        [weak](int secondsLeft) {
            if (auto self = weak.lock()) self->updateCodeButtonForCountBackwards(secondsLeft);
        },
        [weak] {
            if (auto self = weak.lock()) self->stopDurationTimer();
        });
}

// Used for the regular end as well as for a failed request, so it can be reached without a running
// countdown.
void RegisterViewControllerFor_iPhone::stopDurationTimer() {
    countdown_.stop();
    updateCodeButtonForNormal();
}

void RegisterViewControllerFor_iPhone::updateCodeButtonForCountBackwards(int secondsLeft) {
    getCodeButton_->setEnabled(false);
    getCodeButton_->setBackgroundColor(ui::Color::rgb255(230, 230, 230));
    // Set for the disabled state alone, so 59 seconds left reads "重新获取(59)" while the normal title
    // is kept for later.
    getCodeButton_->setTitleForState("重新获取(" + std::to_string(secondsLeft) + ")", ui::ControlStateDisabled);
}

// The title needs no reset: enabling the button brings back the one for the normal state.
void RegisterViewControllerFor_iPhone::updateCodeButtonForNormal() {
    getCodeButton_->setEnabled(true);
    getCodeButton_->setBackgroundColor(ui::Color::rgb255(249, 142, 35));
}

// Returns the message of the first broken rule, or nothing when the form may be sent. The order is
// name, phone, code, password, so a form with several mistakes reports them one at a time. Unset
// values are treated as empty.
std::optional<std::string> RegisterViewControllerFor_iPhone::validationParameters() {
    const auto& params = *registerNewUserParams();
    if (NSStringCategory::trimWithSpace(params.username().value_or("")).empty()) return "请输入用户名";
    if (!isAcceptableMobile(params.phone())) return "请输入正确手机号码";
    if (NSStringCategory::trimWithSpace(params.verifyCode().value_or("")).empty()) return "验证码不能为空";
    // The new-password step's length rule holds here too.
    return passwordRuleMessage(params.password().value_or(""));
}

// Validates, then submits the shared parameter object. The loading view covers this screen until
// one of the two answers removes it.
void RegisterViewControllerFor_iPhone::registerUserButtonAction() {
    if (auto message = validationParameters()) {
        BaseHelper::showProgressHudOnKeyBorderWithText(*message);
        return;
    }
    view()->endEditing(true);
    BaseHelper::showProgressLoadingInView(view());
    std::weak_ptr<RegisterViewControllerFor_iPhone> weak = sharedAs<RegisterViewControllerFor_iPhone>();
    TAVUserModuleData::sharedTAVUserModuleData()->requestTAVRegisterWithParamsStartSuccessFailure(
        registerNewUserParams(), [] {},
        [weak](const std::string&) {
            // If the screen has gone by the time the answer arrives, nothing is popped and no
            // sign-in is started.
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            // Copied out before the pop, so the block below depends neither on this screen nor on
            // its parameters still existing.
            const std::string phone = self->registerNewUserParams()->phone().value_or("");
            const std::string password = self->registerNewUserParams()->password().value_or("");
            // Only the hub signs in; the registration's own answer is not shown.
            self->popToViewControllerNameActionBlock(
                "LoginViewControllerFor_iPhone", [phone, password](const std::shared_ptr<ui::ViewController>& found) {
                    // The cast gives null when the controller found is missing or of another type,
                    // and the automatic sign-in is then skipped.
                    if (auto hub = std::dynamic_pointer_cast<LoginViewControllerFor_iPhone>(found))
                        hub->autoLoginWithUserNamePassword(phone, password);
                });
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
            // The user sees the message first; the same text then heads the log entry.
            self->reportRegisterFailure(message);
        });
}

void RegisterViewControllerFor_iPhone::reportRegisterFailure(const std::string& message) {
    // Never the password; the rest only under the log encryption.
    const auto& params = *registerNewUserParams();
    // Starting as an object makes an empty set come out as "{}" rather than "null". Values that
    // were not set are left out instead of being logged as empty.
    nlohmann::json fields = nlohmann::json::object();
    if (params.phone()) fields["phone"] = *params.phone();
    if (params.verifyCode()) fields["verifyCode"] = *params.verifyCode();
    if (params.username()) fields["username"] = *params.username();
    // The server's message stays readable before the "_|_" separator, and the encrypted fields
    // follow it.
    LogService::reportWithIdKeywordText(5000009, "注册失败", message + "_|_" + encryptedForLog(fields.dump()));
}

// Reached from the alert's sign-in button and from the link in the hint. If no hub of the expected
// type is found, the block does nothing.
void RegisterViewControllerFor_iPhone::clickJumpLoginViewController() {
    popToViewControllerNameActionBlock("LoginViewControllerFor_iPhone",
                                       [](const std::shared_ptr<ui::ViewController>& found) {
                                           if (auto hub = std::dynamic_pointer_cast<LoginViewControllerFor_iPhone>(found))
                                               hub->displayMessageAuthenticationLoginViewWithType(0);
                                       });
}

// The hint carries a single link, so there is no need to look at which one was tapped.
void RegisterViewControllerFor_iPhone::richTextLabelDidSelectLink(RichTextLabel&, const TextCheckingResult&) {
    clickJumpLoginViewController();
}

}  // namespace kvr
