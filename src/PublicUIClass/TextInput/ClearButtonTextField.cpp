#include "PublicUIClass/TextInput/ClearButtonTextField.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {


}  // namespace

void ClearButtonTextField::init() {
    TextField::init();
    setLeftViewMode(ui::TextFieldViewMode::Always);
    setRightViewMode(ui::TextFieldViewMode::WhileEditing);

    const ui::Float height = frame().size.height;
    clearButton_ = ui::Button::buttonWithType(ui::ButtonType::System);
    clearButton_->setFrame({0, 0, ui::Screen::mainScreen().isPad() ? 40.0 : 30.0, height});
    clearButton_->setHidden(true);
    clearButton_->setImageForState(BaseHelper::themeImageWithImageName("icon_delete"), ui::ControlStateNormal);
    std::weak_ptr<ClearButtonTextField> weak = sharedAs<ClearButtonTextField>();
    clearButton_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->clearButtonClicked();
        },
        ui::ControlEventTouchUpInside);

    addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            auto self = weak.lock();
            if (auto* field = dynamic_cast<ui::TextField*>(&sender); self && field) self->textFielDidChange(*field);
        },
        ui::ControlEventEditingChanged);
    addTargetActionForControlEvents(
        this,
        [weak](ui::Control& sender) {
            auto self = weak.lock();
            if (auto* field = dynamic_cast<ui::TextField*>(&sender); self && field)
                self->textFielEditingDidBegin(*field);
        },
        ui::ControlEventEditingDidBegin);

    setLeftView(ui::View::create({0, 0, ui::Screen::mainScreen().isPad() ? 15.0 : 10.0, height}));
    // The field hides its right view while not editing by the view's own hidden flag, so
    // the button sits in a holder of its size and keeps its hidden flag for the text.
    auto holder = ui::View::create(clearButton_->frame());
    holder->addSubview(clearButton_);
    setRightView(holder);
}

void ClearButtonTextField::textFielDidChange(ui::TextField& textField) {
    clearButton_->setHidden(textField.text().empty());
}

void ClearButtonTextField::textFielEditingDidBegin(ui::TextField& textField) {
    clearButton_->setHidden(textField.text().empty());
}

void ClearButtonTextField::clearButtonClicked() {
    clearButton_->setHidden(true);
    setText("");
    // Keep this field alive while the listeners run (one of them may drop it).
    auto self = sharedAs<ClearButtonTextField>();
    if (auto d = clearDelegate()) d->clearButtonClick();
    if (clearButtonClickBlock_) {
        auto block = clearButtonClickBlock_;
        block(*self);
    }
    if (auto d = clearDelegate()) d->clearButtonClickTextField(*self);
}

}  // namespace kvr
