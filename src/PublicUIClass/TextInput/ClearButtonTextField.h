#pragma once
// A text field with its own clear button at its right end, shown only while the field
// holds text (and is being edited). A tap on it empties the field and tells the listener
// and the block.

#include <functional>
#include <memory>

#include "Platform/UI/TextField.h"

namespace ui {
class Button;
}

namespace kvr {

class ClearButtonTextField;

class ClearButtonTextFieldDelegate {
public:
    virtual ~ClearButtonTextFieldDelegate() = default;
    virtual void clearButtonClick() {}
    virtual void clearButtonClickTextField(ClearButtonTextField& textField) { (void)textField; }
};

class ClearButtonTextField : public ui::TextField {
public:
    using ClearButtonClickBlock = std::function<void(ClearButtonTextField& textField)>;

    static std::shared_ptr<ClearButtonTextField> initWithFrame(const ui::Rect& frame) {
        return ui::make<ClearButtonTextField>(frame);
    }

    std::shared_ptr<ClearButtonTextFieldDelegate> clearDelegate() const { return clearDelegate_.lock(); }
    void setClearDelegate(const std::shared_ptr<ClearButtonTextFieldDelegate>& d) { clearDelegate_ = d; }
    const ClearButtonClickBlock& clearButtonClickBlock() const { return clearButtonClickBlock_; }
    void setClearButtonClickBlock(ClearButtonClickBlock block) { clearButtonClickBlock_ = std::move(block); }
    const std::shared_ptr<ui::Button>& clearButton() const { return clearButton_; }

    // Both bring the button in line with the field's text.
    void textFielDidChange(ui::TextField& textField);
    void textFielEditingDidBegin(ui::TextField& textField);
    void clearButtonClicked();

protected:
    explicit ClearButtonTextField(const ui::Rect& frame) : TextField(frame) {}
    void init() override;

private:
    std::weak_ptr<ClearButtonTextFieldDelegate> clearDelegate_;
    ClearButtonClickBlock clearButtonClickBlock_;
    std::shared_ptr<ui::Button> clearButton_;
};

}  // namespace kvr
