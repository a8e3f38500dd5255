/*
 * Builds a notice pop-up from a picture, a text or both, shows it in the key window and reports
 * taps to its delegate. The factory settles the contents once: measures() gives the limits and
 * buildContents() picks one of three layouts. showComboView() adds the view, sorts it among the
 * window's other layers and fades it in. The button and picture handlers fade it out through
 * dismissComboView() and then tell the delegate; once it is removed, callbacks queued by
 * whenRemoved() run. Static helpers find the pop-up by its tag.
 */
#include "PublicUIClass/Panels/Notices/BannersComboView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Base/Images/UIImageUtilityRoundedCorner.h"
#include "BaseDatas/Model/CommonNoticeModel.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

const ui::Color kBannersComboTextColor = ui::Color::rgba(0.298, 0.306, 0.302);

// Font and line spacing serve both measures() and makeTextView(); if the two differed, the text
// box would no longer fit its text.
ui::FontPtr bannersComboFont() { return ui::Font::systemFontOfSize(ui::Screen::mainScreen().isPad() ? 18 : 15); }
double bannersComboLineSpacing() { return ui::Screen::mainScreen().isPad() ? 5 : 3; }

// The key window's pop-up, when it has one.
std::shared_ptr<ui::View> bannersComboInKeyWindow() {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->viewWithTag(BannersComboView::kBannersComboViewTag) : nullptr;
}

}  // namespace

std::shared_ptr<BannersComboView> BannersComboView::initWithFrameBannerImageNoticeModel(
    const ui::Rect& frame, std::shared_ptr<ui::Image> image, std::shared_ptr<CommonNoticeModel> notice) {
    auto view = ui::make<BannersComboView>(frame);
    // An empty model replaces a null one, so the other methods can use noticeModel_ without a
    // check.
    view->noticeModel_ = notice ? std::move(notice) : CommonNoticeModel::create();
    view->bgImage_ = std::move(image);
    view->setTag(kBannersComboViewTag);
    view->buildContents();
    return view;
}

bool BannersComboView::hasContent() const { return bgImage_ || !noticeModel_->content().value_or("").empty(); }

BannersComboView::Measures BannersComboView::measures() const {
    const auto& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    const bool pad = screen.isPad();
    Measures m{};
    // On a phone screen of 400 by 800 the margin is 31.25, the width 337.5 and the height limit
    // 536. A pad has a fixed margin, so 1024 across leaves 400.
    m.margin = pad ? 312 : 0.078125 * bounds.size.width;
    m.width = bounds.size.width - 2 * m.margin;
    m.maxHeight = bounds.size.height * (pad ? 0.72 : 0.67);
    const std::string text = noticeModel_->content().value_or("");
    m.textHeight = text.empty() ? 0
                                : BaseHelper::getSizeWithStringFontContentWidthContentHightLineSpacing(
                                      text, bannersComboFont(), m.width - 30, std::numeric_limits<float>::max(),
                                      bannersComboLineSpacing())
                                      .height;
    return m;
}

void BannersComboView::buildContents() {
    if (!hasContent()) return;
    setBackgroundColor(ui::Color::rgba(0.259, 0.235, 0.22, 0.604));
    const Measures m = measures();
    const bool hasText = !noticeModel_->content().value_or("").empty();
    // The scales are percentages of the picture's height. A picture without text, of type 2 and
    // with both scales 0, has no top or bottom part to set apart and becomes one tappable image;
    // other pictures get the layout with text and button zones.
    const double ratios = noticeModel_->topScale() / 100 + noticeModel_->bottomScale() / 100;
    if (!hasText && bgImage_ && noticeModel_->type() == 2 && ratios == 0) {
        layout_ = Layout::PictureOnly;
        buildPictureOnly(m);
    } else if (!bgImage_) {
        layout_ = Layout::TextOnly;
        createTextViewOnlyWithMaxWidth(m);
    } else {
        layout_ = Layout::Picture;
        buildPicture(m);
    }
}

