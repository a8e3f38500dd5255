/*
 * Takes a new password twice and resets the account's password with it. The two rows and the
 * button are built on first use, each placed below the one before, inside a scroll view that makes
 * room for the keyboard. Each edit only switches the button; a tap runs the full check, then the
 * request, and success leads through an alert back to the sign-in hub. The opener must set the
 * phone number and the verify code before the button is tapped, since both are sent unchecked from
 * here.
 */
#include "TAVLoginPhone/SetupPasswordViewControllerFor_iPhone.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Layout/UIViewCategory.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "PublicUIClass/Forms/RVImageValueView.h"
#include "PublicUIClass/Forms/RVTextFieldScrollView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVLoginPhone/LoginFormSupport.h"

#include <cstdlib>

namespace kvr {

namespace {

ui::Float setupPasswordScreenWidth() { return ui::Screen::mainScreen().bounds().size.width; }

// Both rows report their edits to the same textFieldChanged, which looks at the two fields
// together, so it doesn't matter which one changed.
std::shared_ptr<RVImageValueView> makeSetupPasswordRow(SetupPasswordViewControllerFor_iPhone& screen,
                                                       const ui::Rect& frame, const std::string& placeholder) {
    auto row = LoginFormSupport::makeFormRow(frame, "ico_password_t", placeholder, ui::KeyboardType::Default, true);
    LoginFormSupport::onEditingChanged(*row->valueTextField(), screen,
                                       &SetupPasswordViewControllerFor_iPhone::textFieldChanged);
    return row;
}

}  // namespace

const std::shared_ptr<RVTextFieldScrollView>& SetupPasswordViewControllerFor_iPhone::scrollView() {
    if (!scrollView_) {
        const ui::Rect screen = ui::Screen::mainScreen().bounds();
        scrollView_ = RVTextFieldScrollView::initWithFrame({0, 0, screen.size.width, screen.size.height});
    }
    return scrollView_;
}

const std::shared_ptr<RVImageValueView>& SetupPasswordViewControllerFor_iPhone::newsPwdTextFiled() {
    if (!newsPwdTextFiled_)
        newsPwdTextFiled_ = makeSetupPasswordRow(*this, {20, 10, setupPasswordScreenWidth() - 40, 44}, "请设置新密码");
    return newsPwdTextFiled_;
}

const std::shared_ptr<RVImageValueView>& SetupPasswordViewControllerFor_iPhone::confirmNewPasswordTextFiled() {
    if (!confirmNewPasswordTextFiled_) {
        // Asking for the first row's position also builds that row if need be, so the getters may
        // be called in any order. The button does the same with this row.
        const ui::Float y = UIViewCategory::getEndYwith(*newsPwdTextFiled(), 1);
        confirmNewPasswordTextFiled_ =
            makeSetupPasswordRow(*this, {20, y, setupPasswordScreenWidth() - 40, 44}, "请再次确认密码");
    }
    return confirmNewPasswordTextFiled_;
}

const std::shared_ptr<ui::Button>& SetupPasswordViewControllerFor_iPhone::finishAccountButton() {
    if (!finishAccountButton_) {
        const ui::Float y = UIViewCategory::getEndYwith(*confirmNewPasswordTextFiled(), 20);
        finishAccountButton_ = ui::Button::create({10, y, setupPasswordScreenWidth() - 20, 44});
        finishAccountButton_->setTitleForState("完成", ui::ControlStateNormal);
        finishAccountButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        finishAccountButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        // Enabled in the light colour until the first edit.
        finishAccountButton_->setBackgroundColor(ui::Color::fromHex("f0af60"));
        finishAccountButton_->layer()->setCornerRadius(6);
        finishAccountButton_->setClipsToBounds(true);
        LoginFormSupport::onTouchUpInside(*finishAccountButton_, *this,
                                          &SetupPasswordViewControllerFor_iPhone::finishAccountButtonAction);
    }
    return finishAccountButton_;
}

void SetupPasswordViewControllerFor_iPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    setTitle("找回密码");
    setupForDismissKeyboard();

    view()->addSubview(scrollView());
    scrollView()->addSubview(newsPwdTextFiled());
    scrollView()->addSubview(confirmNewPasswordTextFiled());
    scrollView()->addSubview(finishAccountButton());

