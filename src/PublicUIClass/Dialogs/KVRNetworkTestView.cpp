#include "PublicUIClass/Dialogs/KVRNetworkTestView.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Shapes/ALSeperatorP5View.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"

namespace kvr {

namespace {
constexpr ui::Float kPictureTop = 20;
constexpr ui::Float kNetworkTestRowGap = 20;
constexpr ui::Float kOpenScale = 0.8;
constexpr ui::Float kNetworkTestAnimationSeconds = 0.2;
}  // namespace

ui::Float KVRNetworkTestView::imageViewSizeWidth() { return DialogAnimator::isPad() ? 46 : 40; }
ui::Float KVRNetworkTestView::imageViewSizeHeight() { return DialogAnimator::isPad() ? 36 : 40; }
int KVRNetworkTestView::defaultFontSize() { return DialogAnimator::isPad() ? 17 : 15; }
ui::Float KVRNetworkTestView::defaultPadding() { return DialogAnimator::isPad() ? 28 : 20; }
ui::Float KVRNetworkTestView::labelHeight() { return DialogAnimator::isPad() ? 17 : 15; }
ui::Float KVRNetworkTestView::imageTitleGap() { return DialogAnimator::isPad() ? 13 : 15; }
ui::Float KVRNetworkTestView::cardWidthInWindow(ui::Float windowWidth) {
    return DialogAnimator::isPad() ? 300 : windowWidth - 60;
}

ui::Float KVRNetworkTestView::getDisplayViewHegiht() const {
    const ui::Float common = kPictureTop + imageTitleGap() + imageViewSizeHeight() + 1;
    if (hasDetailTitle_) return buttonHeight() + common + 2 * labelHeight() + 2 * kNetworkTestRowGap;
    return buttonHeight() + common + labelHeight() + kNetworkTestRowGap;
}

// ---- Parts, made on first use ----

const std::shared_ptr<ui::ImageView>& KVRNetworkTestView::netImageView() {
    if (!netImageView_) {
        netImageView_ = ui::ImageView::create();
        netImageView_->setBackgroundColor(ui::Color::clear());
        netImageView_->setContentMode(ui::ContentMode::ScaleToFill);
    }
    return netImageView_;
}

namespace {
std::shared_ptr<ui::Label> oneLineLabel() {
    auto label = ui::Label::create();
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setBackgroundColor(ui::Color::clear());
    label->setNumberOfLines(1);
    return label;
}
}  // namespace

const std::shared_ptr<ui::Label>& KVRNetworkTestView::netTitle() {
    if (!netTitle_) netTitle_ = oneLineLabel();
    return netTitle_;
}

const std::shared_ptr<ui::Label>& KVRNetworkTestView::netDetailTitle() {
    if (!netDetailTitle_) netDetailTitle_ = oneLineLabel();
    return netDetailTitle_;
}

const std::shared_ptr<ui::View>& KVRNetworkTestView::seperator() {
    if (!seperator_) {
        seperator_ = ui::View::create();
        seperator_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
    }
    return seperator_;
}

const std::shared_ptr<ui::View>& KVRNetworkTestView::vBtnsArea() {
    if (!vBtnsArea_) {
        vBtnsArea_ = ui::View::create();
        vBtnsArea_->setBackgroundColor(ui::Color::whiteColor());
    }
    return vBtnsArea_;
}

std::shared_ptr<ui::Button> KVRNetworkTestView::makeButton(long tag, const ui::Color& color) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::System);
    button->setTag(tag);
    button->setTitleColorForState(color, ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(defaultFontSize()));
    std::weak_ptr<KVRNetworkTestView> weak = sharedAs<KVRNetworkTestView>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->btnPressed(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    return button;
}

const std::shared_ptr<ui::Button>& KVRNetworkTestView::btnCancel() {
    if (!btnCancel_) btnCancel_ = makeButton(kButtonTagBase, ui::Color::rgb255(136, 136, 136));
    return btnCancel_;
}

// ---- Construction ----

void KVRNetworkTestView::initDataView() {
    setBackgroundColor(ui::Color::whiteColor());
    layer()->setCornerRadius(10);
    setClipsToBounds(true);
    btnsSeperator_.clear();
    titleTextFont_ = ui::Font::systemFontOfSize(defaultFontSize());
    detailTextFont_ = ui::Font::systemFontOfSize(defaultFontSize());
    hasAnimation_ = false;
    addSubview(netImageView());
    addSubview(netTitle());
    addSubview(seperator());
    addSubview(vBtnsArea());
}

