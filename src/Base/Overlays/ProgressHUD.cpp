#include "Base/Overlays/ProgressHUD.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {

constexpr ui::Float kMargin = 20;
constexpr ui::Float kPadding = 4;
constexpr ui::Float kCornerRadius = 10;
constexpr ui::Float kSpinnerSize = 37;

// The large white activity indicator, drawn as twelve spokes fading round the circle.
class SpinnerView : public ui::View {
public:
    static std::shared_ptr<SpinnerView> create() {
        return ui::make<SpinnerView>(ui::Rect(0, 0, kSpinnerSize, kSpinnerSize));
    }
    void drawRect(ui::GraphicsContext& ctx, const ui::Rect&) override {
        const ui::Float cx = bounds().midX(), cy = bounds().midY();
        const ui::Float r0 = kSpinnerSize * 0.22, r1 = kSpinnerSize * 0.46;
        ctx.setLineWidth(3.5);
        ctx.setLineCap(ui::LineCap::Round);
        for (int i = 0; i < 12; ++i) {
            const ui::Float a = i * M_PI / 6;
            ctx.setStrokeColor(ui::Color::whiteColor().withAlpha(0.25 + 0.75 * i / 11.0));
            ctx.beginPath();
            ctx.moveToPoint(cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            ctx.addLineToPoint(cx + r1 * std::cos(a), cy + r1 * std::sin(a));
            ctx.strokePath();
        }
    }

protected:
    explicit SpinnerView(const ui::Rect& frame) : View(frame) {}
};

}  // namespace

void ProgressHUD::init() {
    View::init();
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    box_ = ui::View::create();
    box_->setBackgroundColor(color_);
    box_->layer()->setCornerRadius(kCornerRadius);
    box_->setClipsToBounds(true);
    box_->setUserInteractionEnabled(false);
    addSubview(box_);
    label_ = ui::Label::create();
    label_->setFont(ui::Font::boldSystemFontOfSize(16));
    label_->setTextColor(ui::Color::whiteColor());
    label_->setTextAlignment(ui::TextAlignment::Center);
    box_->addSubview(label_);
    detailsLabelFont_ = ui::Font::boldSystemFontOfSize(12);
    detailsLabel_ = ui::Label::create();
    detailsLabel_->setFont(detailsLabelFont_);
    detailsLabel_->setTextColor(ui::Color::whiteColor());
    detailsLabel_->setTextAlignment(ui::TextAlignment::Center);
    detailsLabel_->setNumberOfLines(0);
    box_->addSubview(detailsLabel_);
    updateContent();
}

std::shared_ptr<ProgressHUD> ProgressHUD::showHUDAddedToAnimated(const std::shared_ptr<ui::View>& host, bool animated) {
    if (!host) return nullptr;
    auto hud = ui::make<ProgressHUD>(host->bounds());
    host->addSubview(hud);
    hud->layoutIfNeeded();
    if (animated) {
        ui::View::performWithoutAnimation([&] {
            hud->box_->setTransform(ui::AffineTransform::makeScale(1.5, 1.5));
            hud->box_->setAlpha(0);
        });
        auto box = hud->box_;
        ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
            kAnimationDuration, 0, ui::ViewAnimationOptionAllowUserInteraction,
            [box] {
                box->setTransform(ui::AffineTransform::identity());
                box->setAlpha(1);
            },
            nullptr);
    }
    return hud;
}

std::shared_ptr<ProgressHUD> ProgressHUD::HUDForView(const std::shared_ptr<ui::View>& host) {
    if (!host) return nullptr;
    const auto& subs = host->subviews();
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (auto hud = std::dynamic_pointer_cast<ProgressHUD>(*it); hud && !hud->hiding_) return hud;
    return nullptr;
}

bool ProgressHUD::hideHUDForViewAnimated(const std::shared_ptr<ui::View>& host, bool animated) {
    auto hud = HUDForView(host);
    if (!hud) return false;
    hud->hideAnimated(animated);
    return true;
}

void ProgressHUD::hideAnimated(bool animated) {
    if (hiding_) return;
    hiding_ = true;
    // Its work is done: while it shrinks away the screen under it takes the touches (what
    // comes up as it goes, a page to draw on, would lose them to a box fading out).
    setUserInteractionEnabled(false);
    if (!animated || !superview()) {
        removeFromSuperview();
        return;
    }
    auto self = sharedAs<ProgressHUD>();
    auto box = box_;
    ui::View::animateWithDurationDelayOptionsAnimationsCompletion(
        kAnimationDuration, 0, ui::ViewAnimationOptionAllowUserInteraction,
        [box] {
            box->setTransform(ui::AffineTransform::makeScale(0.5, 0.5));
            box->setAlpha(0);
        },
        [self](bool) { self->removeFromSuperview(); });
}

