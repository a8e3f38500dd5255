/*
 * Declares the nickname editor on top of ProfileFieldEditor: a field with a clear button, a label
 * beside it and a save request. The base class sends editing changes to textFielDidChange() and
 * reaches the field through editedField() when it drops the keyboard.
 */
#pragma once
// "昵称修改": the nickname of the current role, at most 20 UTF-16 units and no emoji.

#include <memory>
#include <string>

#include "UserInformation/Editors/ProfileFieldEditor.h"

namespace ui {
class Label;
}

namespace kvr {

class ChangeNickNameViewController : public ProfileFieldEditor {
public:
    static std::shared_ptr<ChangeNickNameViewController> create() {
        return ui::make<ChangeNickNameViewController>();
    }

    KVR_CLASS_NAME(ChangeNickNameViewController)

    static constexpr std::size_t kNickNameLimit = 20;

    const std::string& nickName() const { return nickName_; }
    // Stores the text and nothing more; this call neither builds nor changes the field.
    void setNickName(const std::string& nickName) { nickName_ = nickName; }
    const std::shared_ptr<ClearButtonTextField>& nickNameField();
    const std::shared_ptr<ui::Label>& limitLabel();

    void viewDidLoad() override;
    void textFielDidChange(ui::TextField& field) override;
    void clearButtonClick() override;
    void clearButtonClickTextField(ClearButtonTextField& textField) override;
    void requestSaveUserInfo();

protected:
    ChangeNickNameViewController() = default;
    // Null while the field is unbuilt, which the base class tests for.
    ui::TextField* editedField() const override { return nickNameField_.get(); }

private:
    std::string nickName_;
    std::shared_ptr<ClearButtonTextField> nickNameField_;
    std::shared_ptr<ui::Label> limitLabel_;
};

}  // namespace kvr
