/*
 * Builds an alert or action sheet from a list of actions and runs the handler of the one chosen.
 * Changes to the content are stored and followed by rebuild, which does nothing until loadView has
 * created box_; after that it refreshes the labels, makes a new button for each action and lays
 * out the box. A tap goes to performAction, which dismisses first and calls the handler
 * afterwards. buttons_ pairs each action with its current button in displayed order, and
 * layoutChildViews relies on that order.
 */
#include "Platform/UI/AlertController.h"

#include <algorithm>

#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/View.h"

namespace ui {

namespace {
constexpr Float kAlertWidth = 270;
constexpr Float kSheetMargin = 10;
constexpr Float kButtonHeight = 44;
constexpr Float kPadding = 16;
constexpr Float kFieldHeight = 26;
const Color kSystemRed = Color::rgb255(255, 59, 48);
}  // namespace

std::shared_ptr<AlertAction> AlertAction::actionWithTitleStyleHandler(const std::string& title,
                                                                      AlertActionStyle style, Handler handler) {
    auto a = make<AlertAction>();
    a->title_ = title;
    a->style_ = style;
    a->handler_ = std::move(handler);
    return a;
}

// The callback is the one addAction installs, and it rebuilds the buttons so the new state shows.
// An action not yet added has none, and only its flag changes.
void AlertAction::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (changed_) changed_();
}

std::shared_ptr<AlertController> AlertController::alertControllerWithTitleMessagePreferredStyle(
    const std::string& title, const std::string& message, AlertControllerStyle style) {
    auto a = make<AlertController>();
    // The qualified call stores the title without the rebuild that this class's override adds.
    a->ViewController::setTitle(title);
    a->message_ = message;
    a->style_ = style;
    return a;
}

