/*
 * Edits a contact number that is shown with spaces but checked and sent without them. Typing
 * passes first through the replacement check, which puts in the spaces, and then through
 * textFielDidChange(), which checks the number again and sets the state of the submit controls. A
 * tablet submits from the bar item and a phone from the button below the field; both end in
 * requestSaveUserInfo(), which hands over to the base class's sendSave().
 */
#include "UserInformation/Editors/ChangePhoneViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/TextInput.h"

namespace kvr {

namespace {
// Undoes the grouping, so "138 1234 5678" becomes "13812345678".
std::string withoutSpaces(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != ' ') out += c;
    return out;
}
}  // namespace

const std::shared_ptr<ClearButtonTextField>& ChangePhoneViewController::phoneField() {
    // Built on first use, so setPhone() can fill the field before the view loads, and the edit
    // handler is registered just once.
    if (!phoneField_) {
        phoneField_ = makeField(44);
        phoneField_->setKeyboardType(ui::KeyboardType::NumberPad);
        phoneField_->setPlaceholder("请输入联系手机号");
        phoneField_->setClearDelegate(sharedAs<ChangePhoneViewController>());
        phoneField_->setDelegate(sharedAs<ChangePhoneViewController>());
        reportEditsOf(*phoneField_);
    }
    return phoneField_;
}

void ChangePhoneViewController::setPhone(const std::string& phone) {
    phone_ = phone;
    // The groups start at offsets 0, 3 and 7: "13812345678" becomes "138 1234 5678". With another
    // length the field is emptied, while phone_ still keeps the value given.
    if (pf::Text::length(phone) == 11)
        phoneField()->setText(phone.substr(0, 3) + " " + phone.substr(3, 4) + " " + phone.substr(7, 4));
    else
        phoneField()->setText("");
}

void ChangePhoneViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    const bool pad = isPadDevice();
    setTitle("联系手机号");
    // Without this item itemBtn() stays null, so a phone works with submitBtn_ alone.
    if (pad)
        addDoneItem([](ProfileFieldEditor& self) { static_cast<ChangePhoneViewController&>(self).requestSaveUserInfo(); });
    // The layout runs downwards from the field. On a phone the field ends at 15 + 44 = 59, the
    // hint runs from 66 to 84 and the button starts at 124; on a tablet the figures are 78, 86 to
    // 106, and 156.
    const auto field = phoneField()->frame();
    descLabel_ = ui::Label::create();
    descLabel_->setText("仅用于接收课程相关的短信通知");
    descLabel_->setFont(ui::Font::systemFontOfSize(pad ? 15 : 13));
    descLabel_->setTextColor(ui::Color::fromHex("888888"));
    descLabel_->setNumberOfLines(0);
    descLabel_->setFrame({field.minX() + 10, field.maxY() + (pad ? 8 : 7), field.size.width - 20, pad ? 20.0 : 18.0});
    submitBtn_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    submitBtn_->setTitleForState("确定", ui::ControlStateNormal);
    submitBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 16 : 14));
    submitBtn_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    submitBtn_->setBackgroundColor(ui::Color::fromHex("dddddd"));
    submitBtn_->layer()->setCornerRadius(5);
    submitBtn_->setEnabled(false);
    // The tablet has the bar item instead; the button is still built and placed there, but hidden.
    submitBtn_->setHidden(pad);
    const ui::Rect d = descLabel_->frame();
    submitBtn_->setFrame(pad ? ui::Rect{field.minX(), d.maxY() + 50, field.size.width, 45}
                             : ui::Rect{d.minX(), d.maxY() + 40, d.size.width, 40});
    // The screen owns the button, so a strong pointer in its handler would keep the two alive
    // through each other.
    std::weak_ptr<ChangePhoneViewController> weak = sharedAs<ChangePhoneViewController>();
    submitBtn_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->requestSaveUserInfo();
        },
        ui::ControlEventTouchUpInside);
    setitemBtnEnabled();
    view()->addSubview(phoneField());
    view()->addSubview(descLabel_);
    view()->addSubview(submitBtn_);
    // Brings the controls in line with a number that setPhone() put in earlier, since no edit has
    // been reported for it.
    textFielDidChange(*phoneField());
    phoneField()->becomeFirstResponder();
}

bool ChangePhoneViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                       ui::TextRange,
                                                                                       const std::string& string) {
    // An empty replacement is a deletion and has to pass even when the field is full.
    if (string.empty()) return true;
    // The space goes at the end, wherever the caret is.
    if (pf::Text::length(textField.text()) == 3) textField.setText(textField.text() + " ");
    if (pf::Text::length(textField.text()) == 8) textField.setText(textField.text() + " ");
    // 13 units are 11 digits and two spaces, the full number, so further input is refused.
    return pf::Text::length(textField.text()) != 13;
}

void ChangePhoneViewController::textFielDidChange(ui::TextField&) { setitemBtnEnabled(); }

void ChangePhoneViewController::clearButtonClick() { setitemBtnEnabled(); }

// Safe to reach before the controls exist, as both are tested. Colour and enabled state are set
// together from one result, so the look of a control matches what it accepts.
void ChangePhoneViewController::setitemBtnEnabled() {
    const bool valid = BaseHelper::isValidateMobile(withoutSpaces(phoneField()->text()));
    if (itemBtn()) itemBtn()->setEnabled(valid);
    if (submitBtn_) submitBtn_->setEnabled(valid);
    const ui::Color theme = ThemeColorHelper::barTitleTextColor();
    if (submitBtn_) submitBtn_->setBackgroundColor(valid ? theme : ui::Color::fromHex("dddddd"));
    if (itemBtn()) itemBtn()->setTitleColorForState(valid ? theme : ui::Color::fromHex("666666"), ui::ControlStateNormal);
}

void ChangePhoneViewController::requestSaveUserInfo() {
    const std::string digits = withoutSpaces(phoneField()->text());
    auto params = EditUserParams::create();
    params->setType(5);
    params->setPhone(digits);
    // The digits go both into the request and back to the opener, which therefore receives the
    // number without spaces. The cast holds because sendSave() passes this same screen to the
    // callback.
    sendSave(params, digits, [](ProfileFieldEditor& self) {
        auto& screen = static_cast<ChangePhoneViewController&>(self);
        const ui::Color theme = ThemeColorHelper::barTitleTextColor();
        if (screen.itemBtn()) screen.itemBtn()->setTitleColorForState(theme, ui::ControlStateNormal);
        if (screen.submitBtn()) screen.submitBtn()->setBackgroundColor(theme);
    });
}

}  // namespace kvr