std::shared_ptr<ui::TextView> BannersComboView::makeTextView(const ui::Rect& frame,
                                                            const ui::EdgeInsets& insets) const {
    auto textView = ui::TextView::create(frame);
    ui::TextAttributes attributes;
    attributes.font = bannersComboFont();
    attributes.foregroundColor = kBannersComboTextColor;
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = bannersComboLineSpacing();
    attributes.paragraphStyle = paragraph;
    textView->setFont(attributes.font);
    textView->setAttributedText(ui::AttributedString(noticeModel_->content().value_or(""), attributes));
    textView->setBackgroundColor(ui::Color::whiteColor());
    textView->setEditable(false);
    textView->setTextContainerInset(insets);
    // The text was measured at the box width less the insets alone.
    textView->setLineFragmentPadding(0);
    return textView;
}

void BannersComboView::buildPictureOnly(const Measures& m) {
    // Fitted in pixels, against 675 by 1072 for limits of 337.5 by 536, then divided by scale_ to
    // get the view's size in points.
    const ui::Size pixels{static_cast<ui::Float>(bgImage_->pixelWidth()), static_cast<ui::Float>(bgImage_->pixelHeight())};
    const ui::Size fit = UIImageUtilityRoundedCorner::fitSizeForSizeResizeSize(
        pixels, ui::Size{static_cast<ui::Float>(2 * m.width), static_cast<ui::Float>(2 * m.maxHeight)});
    comboImageview_ = ui::ImageView::create(ui::Rect(0, 0, fit.width / scale_, fit.height / scale_));
    comboImageview_->setImage(bgImage_);
    // Image views ignore touches by default, so without this the tap recognizer would not fire.
    comboImageview_->setUserInteractionEnabled(true);
    std::weak_ptr<BannersComboView> weak = sharedAs<BannersComboView>();
    comboImageview_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->tapBannersAction();
    }));
    addSubview(comboImageview_);
    comboImageview_->setCenter(ui::Point(bounds().midX(), bounds().midY()));
    // Read after centring, because the close button is placed from the picture's final corner.
    const ui::Rect f = comboImageview_->frame();
    createCloseButtonWithPointAlwaysClose(ui::Point(f.maxX() - 10, f.minY() - 10), false);
}

void BannersComboView::createTextViewOnlyWithMaxWidth(const Measures& m) {
    // The 20 is the upper and lower inset. With a limit of 536, a text of 10 gets the minimum of
    // 40, one of 300 gets 320, and one of 900 gets 556 and scrolls.
    const double boxHeight = std::max(40.0, std::min(m.maxHeight, m.textHeight) + 20);
    comboTextView_ = makeTextView(ui::Rect(1, 0, m.width - 1, boxHeight), ui::EdgeInsets{10, 15, 10, 15});
    comboTextView_->layer()->setCornerRadius(4);
    comboTextView_->setClipsToBounds(true);
    addSubview(comboTextView_);
    comboTextView_->setCenter(ui::Point(bounds().midX(), bounds().midY()));
    // This layout has no picture tap or button zones, so it gets a close button even if the
    // notice's canClose() is 0.
    createCloseButtonWithPointAlwaysClose(ui::Point(m.width + m.margin - 10, comboTextView_->frame().minY() - 30),
                                          true);
}

std::shared_ptr<ui::Image> BannersComboView::stretchedPicture(double t, double b, double textHeight) const {
    // Keeps the top and bottom parts and replaces the middle with a plain band as high as the
    // text. With h = 400 and t = b = 0.25, rows 0 to 99 and 300 to 399 are kept, and the band
    // takes the colour of the first pixel in row 200, halfway down the middle. Pieces that can't
    // be made are left out.
    const double w = bgImage_->pixelWidth(), h = bgImage_->pixelHeight();
    std::vector<std::shared_ptr<ui::Image>> pieces;
    if (auto top = UIImageUtilityRoundedCorner::imageFromImageInRect(bgImage_, ui::Rect(0, 0, w, std::floor(t * h))))
        pieces.push_back(top);
    const int sampleY = static_cast<int>((h - t * h - b * h) / 2 + t * h);
    const ui::Color middle = bgImage_->colorAtPixel(0, sampleY);
    if (auto band = UIImageCategory::imageWithColorFrame(middle, ui::Rect(0, 0, w, std::round(scale_ * textHeight))))
        pieces.push_back(band->withScale(1));
    const double bottomRows = std::floor(b * h);
    if (auto bottom = UIImageUtilityRoundedCorner::imageFromImageInRect(bgImage_,
                                                                        ui::Rect(0, h - bottomRows, w, bottomRows)))
        pieces.push_back(bottom);
    auto stacked = UIImageCategory::combVerticalImages(pieces);
    return stacked ? stacked : bgImage_;
}

