#include "PublicUIClass/Tabs/SlidingTabView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"

namespace kvr {

namespace {
constexpr ui::Float kMargin = 25;
constexpr ui::Float kLineHeight = 2;
}  // namespace

SlidingTabView::SlidingTabView(const ui::Rect& frame)
    : ui::View(frame), titleFont_(ui::Screen::mainScreen().isPad() ? 16 : 15) {
    setBackgroundColor(ui::Color::clear());
}

std::shared_ptr<SlidingTabView> SlidingTabView::initWithFrame(const ui::Rect& frame) {
    return ui::make<SlidingTabView>(frame);
}

void SlidingTabView::setDataArray(Titles titles) {
    if (titles == dataArray_) return;
    dataArray_ = std::move(titles);
    createView();
}

void SlidingTabView::createView() {
    for (auto& button : buttonArray_) button->removeFromSuperview();
    buttonArray_.clear();
    if (lineImageView_) lineImageView_->removeFromSuperview();
    lineImageView_.reset();

    // An empty list shows an empty row: no tabs and no underline.
    std::size_t n = dataArray_ ? dataArray_->size() : 0;
    if (n == 0) return;
    ui::Float W = frame().size.width, H = frame().size.height;
    ui::Float w = (W - 2 * kMargin) / static_cast<ui::Float>(n);
    std::weak_ptr<SlidingTabView> weak = sharedAs<SlidingTabView>();
    for (std::size_t i = 0; i < n; ++i) {
        auto button = ui::Button::create(ui::Rect(kMargin + static_cast<ui::Float>(i) * w, 0, w, H));
        button->setBackgroundColor(ui::Color::clear());
        button->setTag(static_cast<long>(i) + 1);
        button->setTitleForState((*dataArray_)[i], ui::ControlStateNormal);
        button->setTitleColorForState(textNormalColor_, ui::ControlStateNormal);
        button->setTitleColorForState(textSelectedColor_, ui::ControlStateSelected);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(titleFont_));
        button->setSelected(i == 1);
        long index = static_cast<long>(i);
        button->addTargetActionForControlEvents(
            [weak, index](ui::Control&) {
                if (auto self = weak.lock()) self->tapTabAtIndex(index);
            },
            ui::ControlEventTouchUpInside);
        buttonArray_.push_back(button);
        addSubview(button);
    }
    ui::Float x0 = n >= 2 ? buttonArray_[1]->frame().origin.x + w / 3 : 0;
    lineImageView_ = ui::ImageView::create(ui::Rect(x0, H - kLineHeight, w / 3, kLineHeight));
    lineImageView_->setBackgroundColor(lineColor_);
    addSubview(lineImageView_);
}

void SlidingTabView::tapTabAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(buttonArray_.size())) return;
    auto tab = buttonArray_[static_cast<std::size_t>(index)];
    std::weak_ptr<SlidingTabView> weak = sharedAs<SlidingTabView>();
    ui::Rect f = tab->frame();
    ui::View::animateWithDurationAnimations(0.2, [weak, f] {
        auto self = weak.lock();
        if (!self || !self->lineImageView_) return;
        ui::Float H = self->frame().size.height;
        self->lineImageView_->setFrame(ui::Rect(f.origin.x + f.size.width / 3, H - kLineHeight, f.size.width / 3, kLineHeight));
    });
    for (auto& button : buttonArray_) button->setSelected(button == tab);
    if (auto d = delegate()) d->selectedTabIndex(tab->tag() - 1);
}

void SlidingTabView::setTextNormalColor(const ui::Color& color) {
    if (color == textNormalColor_) return;
    for (auto& button : buttonArray_) button->setTitleColorForState(color, ui::ControlStateNormal);
    textNormalColor_ = color;
}

void SlidingTabView::setTextSelectedColor(const ui::Color& color) {
    if (color == textSelectedColor_) return;
    for (auto& button : buttonArray_) button->setTitleColorForState(color, ui::ControlStateSelected);
    textSelectedColor_ = color;
}

void SlidingTabView::setLineColor(const ui::Color& color) {
    if (color == lineColor_) return;
    if (lineImageView_) lineImageView_->setBackgroundColor(color);
    lineColor_ = color;
}

void SlidingTabView::setTitleFont(ui::Float size) {
    if (size == titleFont_) return;
    for (auto& button : buttonArray_) button->titleLabel()->setFont(ui::Font::systemFontOfSize(size));
    titleFont_ = size;
}

}  // namespace kvr
