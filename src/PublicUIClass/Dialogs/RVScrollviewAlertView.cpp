/*
 * Builds an alert around a caller's view and shows it in a separate window that all alerts of this
 * class share. Creation collects the button items, builds the subviews and then calls
 * updateLayout, which fits the container to the height of the content. show creates the shared
 * window or empties it for the new alert, while dismiss tears it down only if this alert is still
 * the one inside. Both depend on the window and the former key window kept in alertWindow.
 */
#include "PublicUIClass/Dialogs/RVScrollviewAlertView.h"

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/DialogAnimator.h"
#include "PublicUIClass/Shapes/RealLineView.h"

namespace kvr {

namespace {
const ui::Color kScrollAlertLineColor = ui::Color::white(0.8);
constexpr ui::Float kScrollAlertButtonHeight = 50;

struct AlertWindow {
    std::shared_ptr<ui::Window> window;
    // Weak, so that a window closed while the alert is up is not kept alive just to become key
    // again.
    std::weak_ptr<ui::Window> previousKey;
};
AlertWindow& alertWindow() {
    static AlertWindow shared;
    return shared;
}
}  // namespace

std::shared_ptr<ui::Window> RVScrollviewAlertView::scrollviewAlertView() { return alertWindow().window; }

std::shared_ptr<RVScrollviewAlertView> RVScrollviewAlertView::initWithTitleContentViewCancelButtonItemOtherButtonItems(
    const std::optional<std::string>& title, const std::shared_ptr<ui::View>& contentView,
    const KVRAlertButtonItemPtr& cancelButtonItem, const std::vector<KVRAlertButtonItemPtr>& otherButtonItems) {
    auto alert = ui::make<RVScrollviewAlertView>(DialogAnimator::screenBounds());
    alert->title_ = title;
    alert->contentView_ = contentView;
    // A missing cancel item is replaced by a blank one, so button 0 always exists and the width is
    // never divided by zero items.
    alert->items_.push_back(cancelButtonItem ? cancelButtonItem : KVRAlertButtonItem::item());
    for (const auto& item : otherButtonItems) {
        if (!item) break;
        alert->items_.push_back(item);
    }
    alert->initSubViews();
    alert->updateLayout();
    return alert;
}

void RVScrollviewAlertView::initSubViews() {
    const bool pad = DialogAnimator::isPad();
    const ui::Float w = pad ? 420 : DialogAnimator::screenBounds().size.width - 60;
    // The position and height are provisional: updateLayout sets the real height and centres the
    // box again.
    containerView_ = ui::View::create(ui::Rect(30, 200, w, pad ? 600 : 250));
    containerView_->setBackgroundColor(ui::Color::whiteColor());
    containerView_->layer()->setCornerRadius(5);
    containerView_->setClipsToBounds(true);
    containerView_->setCenter(ui::Point(bounds().midX(), bounds().midY()));
    addSubview(containerView_);
    if (title_) {
        titleLabel_ = ui::Label::create(ui::Rect(0, 10, w, 40));
        titleLabel_->setNumberOfLines(2);
        titleLabel_->setFont(ui::Font::boldSystemFontOfSize(16));
        titleLabel_->setTextAlignment(ui::TextAlignment::Center);
        titleLabel_->setText(*title_);
        containerView_->addSubview(titleLabel_);
        // The title takes up 10 to 50, so the content starts just below it at 51. Without a title
        // contentTop_ stays 0 and the content starts at the top edge.
        contentTop_ = 51;
    }
    if (contentView_) containerView_->addSubview(contentView_);
    bottomView_ = ui::View::create(ui::Rect(0, 0, w, kBarHeight));
    bottomView_->addSubview(RealLineView::initWithFrameLineColor(ui::Rect(0, 0, w, 0.5), kScrollAlertLineColor));
    containerView_->addSubview(bottomView_);
    // The buttons share the full width equally: 420 with three items gives 140 each, at 0, 140 and
    // 280.
    const ui::Float bw = w / static_cast<ui::Float>(items_.size());
    // The handlers sit in buttons that this view owns; a strong pointer in them would keep the
    // view alive for good.
    std::weak_ptr<RVScrollviewAlertView> weak = sharedAs<RVScrollviewAlertView>();
    for (std::size_t i = 0; i < items_.size(); ++i) {
        auto button = ui::Button::create(ui::Rect(bw * i, 0, bw, kScrollAlertButtonHeight));
        button->setTitleForState(items_[i]->label(), ui::ControlStateNormal);
        button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
        // The tag is the button's index into items_, which buttonClicked reads back.
        button->setTag(static_cast<long>(i));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                if (auto self = weak.lock()) self->buttonClicked(static_cast<ui::Button&>(sender));
            },
            ui::ControlEventTouchUpInside);
        bottomView_->addSubview(button);
        buttons_.push_back(button);
        // The line marks a button's left edge, so the first button gets none and n buttons have n
        // - 1 lines.
        if (i > 0) {
            auto line = RealLineView::initWithFrameLineColor(ui::Rect(bw * i, 0, 0.5, kScrollAlertButtonHeight), kScrollAlertLineColor);
            bottomView_->addSubview(line);
            buttonLines_.push_back(line);
        }
    }
}