void BannersComboView::buildPicture(const Measures& m) {
    const double t = noticeModel_->topScale() / 100, b = noticeModel_->bottomScale() / 100;
    const double W = m.width;
    // H0 is the height at full width: a 600 by 800 picture at W = 300 gives 400. With t = b = 0.25
    // and a limit of 536, a text of 150 totals 350 and fits the picture as it is. A text of 300
    // stretches it to 500. A text of 500 would need 700, so H stops at 536 and the text box
    // shrinks to 336 and scrolls.
    const double H0 = W * bgImage_->pixelHeight() / std::max(1, bgImage_->pixelWidth());
    const double tH = t * H0, bH = b * H0;
    comboImageview_ = ui::ImageView::create();
    comboImageview_->setImage(bgImage_);
    comboImageview_->setUserInteractionEnabled(true);
    double H = H0;
    if (m.textHeight > 0) {
        const double total = tH + m.textHeight + bH;
        double textBox = m.textHeight;
        if (total >= H0) {
            if (total > m.maxHeight) {
                textBox = m.textHeight - (total - m.maxHeight);
                H = m.maxHeight;
            } else {
                H = total;
            }
            comboImageview_->setImage(stretchedPicture(t, b, std::max(0.0, textBox)));
        }
        // The box turns negative when the top and bottom parts alone exceed the limit, hence the
        // floor at 0.
        comboTextView_ = makeTextView(ui::Rect(1, tH, W - 1, std::max(0.0, textBox)), ui::EdgeInsets{0, 15, 0, 15});
        comboImageview_->addSubview(comboTextView_);
    }
    const auto& buttons = noticeModel_->buttons();
    const long n = static_cast<long>(buttons.size());
    std::weak_ptr<BannersComboView> weak = sharedAs<BannersComboView>();
    for (long i = 0; i < n; ++i) {
        // Equal clear zones over the picture's bottom part, placed from the final H: three buttons
        // at W = 300 are 100 wide each. Tags start at 1, and bottomButtonAction() takes the 1 off
        // again.
        auto zone = ui::Button::create(ui::Rect(i * W / n, H - bH, W / n, bH));
        zone->setTag(i + 1);
        zone->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->bottomButtonAction(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        comboImageview_->addSubview(zone);
        bottomButtons_.push_back(zone);
    }
    comboImageview_->setFrame(ui::Rect(0, 0, W, H));
    addSubview(comboImageview_);
    comboImageview_->setCenter(ui::Point(bounds().midX(), bounds().midY()));
    createCloseButtonWithPointAlwaysClose(ui::Point(W + m.margin - 10, comboImageview_->frame().minY() - 10), false);
}

void BannersComboView::createCloseButtonWithPointAlwaysClose(ui::Point point, bool alwaysClose) {
    if (noticeModel_->canClose() == 0 && !alwaysClose) return;
    const bool pad = ui::Screen::mainScreen().isPad();
    closeButton_ = ui::Button::create(pad ? ui::Rect(point.x + 20, point.y, 30, 30) : ui::Rect(point.x, point.y, 20, 20));
    closeButton_->setImageForState(BaseHelper::themeImageWithImageName("banner_close"), ui::ControlStateNormal);
    std::weak_ptr<BannersComboView> weak = sharedAs<BannersComboView>();
    closeButton_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->closeButtonAction();
        },
        ui::ControlEventTouchUpInside);
    // Added to the pop-up, not to the picture: the button sticks out over the picture's corner,
    // and the part outside a parent view would get no touches.
    addSubview(closeButton_);
}