void ProgressHUD::hideAnimatedAfterDelay(bool animated, ui::Float delay) {
    std::weak_ptr<ProgressHUD> weak = sharedAs<ProgressHUD>();
    pf::RunLoop::main().postAfter(delay, [weak, animated] {
        if (auto hud = weak.lock(); hud && hud->superview()) hud->hideAnimated(animated);
    });
}

void ProgressHUD::setMode(ProgressHUDMode mode) {
    mode_ = mode;
    updateContent();
}
void ProgressHUD::setLabelText(const std::string& text) {
    labelText_ = text;
    updateContent();
}
void ProgressHUD::setDetailsLabelText(const std::string& text) {
    detailsLabelText_ = text;
    updateContent();
}
void ProgressHUD::setDetailsLabelFont(ui::FontPtr font) {
    detailsLabelFont_ = std::move(font);
    detailsLabel_->setFont(detailsLabelFont_);
    updateContent();
}
void ProgressHUD::setColor(const ui::Color& color) {
    color_ = color;
    box_->setBackgroundColor(color);
}
void ProgressHUD::setCustomView(std::shared_ptr<ui::View> view) {
    if (customView_) customView_->removeFromSuperview();
    customView_ = std::move(view);
    updateContent();
}
void ProgressHUD::setXOffset(ui::Float x) {
    xOffset_ = x;
    setNeedsLayout();
}
void ProgressHUD::setYOffset(ui::Float y) {
    yOffset_ = y;
    setNeedsLayout();
}

void ProgressHUD::updateContent() {
    label_->setText(labelText_);
    detailsLabel_->setText(detailsLabelText_);
    if (mode_ == ProgressHUDMode::Indeterminate) {
        if (!indicator_) indicator_ = SpinnerView::create();
        box_->addSubview(indicator_);
    } else if (indicator_) {
        indicator_->removeFromSuperview();
    }
    if (customView_) {
        if (mode_ == ProgressHUDMode::CustomView)
            box_->addSubview(customView_);
        else
            customView_->removeFromSuperview();
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void ProgressHUD::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    const ui::Float maxWidth = std::max<ui::Float>(0, b.size.width - 4 * kMargin);

    std::shared_ptr<ui::View> top;
    if (mode_ == ProgressHUDMode::Indeterminate) top = indicator_;
    if (mode_ == ProgressHUDMode::CustomView) top = customView_;
    ui::Size topSize = top ? top->bounds().size : ui::Size{0, 0};
    ui::Size labelSize = labelText_.empty() ? ui::Size{0, 0} : label_->sizeThatFits({maxWidth, 1e7});
    labelSize.width = std::min(labelSize.width, maxWidth);
    ui::Size detailsSize =
        detailsLabelText_.empty() ? ui::Size{0, 0} : detailsLabel_->sizeThatFits({maxWidth, 1e7});
    detailsSize.width = std::min(detailsSize.width, maxWidth);

    ui::Float contentW = std::max({topSize.width, labelSize.width, detailsSize.width});
    ui::Float contentH = topSize.height;
    if (labelSize.height > 0) contentH += (contentH > 0 ? kPadding : 0) + labelSize.height;
    if (detailsSize.height > 0) contentH += (contentH > 0 ? kPadding : 0) + detailsSize.height;
    const ui::Size boxSize{contentW + 2 * kMargin, contentH + 2 * kMargin};

    // The box's frame is set through bounds and centre so its zoom transform stays.
    box_->setBounds(ui::Rect(0, 0, boxSize.width, boxSize.height));
    box_->setCenter(ui::Point{b.midX() + xOffset_, b.midY() + yOffset_});
    ui::Float y = kMargin;
    if (top) {
        top->setFrame(ui::Rect((boxSize.width - topSize.width) / 2, y, topSize.width, topSize.height));
        y += topSize.height;
    }
    if (labelSize.height > 0) {
        if (y > kMargin) y += kPadding;
        label_->setFrame(ui::Rect((boxSize.width - labelSize.width) / 2, y, labelSize.width, labelSize.height));
        y += labelSize.height;
    } else {
        label_->setFrame({});
    }
    if (detailsSize.height > 0) {
        if (y > kMargin) y += kPadding;
        detailsLabel_->setFrame(
            ui::Rect((boxSize.width - detailsSize.width) / 2, y, detailsSize.width, detailsSize.height));
    } else {
        detailsLabel_->setFrame({});
    }
}

}  // namespace kvr
