/*
 * Edits a QQ number with a live count of its length. An edit is stripped of spaces, stored in
 * QQNumber_, written back to the field if it changed, and then counted to set the label and the
 * bar item. A save checks the characters and the length again before sendSave() takes over. The
 * bar item turns grey when tapped, so each way a save can fail has to restore its colour.
 */
#include "UserInformation/Editors/ChangeQQViewController.h"

#include <cctype>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextInput.h"

namespace kvr {

bool ChangeQQViewController::isValidQQNumber(const std::string& text) {
    // Digits only: a sign or a blank is no part of an account number.
    if (text.empty()) return false;
    // A single other character fails the whole text: "12345" passes, "12a45" does not.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

const std::shared_ptr<ClearButtonTextField>& ChangeQQViewController::QQField() {
    if (!QQField_) {
        QQField_ = makeField(44);
        QQField_->setKeyboardType(ui::KeyboardType::NumberPad);
        QQField_->setDelegate(sharedAs<ChangeQQViewController>());
        QQField_->setClearDelegate(sharedAs<ChangeQQViewController>());
        reportEditsOf(*QQField_);
    }
    return QQField_;
}

void ChangeQQViewController::setQQNumber(const std::string& number) {
    QQNumber_ = number;
    // Writes only when the text differs, so ordinary typing does not have its own text set again.
    if (QQField()->text() != number) QQField()->setText(number);
}

const std::shared_ptr<ui::Label>& ChangeQQViewController::limitLabel() {
    if (!limitLabel_) {
        const ui::Float W = contentWidth();
        // The right edge lies 35 points inside the content width. For a width of 375 the label
        // runs from 260 to 340; on a phone it starts at 15 + 44 + 5 = 64 from the top.
        limitLabel_ = ui::Label::create({W - 20 - 80 - 15, QQField()->frame().maxY() + 5, 80, 30});
        limitLabel_->setTextAlignment(ui::TextAlignment::Right);
        limitLabel_->setFont(ui::Font::systemFontOfSize(16));
        limitLabel_->setTextColor(ui::Color::fromHex("888888"));
        limitLabel_->setText("0/12");
    }
    return limitLabel_;
}

void ChangeQQViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("QQ号修改");
    addDoneItem([](ProfileFieldEditor& self) {
        auto& screen = static_cast<ChangeQQViewController&>(self);
        // Grey marks the save as under way; restoreColour in requestSaveUserInfo() takes it back
        // on failure.
        if (screen.itemBtn()) screen.itemBtn()->setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal);
        screen.requestSaveUserInfo();
    });
    if (itemBtn()) itemBtn()->setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal);
    view()->addSubview(QQField());
    view()->addSubview(limitLabel());
    // Sets the count and the bar item for a number given before the view loaded.
    textFielDidChange(*QQField());
    QQField()->becomeFirstResponder();
}

bool ChangeQQViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                    ui::TextRange,
                                                                                    const std::string& string) {
    // Deletions arrive as an empty string and must pass at full length too.
    if (string.empty()) return true;
    // Looks at the length before the change, so a paste into a shorter text can go past the limit;
    // the range test in textFielDidChange() then disables the bar item.
    return pf::Text::length(textField.text()) != MaxLength;
}

void ChangeQQViewController::textFielDidChange(ui::TextField& field) {
    std::string stripped;
    for (char c : field.text())
        if (c != ' ') stripped += c;
    // Has to come before the count, because it may rewrite the field. "12 345" becomes "12345",
    // which counts as 5/12 and enables the item.
    setQQNumber(stripped);
    const std::size_t n = pf::Text::length(field.text());
    limitLabel()->setText(std::to_string(n) + "/" + std::to_string(MaxLength));
    const bool ok = n >= MinLength && n <= MaxLength;
    if (itemBtn()) {
        itemBtn()->setEnabled(ok);
        itemBtn()->setTitleColorForState(ok ? ThemeColorHelper::barTitleTextColor() : ui::Color::fromHex("666666"),
                                         ui::ControlStateNormal);
    }
}

// Clearing goes through the same path as an edit, so the stored number, the count and the bar item
// follow.
void ChangeQQViewController::clearButtonClick() { textFielDidChange(*QQField()); }

void ChangeQQViewController::requestSaveUserInfo() {
    QQField()->resignFirstResponder();
    // Shared by the two early returns below and by sendSave()'s failure path. Success needs no
    // restoring, as the screen is popped.
    auto restoreColour = [](ProfileFieldEditor& self) {
        if (self.itemBtn())
            self.itemBtn()->setTitleColorForState(ThemeColorHelper::barTitleTextColor(), ui::ControlStateNormal);
    };
    if (!isValidQQNumber(QQField()->text())) {
        BaseHelper::showProgressHudWithText("QQ号码不能包含字符!");
        restoreColour(*this);
        return;
    }
    // The length rule of the button holds at submit too.
    const std::size_t n = pf::Text::length(QQNumber_);
    // Both bounds are inclusive: 5 and 12 characters are sent, 4 and 13 are not.
    if (n < MinLength || n > MaxLength) {
        restoreColour(*this);
        return;
    }
    auto params = EditUserParams::create();
    params->setType(6);
    params->setQq(QQNumber_);
    sendSave(params, QQNumber_, restoreColour);
}

}  // namespace kvr
