#include "PublicUIClass/Dialogs/KVRFullAlertView.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr ui::Float kOptionRowHeight = 22;
constexpr ui::Float kIconSide = 26;
constexpr ui::Float kIconGap = 5;
constexpr ui::Float kLineWidth = 0.5;
const ui::Color kSeparatorColor = ui::Color::rgb255(223, 223, 223);
}  // namespace

// ---- Items ----

std::shared_ptr<KVRFullAlertViewItem> KVRFullAlertViewItem::initWithTextAndAction(const std::string& text,
                                                                                  Action action) {
    return initWithTextAndColorAndAction(text, ui::Color::gray(), std::move(action));
}

std::shared_ptr<KVRFullAlertViewItem> KVRFullAlertViewItem::initWithTextAndColorAndAction(const std::string& text,
                                                                                          const ui::Color& color,
                                                                                          Action action) {
    auto item = std::make_shared<KVRFullAlertViewItem>();
    item->text_ = text;
    item->textColor_ = color;
    item->itemBlock_ = std::move(action);
    return item;
}

// ---- Options ----

std::shared_ptr<KVRFullAlertViewCheckButton> KVRFullAlertViewCheckButton::initWithTextAndNormalIconAndSelectedIcon(
    const std::string& text, const std::string& iconNormal, const std::string& iconSelected) {
    auto view = ui::make<KVRFullAlertViewCheckButton>(ui::Rect(), ui::ButtonType::Custom);
    view->text_ = text;
    view->iconNormal_ = iconNormal;
    view->iconSelected_ = iconSelected;
    view->initUI();
    view->setUserInteractionEnabled(false);
    return view;
}

void KVRFullAlertViewCheckButton::initUI() {
    nameLabel_ = ui::Label::create();
    nameLabel_->setText(text_);
    const ui::Float textWidth = std::ceil(nameLabel_->sizeThatFits(ui::Size(100000, kIconSide)).width);
    const ui::Float width = kIconSide + kIconGap + textWidth;
    setFrame(ui::Rect(0, 0, width, kIconSide));
    container_ = ui::View::create(ui::Rect(0, 0, width, kIconSide));
    iconView_ = ui::ImageView::createWithImage(BaseHelper::themeImageWithImageName(iconNormal_));
    iconView_->setFrame(ui::Rect(0, 0, kIconSide, kIconSide));
    nameLabel_->setFrame(ui::Rect(kIconSide + kIconGap, 0, textWidth, kIconSide));
    container_->addSubview(iconView_);
    container_->addSubview(nameLabel_);
    addSubview(container_);
}

void KVRFullAlertViewCheckButton::setSelected(bool selected) {
    Button::setSelected(selected);
    if (iconView_) iconView_->setImage(BaseHelper::themeImageWithImageName(selected ? iconSelected_ : iconNormal_));
}

std::shared_ptr<KVRFullAlertViewCheckItem> KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected(
    const std::string& text, const std::string& iconNormal, const std::string& iconSelected) {
    auto item = std::make_shared<KVRFullAlertViewCheckItem>();
    item->checkView_ = KVRFullAlertViewCheckButton::initWithTextAndNormalIconAndSelectedIcon(text, iconNormal,
                                                                                           iconSelected);
    item->button_ = ui::Button::create();
    item->button_->addSubview(item->checkView_);
    return item;
}

void KVRFullAlertViewCheckItem::setSelected(bool selected) {
    selected_ = selected;
    checkView_->setSelected(selected);
}

// ---- The alert ----

ui::Float KVRFullAlertView::fontSize() { return DialogAnimator::isPad() ? 17 : 15; }
ui::Float KVRFullAlertView::padding() { return DialogAnimator::isPad() ? 28 : 20; }
ui::Float KVRFullAlertView::height() { return DialogAnimator::isPad() ? 44 : 38; }