void RVScrollviewAlertView::setContentView(const std::shared_ptr<ui::View>& view) {
    // A null view is ignored and the present content stays.
    if (!view) return;
    contentView_ = view;
    auto f = view->frame();
    view->setFrame(ui::Rect(f.origin.x, contentTop_, f.size.width, f.size.height));
    containerView_->addSubview(view);
    updateLayout();
}

// Makes the height from the content, the title area and 52 for the button bar. Content of 200
// under a title gives 200 + 52 + 51 = 303; the content ends at 251 and the bar starts at 303 - 51
// = 252. Call it again after changing the height of the content view from outside.
void RVScrollviewAlertView::updateLayout() {
    const ui::Float contentHeight = contentView_ ? contentView_->frame().size.height : 0;
    auto box = containerView_->frame();
    const ui::Float h = contentHeight + 52 + contentTop_;
    containerView_->setFrame(ui::Rect(box.origin.x, box.origin.y, box.size.width, h));
    if (contentView_) {
        auto f = contentView_->frame();
        contentView_->setFrame(ui::Rect(f.origin.x, contentTop_, f.size.width, f.size.height));
    }
    auto bar = bottomView_->frame();
    bottomView_->setFrame(ui::Rect(bar.origin.x, h - kBarHeight, bar.size.width, bar.size.height));
    // The resize above kept the old origin, so the box has to be centred again for its new height.
    containerView_->setCenter(ui::Point(bounds().midX(), bounds().midY()));
}

void RVScrollviewAlertView::show() {
    auto& shared = alertWindow();
    if (!shared.window) {
        // Recorded only when the window is created. Recording it on every show would store the
        // alert window itself when one alert replaces another.
        shared.previousKey = ui::Application::shared().keyWindow();
        shared.window = ui::Window::create(DialogAnimator::screenBounds());
        shared.window->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
        shared.window->setWindowLevel(ui::WindowLevelAlert + 1);
    } else {
        // The alert that is up goes at once, without a report.
        auto views = shared.window->subviews();
        // Walks a copy of the list, because removing a view changes the window's own list of
        // children.
        for (auto& v : views) v->removeFromSuperview();
    }
    shared.window->setHidden(false);
    shared.window->makeKeyAndVisible();
    setTag(kAlertTag);
    const ui::Rect wb = shared.window->bounds();
    // Clears any scale left by an earlier zoom before the frame is set, since a frame is only
    // meaningful under the identity transform.
    setTransform(ui::AffineTransform::identity());
    setFrame(ui::Rect(0, wb.size.height - frame().size.height, frame().size.width, frame().size.height));
    shared.window->addSubview(sharedView());
    DialogAnimator::zoom(sharedView(), 1.3, 0, 1, 1, 0.35);
}

void RVScrollviewAlertView::dismiss() {
    auto self = sharedAs<RVScrollviewAlertView>();
    // Starts from the current alpha, so closing an alert that is still fading in does not make it
    // jump. The captured self keeps the view alive until the completion.
    DialogAnimator::zoomTo(self, 0.1, self->alpha(), 0.4, {}, [self](bool finished) {
        auto& shared = alertWindow();
        // A later show has taken the window over: it stays up for that alert.
        if (!finished || !shared.window || self->superview().get() != static_cast<ui::View*>(shared.window.get())) return;
        self->removeFromSuperview();
        shared.window->setHidden(true);
        shared.window->resignKeyWindow();
        // Hands key status back to the window that had it, if that window still exists.
        if (auto previous = shared.previousKey.lock()) ui::Application::shared().setKeyWindow(previous);
        // Dropping the window makes the next show create a new one and record the key window of
        // that time.
        shared.window.reset();
    });
}

void RVScrollviewAlertView::buttonClicked(ui::Button& button) {
    auto self = sharedAs<RVScrollviewAlertView>();
    const auto index = static_cast<std::size_t>(button.tag());
    // Runs the item's action before the alert closes. If the action shows another alert of this
    // kind, this one is taken out of the window, and the completion in dismiss then leaves the
    // window to the new alert.
    if (index < items_.size() && items_[index]->action()) items_[index]->action()();
    // With the manual flag set a tap only runs its action, and the caller has to call dismiss.
    if (!manualDisMiss_) dismiss();
}

}  // namespace kvr
