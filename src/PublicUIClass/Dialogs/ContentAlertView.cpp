#include "PublicUIClass/Dialogs/ContentAlertView.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {
constexpr ui::Float kRowX = 10;
constexpr ui::Float kRowGap = 5;
constexpr ui::Float kButtonHeight = 36;
constexpr ui::Float kFilledWidth = 70;
const ui::Color kLineColor = ui::Color::white(0.736);
const ui::Color kTextButtonColor = ui::Color::rgba(0.196, 0.529, 0.808, 1);
}  // namespace

std::shared_ptr<ContentAlertView> ContentAlertView::initWithFrameTitleDetailMessageDelegateButtonTitlesColors(
    const ui::Rect& frame, const Text& title, const Text& detail, const Text& message,
    const std::weak_ptr<ContentAlertViewDelegate>& delegate,
    const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors) {
    return initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
        frame, title, detail, message, std::nullopt, delegate, 0, buttonTitlesColors);
}

std::shared_ptr<ContentAlertView> ContentAlertView::initWithFrameTitleDetailMessageBottomTipsDelegateButtonTitlesColors(
    const ui::Rect& frame, const Text& title, const Text& detail, const Text& message, const Text& bottomTips,
    const std::weak_ptr<ContentAlertViewDelegate>& delegate,
    const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors) {
    return initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
        frame, title, detail, message, bottomTips, delegate, 0, buttonTitlesColors);
}

std::shared_ptr<ContentAlertView>
ContentAlertView::initWithFrameTitleDetailMessageBottomTipsDelegateBottomBtnStyleButtonTitlesColors(
    const ui::Rect& frame, const Text& title, const Text& detail, const Text& message, const Text& bottomTips,
    const std::weak_ptr<ContentAlertViewDelegate>& delegate, std::int32_t style,
    const std::optional<std::vector<ButtonTitleColor>>& buttonTitlesColors) {
    auto alert = ui::make<ContentAlertView>(frame);
    alert->title_ = title;
    alert->detail_ = detail;
    alert->message_ = message;
    alert->bottomTips_ = bottomTips;
    alert->delegate_ = delegate;
    alert->style_ = style;
    alert->dataList_ = buttonTitlesColors.value_or(std::vector<ButtonTitleColor>{});
    alert->createUI();
    return alert;
}

bool ContentAlertView::isNarrowScreen() {
    const auto& screen = ui::Screen::mainScreen();
    const ui::Float longer = std::max(screen.bounds().size.width, screen.bounds().size.height);
    if (longer == 640) return true;
    return !DialogAnimator::isPad() && longer == 568 && screen.nativeScale() == screen.scale();
}

std::shared_ptr<ui::Label> ContentAlertView::addRow(ui::Float y, ui::Float height, ui::Float fontSize) {
    const ui::Float w = DialogAnimator::screenBounds().size.width;
    auto label = ui::Label::create(ui::Rect(kRowX, y, w - 60, height));
    label->setFont(ui::Font::systemFontOfSize(fontSize));
    addSubview(label);
    contentHeight_ = DialogAnimator::endY(*label, kRowGap);
    return label;
}