std::shared_ptr<KVRFullAlertView> KVRFullAlertView::build(
    const std::string& text, const std::optional<std::vector<KVRFullAlertViewCheckItemPtr>>& checks,
    const KVRFullAlertViewItemPtr& cancelItem, const std::vector<KVRFullAlertViewItemPtr>& otherItems) {
    auto alert = ui::make<KVRFullAlertView>(ui::Rect(0, 0, kWidth, 0));
    alert->text_ = text;
    alert->dataCheckBoxItems_ = checks;
    if (cancelItem) alert->dataItems_.push_back(cancelItem);
    for (const auto& item : otherItems) {
        if (!item) break;
        alert->dataItems_.push_back(item);
    }
    alert->initUI();
    return alert;
}

std::shared_ptr<KVRFullAlertView> KVRFullAlertView::initWithTextAndCancelItemAndOtherItems(
    const std::string& text, const KVRFullAlertViewItemPtr& cancelItem,
    const std::vector<KVRFullAlertViewItemPtr>& otherItems) {
    return build(text, std::nullopt, cancelItem, otherItems);
}

std::shared_ptr<KVRFullAlertView> KVRFullAlertView::initWithTextAndCancelItem(const std::string& text,
                                                                              const KVRFullAlertViewItemPtr& item) {
    return build(text, std::nullopt, item, {});
}

std::shared_ptr<KVRFullAlertView> KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
    const std::string& text, const std::optional<std::vector<KVRFullAlertViewCheckItemPtr>>& checkItems,
    const KVRFullAlertViewItemPtr& cancelItem, const std::vector<KVRFullAlertViewItemPtr>& otherItems) {
    return build(text, checkItems, cancelItem, otherItems);
}

std::shared_ptr<KVRFullAlertView> KVRFullAlertView::create() { return build("", std::nullopt, nullptr, {}); }

void KVRFullAlertView::initUI() {
    setClipsToBounds(true);
    layer()->setCornerRadius(10);
    setBackgroundColor(ui::Color::whiteColor());
    labelText_ = ui::Label::create();
    labelText_->setText(text_);
    labelText_->setNumberOfLines(0);
    labelText_->setTextAlignment(ui::TextAlignment::Center);
    labelText_->setFont(ui::Font::systemFontOfSize(fontSize()));
    addSubview(labelText_);
    addSubview(checkBoxView());
    initButtons();
    layoutCard();
}

const std::shared_ptr<ui::View>& KVRFullAlertView::checkBoxView() {
    if (!checkBoxView_) {
        checkBoxView_ = ui::View::create();
        initCheckBoxs();
    }
    return checkBoxView_;
}

