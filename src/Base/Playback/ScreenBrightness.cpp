#include "Base/Playback/ScreenBrightness.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

// ---- ScreenBrightnessProgressView ----

void ScreenBrightnessProgressView::init() {
    View::init();
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::rgb255(99, 101, 103));
    arrayCell();
    setValue(0);
}

const std::vector<std::shared_ptr<ui::View>>& ScreenBrightnessProgressView::arrayCell() {
    if (arrayCell_.empty()) {
        for (int i = 0; i < kCellCount; ++i) {
            auto cell = ui::View::create();
            cell->setBackgroundColor(ui::Color::whiteColor());
            addSubview(cell);
            arrayCell_.push_back(cell);
        }
    }
    return arrayCell_;
}

int ScreenBrightnessProgressView::litCellCount() const {
    const double cells = std::floor(value_ * kCellCount);
    if (!(cells > 0)) return 0;
    return static_cast<int>(std::min<double>(cells, kCellCount));
}

void ScreenBrightnessProgressView::setValue(double value) {
    value_ = value;
    const int lit = litCellCount();
    for (int i = 0; i < kCellCount; ++i) arrayCell_[static_cast<std::size_t>(i)]->setHidden(i >= lit);
}

void ScreenBrightnessProgressView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Size size = bounds().size;
    // Sixteen cells and sixteen 1 pt gaps take the width less 1 pt.
    const ui::Float width = std::max<ui::Float>(0, size.width / kCellCount - 1.0625);
    const ui::Float height = std::max<ui::Float>(0, size.height - 2);
    ui::Float x = 1;
    for (auto& cell : arrayCell_) {
        cell->setFrame({x, (size.height - height) / 2, width, height});
        x += width + 1;
    }
}

// ---- ScreenBrightness ----

ScreenBrightness& ScreenBrightness::sharedScreenBrightness() {
    static ScreenBrightness shared;
    return shared;
}

ScreenBrightness::ScreenBrightness() : value_(ui::Screen::mainScreen().brightness()) {
    container_ = ui::View::create({0, 0, kSide, kSide});
    container_->setBackgroundColor(ui::Color::rgb255(220, 224, 229, 0.9));
    container_->layer()->setCornerRadius(10);
    container_->setClipsToBounds(true);
    titleLabel_ = ui::Label::create();
    titleLabel_->setText("亮度");
    titleLabel_->setTextColor(ui::Color::rgb255(100, 101, 102));
    titleLabel_->setFont(ui::Font::boldSystemFontOfSize(15));
    container_->addSubview(titleLabel_);
    iconView_ = ui::ImageView::create();
    iconView_->setImage(BaseHelper::themeImageWithImageName("player_bright"));
    container_->addSubview(iconView_);
    progressView_ = ScreenBrightnessProgressView::create();
    container_->addSubview(progressView_);
    for (auto& view : {std::static_pointer_cast<ui::View>(titleLabel_), std::static_pointer_cast<ui::View>(iconView_),
                       std::static_pointer_cast<ui::View>(progressView_)})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    ui::LayoutConstraint::activateConstraints({
        titleLabel_->centerXAnchor().constraintEqualToAnchor(container_->centerXAnchor()),
        titleLabel_->topAnchor().constraintEqualToAnchorConstant(container_->topAnchor(), 15),
        iconView_->centerXAnchor().constraintEqualToAnchor(container_->centerXAnchor()),
        iconView_->centerYAnchor().constraintEqualToAnchor(container_->centerYAnchor()),
        iconView_->widthAnchor().constraintEqualToConstant(kSide / 2),
        iconView_->heightAnchor().constraintEqualToConstant(kSide / 2),
        progressView_->leftAnchor().constraintEqualToAnchorConstant(container_->leftAnchor(), 10),
        progressView_->rightAnchor().constraintEqualToAnchorConstant(container_->rightAnchor(), -15),
        progressView_->bottomAnchor().constraintEqualToAnchorConstant(container_->bottomAnchor(), -15),
        progressView_->heightAnchor().constraintEqualToConstant(8),
    });
}

void ScreenBrightness::setValue(double value) {
    // Kept within what the screen can show, so a pan past either end turns back at once.
    value_ = value != value ? 0 : std::clamp(value, 0.0, 1.0);
    value = value_;
    ui::Screen::mainScreen().setBrightness(value);
    progressView_->setValue(value);
    show();
}

void ScreenBrightness::show() {
    const std::uint64_t generation = ++hideGeneration_;
    if (auto window = ui::Application::shared().keyWindow()) {
        if (container_->superview().get() == window.get())
            window->bringSubviewToFront(container_);
        else
            window->addSubview(container_);
        const ui::Rect bounds = window->bounds();
        container_->setFrame({bounds.midX() - kSide / 2, bounds.midY() - kSide / 2, kSide, kSide});
        container_->setAlpha(1);
    }
    pf::DispatchQueue::main()->after(kShownSeconds, [generation] {
        auto& self = sharedScreenBrightness();
        if (self.hideGeneration_ == generation) self.hide();
    });
}

void ScreenBrightness::hide() {
    const std::uint64_t generation = hideGeneration_;
    auto container = container_;
    ui::View::animateWithDurationAnimationsCompletion(
        kHideDuration, [container] { container->setAlpha(0); },
        [container, generation](bool) {
            // A show during the fade keeps the indicator up.
            if (sharedScreenBrightness().hideGeneration_ != generation) return;
            container->removeFromSuperview();
            container->setAlpha(1);
        });
}

}  // namespace kvr
