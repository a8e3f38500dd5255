/*
 * Lays out a list of strings as a grid of bordered buttons on a white panel and reports the index
 * of the tapped one through a callback. The factory stores the strings before it builds anything,
 * because the panel's height and its buttons are both derived from them. Showing adds the dimming
 * layer and then the panel to the key window. A choice, the close button and a tap on the layer
 * all lead to fadeOut, which removes both views once its animation has finished.
 */
#include "PublicUIClass/Panels/Choosers/VUMTopicSelector.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr ui::Float kTagWidth = 60;
constexpr ui::Float kTagHeight = 30;
// Steps include the gaps: 5 points between columns and 10 between rows. Four columns therefore
// span from 10 to 10 + 3 * 65 + 60 = 265.
constexpr ui::Float kColumnStep = 65;
constexpr ui::Float kRowStep = 40;
constexpr std::size_t kPerRow = 4;
}  // namespace

std::shared_ptr<VUMTopicSelector> VUMTopicSelector::initWithItemsArrayWithSelectBlock(
    const std::vector<std::string>& items, SelectBlock selectBlock) {
    auto panel = ui::make<VUMTopicSelector>(ui::Rect());
    panel->selectBlock_ = std::move(selectBlock);
    panel->items_ = items;
    panel->setupUI();
    return panel;
}

void VUMTopicSelector::setupUI() {
    // Rounds up, so five items need (5 + 3) / 4 = 2 rows and a panel of 2 * 40 + 50 = 130 points;
    // no items give 0 rows and a height of 50.
    const std::size_t rows = (items_.size() + kPerRow - 1) / kPerRow;
    const ui::Float w = DialogAnimator::screenBounds().size.width - 20;
    setBackgroundColor(ui::Color::whiteColor());
    setFrame(ui::Rect(10, 0, w, static_cast<ui::Float>(rows) * kRowStep + 50));
    layer()->setCornerRadius(8);
    setClipsToBounds(true);
    titleLabel_ = BaseHelper::labelWithFrameTextFontSizeTextColorIsMultiLineWidth(
        ui::Rect(10, 20, 120, 20), "请选择标签", 13, ui::Color::black(), false);
    addSubview(titleLabel_);

    // The panel owns the buttons and the layer that hold these handlers, so they capture it weakly
    // to avoid an ownership cycle.
    std::weak_ptr<VUMTopicSelector> weak = sharedAs<VUMTopicSelector>();
    // The button reaches 10 points past the top and right edges, where the panel clips it.
    closeButton_ = ui::Button::create(ui::Rect(w - 30, -10, 40, 40));
    closeButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    closeButton_->setImageForState(BaseHelper::imageFromBundleName("Base", "circle_delete_btn"),
                                   ui::ControlStateNormal);
    closeButton_->setImageEdgeInsets(ui::EdgeInsets(5, 5, 5, 5));
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->dismiss();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeButton_);
    // Has to follow the title label, from whose position the first row of buttons is placed.
    setupContent();
    overlay_ = DialogAnimator::makeOverlay(DialogAnimator::screenBounds(), ui::Color::rgba(0.16, 0.17, 0.21, 0.3),
                                           [weak] {
                                               if (auto self = weak.lock()) self->dismiss();
                                           });
}

void VUMTopicSelector::setupContent() {
    ui::Float x = 10, y = DialogAnimator::endY(*titleLabel_, 10);
    std::weak_ptr<VUMTopicSelector> weak = sharedAs<VUMTopicSelector>();
    // Counting from 1 makes i % kPerRow zero exactly at the end of a row: button 4 sends x back to
    // 10 and y down by 40, so button 5 opens the next row. The handler turns the count back into a
    // zero-based index.
    for (std::size_t i = 1; i <= items_.size(); ++i) {
        auto button = ui::Button::create(ui::Rect(x, y, kTagWidth, kTagHeight));
        button->addTargetActionForControlEvents(
            [weak, i](ui::Control&) {
                if (auto self = weak.lock()) self->choose(i - 1);
            },
            ui::ControlEventTouchUpInside);
        button->setTitleEdgeInsets(ui::EdgeInsets(10, 5, 10, 5));
        button->titleLabel()->setAdjustsFontSizeToFitWidth(true);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(14));
        button->layer()->setCornerRadius(4);
        button->setClipsToBounds(true);
        button->layer()->setBorderColor(ui::Color::lightGray());
        button->layer()->setBorderWidth(1);
        button->setTitleForState(items_[i - 1], ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
        if (i % kPerRow != 0) {
            x += kColumnStep;
        } else {
            x = 10;
            y += kRowStep;
        }
        addSubview(button);
        tagButtons_.push_back(button);
    }
}

void VUMTopicSelector::choose(std::size_t index) {
    // Holds the panel through the whole method, since the callback may drop the last outside
    // reference while the button and dismiss are still to be used.
    auto self = sharedAs<VUMTopicSelector>();
    if (selectBlock_) selectBlock_(static_cast<long>(index));
    if (index < tagButtons_.size()) tagButtons_[index]->setBackgroundColor(ThemeColorHelper::currentThemeColor());
    dismiss();
}

void VUMTopicSelector::show() {
    auto window = DialogAnimator::keyWindow();
    if (!window) return;
    window->addSubview(overlay_);
    window->addSubview(sharedView());
    // Clears a scale left by an earlier fadeOut before the panel is centred and faded in again.
    setTransform(ui::AffineTransform::identity());
    setCenter(ui::Point(window->bounds().midX(), window->bounds().midY()));
    fadeIn();
}

void VUMTopicSelector::dismiss() { fadeOut(); }

void VUMTopicSelector::fadeIn() { DialogAnimator::zoom(sharedView(), 1.2, 0, 1, 1, 0.35); }

void VUMTopicSelector::fadeOut() {
    auto self = sharedAs<VUMTopicSelector>();
    DialogAnimator::zoomTo(self, 1.2, 0, 0.25, {}, [self](bool finished) {
        // An interrupted fade leaves both views in place, so the panel can still be closed by a
        // further tap.
        if (!finished) return;
        self->overlay_->removeFromSuperview();
        self->removeFromSuperview();
    });
}

// Keeps the vertical position and the size. A 370-point panel in a 390-point parent gets x = 10;
// without a superview nothing changes.
void VUMTopicSelector::setUIViewCenter() {
    auto parent = superview();
    if (!parent) return;
    auto f = frame();
    setFrame(ui::Rect((parent->frame().size.width - f.size.width) / 2, f.origin.y, f.size.width, f.size.height));
}

}  // namespace kvr