void KVRFullAlertView::initCheckBoxs() {
    if (!dataCheckBoxItems_ || dataCheckBoxItems_->size() != 2) return;
    auto& items = *dataCheckBoxItems_;
    if (!items[0] || !items[1]) return;
    items[0]->setSelected(true);
    std::weak_ptr<KVRFullAlertView> weak = sharedAs<KVRFullAlertView>();
    for (auto& item : items) {
        item->button()->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->checkAction(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        checkBoxView_->addSubview(item->button());
    }
}

void KVRFullAlertView::initButtons() {
    buttonItems_.clear();
    std::weak_ptr<KVRFullAlertView> weak = sharedAs<KVRFullAlertView>();
    for (const auto& item : dataItems_) {
        auto button = ui::Button::create();
        button->setTitleForState(item->text(), ui::ControlStateNormal);
        button->setTitleColorForState(item->textColor(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(fontSize()));
        button->layer()->setBorderColor(kSeparatorColor);
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->action(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        addSubview(button);
        buttonItems_.push_back(button);
    }
}

void KVRFullAlertView::layoutCard() {
    const ui::Float p = padding(), h = height(), w = kWidth;
    const ui::Float textWidth = w - 2 * p;
    labelText_->setFrame(ui::Rect(p, p, textWidth, DialogAnimator::fitHeight(*labelText_, textWidth)));

    const bool options = dataCheckBoxItems_ && dataCheckBoxItems_->size() == 2 && (*dataCheckBoxItems_)[0] &&
                         (*dataCheckBoxItems_)[1];
    const ui::Float rowHeight = options ? kOptionRowHeight + p : 0;
    checkBoxView_->setFrame(ui::Rect(p, DialogAnimator::endY(*labelText_, p), textWidth, rowHeight));
    if (options) {
        for (std::size_t i = 0; i < 2; ++i) {
            auto& item = (*dataCheckBoxItems_)[i];
            item->button()->setFrame(ui::Rect(i * textWidth / 2, 0, textWidth / 2, kOptionRowHeight));
            auto check = item->checkView();
            check->setCenter(ui::Point(textWidth / 4, kOptionRowHeight / 2));
        }
    }

    ui::Float y = DialogAnimator::endY(*checkBoxView_);
    const std::size_t n = buttonItems_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (n == 2)
            buttonItems_[i]->setFrame(ui::Rect(i * w / 2, y, w / 2, h));
        else
            buttonItems_[i]->setFrame(ui::Rect(0, y + i * h, w, h));
    }
    y += n == 0 ? 0 : (n == 2 ? h : n * h);

    for (auto& line : separators_) line->removeFromSuperview();
    separators_.clear();
    for (std::size_t i = 0; i < n; ++i) {
        auto& button = buttonItems_[i];
        const ui::Rect b = button->bounds();
        auto top = DialogAnimator::line(ui::Rect(0, 0, b.size.width, kLineWidth), kSeparatorColor);
        button->addSubview(top);
        separators_.push_back(top);
        if (n == 2 && i == 0) {
            auto right = DialogAnimator::line(ui::Rect(b.size.width - kLineWidth, 0, kLineWidth, b.size.height),
                                              kSeparatorColor);
            button->addSubview(right);
            separators_.push_back(right);
        }
    }
    setFrame(ui::Rect(frame().origin.x, frame().origin.y, w, y));
}

void KVRFullAlertView::layoutSubviews() { View::layoutSubviews(); }

void KVRFullAlertView::setDelegate(const std::weak_ptr<KVRFullAlertViewDelegate>& delegate) {
    delegate_ = delegate;
    if (auto d = delegate_.lock()) d->alertViewChangeSelectValue(0);
}

void KVRFullAlertView::show() {
    isVisible_ = true;
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    buttonBg_ = ui::Button::create(window->bounds());
    buttonBg_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    window->addSubview(buttonBg_);
    window->addSubview(sharedView());
    setCenter(ui::Point(window->bounds().midX(), window->bounds().midY()));
}

void KVRFullAlertView::dismiss() {
    isVisible_ = false;
    if (buttonBg_) buttonBg_->removeFromSuperview();
    buttonBg_.reset();
    removeFromSuperview();
}

void KVRFullAlertView::action(ui::Button& button) {
    auto self = sharedAs<KVRFullAlertView>();  // the action may drop the last other holder
    for (std::size_t i = 0; i < buttonItems_.size() && i < dataItems_.size(); ++i) {
        if (buttonItems_[i].get() != &button) continue;
        if (auto block = dataItems_[i]->itemBlock()) block();
        break;
    }
    dismiss();
}

void KVRFullAlertView::checkAction(ui::Button& button) {
    if (!dataCheckBoxItems_) return;
    for (std::size_t i = 0; i < dataCheckBoxItems_->size(); ++i) {
        auto& item = (*dataCheckBoxItems_)[i];
        if (item->button().get() != &button) continue;
        checkButtonsClear();
        item->setSelected(true);
        if (auto d = delegate_.lock()) d->alertViewChangeSelectValue(static_cast<long>(i));
        return;
    }
}

void KVRFullAlertView::checkButtonsClear() {
    if (!dataCheckBoxItems_) return;
    for (auto& item : *dataCheckBoxItems_)
        if (item) item->setSelected(false);
}

}  // namespace kvr
