#include "PublicUIClass/Pickers/PickerViewControl.h"

#include "Platform/Foundation/Text.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// A field whose input is the wheel: the stand-in keyboard stays down for it.
class PickerInputTextField : public ui::TextField {
public:
    bool showsKeyboard() const override { return false; }

protected:
    explicit PickerInputTextField(const ui::Rect& frame) : ui::TextField(frame) {}
};

}  // namespace

PickerViewControl::~PickerViewControl() {
    if (inputHolder_) inputHolder_->removeFromSuperview();
}

std::shared_ptr<ui::TextField> PickerViewControl::textField() {
    if (!textField_) {
        textField_ = ui::make<PickerInputTextField>(ui::Rect{});
        std::weak_ptr<PickerViewControl> weak = sharedAs<PickerViewControl>();
        textField_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->showInput();
            },
            ui::ControlEventEditingDidBegin);
        textField_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->hideInput();
            },
            ui::ControlEventEditingDidEnd);
    }
    return textField_;
}

std::shared_ptr<ui::PickerView> PickerViewControl::pickerView() {
    if (!pickerView_) {
        pickerView_ = ui::PickerView::create();
        auto self = sharedAs<PickerViewControl>();
        pickerView_->setDataSource(self);
        pickerView_->setDelegate(self);
    }
    return pickerView_;
}

std::shared_ptr<ui::View> PickerViewControl::inputToolbar() {
    if (!inputToolbar_) {
        ui::Float w = ui::Screen::mainScreen().bounds().size.width;
        inputToolbar_ = ui::View::create(ui::Rect(0, 0, w, kToolbarHeight));
        inputToolbar_->setBackgroundColor(ui::Color::rgb255(247, 247, 247));
        inputToolbar_->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth);
        std::weak_ptr<PickerViewControl> weak = sharedAs<PickerViewControl>();
        auto item = [&](const char* title, bool done) {
            auto button = ui::Button::buttonWithType(ui::ButtonType::System);
            button->setTitleForState(std::string(title), ui::ControlStateNormal);
            button->sizeToFit();
            ui::Rect f = button->frame();
            f.size.width += 16;
            f.size.height = kToolbarHeight;
            f.origin = {done ? w - f.size.width : 0, 0};
            button->setFrame(f);
            if (done) button->setAutoresizingMask(ui::ViewAutoresizingFlexibleLeftMargin);
            button->addTargetActionForControlEvents(
                [weak, done](ui::Control&) {
                    if (auto self = weak.lock()) done ? self->doneAction() : self->cancelAction();
                },
                ui::ControlEventTouchUpInside);
            inputToolbar_->addSubview(button);
            return button;
        };
        cancelItem_ = item("取消", false);
        doneItem_ = item("确定", true);
    }
    return inputToolbar_;
}

void PickerViewControl::setDataSource(std::vector<std::string> rows) {
    dataSource_ = std::move(rows);
    // "确定" then reads the wheel, which keeps its row within the new list.
    currentSelectRow_ = 0;
    if (pickerView_) pickerView_->reloadAllComponents();
}

void PickerViewControl::showInput() {
    auto window = textField_ ? textField_->window() : nullptr;
    if (!window) window = ui::Application::shared().keyWindow();
    if (!window) return;
    ui::Rect b = window->bounds();
    ui::Float pickerHeight = 216;
    if (!inputHolder_) {
        inputHolder_ = ui::View::create();
        inputHolder_->addSubview(inputToolbar());
        inputHolder_->addSubview(pickerView());
    }
    inputHolder_->setFrame(ui::Rect(0, b.size.height - pickerHeight - kToolbarHeight, b.size.width,
                                    pickerHeight + kToolbarHeight));
    inputToolbar()->setFrame(ui::Rect(0, 0, b.size.width, kToolbarHeight));
    pickerView()->setFrame(ui::Rect(0, kToolbarHeight, b.size.width, pickerHeight));
    pickerView()->setBackgroundColor(ui::Color::whiteColor());
    pickerView()->reloadAllComponents();
    window->addSubview(inputHolder_);
}

void PickerViewControl::hideInput() {
    if (inputHolder_) inputHolder_->removeFromSuperview();
}

bool PickerViewControl::isInputShown() const { return inputHolder_ && inputHolder_->superview(); }

void PickerViewControl::doneAction() {
    if (textField_) textField_->resignFirstResponder();
    auto d = delegate();
    if (!d) return;
    if (currentSelectRow_ == 0) currentSelectRow_ = pickerView()->selectedRowInComponent(0);
    d->doneSelectPickerViewControlAtRowIndexPath(*this, currentSelectRow_, indexPath_);
}

void PickerViewControl::cancelAction() {
    if (auto d = delegate()) d->cancelSelectPickerViewControl(*this);
    if (textField_) textField_->resignFirstResponder();
}

long PickerViewControl::numberOfComponentsInPickerView(ui::PickerView&) { return 1; }

long PickerViewControl::pickerViewNumberOfRowsInComponent(ui::PickerView&, long) {
    return static_cast<long>(dataSource_.size());
}

std::shared_ptr<ui::View> PickerViewControl::pickerViewViewForRowForComponentReusingView(ui::PickerView&, long row,
                                                                                        long,
                                                                                        std::shared_ptr<ui::View>) {
    if (row < 0 || row >= static_cast<long>(dataSource_.size())) return nullptr;
    const std::string& text = dataSource_[static_cast<std::size_t>(row)];
    if (pickerViewShowType_ == 0) {
        auto view = ui::View::create(ui::Rect(0, 0, 100, 32));
        auto image = ui::ImageView::create(ui::Rect(0, 0, 32, 32));
        image->setImage(ui::Image::imageNamed(text));
        view->addSubview(image);
        auto label = ui::Label::create(ui::Rect(40, 0, 100, 32));
        label->setText(pf::Text::uppercase(text));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
        view->addSubview(label);
        return view;
    }
    if (pickerViewShowType_ == 1 || pickerViewShowType_ == 5) {
        auto label = ui::Label::create(ui::Rect(0, 0, 300, 37));
        label->setText(text);
        label->setFont(ui::Font::systemFontOfSize(15));
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(ui::Color::clear());
        return label;
    }
    // Any other kind: the row's plain title.
    return nullptr;
}

std::optional<std::string> PickerViewControl::pickerViewTitleForRowForComponent(ui::PickerView&, long row, long) {
    if (row < 0 || row >= static_cast<long>(dataSource_.size())) return std::nullopt;
    return dataSource_[static_cast<std::size_t>(row)];
}

ui::Float PickerViewControl::pickerViewRowHeightForComponent(ui::PickerView&, long) {
    return pickerViewShowType_ == 1 || pickerViewShowType_ == 5 ? 37 : 32;
}

void PickerViewControl::pickerViewDidSelectRowInComponent(ui::PickerView&, long row, long) {
    currentSelectRow_ = row;
    if (auto d = delegate()) d->didSelectedAtRowPickerViewControl(row, *this);
}

}  // namespace kvr
