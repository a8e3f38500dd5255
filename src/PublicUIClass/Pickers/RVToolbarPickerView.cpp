#include "PublicUIClass/Pickers/RVToolbarPickerView.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/PickerView.h"

namespace kvr {

std::shared_ptr<RVToolbarPickerView> RVToolbarPickerView::initWithShowToolbar(bool showToolbar) {
    return ui::make<RVToolbarPickerView>(showToolbar);
}

void RVToolbarPickerView::init() {
    ui::View::init();
    if (showToolbar_) addSubview(toolbar());
    addSubview(backgroundBtn());
    addSubview(pickerView());
}

std::shared_ptr<ui::PickerView> RVToolbarPickerView::pickerView() {
    if (!pickerView_) {
        pickerView_ = ui::PickerView::create(ui::Rect(0, 0, frame().size.width, kPickerHeight));
        pickerView_->setBackgroundColor(ui::Color::whiteColor());
    }
    return pickerView_;
}

std::shared_ptr<ui::View> RVToolbarPickerView::toolbar() {
    if (!toolbar_) {
        ui::Float w = frame().size.width;
        toolbar_ = ui::View::create(ui::Rect(0, 0, w, kToolbarHeight));
        toolbar_->setBackgroundColor(ui::Color::whiteColor());
        lineView_ = ui::View::create(ui::Rect(0, 0, w, 0.5));
        lineView_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
        toolbar_->addSubview(lineView_);
        std::weak_ptr<RVToolbarPickerView> weak = sharedAs<RVToolbarPickerView>();
        auto make = [&](const ui::Rect& frame, const char* title, long index) {
            auto button = ui::Button::create(frame);
            button->setTitleForState(std::string(title), ui::ControlStateNormal);
            button->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
            button->addTargetActionForControlEvents(
                [weak, index](ui::Control&) {
                    if (auto self = weak.lock()) self->itemTapped(index);
                },
                ui::ControlEventTouchUpInside);
            toolbar_->addSubview(button);
            return button;
        };
        leftItem_ = make(ui::Rect(0, 0.5, 60, 43.5), "取消", 0);
        rightItem_ = make(ui::Rect(w - 60, 0.5, 100, 43.5), "确定", 1);
    }
    return toolbar_;
}

ui::ButtonPtr RVToolbarPickerView::backgroundBtn() {
    if (!backgroundBtn_) {
        backgroundBtn_ = ui::Button::create();
        std::weak_ptr<RVToolbarPickerView> weak = sharedAs<RVToolbarPickerView>();
        backgroundBtn_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                auto self = weak.lock();
                if (!self) return;
                if (auto d = self->delegate()) d->toolbarPickerViewClickedPickerView(*self, *self->pickerView());
            },
            ui::ControlEventTouchUpInside);
    }
    return backgroundBtn_;
}

void RVToolbarPickerView::itemTapped(long index) {
    const auto& text = index == 0 ? leftItemText_ : rightItemText_;
    if (!text || text->empty()) return;
    if (auto d = delegate()) d->toolbarItemClickedToolbarPickerViewPickerView(index, *this, *pickerView());
}

void RVToolbarPickerView::showInView(const std::shared_ptr<ui::View>& host) {
    if (!host) return;
    setFrame(host->bounds());
    updateUI();
    host->addSubview(sharedAs<ui::View>());
}

void RVToolbarPickerView::disMiss() { removeFromSuperview(); }

void RVToolbarPickerView::reload() { pickerView()->reloadAllComponents(); }

void RVToolbarPickerView::updateUI() {
    ui::Float W = frame().size.width, H = frame().size.height;
    backgroundBtn()->setFrame(ui::Rect(0, 0, W, H - 260));
    toolbar()->setFrame(ui::Rect(0, H - 260, W, kToolbarHeight));
    lineView_->setFrame(ui::Rect(0, 0, W, 0.5));
    ui::Float L = lineView_->frame().size.height;
    leftItem_->setFrame(ui::Rect(0, L, 60, kToolbarHeight - L));
    rightItem_->setFrame(ui::Rect(W - 60, L, 60, kToolbarHeight - L));
    pickerView()->setFrame(ui::Rect(0, H - kPickerHeight, W, kPickerHeight));
}

void RVToolbarPickerView::setLeftItemText(const std::string& text) {
    leftItemText_ = text;
    toolbar();
    leftItem_->setTitleForState(text, ui::ControlStateNormal);
}

void RVToolbarPickerView::setRightItemText(const std::string& text) {
    rightItemText_ = text;
    toolbar();
    rightItem_->setTitleForState(text, ui::ControlStateNormal);
}

void RVToolbarPickerView::setLeftItemTextColor(const ui::Color& color) {
    leftItemTextColor_ = color;
    toolbar();
    leftItem_->setTitleColorForState(color, ui::ControlStateNormal);
}

void RVToolbarPickerView::setRightItemTextColor(const ui::Color& color) {
    rightItemTextColor_ = color;
    toolbar();
    rightItem_->setTitleColorForState(color, ui::ControlStateNormal);
}

}  // namespace kvr
