#include "PublicUIClass/Progress/RLProgressView.h"

#include <algorithm>
#include <cmath>

#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"

namespace kvr {

RLProgressView::RLProgressView(const ui::Rect& frame, bool needRound) : ui::View(frame), needRound_(needRound) {}

std::shared_ptr<RLProgressView> RLProgressView::initWithFrame(const ui::Rect& frame) {
    return ui::make<RLProgressView>(frame, true);
}

std::shared_ptr<RLProgressView> RLProgressView::initWithFrameWithRound(const ui::Rect& frame, bool needRound) {
    return ui::make<RLProgressView>(frame, needRound);
}

void RLProgressView::init() {
    ui::View::init();
    layer()->setMasksToBounds(true);
    layer()->setBorderWidth(borderWidth_);

    twoView_ = ui::View::create();
    twoView_->setClipsToBounds(true);
    addSubview(twoView_);

    // Both captions span the whole bar with centred text, so their halves line up.
    auto caption = [] {
        auto label = ui::Label::create();
        label->setTextAlignment(ui::TextAlignment::Center);
        label->layer()->setMasksToBounds(true);
        return label;
    };
    twoLabel_ = caption();
    addSubview(twoLabel_);

    oneView_ = ui::View::create();
    oneView_->setClipsToBounds(true);
    addSubview(oneView_);

    oneLabel_ = caption();
    oneLabel_->layer()->setCornerRadius(5);
    oneView_->addSubview(oneLabel_);

    built_ = true;
    layoutForRect(frame());
}

void RLProgressView::layoutForRect(const ui::Rect& rect) {
    if (!built_) return;
    ui::Float w = rect.size.width, h = rect.size.height;
    if (needRound_) {
        layer()->setCornerRadius(h / 2);
        oneView_->layer()->setCornerRadius(h / 2);
    }
    // The fill goes back to full size until the next progress assignment.
    for (const std::shared_ptr<ui::View>& part :
         {twoView_, std::static_pointer_cast<ui::View>(twoLabel_), oneView_, std::static_pointer_cast<ui::View>(oneLabel_)})
        part->setFrame(ui::Rect(0, 0, w, h));
}

void RLProgressView::setFrame(const ui::Rect& frame) {
    ui::View::setFrame(frame);
    layoutForRect(frame);
}

void RLProgressView::setProgress(double progress) {
    progress_ = progress;
    ui::Rect f = frame();
    ui::Rect fill(0, 0, f.size.width * progress, f.size.height);
    oneView_->setFrame(fill);
    if (auto d = delegate()) d->getProgressFrame(fill);
}

void RLProgressView::setText(std::optional<std::string> text) {
    text_ = std::move(text);
    twoLabel_->setText(text_.value_or(""));
    oneLabel_->setText(text_.value_or(""));
}

void RLProgressView::setTextFont(ui::FontPtr font) {
    textFont_ = font;
    twoLabel_->setFont(font);
    oneLabel_->setFont(font);
}

void RLProgressView::setTextColor(std::optional<ui::Color> color) {
    textColor_ = color;
    oneLabel_->setTextColor(color);
}

void RLProgressView::setProgressColor(std::optional<ui::Color> color) {
    progressColor_ = color;
    oneView_->setBackgroundColor(color);
    twoLabel_->setTextColor(color.value_or(ui::Color::clear()));
}

void RLProgressView::setBackGroundColor(std::optional<ui::Color> color) {
    backGroundColor_ = color;
    twoView_->setBackgroundColor(color);
}

void RLProgressView::setBorderColor(std::optional<ui::Color> color) {
    borderColor_ = color;
    if (color) layer()->setBorderColor(*color);
}

void RLProgressView::setBorderWidth(long width) {
    borderWidth_ = width;
    layer()->setBorderWidth(static_cast<ui::Float>(width));
}

void RLProgressView::setCorner(bool on) {
    corner_ = on;
    needRound_ = true;
    layoutForRect(bounds());
}

// --- XRProgressView ---

namespace {

// Opaque colour of hue h (0..1) at full saturation and brightness.
ui::Color hueColor(double h) {
    double r = 0, g = 0, b = 0;
    double s6 = std::fmod(h, 1.0) * 6;
    if (h >= 1) s6 = 0;
    int i = static_cast<int>(std::floor(s6));
    double f = s6 - i;
    switch (i) {
        case 0: r = 1, g = f, b = 0; break;
        case 1: r = 1 - f, g = 1, b = 0; break;
        case 2: r = 0, g = 1, b = f; break;
        case 3: r = 0, g = 1 - f, b = 1; break;
        case 4: r = f, g = 0, b = 1; break;
        default: r = 1, g = 0, b = 1 - f; break;
    }
    return ui::Color::rgba(r, g, b, 1);
}

// A left-to-right gradient through evenly spaced colours.
class HorizontalGradientLayer : public ui::Layer {
public:
    std::vector<ui::Color> colors;

    void drawInContext(ui::GraphicsContext& ctx, const State& state) override {
        ui::Layer::drawInContext(ctx, state);
        if (colors.empty()) return;
        ui::Float w = state.bounds.size.width, h = state.bounds.size.height;
        if (w <= 0 || h <= 0) return;
        const ui::Float step = 0.5;
        for (ui::Float x = 0; x < w; x += step) {
            double t = (x + step / 2) / w * static_cast<double>(colors.size() - 1);
            std::size_t i = std::min(static_cast<std::size_t>(t), colors.size() - 1);
            std::size_t j = std::min(i + 1, colors.size() - 1);
            double f = t - static_cast<double>(i);
            const ui::Color &a = colors[i], &b = colors[j];
            ctx.setFillColor(ui::Color::rgba(a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1));
            ctx.fillRect(ui::Rect(state.bounds.origin.x + x, state.bounds.origin.y, std::min(step, w - x), h));
        }
    }

protected:
    HorizontalGradientLayer() = default;
};

}  // namespace

std::shared_ptr<XRProgressView> XRProgressView::initWithFrame(const ui::Rect& frame) {
    return ui::make<XRProgressView>(frame);
}

void XRProgressView::init() {
    ui::View::init();
    layer()->setBorderWidth(0.5);
    currentWidth_ = frame().size.width;
    progressLayer_ = ui::Layer::create();
    progressLayer_->setFrame(ui::Rect(0, 0, 0, frame().size.height));
    auto grad = ui::make<HorizontalGradientLayer>();
    grad->setFrame(bounds());
    grad->colors = colorsArray();
    gradLayer_ = grad;
    gradLayer_->setMask(progressLayer_);
    layer()->addSublayer(gradLayer_);
}

std::vector<ui::Color> XRProgressView::colorsArray() const {
    std::vector<ui::Color> colors;
    for (int h = 0; h <= 360; h += 5) colors.push_back(hueColor(h / 360.0));
    return colors;
}

void XRProgressView::setProgress(double progress) {
    progress_ = progress;
    ui::Float width = progress < 0 ? 0 : progress > 1 ? currentWidth_ : progress * currentWidth_;
    progressLayer_->setFrame(ui::Rect(0, 0, width, frame().size.height));
}

void XRProgressView::setProgressColor(std::optional<ui::Color> color) {
    progressColor_ = color;
    progressLayer_->setBackgroundColor(color.value_or(ui::Color::clear()));
}

}  // namespace kvr