std::shared_ptr<KVRNetworkTestView> KVRNetworkTestView::build(
    bool sequence, const std::optional<std::vector<ImagePtr>>& images, const ImagePtr& image, const std::string& title,
    const std::optional<std::string>& detailTitle, const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& otherButtonTitle) {
    auto view = ui::make<KVRNetworkTestView>(ui::Rect());
    view->initDataView();
    view->delegate_ = delegate;
    if (sequence) {
        if (images) {
            view->hasAnimation_ = true;
            if (!images->empty()) view->netImageView_->setImage(images->front());
            view->netImageView_->setAnimationImages(*images);
            view->netImageView_->setAnimationDuration(1.0);
            view->imagePlaced_ = true;
        }
    } else {
        view->netImageView_->setImage(image);
        view->imagePlaced_ = true;
    }
    view->netTitle_->setText(title);
    view->netTitle_->setFont(view->titleTextFont_);
    view->hasDetailTitle_ = detailTitle.has_value();
    if (detailTitle) {
        view->addSubview(view->netDetailTitle());
        view->netDetailTitle_->setText(*detailTitle);
        view->netDetailTitle_->setFont(view->detailTextFont_);
    }
    view->vBtnsArea_->addSubview(view->btnCancel());
    view->btnCancel_->setTitleForState(cancelButtonTitle, ui::ControlStateNormal);
    view->otherButtons_.clear();
    if (otherButtonTitle) {
        auto other = view->makeButton(kButtonTagBase + 1, ThemeColorHelper::currentThemeColor());
        other->setTitleForState(*otherButtonTitle, ui::ControlStateNormal);
        view->vBtnsArea_->addSubview(other);
        view->otherButtons_.push_back(other);
        view->otherButton_ = other;
        auto line = ALSeperatorP5View::create();
        line->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
        view->vBtnsArea_->addSubview(line);
        view->btnsSeperator_.push_back(line);
    }
    return view;
}

std::shared_ptr<KVRNetworkTestView>
KVRNetworkTestView::initWithImageArrTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
    const std::optional<std::vector<ImagePtr>>& images, const std::string& title,
    const std::optional<std::string>& detailTitle, const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& otherButtonTitle) {
    return build(true, images, nullptr, title, detailTitle, delegate, cancelButtonTitle, otherButtonTitle);
}

std::shared_ptr<KVRNetworkTestView> KVRNetworkTestView::initWithImageArrTitleDelegateCancelButtonTitleOtherButtonTitle(
    const std::optional<std::vector<ImagePtr>>& images, const std::string& title,
    const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
    const std::optional<std::string>& otherButtonTitle) {
    return build(true, images, nullptr, title, std::nullopt, delegate, cancelButtonTitle, otherButtonTitle);
}

std::shared_ptr<KVRNetworkTestView>
KVRNetworkTestView::initWithImageTitleDetailTitleDelegateCancelButtonTitleOtherButtonTitle(
    const ImagePtr& image, const std::string& title, const std::optional<std::string>& detailTitle,
    const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate, const std::optional<std::string>& cancelButtonTitle,
    const std::optional<std::string>& otherButtonTitle) {
    return build(false, std::nullopt, image, title, detailTitle, delegate, cancelButtonTitle, otherButtonTitle);
}

std::shared_ptr<KVRNetworkTestView> KVRNetworkTestView::initWithImageTitleDelegateCancelButtonTitleOtherButtonTitle(
    const ImagePtr& image, const std::string& title, const std::weak_ptr<KVRNetworkTestViewDelegate>& delegate,
    const std::optional<std::string>& cancelButtonTitle, const std::optional<std::string>& otherButtonTitle) {
    return build(false, std::nullopt, image, title, std::nullopt, delegate, cancelButtonTitle, otherButtonTitle);
}

// ---- Layout ----

void KVRNetworkTestView::layoutSubviews() {
    View::layoutSubviews();
    const ui::Float w = bounds().size.width;
    const ui::Float pad = defaultPadding(), lh = labelHeight();
    const ui::Float iw = imageViewSizeWidth(), ih = imageViewSizeHeight();
    // Without a picture list the box keeps its space but no frame of its own.
    if (imagePlaced_) netImageView_->setFrame(ui::Rect((w - iw) / 2, kPictureTop, iw, ih));
    const ui::Float titleY = kPictureTop + ih + imageTitleGap();
    netTitle_->setFrame(ui::Rect(pad, titleY, w - 2 * pad, lh));
    ui::Float lineY = titleY + lh + kNetworkTestRowGap;
    if (hasDetailTitle_) {
        netDetailTitle_->setFrame(ui::Rect(pad, titleY + lh + kNetworkTestRowGap, w - 2 * pad, lh));
        lineY = netDetailTitle_->frame().maxY() + kNetworkTestRowGap;
    }
    seperator_->setFrame(ui::Rect(0, lineY, w, ALSeperatorP5View::seperatorWidth()));
    vBtnsArea_->setFrame(ui::Rect(0, lineY + 1, w, buttonHeight()));
    const ui::Float bh = buttonHeight();
    if (!otherButton_) {
        btnCancel_->setFrame(ui::Rect(0, 0, w, bh));
    } else {
        const ui::Float sep = ALSeperatorP5View::seperatorWidth();
        const ui::Float half = (w - sep) / 2;
        btnCancel_->setFrame(ui::Rect(0, 0, half, bh));
        btnsSeperator_[0]->setFrame(ui::Rect(half, 0, sep, bh));
        otherButton_->setFrame(ui::Rect(half + sep, 0, half, bh));
    }
}