void AlertController::init() {
    ViewController::init();
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

void AlertController::setTitle(const std::string& title) {
    ViewController::setTitle(title);
    rebuild();
}

void AlertController::setMessage(const std::string& message) {
    message_ = message;
    rebuild();
}

bool AlertController::addAction(const std::shared_ptr<AlertAction>& action) {
    // Null and an action already in the list are refused before anything is stored.
    if (!action || std::find(actions_.begin(), actions_.end(), action) != actions_.end()) return false;
    if (action->style() == AlertActionStyle::Cancel)
        for (auto& a : actions_)
            if (a->style() == AlertActionStyle::Cancel) return false;
    actions_.push_back(action);
    // Weak, because the controller owns the action and the action owns this callback. An action
    // holds a single callback, so adding it to a second controller sends its later changes there.
    std::weak_ptr<AlertController> weak = sharedAs<AlertController>();
    action->setChangeHandler([weak] {
        if (auto self = weak.lock()) self->rebuild();
    });
    rebuild();
    return true;
}

void AlertController::setPreferredAction(const std::shared_ptr<AlertAction>& action) {
    // Only an action already added can be preferred. Null clears the choice.
    if (action && std::find(actions_.begin(), actions_.end(), action) == actions_.end()) return;
    preferred_ = action;
    rebuild();
}

std::shared_ptr<AlertAction> AlertController::actionWithTitle(const std::string& title) const {
    for (auto& a : actions_)
        if (a->title() == title) return a;
    return nullptr;
}

bool AlertController::addTextFieldWithConfigurationHandler(std::function<void(TextField&)> configure) {
    if (style_ != AlertControllerStyle::Alert) return false;
    auto field = TextField::create(Rect(0, 0, kAlertWidth - 2 * kPadding, kFieldHeight));
    field->setBackgroundColor(Color::whiteColor());
    // Runs after the default background is set, so the handler can replace it. A frame set by the
    // handler does not last, as layout assigns its own.
    if (configure) configure(*field);
    textFields_.push_back(field);
    rebuild();
    return true;
}

std::vector<std::shared_ptr<AlertAction>> AlertController::displayedActions() const {
    std::vector<std::shared_ptr<AlertAction>> out, cancel;
    for (auto& a : actions_) (a->style() == AlertActionStyle::Cancel ? cancel : out).push_back(a);
    // An alert with exactly two actions, one of them cancel, puts cancel first, on the left: added
    // as OK, Cancel, they show as Cancel, OK. In all other cases cancel goes last.
    if (style_ == AlertControllerStyle::Alert && actions_.size() == 2 && !cancel.empty()) {
        cancel.insert(cancel.end(), out.begin(), out.end());
        return cancel;
    }
    out.insert(out.end(), cancel.begin(), cancel.end());
    return out;
}

std::shared_ptr<Button> AlertController::buttonForAction(const std::shared_ptr<AlertAction>& action) {
    for (auto& [a, b] : buttons_)
        if (a == action) return b;
    return nullptr;
}

bool AlertController::performAction(const std::shared_ptr<AlertAction>& action) {
    // acting_ is true while the dismissal runs, so a second tap reaching here during it is
    // refused.
    if (!action || !action->isEnabled() || acting_) return false;
    if (std::find(actions_.begin(), actions_.end(), action) == actions_.end()) return false;
    acting_ = true;
    // Holds the controller through the dismissal, which may drop the last other reference to it;
    // acting_ is written afterwards.
    auto self = sharedAs<AlertController>();
    // The handler runs once the alert is gone, so it may present something else.
    dismissViewControllerAnimatedCompletion(false, {});
    acting_ = false;
    if (auto& h = action->handler()) {
        // The copy keeps the function alive while it runs, whatever the handler does to the
        // action.
        auto handler = h;
        handler(*action);
    }
    return true;
}

void AlertController::loadView() {
    ViewController::loadView();
    viewIfLoaded()->setBackgroundColor(Color::white(0, 0.4));
    box_ = View::create();
    box_->layer()->setCornerRadius(style_ == AlertControllerStyle::Alert ? 13 : 0);
    box_->setClipsToBounds(true);
    viewIfLoaded()->addSubview(box_);
    header_ = View::create();
    header_->setBackgroundColor(Color::white(0.97));
    box_->addSubview(header_);
    titleLabel_ = Label::create();
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setNumberOfLines(0);
    messageLabel_ = Label::create();
    messageLabel_->setTextAlignment(TextAlignment::Center);
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setFont(Font::systemFontOfSize(13));
    box_->addSubview(titleLabel_);
    box_->addSubview(messageLabel_);
    // Brings in the title, message, actions and fields that were set before the view existed.
    rebuild();
}

void AlertController::rebuild() {
    if (!box_) return;
    bool alert = style_ == AlertControllerStyle::Alert;
    titleLabel_->setFont(alert ? Font::boldSystemFontOfSize(17) : Font::boldSystemFontOfSize(13));
    titleLabel_->setTextColor(alert ? Color::black() : Color::gray());
    titleLabel_->setText(title());
    messageLabel_->setTextColor(alert ? Color::black() : Color::gray());
    messageLabel_->setText(message_);
    // Text fields are kept from one rebuild to the next, so what was typed survives; only new ones
    // are added to the box.
    for (auto& f : textFields_)
        if (f->superview() != box_) box_->addSubview(f);
    // Buttons are replaced, so one obtained from buttonForAction leaves the box at the next
    // rebuild and must be looked up again.
    for (auto& [a, b] : buttons_) b->removeFromSuperview();
    buttons_.clear();
    auto preferred = preferredAction();
    std::weak_ptr<AlertController> weak = sharedAs<AlertController>();
    for (auto& action : displayedActions()) {
        auto button = Button::buttonWithType(ButtonType::System);
        button->setTitleForState(action->title(), ControlStateNormal);
        // A preferred action takes the bold away from cancel, so at most one button is bold.
        bool bold = preferred ? preferred == action : action->style() == AlertActionStyle::Cancel;
        button->titleLabel()->setFont(bold ? Font::boldSystemFontOfSize(17) : Font::systemFontOfSize(17));
        if (action->style() == AlertActionStyle::Destructive)
            button->setTitleColorForState(kSystemRed, ControlStateNormal);
        button->setBackgroundColor(Color::white(0.97));
        button->setEnabled(action->isEnabled());
        // Captured weakly, since the controller and its box own the button that holds this
        // callback. The locks inside keep both objects alive for the length of the call.
        std::weak_ptr<AlertAction> weakAction = action;
        button->addTargetActionForControlEvents(
            [weak, weakAction](Control&) {
                auto self = weak.lock();
                auto a = weakAction.lock();
                if (self && a) self->performAction(a);
            },
            ControlEventTouchUpInside);
        box_->addSubview(button);
        buttons_.emplace_back(action, button);
    }
    layoutViewNow();
}

void AlertController::layoutChildViews() {
    auto v = viewIfLoaded();
    if (!v || !box_) return;
    Rect b = v->bounds();
    bool alert = style_ == AlertControllerStyle::Alert;
    // A sheet leaves a margin on both sides: a view 375 wide gives 355. An alert shrinks only when
    // the view is narrower than it.
    Float width = alert ? std::min(kAlertWidth, b.size.width) : std::max(Float(0), b.size.width - 2 * kSheetMargin);
    Float inner = std::max(Float(0), width - 2 * kPadding);
    Float y = title().empty() && message_.empty() ? 0 : kPadding;
    // y is the bottom edge of what has been placed so far. An empty label gets no height and
    // leaves y alone.
    auto placeLabel = [&](const std::shared_ptr<Label>& label) {
        if (label->text().empty()) {
            label->setFrame(Rect(kPadding, y, inner, 0));
            return;
        }
        Float h = label->sizeThatFits({inner, 1e6}).height;
        label->setFrame(Rect(kPadding, y, inner, h));
        y += h + 4;
    };
    placeLabel(titleLabel_);
    placeLabel(messageLabel_);
    for (auto& f : textFields_) {
        y += 4;
        f->setFrame(Rect(kPadding, y, inner, kFieldHeight));
        y += kFieldHeight;
    }
    // A label leaves 4 below it, so 12 more makes the bottom padding 16: a title 20 high gives 16
    // + 20 + 4 + 12 = 52. With no text and no fields y stays 0 and the header has no height.
    if (y > 0) y += kPadding - 4;
    header_->setFrame(Rect(0, 0, width, y));
    bool sideBySide = alert && buttons_.size() == 2;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        auto& button = buttons_[i].second;
        if (sideBySide) {
            // A width of 270 gives two halves of 134.75, the second starting at 135.25. y stays
            // put inside the loop, as both share one row, and is advanced once after it.
            Float half = (width - 0.5) / 2;
            button->setFrame(Rect(i == 0 ? 0 : half + 0.5, y + 0.5, half, kButtonHeight));
        } else {
            // In a sheet the cancel button stands 8 below the one above; other buttons are 0.5
            // apart.
            bool gap = !alert && buttons_[i].first->style() == AlertActionStyle::Cancel;
            button->setFrame(Rect(0, y + (gap ? 8 : 0.5), width, kButtonHeight));
            y += kButtonHeight + (gap ? 8 : 0.5);
        }
    }
    if (sideBySide) y += kButtonHeight + 0.5;
    // The separators are the box's colour showing between the buttons.
    box_->setBackgroundColor(Color::white(0.8));
    Float height = std::min(y, b.size.height);
    Float x = (b.size.width - width) / 2;
    // An alert is centred and a sheet sits above the bottom margin: a box 200 high in a view 600
    // high has its top at 200 or 390. A sheet as tall as the view would get -10, which the max
    // below turns into 0.
    Float top = alert ? (b.size.height - height) / 2 : b.size.height - height - kSheetMargin;
    box_->setFrame(Rect(x, std::max(Float(0), top), width, height));
}

}  // namespace ui