void BannersComboView::controlViewDisplayLevel(ui::Window& window) {
    auto self = sharedAs<BannersComboView>();
    // Views can be ordered only among siblings, so a pop-up that isn't directly in this window is
    // left alone.
    if (superview().get() != &window) return;
    window.bringSubviewToFront(self);
    for (long tag : topToSelfViewTags_) {
        auto above = window.viewWithTag(tag);
        // The window's own subview that holds the tagged view.
        while (above && above->superview().get() != &window) above = above->superview();
        if (above && above != self) window.insertSubviewBelowSubview(self, above);
    }
}

void BannersComboView::showComboView() {
    if (!hasContent()) return;
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    window->addSubview(sharedAs<BannersComboView>());
    controlViewDisplayLevel(*window);
    setAlpha(0);
    auto self = sharedAs<BannersComboView>();
    ui::View::animateWithDurationAnimations(0.25, [self] { self->setAlpha(1); });
}

void BannersComboView::dismissComboView() {
    // A hard upgrade notice stays up, whichever handler asks for it to go.
    if (noticeModel_->isHardUpgrade()) return;
    auto self = sharedAs<BannersComboView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25, [self] { self->setAlpha(0); },
        [self](bool) {
            self->removeFromSuperview();
            self->runAfterRemoval();
        });
}

std::shared_ptr<BannersComboView> BannersComboView::comboViewOnScreen() {
    return std::dynamic_pointer_cast<BannersComboView>(bannersComboInKeyWindow());
}

void BannersComboView::whenRemoved(std::function<void()> next) {
    if (!next) return;
    if (!window()) {
        next();
        return;
    }
    afterRemoval_.push_back(std::move(next));
}

void BannersComboView::runAfterRemoval() {
    // Moved out first, so the list is already empty while the callbacks run and each of them runs
    // once.
    auto pending = std::move(afterRemoval_);
    afterRemoval_.clear();
    for (auto& next : pending) next();
}

bool BannersComboView::isShow() {
    auto found = bannersComboInKeyWindow();
    if (!found) return false;
    // Asking also restores the pop-up's place among the window's layers. Another kind of view
    // carrying the tag still counts as shown but isn't moved.
    if (auto combo = std::dynamic_pointer_cast<BannersComboView>(found))
        if (auto window = ui::Application::shared().keyWindow()) combo->controlViewDisplayLevel(*window);
    return true;
}

void BannersComboView::dismissComboViewInKeyWindow() {
    if (auto combo = std::dynamic_pointer_cast<BannersComboView>(bannersComboInKeyWindow())) combo->dismissComboView();
}

void BannersComboView::bottomButtonAction(ui::Button& button) {
    auto delegate = delegate_.lock();
    // Without a delegate the tap does nothing and the pop-up stays. For a hard upgrade the
    // dismissal returns at once, yet the delegate still gets the choice.
    if (!delegate) return;
    auto keep = sharedAs<BannersComboView>();
    dismissComboView();
    delegate->didSelectButtonWithIndexNoticeMode(button.tag() - 1, noticeModel_);
}

void BannersComboView::closeButtonAction() {
    auto delegate = delegate_.lock();
    // The pop-up closes only if the delegate handles this event; otherwise the tap has no effect.
    if (!delegate || !delegate->respondsToDidClosePopViewWithMode()) return;
    auto keep = sharedAs<BannersComboView>();
    dismissComboView();
    delegate->didClosePopViewWithMode(noticeModel_);
}

void BannersComboView::tapBannersAction() {
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->respondsToDidSelectBackgroundImage()) return;
    auto keep = sharedAs<BannersComboView>();
    dismissComboView();
    delegate->didSelectBackgroundImage(noticeModel_);
}

}  // namespace kvr