    // Room below each field for the finish button while the keyboard is up.
    const double buttonBottom = UIViewCategory::getEndYwith(*finishAccountButton(), 10);
    // atoi reads just the leading number, so "10.3.1" gives 10 and compares as a number, where a
    // text comparison would put "10" before "7".
    const double extraForBars = std::atoi(pf::Device::systemVersion().c_str()) >= 7 ? 20 : 0;
    std::vector<std::shared_ptr<ui::View>> fields;
    std::vector<double> extras;
    // The two lists are matched by position, so each field and its extra height must be added in
    // the same turn.
    for (const auto& row : {newsPwdTextFiled(), confirmNewPasswordTextFiled()}) {
        fields.push_back(row->valueTextField());
        extras.push_back(buttonBottom - UIViewCategory::getEndYwith(*row, 0) + 44 + extraForBars);
    }
    scrollView()->handleTextFieldWithKeyboardShowExtraHeightList(fields, extras);
}

void SetupPasswordViewControllerFor_iPhone::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Paired with the removal in viewWillDisappear, so the scroll view follows the keyboard only
    // while this screen is showing and not while another one covers it.
    scrollView()->RegisterKeyboardNotify();
}

void SetupPasswordViewControllerFor_iPhone::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    scrollView()->RemoveKeyboardNotify();
}

// A light gate for the button: each field needs two characters after trimming, so "a " counts as 1
// and keeps it off. The real password rules are applied on the tap, in parametersVerification.
void SetupPasswordViewControllerFor_iPhone::textFieldChanged(ui::TextField&) {
    auto longEnough = [](const std::shared_ptr<RVImageValueView>& row) {
        return pf::Text::length(NSStringCategory::trimWithSpace(row->valueTextField()->text())) >= 2;
    };
    LoginFormSupport::setMainButtonEnabled(
        *finishAccountButton(), longEnough(newsPwdTextFiled()) && longEnough(confirmNewPasswordTextFiled()));
}

std::optional<std::string> SetupPasswordViewControllerFor_iPhone::parametersVerification() const {
    // Being const, this reads the members and not the getters, which would build the rows; a row
    // not built yet counts as empty text.
    const std::string password = newsPwdTextFiled_ ? newsPwdTextFiled_->valueTextField()->text() : "";
    const std::string confirmation =
        confirmNewPasswordTextFiled_ ? confirmNewPasswordTextFiled_->valueTextField()->text() : "";
    // The order decides which single message is shown: the rules for the first field, then a
    // missing confirmation, then a mismatch.
    if (auto message = LoginFormSupport::passwordRuleMessage(password)) return message;
    if (NSStringCategory::trimWithSpace(confirmation).empty()) return "请输入确认密码";
    // Compared untrimmed, because the password is sent as typed: a confirmation with one extra
    // space at its end is a mismatch.
    if (confirmation != password) return "两次输入的密码不相同";
    return std::nullopt;
}

void SetupPasswordViewControllerFor_iPhone::finishAccountButtonAction() {
    dismissKeyboard();
    if (auto message = parametersVerification()) {
        BaseHelper::showProgressHudWithText(*message);
        return;
    }
    // Shown in this screen's view, so both outcomes of the request have to hide it in that same
    // view.
    BaseHelper::showProgressLoadingInView(view());
    requestFillLoginPasswordWithPhone();
}

void SetupPasswordViewControllerFor_iPhone::requestFillLoginPasswordWithPhone() {
    std::weak_ptr<SetupPasswordViewControllerFor_iPhone> weak = sharedAs<SetupPasswordViewControllerFor_iPhone>();
    // The password goes as typed, spaces included.
    UserModuleData::sharedUserModuleData()->requestFindPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(
        phoneNumber_, newsPwdTextFiled()->valueTextField()->text(), verifyCode_, [] {},
        [weak](const std::string& alert) {
            auto self = weak.lock();
            // With the screen gone, its view and the loading display in it are gone too, so
            // nothing is left to hide or to tell.
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            self->showConfirmAlertViewWithMessage(alert);
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

void SetupPasswordViewControllerFor_iPhone::showConfirmAlertViewWithMessage(const std::string& message) {
    auto alert = SystemAlertView::create("", message, "确定");
    std::weak_ptr<SetupPasswordViewControllerFor_iPhone> weak = sharedAs<SetupPasswordViewControllerFor_iPhone>();
    // The block holds the screen weakly, so an open alert doesn't keep it alive. The button index
    // is ignored, as the alert has a single button.
    alert->setClickedButtonBlock([weak](long) {
        // Back to the hub as it was left; nothing signs in.
        if (auto self = weak.lock()) self->popToViewControllerNameActionBlock("LoginViewControllerFor_iPhone", {});
    });
    alert->show();
}

}  // namespace kvr
