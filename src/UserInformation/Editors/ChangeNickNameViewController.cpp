/*
 * Edits the nickname in one field with a counter below it and a done button. Edits and the clear
 * button lead to textFielDidChange, which sets the counter and enables or disables the button. The
 * done button leads to requestSaveUserInfo, which checks the text again, trimmed, before it is
 * sent.
 */
#include "UserInformation/Editors/ChangeNickNameViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

const std::shared_ptr<ClearButtonTextField>& ChangeNickNameViewController::nickNameField() {
    if (!nickNameField_) {
        nickNameField_ = makeField(48);
        // The current name goes in before edits are reported; viewDidLoad brings the counter up to
        // date itself.
        nickNameField_->setText(nickName_);
        nickNameField_->setClearDelegate(sharedAs<ChangeNickNameViewController>());
        reportEditsOf(*nickNameField_);
    }
    return nickNameField_;
}

const std::shared_ptr<ui::Label>& ChangeNickNameViewController::limitLabel() {
    if (!limitLabel_) {
        const ui::Float W = contentWidth();
        // The counter's right edge stands 15 from the phone's edge: at a width of 375 it runs from
        // 280 to 360. The tablet's stands 35 from the content's edge.
        const ui::Float x = isPadDevice() ? (W - 20) - 80 - 15 : W - 80 - 15;
        limitLabel_ = ui::Label::create({x, nickNameField()->frame().maxY() + 5, 80, 30});
        limitLabel_->setTextAlignment(ui::TextAlignment::Right);
        limitLabel_->setFont(ui::Font::systemFontOfSize(16));
        limitLabel_->setTextColor(ui::Color::fromHex("888888"));
        limitLabel_->setText("0/20");
    }
    return limitLabel_;
}

void ChangeNickNameViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("昵称修改");
    addDoneItem([](ProfileFieldEditor& self) { static_cast<ChangeNickNameViewController&>(self).requestSaveUserInfo(); });
    view()->addSubview(nickNameField());
    view()->addSubview(limitLabel());
    nickNameField()->becomeFirstResponder();
    // Run once by hand, after the done item was added, so that a name already in the field gives
    // the right count and button state before the first edit.
    textFielDidChange(*nickNameField());
}

void ChangeNickNameViewController::textFielDidChange(ui::TextField& field) {
    const std::size_t n = pf::Text::length(field.text());
    limitLabel()->setText(std::to_string(n) + "/20");
    // Blanks count as characters here: three blanks show "3/20" and leave the button enabled, so
    // the save has to catch them. An empty text or one of 21 characters disables it.
    const bool ok = n >= 1 && n <= kNickNameLimit;
    if (itemBtn()) itemBtn()->setEnabled(ok);
    if (!ok) {
        if (n > kNickNameLimit) limitLabel()->setTextColor(ui::Color::red());
        if (itemBtn()) itemBtn()->setTitleColorForState(ui::Color::fromHex("666666"), ui::ControlStateNormal);
    } else {
        limitLabel()->setTextColor(ui::Color::fromHex("888888"));
        if (itemBtn()) itemBtn()->setTitleColorForState(ThemeColorHelper::barTitleTextColor(), ui::ControlStateNormal);
    }
}

void ChangeNickNameViewController::clearButtonClick() { textFielDidChange(*nickNameField()); }

void ChangeNickNameViewController::clearButtonClickTextField(ClearButtonTextField&) { limitLabel()->setText("0/20"); }

// The first check that fails shows its message and ends the save, leaving the field as it is.
void ChangeNickNameViewController::requestSaveUserInfo() {
    const std::string typed = nickNameField()->text();
    const std::string trimmed = NSStringCategory::trimWithSpace(typed);
    if (NSStringCategory::stringContainsEmoji(trimmed)) {
        BaseHelper::showProgressHudOnKeyBorderWithText("昵称不能包含表情");
        return;
    }
    // Measures the text as typed, as the counter does: 19 letters and two blanks make 21 and are
    // refused, although the trimmed name would fit.
    if (pf::Text::length(typed) > kNickNameLimit) {
        BaseHelper::showProgressHudOnKeyBorderWithText("昵称不能超过20个字符");
        return;
    }
    // Blanks only would save an empty nickname.
    if (trimmed.empty()) {
        BaseHelper::showProgressHudOnKeyBorderWithText("昵称不能为空");
        return;
    }
    // From here on only the trimmed name is used, both for the request and for the row.
    auto params = EditUserParams::create();
    params->setType(2);
    params->setNickname(trimmed);
    // The row shows what was saved.
    sendSave(params, trimmed);
}

}  // namespace kvr
