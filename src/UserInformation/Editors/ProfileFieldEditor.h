#pragma once
// What the nickname, contact-phone and QQ editors share: the one input field framed for
// the device, the "完成" bar item, and the save through the user service, which hands the
// new text back to the opener and pops only after the server took it. A failed save keeps
// what was typed.

#include <functional>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "Platform/UI/TextField.h"

namespace ui {
class Button;
}

namespace kvr {

class EditUserParams;

class ProfileFieldEditor : public BaseViewController,
                           public ClearButtonTextFieldDelegate,
                           public ui::TextFieldDelegate {
public:
    using FinishBlock = std::function<void(const std::string& text)>;

    const FinishBlock& finishBlock() const { return finishBlock_; }
    void setFinishBlock(FinishBlock block) { finishBlock_ = std::move(block); }
    const std::shared_ptr<ui::Button>& itemBtn() const { return itemBtn_; }

    void viewWillDisappear(bool animated) override;

    // The field's width: the screen's on a phone, less the tablet's 430 beside the content.
    static ui::Float contentWidth();

protected:
    ProfileFieldEditor() = default;

    // The field at the phone or tablet frame of the editors; `phoneHeight` on a phone.
    std::shared_ptr<ClearButtonTextField> makeField(ui::Float phoneHeight);
    // The right "完成" item running `action` (the screen held weakly).
    void addDoneItem(std::function<void(ProfileFieldEditor&)> action);
    // Sends the save; on success shows the server's text, calls the finish block with
    // `handedBack` and pops; on failure shows the text in the view and stays.
    void sendSave(const std::shared_ptr<EditUserParams>& params, const std::string& handedBack,
                  std::function<void(ProfileFieldEditor&)> onFailure = nullptr);
    virtual ui::TextField* editedField() const = 0;
    // Every editing change of the field reaches the editor's own handler.
    virtual void textFielDidChange(ui::TextField& field) = 0;
    void reportEditsOf(ClearButtonTextField& field);

private:
    FinishBlock finishBlock_;
    std::shared_ptr<ui::Button> itemBtn_;
};

}  // namespace kvr
