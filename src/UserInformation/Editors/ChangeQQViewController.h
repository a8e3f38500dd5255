/*
 * Declares the QQ number editor, whose stored number and field are kept in step in both
 * directions: setQQNumber() writes to the field, and an edit comes back through the same setter.
 * The length limits are shared by the input check, the bar item and the save.
 */
#pragma once
// "QQ号修改": the QQ number, 5 to 12 characters that read as one integer.

#include <memory>
#include <string>

#include "UserInformation/Editors/ProfileFieldEditor.h"

namespace ui {
class Label;
}

namespace kvr {

class ChangeQQViewController : public ProfileFieldEditor {
public:
    static std::shared_ptr<ChangeQQViewController> create() { return ui::make<ChangeQQViewController>(); }

    KVR_CLASS_NAME(ChangeQQViewController)

    static constexpr std::size_t MaxLength = 12;
    // Inclusive, like MaxLength. An empty field is below it, so the bar item starts disabled when
    // there is no number.
    static constexpr std::size_t MinLength = 5;

    const std::string& QQNumber() const { return QQNumber_; }
    // Builds the field if need be, so it may be called before the view loads.
    void setQQNumber(const std::string& number);
    const std::shared_ptr<ClearButtonTextField>& QQField();
    const std::shared_ptr<ui::Label>& limitLabel();
    // One decimal integer (leading blanks and a sign allowed) and nothing after it.
    static bool isValidQQNumber(const std::string& text);

    void viewDidLoad() override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField, ui::TextRange range,
                                                                 const std::string& string) override;
    void textFielDidChange(ui::TextField& field) override;
    void clearButtonClick() override;
    void requestSaveUserInfo();

protected:
    ChangeQQViewController() = default;
    ui::TextField* editedField() const override { return QQField_.get(); }

private:
    // The number without spaces as of the last edit or setter call; this is what gets sent and
    // handed back.
    std::string QQNumber_;
    std::shared_ptr<ClearButtonTextField> QQField_;
    std::shared_ptr<ui::Label> limitLabel_;
};

}  // namespace kvr
