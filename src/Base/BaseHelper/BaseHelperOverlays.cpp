// BaseHelper: Toasts, progress overlays, dot indicators and the plain alerts.
#include "Base/BaseHelper/BaseHelper.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/DotIndicatorView.h"
#include "Base/Overlays/ProgressHUD.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

#include <functional>

namespace kvr {

namespace {
// How long a window-level toast stays up before it hides itself. Toasts put into a given view, and
// the one shown over the keyboard, use the shorter kViewToastDelay.
constexpr double kWindowToastDelay = 2.5;
constexpr double kViewToastDelay = 1.5;
// Both fail-text toasts return at once for this response type, so a caller can pass every failure
// on and still have this one stay quiet.
constexpr std::int64_t kSilentResponseType = -99;
// The mask is found again by this tag among the host's direct subviews, both to reuse it and to
// take it away, so no other direct subview of a host may carry it.
constexpr long kMaskViewTag = -9999;
constexpr long kDotIndicatorTag = 1001;
// Stands in for an empty text in both fail-text toasts, and for a null or empty one in
// getErrorDefault.
const char* const kDefaultErrorText = "获取数据失败";

// The keyboard toast's host: the topmost window on screen, the keyboard's while it is up.
// A hidden window, or the keyboard's once it is going away, would take the toast off the
// screen with it.
// The topmost window that `accept` takes, else the last one.
std::shared_ptr<ui::Window> topWindowWhere(const std::function<bool(const ui::Window&)>& accept) {
    // The list runs from the back window to the front one, so the walk starts at its end. With A,
    // B, C and an `accept` that takes A and B, the result is B.
    auto windows = ui::Application::shared().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (accept(**it)) return *it;
    // The fallback may be a window that `accept` refused. Null comes back just when the app has no
    // windows at all, and that is the case callers test for.
    return windows.empty() ? nullptr : windows.back();
}

std::shared_ptr<ui::Window> keyboardToastWindow() {
    // Read once before the walk, so all windows are judged by the same keyboard state.
    const bool keyboardUp = ui::Keyboard::shared().isVisible();
    return topWindowWhere([keyboardUp](const ui::Window& w) {
        // A keyboard-level window counts while the keyboard is up. Once it is down, the walk
        // passes over that window to the next visible one below.
        return !w.isHidden() && (keyboardUp || w.windowLevel() != ui::WindowLevelKeyboard);
    });
}
}  // namespace

void BaseHelper::showProgressHudWithText(const std::string& text) {
    // Returns before anything is hidden, so a call without text leaves an overlay that is already
    // up where it is.
    if (NSStringCategory::isNullOrEmpty(text)) return;
    // The text goes in as details under an empty title, with no spinner. The toast hides itself
    // after kWindowToastDelay and does not take touches.
    showProgressHudDetailsLabelShowLoadingCanHide("", text, false, true);
}

void BaseHelper::showProgressHudWithTextUserInteractionEnabled(const std::string& text, bool userInteractionEnabled) {
    if (NSStringCategory::isNullOrEmpty(text)) return;
    // The caller's touch setting has an effect here because showLoading is false; the spinner
    // branch further down would ignore it.
    showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled("", text, false, true, userInteractionEnabled);
}

// The two flags are independent: a spinner with canHide false stays up until hideProgressHud or
// the next window-level toast replaces it, while a title with canHide true goes away by itself.
void BaseHelper::showProgressHudShowLoadingCanHide(const std::string& title, bool showLoading, bool canHide) {
    showProgressHudDetailsLabelShowLoadingCanHide(title, "", showLoading, canHide);
}

void BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide(const std::string& title, const std::string& details,
                                                               bool showLoading, bool canHide) {
    showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled(title, details, showLoading, canHide, false);
}

// The shared end of the window-level calls above. It finds the window, clears the old overlay,
// then sets up a new one as text or spinner.
void BaseHelper::showProgressHudDetailsLabelShowLoadingCanHideUserInteractionEnabled(
    const std::string& title, const std::string& details, bool showLoading, bool canHide,
    bool userInteractionEnabled) {
    auto window = progressShowToWindow();
    // Without a window nothing is shown and no error is reported; callers cannot tell.
    if (!window) return;
    // Clears the overlay of an earlier call first, or the two would lie on top of each other in
    // the same window.
    hideProgressHud();
    auto hud = ProgressHUD::showHUDAddedToAnimated(window, true);
    // Text is the starting mode; the spinner branch below overrides it.
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    // A spinner keeps the overlay's own setting: it takes touches.
    if (showLoading)
        hud->setMode(ProgressHUDMode::Indeterminate);
    else
        hud->setUserInteractionEnabled(userInteractionEnabled);
    hud->setLabelText(title);
    // With canHide false no timer is set, and the caller has to pair this call with
    // hideProgressHud.
    if (canHide) hud->hideAnimatedAfterDelay(true, kWindowToastDelay);
}

// A bare spinner without a timer: it stays until hideProgressHud is called, so error paths in the
// caller need that call too.
void BaseHelper::showProgressLoading() { showProgressHudDetailsLabelShowLoadingCanHide("", "", true, false); }

void BaseHelper::showProgressHudWithFailTextResponseType(const std::string& text, std::int64_t responseType) {
    // Tested before anything else, so the silent type neither shows a toast nor clears a spinner
    // that is still up.
    if (responseType == kSilentResponseType) return;
    // Calls the general method directly rather than showProgressHudWithText, since an empty text
    // is replaced here and not dropped.
    showProgressHudDetailsLabelShowLoadingCanHide("", text.empty() ? kDefaultErrorText : text, false, true);
}

// Works like the plain text toast but with its own font size, no title, and no test for empty
// text: an empty string still puts up an overlay.
void BaseHelper::showMultiLineProgressHub(const std::string& text) {
    auto window = progressShowToWindow();
    if (!window) return;
    hideProgressHud();
    auto hud = ProgressHUD::showHUDAddedToAnimated(window, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(text);
    // Keeps the overlay from taking touches while the message is up.
    hud->setUserInteractionEnabled(false);
    hud->setDetailsLabelFont(ui::Font::systemFontOfSize(16));
    hud->hideAnimatedAfterDelay(true, kWindowToastDelay);
}

// The window is looked up again at the time of the call, not remembered from when the overlay was
// shown.
void BaseHelper::hideProgressHud() { ProgressHUD::hideHUDForViewAnimated(progressShowToWindow(), true); }

// The window-level toasts and the dot indicator take their host from here, both when showing and
// when hiding, which is how the hiding side finds what was shown. Windows at other levels, such as
// the keyboard's, are passed over unless no normal one exists.
std::shared_ptr<ui::Window> BaseHelper::progressShowToWindow() {
    return topWindowWhere([](const ui::Window& w) { return w.windowLevel() == ui::WindowLevelNormal; });
}

void BaseHelper::showProgressHudOnKeyBorderWithText(const std::string& text) {
    if (NSStringCategory::isNullOrEmpty(text)) return;
    auto window = keyboardToastWindow();
    if (!window) return;
    // canHide is false because the timer is started by the next line. The overlay is hosted by the
    // chosen window itself, so the in-view method serves here.
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(window, "", text, false, false);
    // The show method returns nothing, so the overlay is fetched back from the window to start its
    // timer.
    if (auto hud = ProgressHUD::HUDForView(window)) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

// The in-view counterpart of the window-level method. It leaves the overlay's own touch setting
// alone, for text as well as for a spinner.
void BaseHelper::showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(const std::shared_ptr<ui::View>& view,
                                                                              const std::string& title,
                                                                              const std::string& details,
                                                                              bool showLoading, bool canHide) {
    if (!view) return;
    // The old overlay goes without animation, so it does not fade out underneath the new one.
    ProgressHUD::hideHUDForViewAnimated(view, false);
    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    // Lifts the overlay above the view's other subviews, which could otherwise cover it.
    view->bringSubviewToFront(hud);
    hud->setMode(showLoading ? ProgressHUDMode::Indeterminate : ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    hud->setLabelText(title);
    if (canHide) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

void BaseHelper::showProgressHudInViewShowLoadingCanHide(const std::shared_ptr<ui::View>& view, bool showLoading,
                                                         bool canHide) {
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", "", showLoading, canHide);
}

// Has no timer: it ends with hideProgressHudInView on the same view, or when another toast in that
// view replaces it.
void BaseHelper::showProgressLoadingInView(const std::shared_ptr<ui::View>& view) {
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", "", true, false);
}

// Differs from the general in-view method in turning the overlay's touches off. The text is not
// tested, so an empty one still shows an overlay.
void BaseHelper::showProgressHudInViewText(const std::shared_ptr<ui::View>& view, const std::string& text) {
    if (!view) return;
    ProgressHUD::hideHUDForViewAnimated(view, false);
    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    hud->setMode(ProgressHUDMode::Text);
    hud->setDetailsLabelText(text);
    hud->setUserInteractionEnabled(false);
    view->bringSubviewToFront(hud);
    hud->hideAnimatedAfterDelay(true, kViewToastDelay);
}

void BaseHelper::showProgressHudInViewFailTextResponseType(const std::shared_ptr<ui::View>& view,
                                                           const std::string& text, std::int64_t responseType) {
    // As in the window-level version, the silent type returns first and leaves the view's current
    // overlay alone.
    if (responseType == kSilentResponseType) return;
    showProgressHudInViewLabelTextDetailsLabelShowLoadingCanHide(view, "", text.empty() ? kDefaultErrorText : text,
                                                                 false, true);
}

// Pass the view the overlay was shown in; window-level overlays are hidden through
// hideProgressHud.
void BaseHelper::hideProgressHudInView(const std::shared_ptr<ui::View>& view) {
    ProgressHUD::hideHUDForViewAnimated(view, true);
}

void BaseHelper::showProgressHudInViewImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                          const std::string& imageName, const std::string& text,
                                                          const std::function<void()>& action) {
    // Edge 1 puts the picture above the text.
    showProgressHudInViewDelayEdgeImageNameTextAction(view, kViewToastDelay, 1, imageName, text, action);
}

// Builds a button as a ready-made picture-and-title box and shows it as the overlay's custom view.
// `edge` says where the picture goes, as the insets below bear out: 1 above the text, 2 to its
// left, 4 below it, 8 to its right.
void BaseHelper::showProgressHudInViewDelayEdgeImageNameTextAction(const std::shared_ptr<ui::View>& view,
                                                                   double delay, std::int64_t edge,
                                                                   const std::string& imageName,
                                                                   const std::string& text,
                                                                   const std::function<void()>& action) {
    if (!view) return;
    auto image = imageName.empty() ? nullptr : themeImageWithImageName(imageName);
    // A missing picture counts as 0 x 0, so the sums below hold for a toast with text alone.
    const ui::Size img = image ? image->size() : ui::Size{0, 0};
    auto font = ui::Font::systemFontOfSize(15);
    auto probe = ui::Label::create();
    probe->setFont(font);
    probe->setText(text);
    // The probe label is never added to a view; it just measures. The huge box keeps the text from
    // wrapping, which gives its full width.
    const ui::Float textW = probe->sizeThatFits({1e7, 1e7}).width;
    // Text, picture and 40 of padding, kept 40 narrower than the screen. Text 100 wide with a 30
    // wide picture gives 170; on a 375 wide screen, text of 400 is cut to 335.
    const ui::Float w =
        std::min<ui::Float>(textW + img.width + 40, ui::Screen::mainScreen().bounds().size.width - 40);

    auto button = ui::Button::create(ui::Rect((view->frame().size.width - w) / 2, 0, w, 40));
    button->setClipsToBounds(true);
    button->layer()->setCornerRadius(4);
    button->setBackgroundColor(ui::Color::black().withAlpha(0.6));
    button->setUserInteractionEnabled(false);
    button->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(font);
    button->setImageForState(image, ui::ControlStateNormal);
    button->setTitleForState(text, ui::ControlStateNormal);

    // The cases below change this copy's height, and it is set on the button once after the
    // switch.
    ui::Rect f = button->frame();
    switch (edge) {
        case 1:
            button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
            f.size.height = img.height + 60;
            // The top and bottom insets add up to the 60 added to the height, which leaves the
            // picture its own height: 30 high gives 90, less 10 and 50 is 30. The side insets do
            // the same for its width: with w 170 and a 30 wide picture, 70 on either side.
            button->setImageEdgeInsets({10, (w - img.width) / 2, 50, (w - img.width) / 2});
            button->setTitleEdgeInsets({img.width + 15, -(w - textW) / 2, 0, 0});
            break;
        case 2:
            f.size.height = img.height + 20;
            // The button already sets picture and title side by side; the negative insets spread
            // them apart, picture to the left and title to the right.
            button->setImageEdgeInsets({0, -10, 0, 0});
            button->setTitleEdgeInsets({0, 0, 0, -10});
            break;
        case 4:
            button->setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Center);
            f.size.height = img.height + 60;
            // Case 1 turned over: 50 above the picture and 10 below push it to the bottom.
            button->setImageEdgeInsets({50, (w - img.width) / 2, 10, (w - img.width) / 2});
            button->setTitleEdgeInsets({0, -(w - textW) / 2, img.width + 15, 0});
            break;
        case 8:
            f.size.height = img.height + 20;
            // Moves the picture to the right end with 20 to spare: w 170 and a 30 wide picture
            // give a left inset of 120. The title's negative inset pulls it left into the room
            // this frees.
            button->setImageEdgeInsets({0, w - img.width - 20, 0, 0});
            button->setTitleEdgeInsets({0, -(img.width + 50), 0, 0});
            break;
        // Any other value, sums of the edges included, keeps the height of 40 and the button's own
        // layout.
        default:
            break;
    }
    button->setFrame(f);

    auto hud = ProgressHUD::showHUDAddedToAnimated(view, true);
    // The overlay's own box is made clear, so what shows is the button's dark rounded one.
    hud->setColor(ui::Color::clear());
    hud->setCustomView(button);
    hud->setMode(ProgressHUDMode::CustomView);
    // Runs right away, while the toast is coming up, not on a tap or when it hides. The test is
    // needed because calling an empty std::function throws.
    if (action) action();
    hud->hideAnimatedAfterDelay(true, delay);
}

// Shows an overlay inside a mask view laid over part of `view` and returns that mask. The mask
// outlives the overlay and is used again by the next call, until hiddenProgressHudMaskViewInView
// removes it.
std::shared_ptr<ui::View>
BaseHelper::showProgressHudInMaskViewFrameInViewLabelTextDetailsLabelShowLoadingCanHideHudIsCenterView(
    const ui::Rect& frame, const std::shared_ptr<ui::View>& view, const std::string& title,
    const std::string& details, bool showLoading, bool canHide, bool hudIsCenterView) {
    if (!view) return nullptr;
    std::shared_ptr<ui::View> mask;
    for (auto& sub : view->subviews())
        if (sub->tag() == kMaskViewTag) {
            mask = sub;
            break;
        }
    // A mask that was found keeps the frame it was made with and just loses its old overlay;
    // `frame` sizes a new mask.
    if (mask) {
        ProgressHUD::hideHUDForViewAnimated(mask, false);
    } else {
        mask = ui::View::create(frame);
        mask->setTag(kMaskViewTag);
        view->addSubview(mask);
    }
    auto hud = ProgressHUD::showHUDAddedToAnimated(mask, true);
    const ui::Point c = view->center();
    // The overlay sits in the middle of the mask, and the offsets move it to the view's centre.
    // With a frame at (0, 100) of 320 x 400 and a centre of (160, 240), they are 0 and -60, so it
    // moves up by 60. A centre outside the frame leaves it in the middle.
    if (hudIsCenterView && frame.containsPoint(c)) {
        hud->setXOffset((c.x - frame.origin.x) - frame.size.width / 2);
        hud->setYOffset((c.y - frame.origin.y) - frame.size.height / 2);
    }
    hud->setMode(showLoading ? ProgressHUDMode::Indeterminate : ProgressHUDMode::Text);
    hud->setDetailsLabelText(details);
    hud->setLabelText(title);
    // The timer hides the overlay, not the mask.
    if (canHide) hud->hideAnimatedAfterDelay(true, kViewToastDelay);
    return mask;
}

void BaseHelper::hiddenProgressHudMaskViewInView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    for (auto& sub : view->subviews())
        if (sub->tag() == kMaskViewTag) {
            // The copy holds the mask through its removal, and returning straight after keeps the
            // loop from going on over subviews that have just changed.
            auto mask = sub;
            ProgressHUD::hideHUDForViewAnimated(mask, true);
            mask->removeFromSuperview();
            return;
        }
}

void BaseHelper::showDotIndicatorWithTitle(const std::optional<std::string>& title) {
    showDotIndicatorViewTitle(progressShowToWindow(), title);
}

// Each call adds another indicator without looking for an earlier one, and hideDoctIndicatorView
// takes away one per call, so shows and hides should be paired.
void BaseHelper::showDotIndicatorViewTitle(const std::shared_ptr<ui::View>& view,
                                           const std::optional<std::string>& title) {
    if (!view) return;
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    // Centred by the screen's size, not the view's: on 375 x 667 the origin is (77.5, 263.5). This
    // lands in the middle when the view fills the screen.
    const ui::Rect frame((screen.size.width - 220) / 2, (screen.size.height - 140) / 2, 220, 140);
    auto dots = DotIndicatorView::initWithFrameDotTitleDotStyleDotColorDotSize(
        frame, title, 2, ThemeColorHelper::currentThemeColor(), ui::Size{10, 10});
    dots->setTag(kDotIndicatorTag);
    dots->layer()->setCornerRadius(5);
    dots->setBackgroundColor(ui::Color::white(0.33, 0.9));
    view->addSubview(dots);
    dots->startAnimating();
}

std::shared_ptr<DotIndicatorView> BaseHelper::DotForView(const std::shared_ptr<ui::View>& view) {
    if (!view) return nullptr;
    // By type: the tag is also the standard alert's first extra button's.
    for (const auto& sub : view->subviews())
        if (auto dots = std::dynamic_pointer_cast<DotIndicatorView>(sub)) return dots;
    return nullptr;
}

// Does nothing when the view is null or has no indicator, so it may be called without checking
// first.
void BaseHelper::hideDoctIndicatorView(const std::shared_ptr<ui::View>& view) {
    if (auto dots = DotForView(view)) {
        dots->stopAnimating();
        dots->removeFromSuperview();
    }
}

void BaseHelper::hideDoctIndicator() { hideDoctIndicatorView(progressShowToWindow()); }

std::string BaseHelper::getStringDefaultBackupString(const std::optional<std::string>& text,
                                                     const std::string& backupString) {
    // Null and empty are treated alike; the null test comes first, so the optional is not read
    // when it holds nothing.
    return text && !text->empty() ? *text : backupString;
}

std::string BaseHelper::getErrorDefault(const std::optional<std::string>& text) {
    return getStringDefaultBackupString(text, kDefaultErrorText);
}

std::shared_ptr<SystemAlertView> BaseHelper::showAlertViewWithTitleWithMessage(const std::string& title,
                                                                               const std::string& message) {
    // The alert is only built here; the caller has to call show() on it, unlike
    // cameraAccessPrompt, which shows its own.
    return SystemAlertView::create(title, message, "好的");
}

void BaseHelper::cameraAccessPrompt(const std::optional<std::string>& message) {
    // The caller's message is read just when it is neither null nor empty, so the dereference is
    // covered by the test.
    const std::string text =
        NSStringCategory::isNullOrEmpty(message) ? "请在设备的\"设置-隐私-相机\"中允许访问相机" : *message;
    SystemAlertView::create("提示", text, "好的")->show();
}

}  // namespace kvr
