/*
 * Shows a centred row of square buttons over a dimming overlay, scaling and fading the whole view
 * in and out. init builds the overlay, one of the popMenuWith methods adds the buttons, and
 * showInView attaches the view and starts the animation. A button's tag, kButtonTagBase plus its
 * index, is what links a tap or a lookup to its item. Button taps and overlay taps both close the
 * menu but reach the delegate through different calls.
 */
#include "PublicUIClass/Menus/PopMenuView.h"

#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

std::shared_ptr<PopMenuView> PopMenuView::initWithFrame(const ui::Rect& frame) { return ui::make<PopMenuView>(frame); }

void PopMenuView::init() {
    ui::View::init();
    creatTopBgView();
}

void PopMenuView::creatTopBgView() {
    overlayView_ = ui::View::create(ui::Rect(0, 0, frame().size.width, frame().size.height));
    // White level 0 at alpha 0.23 is a translucent black.
    overlayView_->setBackgroundColor(ui::Color::white(0, 0.23));
    // This view owns the overlay, which holds the recognizer and its closure; a strong capture
    // would close an ownership cycle.
    std::weak_ptr<PopMenuView> weak = sharedAs<PopMenuView>();
    overlayView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->disMissOverlayView();
    }));
    addSubview(overlayView_);
}

ui::ButtonPtr PopMenuView::makeButton(long index, std::size_t count, ui::Float y) {
    ui::Float screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // Centres the row on the screen width, not on this view's. With a side of 80, three buttons on
    // a 320 wide screen would start at 40, 120 and 200.
    ui::Float x = (screenWidth - static_cast<ui::Float>(count) * kButtonSide) / 2 + static_cast<ui::Float>(index) * kButtonSide;
    auto button = ui::Button::create(ui::Rect(x, y, kButtonSide, kButtonSide));
    button->setTag(kButtonTagBase + index);
    std::weak_ptr<PopMenuView> weak = sharedAs<PopMenuView>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->topPopMenuButtonAction(sender);
        },
        ui::ControlEventTouchUpInside);
    buttons_.push_back(button);
    return button;
}

void PopMenuView::popMenuWithButtonDictionaryArray(const std::optional<std::vector<PopMenuItem>>& items) {
    // The bar sits at the top of the menu: the overlay already starts at the menu's origin.
    bgView_ = ui::ImageView::create(ui::Rect(0, 0, ui::Screen::mainScreen().bounds().size.width, 83));
    bgView_->setBackgroundColor(ui::Color::whiteColor());
    bgView_->setUserInteractionEnabled(true);
    // Without a list the bar is still added, just with no buttons.
    if (items) {
        dataCount_ = items->size();
        for (std::size_t i = 0; i < items->size(); ++i) {
            const PopMenuItem& item = (*items)[i];
            auto button = makeButton(static_cast<long>(i), items->size(), 5);
            // An item with neither title nor image still gets a button, which keeps its place in
            // the row and its index.
            if (item.keyTitle && !item.keyImage) {
                button->setTitleForState(item.keyTitle, ui::ControlStateNormal);
            } else if (item.keyImage && !item.keyTitle) {
                button->setImageForState(item.keyImage, ui::ControlStateNormal);
            } else if (item.keyImage && item.keyTitle) {
                // The bottom inset of 35 against 15 at the top lifts the image, making room for
                // the label at y 50 to 70.
                button->setImageEdgeInsets(ui::EdgeInsets{15, 25, 35, 25});
                button->setImageForState(item.keyImage, ui::ControlStateNormal);
                button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
                auto label = ui::Label::create(ui::Rect(0, 50, 76, 20));
                label->setBackgroundColor(ui::Color::clear());
                label->setText(*item.keyTitle);
                label->setFont(ui::Font::systemFontOfSize(14));
                label->setAdjustsFontSizeToFitWidth(true);
                label->setTextColor(ui::Color::black());
                label->setTextAlignment(ui::TextAlignment::Center);
                button->addSubview(label);
            }
            bgView_->addSubview(button);
        }
    }
    overlayView_->addSubview(bgView_);
}

// These buttons go straight onto this view, in front of the overlay, and no white bar is created.
void PopMenuView::popMenuWithImageArray(const std::vector<std::shared_ptr<ui::Image>>& images) {
    if (images.empty()) return;
    dataCount_ = images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        auto button = makeButton(static_cast<long>(i), images.size(), 0);
        button->setImageForState(images[i], ui::ControlStateNormal);
        addSubview(button);
    }
}

std::shared_ptr<ui::Button> PopMenuView::buttonAtIndex(long index) const {
    for (auto& b : buttons_)
        if (b->tag() == kButtonTagBase + index) return b;
    return nullptr;
}

void PopMenuView::setMenuButtonIamgeWithIndexImageName(long index, const std::string& imageName) {
    // The search runs inside bgView_, so it finds only buttons placed on the bar.
    if (index < 0 || static_cast<std::size_t>(index) >= dataCount_ || !bgView_) return;
    if (auto button = std::dynamic_pointer_cast<ui::Button>(bgView_->viewWithTag(kButtonTagBase + index)))
        button->setImageForState(ui::Image::imageNamed(imageName), ui::ControlStateNormal);
}

void PopMenuView::showInView(const std::shared_ptr<ui::ViewController>& screen) {
    if (screen) showInView(screen->view());
}

void PopMenuView::showInView(const std::shared_ptr<ui::View>& root) {
    if (!root) return;
    root->addSubview(sharedAs<ui::View>());
    setAlpha(1);
    fadeIn();
}

void PopMenuView::disMiss() { fadeOut(); }

void PopMenuView::fadeIn() {
    // The starting state is set outside the animation block, so the view animates from 1.3 times
    // its size and transparent to normal size and opaque.
    setTransform(ui::AffineTransform::makeScale(1.3, 1.3));
    setAlpha(0);
    std::weak_ptr<PopMenuView> weak = sharedAs<PopMenuView>();
    ui::View::animateWithDurationAnimations(kFadeDuration, [weak] {
        if (auto self = weak.lock()) {
            self->setAlpha(1);
            self->setTransform(ui::AffineTransform::identity());
        }
    });
}

void PopMenuView::fadeOut() {
    std::weak_ptr<PopMenuView> weak = sharedAs<PopMenuView>();
    ui::View::animateWithDurationAnimationsCompletion(
        kFadeDuration,
        [weak] {
            if (auto self = weak.lock()) {
                self->setTransform(ui::AffineTransform::makeScale(1.3, 1.3));
                self->setAlpha(0);
            }
        },
        [weak](bool finished) {
            auto self = weak.lock();
            // An interrupted fade must not collapse the view, since it may already be showing
            // again. After a finished one the view stays attached to its parent at scale 0, and
            // fadeIn sets a new transform at the next showing.
            if (!self || !finished) return;
            self->setTransform(ui::AffineTransform::makeScale(0, 0));
            self->setAlpha(0);
        });
}

void PopMenuView::topPopMenuButtonAction(ui::Control& sender) {
    auto d = delegate();
    // Without a live delegate the tap has no effect and the menu stays open.
    if (!d) return;
    d->popMenuViewDidSelectedIndex(*this, sender.tag() - kButtonTagBase);
    disMiss();
}

void PopMenuView::disMissOverlayView() {
    // disMiss only starts the fade, so the delegate is called while the menu may still be visible.
    disMiss();
    if (auto d = delegate()) d->didInitialButtonState();
}

}  // namespace kvr
