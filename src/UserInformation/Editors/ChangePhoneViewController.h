/*
 * Declares the contact number editor, in which the stored string and the spaced text of the field
 * are separate things. Loading, editing and the clear button lead to setitemBtnEnabled(), and the
 * save reads the field rather than the stored string.
 */
#pragma once
// "联系手机号": the contact mobile number, typed in groups of 3, 4 and 4 digits, 11 digits
// beginning with 1.

#include <memory>
#include <string>

#include "UserInformation/Editors/ProfileFieldEditor.h"

namespace ui {
class Label;
}

namespace kvr {

class ChangePhoneViewController : public ProfileFieldEditor {
public:
    static std::shared_ptr<ChangePhoneViewController> create() { return ui::make<ChangePhoneViewController>(); }

    KVR_CLASS_NAME(ChangePhoneViewController)

    const std::string& phone() const { return phone_; }
    // An 11-character number shows as "%@ %@ %@"; anything else leaves the field empty.
    void setPhone(const std::string& phone);
    const std::shared_ptr<ClearButtonTextField>& phoneField();
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::Button>& submitBtn() const { return submitBtn_; }

    void viewDidLoad() override;
    // Besides accepting or refusing input, this may append a space to the field's text.
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    void textFielDidChange(ui::TextField& field) override;
    void clearButtonClick() override;
    void setitemBtnEnabled();
    void requestSaveUserInfo();

protected:
    ChangePhoneViewController() = default;
    ui::TextField* editedField() const override { return phoneField_.get(); }

private:
    // What setPhone() last received; typing does not update it.
    std::string phone_;
    std::shared_ptr<ClearButtonTextField> phoneField_;
    std::shared_ptr<ui::Label> descLabel_;
    // Null until viewDidLoad() has built it, so code that can run earlier must test it.
    std::shared_ptr<ui::Button> submitBtn_;
};

}  // namespace kvr