// ---- Showing and closing ----

void KVRNetworkTestView::show() {
    setUserInteractionEnabled(true);
    auto window = canShowUponKeyboard_ ? DialogAnimator::lastWindow() : DialogAnimator::topNormalWindow();
    if (!window) return;
    // A second show keeps one dim only.
    if (bgView_) bgView_->removeFromSuperview();
    const ui::Rect wb = window->bounds();
    bgView_ = ui::View::create(ui::Rect(0, 0, wb.size.width, wb.size.height));
    bgView_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    window->addSubview(bgView_);
    window->addSubview(sharedView());
    if (hasAnimation_) netImageView_->startAnimating();
    setTransform(ui::AffineTransform::identity());
    const ui::Float w = cardWidthInWindow(wb.size.width), h = getDisplayViewHegiht();
    setFrame(ui::Rect((wb.size.width - w) / 2, wb.midY() - h / 2, w, h));
    layoutIfNeeded();
    DialogAnimator::zoom(sharedView(), kOpenScale, 0, 1, 1, kNetworkTestAnimationSeconds);
}

void KVRNetworkTestView::dismiss() {
    if (!superview()) return;
    if (hasAnimation_) netImageView_->stopAnimating();
    setUserInteractionEnabled(false);
    auto self = sharedAs<KVRNetworkTestView>();
    auto dim = bgView_;
    DialogAnimator::zoomTo(self, kOpenScale, 0, kNetworkTestAnimationSeconds, {}, [self, dim](bool) {
        if (dim) dim->removeFromSuperview();
        if (self->bgView_ == dim) self->bgView_.reset();
        // A show during the closing animation keeps the card up.
        if (self->isUserInteractionEnabled()) return;
        self->removeFromSuperview();
    });
}

void KVRNetworkTestView::btnPressed(ui::Button& button) {
    auto self = sharedAs<KVRNetworkTestView>();
    dismiss();
    if (auto d = delegate_.lock()) d->didSelectNetworkTestViewClickedButtonAtIndex(*this, button.tag() - kButtonTagBase);
}

// ---- Styling ----

void KVRNetworkTestView::setBgColor(const ui::Color& color) {
    bgColor_ = color;
    setBackgroundColor(color);
}
void KVRNetworkTestView::setTitleTextColor(const ui::Color& color) {
    titleTextColor_ = color;
    netTitle()->setTextColor(color);
}
void KVRNetworkTestView::setTitleTextFont(ui::FontPtr font) {
    titleTextFont_ = font;
    netTitle()->setFont(font);
}
void KVRNetworkTestView::setDetailTextColor(const ui::Color& color) {
    detailTextColor_ = color;
    netDetailTitle()->setTextColor(color);
}
void KVRNetworkTestView::setDetailTextFont(ui::FontPtr font) {
    detailTextFont_ = font;
    netDetailTitle()->setFont(font);
}
void KVRNetworkTestView::setCancelBtnTextColor(const ui::Color& color) {
    cancelBtnTextColor_ = color;
    btnCancel()->setTitleColorForState(color, ui::ControlStateNormal);
}
void KVRNetworkTestView::setOtherBtnTextColor(const ui::Color& color) {
    otherBtnTextColor_ = color;
    if (otherButton_) otherButton_->setTitleColorForState(color, ui::ControlStateNormal);
}
void KVRNetworkTestView::setBtnsTextFont(ui::FontPtr font) {
    btnsTextFont_ = font;
    btnCancel()->titleLabel()->setFont(font);
    if (otherButton_) otherButton_->titleLabel()->setFont(font);
}
void KVRNetworkTestView::setBtnsAreaBgColor(const ui::Color& color) {
    btnsAreaBgColor_ = color;
    vBtnsArea()->setBackgroundColor(color);
}
void KVRNetworkTestView::setSeperatorColor(const ui::Color& color) {
    seperatorColor_ = color;
    seperator()->setBackgroundColor(color);
    for (auto& line : btnsSeperator_) line->setBackgroundColor(color);
}

}  // namespace kvr