void ContentAlertView::createUI() {
    const ui::Float w = DialogAnimator::screenBounds().size.width;
    setUserInteractionEnabled(true);
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setBorderColor(ui::Color::lightGray());
    layer()->setBorderWidth(1);
    layer()->setCornerRadius(6);
    setClipsToBounds(true);
    std::weak_ptr<ContentAlertView> weak = sharedAs<ContentAlertView>();
    overlayView_ = DialogAnimator::makeDimBackdrop([weak] {
        if (auto self = weak.lock()) self->dismiss();
    });
    if (dataList_.empty())
        dataList_ = {{"确定", ui::Color::rgb255(24, 177, 130)}, {"取消", ui::Color::rgb255(177, 181, 87)}};

    contentHeight_ = 0;
    if (title_) {
        titleLabel_ = addRow(15, 42, 17);
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setNumberOfLines(0);
        titleLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
        titleLabel_->setBackgroundColor(ui::Color::whiteColor());
        titleLabel_->setText(*title_);
    }
    if (detail_) {
        detailLabel_ = addRow(contentHeight_, 20, 14);
        detailLabel_->setTextColor(ui::Color::black());
        detailLabel_->setNumberOfLines(0);
        detailLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
        detailLabel_->setText(*detail_);
    }
    if (message_) {
        auto font = ui::Font::systemFontOfSize(14);
        const ui::Float h = NSStringCategory::getHeightWithTextWidthFont(message_, w - 60, font).height;
        descTextView_ = ui::TextView::create(ui::Rect(kRowX, contentHeight_, w - 60, h + 20));
        descTextView_->setEditable(false);
        descTextView_->setFont(font);
        descTextView_->setTextColor(ui::Color::white(0.347));
        descTextView_->setText(*message_);
        descTextView_->layer()->setBorderColor(ui::Color::lightGray());
        descTextView_->layer()->setBorderWidth(0.5);
        descTextView_->layer()->setCornerRadius(3);
        descTextView_->setBackgroundColor(ui::Color::white(0.941));
        addSubview(descTextView_);
        contentHeight_ = DialogAnimator::endY(*descTextView_, kRowGap);
    }
    if (bottomTips_) {
        bottomTipsLabel_ = addRow(contentHeight_, 20, 13);
        bottomTipsLabel_->setTextColor(ui::Color::gray());
        bottomTipsLabel_->setText(*bottomTips_);
    }

    const std::size_t n = dataList_.size();
    const ui::Float top = contentHeight_ + 10;
    auto makeButton = [&](std::size_t i, const ui::Rect& frame) {
        auto button = ui::Button::create(frame);
        button->setTag(static_cast<long>(i));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->buttonClick(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        button->setTitleForState(dataList_[i].keyTitle, ui::ControlStateNormal);
        button->layer()->setCornerRadius(2);
        button->titleLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
        addSubview(button);
        buttons_.push_back(button);
        return button;
    };
    if (style_ == 0) {
        const ui::Float m = isNarrowScreen() ? 40 : 70;
        const ui::Float count = static_cast<ui::Float>(n);
        // One filled button sits in the middle: the spacing rule has no gap to divide.
        const ui::Float gap = n > 1 ? (w - 40 - 2 * m - kFilledWidth * count) / (count - 1) : 0;
        for (std::size_t i = 0; i < n; ++i) {
            const ui::Float x = n == 1 ? (w - 40 - kFilledWidth) / 2 : m + (gap + kFilledWidth) * i;
            auto button = makeButton(i, ui::Rect(x, top, kFilledWidth, kButtonHeight));
            if (dataList_[i].keyColor) button->setBackgroundColor(*dataList_[i].keyColor);
            button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
        }
        contentHeight_ += kButtonHeight + 30;
    } else if (style_ == 1) {
        const ui::Float bw = (w - 40) / static_cast<ui::Float>(n);
        auto rule = RealLineView::initWithFrameLineColor(ui::Rect(0, contentHeight_ + 5, w - 40, 0.5), kLineColor);
        addSubview(rule);
        lines_.push_back(rule);
        for (std::size_t i = 0; i < n; ++i) {
            auto button = makeButton(i, ui::Rect(bw * i, top, bw, kButtonHeight));
            button->setTitleColorForState(kTextButtonColor, ui::ControlStateNormal);
            if (i + 1 < n) {
                auto line = RealLineView::initWithFrameLineColor(
                    ui::Rect(button->frame().maxX(), top, 0.5, kButtonHeight), kLineColor);
                addSubview(line);
                lines_.push_back(line);
            }
        }
        contentHeight_ += kButtonHeight + 15;
    }
    setFrame(ui::Rect(20, 60, w - 40, contentHeight_));
}

void ContentAlertView::show() {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    window->addSubview(overlayView_);
    window->addSubview(sharedView());
    setCenter(ui::Point(window->bounds().midX(), window->bounds().midY()));
    DialogAnimator::zoom(sharedView(), 1.2, 0, 1, 1, 0.35);
}

void ContentAlertView::dismiss() {
    auto self = sharedAs<ContentAlertView>();
    DialogAnimator::zoomTo(self, 1.2, 0, 0.25, {}, [self](bool finished) {
        if (!finished) return;
        self->overlayView_->removeFromSuperview();
        self->removeFromSuperview();
    });
}

void ContentAlertView::buttonClick(ui::Button& button) {
    auto d = delegate_.lock();
    if (!d) return;
    auto self = sharedAs<ContentAlertView>();
    d->contentAlertViewDidSelectedIndex(*this, button.tag());
    dismiss();
}

}  // namespace kvr
