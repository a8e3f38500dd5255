/*
 * Builds a modal alert from constraints, shows it over a dimmed window and reports which button
 * was tapped. The factories all end in
 * doInitWithTitleMessageDelegateCancelButtonOtherButtonOtherButtonParams, which loads the static
 * frame, adds tagged buttons and lays them out. show measures the texts, sizes the frame and
 * starts the zoom. A tap goes to btnPressed, which starts the closing animation and then calls the
 * delegate; animationDidStopFinished removes the views afterwards. The user-interaction flag is
 * shared state: on means open, off means closing, and the animation callback relies on it.
 */
#include "PublicUIClass/Dialogs/KVRAlertView.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Shapes/ALSeperatorP5View.h"

namespace kvr {

namespace {

using ui::LayoutAttribute;
using ui::LayoutRelation;
using ConstraintPtr = std::shared_ptr<ui::LayoutConstraint>;

// Lower limit for the title and message heights: a message that measures 18 pt still gets a 21 pt
// row.
constexpr ui::Float kMinRowHeight = 21;
// The static frame's margins (the padding constraints are 28 pt on a pad, 20 pt on a phone).
constexpr ui::Float kPadPadding = 28;
constexpr ui::Float kPhonePadding = 20;
// Stays in place without a title: the title row and its gap shrink to 0, so the message starts 20
// pt below the top edge.
constexpr ui::Float kTopMargin = 20;
constexpr ui::Float kTitleMsgGap = 8;
constexpr ui::Float kMsgBottomMargin = 20;
// Opening and closing share one key, so adding either animation replaces the other while it is
// still running.
constexpr const char* kAlertAnimationKey = "kvrAlertAnimation";


// Activates a.aa = b.ba + constant. For right-hand insets the container goes first (alert trailing
// = title trailing + 28), which keeps the constant positive. The result is returned for callers
// that change the constant later.
ConstraintPtr pin(const std::shared_ptr<ui::View>& a, LayoutAttribute aa, const std::shared_ptr<ui::View>& b,
                  LayoutAttribute ba, double constant = 0, LayoutRelation relation = LayoutRelation::Equal) {
    auto c = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        a, aa, relation, b, ba, 1, constant);
    if (c) c->setActive(true);
    return c;
}

// There is no second item here, so the constant is the size itself.
ConstraintPtr fixed(const std::shared_ptr<ui::View>& a, LayoutAttribute aa, double constant) {
    auto c = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        a, aa, LayoutRelation::Equal, nullptr, LayoutAttribute::NotAnAttribute, 1, constant);
    if (c) c->setActive(true);
    return c;
}

// Without this the view's autoresizing mask would turn into constraints that compete with the
// explicit ones. It hands back the same pointer with its concrete type, so it can wrap a create
// call.
template <class V>
std::shared_ptr<V> constrained(std::shared_ptr<V> view) {
    view->setTranslatesAutoresizingMaskIntoConstraints(false);
    return view;
}

// Falls back to the bold system font when no font is found under that name.
ui::FontPtr helveticaBold(ui::Float size) {
    auto font = ui::Font::fontWithNameSize("Helvetica-Bold", size);
    return font ? font : ui::Font::boldSystemFontOfSize(size);
}

}  // namespace

// ---- Device metrics ----

ui::Float KVRAlertView::buttonHeight() { return ui::Screen::mainScreen().isPad() ? 44 : 38; }
int KVRAlertView::defaultFontSize() { return ui::Screen::mainScreen().isPad() ? 17 : 15; }
// Must match the constants in arrPading_, because show works out the text width from it: 300 - 2 *
// 28 = 244 on a pad, 260 - 2 * 20 = 220 on a phone.
ui::Float KVRAlertView::defaultPadding() { return ui::Screen::mainScreen().isPad() ? kPadPadding : kPhonePadding; }

// ---- Construction ----

std::shared_ptr<KVRAlertView> KVRAlertView::loadFromLayoutResource() {
    // A provisional size; show sets the real width and height.
    auto alert = ui::make<KVRAlertView>(ui::Rect(0, 0, 300, 200));
    alert->setBackgroundColor(ui::Color::whiteColor());
    alert->layer()->setCornerRadius(8);
    // Keeps the buttons area and the full-width lines inside the rounded corners.
    alert->setClipsToBounds(true);

    auto title = constrained(ui::Label::create());
    title->setTextAlignment(ui::TextAlignment::Center);
    // 0 means no line limit, so long titles wrap and show can measure their full height.
    title->setNumberOfLines(0);
    title->setTextColor(ui::Color::rgb255(51, 51, 51));
    auto msg = constrained(ui::Label::create());
    msg->setTextAlignment(ui::TextAlignment::Center);
    msg->setNumberOfLines(0);
    msg->setTextColor(ui::Color::rgb255(102, 102, 102));
    auto line = constrained(ALSeperatorP5View::create());
    line->setBackgroundColor(ui::Color::rgb255(223, 223, 223));
    auto area = constrained(ui::View::create());
    for (auto& v : std::vector<std::shared_ptr<ui::View>>{title, msg, line, area}) alert->addSubview(v);

    using A = LayoutAttribute;
    // The vertical constraints form one unbroken chain from the alert's top to its bottom, which
    // is how show can derive the height. With minimum text rows and a phone's single button: 20 +
    // 21 + 8 + 21 + 20 + 38 = 128 pt, plus the separator line.
    pin(title, A::Top, alert, A::Top, kTopMargin);
    // The four side insets are collected with positive constants, so one loop can switch them all
    // to the phone value.
    alert->arrPading_.push_back(pin(title, A::Leading, alert, A::Leading, kPadPadding));
    alert->arrPading_.push_back(pin(alert, A::Trailing, title, A::Trailing, kPadPadding));
    // Kept as a member because an empty title sets it to 0 and show replaces it with the measured
    // height.
    alert->titleHeight_ = fixed(title, A::Height, kMinRowHeight);
    alert->titleMsgGap_ = pin(msg, A::Top, title, A::Bottom, kTitleMsgGap);
    alert->arrPading_.push_back(pin(msg, A::Leading, alert, A::Leading, kPadPadding));
    alert->arrPading_.push_back(pin(alert, A::Trailing, msg, A::Trailing, kPadPadding));
    alert->msgHeight_ = fixed(msg, A::Height, kMinRowHeight);
    pin(line, A::Top, msg, A::Bottom, kMsgBottomMargin);
    pin(line, A::Leading, alert, A::Leading);
    pin(line, A::Trailing, alert, A::Trailing);
    fixed(line, A::Height, ALSeperatorP5View::seperatorWidth());
    pin(area, A::Top, line, A::Bottom);
    pin(area, A::Leading, alert, A::Leading);
    pin(area, A::Trailing, alert, A::Trailing);
    // Closes the chain: the alert's bottom follows the area, whose own height comes from the
    // constraints in layoutButtonsArea.
    pin(area, A::Bottom, alert, A::Bottom);

    alert->lblTitle_ = title;
    alert->lblMsg_ = msg;
    alert->seperator_ = line;
    alert->vBtnsArea_ = area;
    return alert;
}

// Common end of the factories. The button list stops at the first argument that is empty or not of
// the expected kind; what follows it gets no button.
std::shared_ptr<KVRAlertView> KVRAlertView::doInitWithTitleMessageDelegateCancelButtonOtherButtonOtherButtonParams(
    const std::optional<std::string>& title, const std::string& message,
    const std::weak_ptr<KVRAlertViewDelegate>& delegate, const CancelButton& cancelButton,
    const OtherButton& otherButton, const std::vector<OtherButton>& otherButtonParams) {
    auto alert = loadFromLayoutResource();
    if (!alert) return nullptr;
    // The frame is loaded with the pad insets, so only a phone needs a change.
    if (!ui::Screen::mainScreen().isPad())
        for (auto& c : alert->arrPading_) c->setConstant(kPhonePadding);

    alert->btnsSeperator_.clear();
    alert->msgTextFont_ = ui::Font::systemFontOfSize(defaultFontSize());
    alert->titleTextFont_ = helveticaBold(defaultFontSize());
    alert->lblMsg_->setText(message);
    alert->lblTitle_->setText(title.value_or(""));
    alert->lblMsg_->setFont(alert->msgTextFont_);
    alert->lblTitle_->setFont(alert->titleTextFont_);
    // A missing title and an empty one are treated alike. show decides again from the label's
    // text, so a title set on the label later still gets its row.
    if (!title || title->empty()) {
        alert->titleHeight_->setConstant(0);
        alert->titleMsgGap_->setConstant(0);
    }

    // A null delegate is the item family: the alert hears its own taps.
    if (delegate.expired())
        alert->delegate_ = std::weak_ptr<KVRAlertViewDelegate>(alert->sharedAs<KVRAlertView>());
    else
        alert->delegate_ = delegate;

    // The alert owns its buttons and they own their handlers, so a strong capture would form a
    // cycle that keeps the alert alive for good.
    std::weak_ptr<KVRAlertView> weak = alert->sharedAs<KVRAlertView>();
    auto cancel = constrained(ui::Button::buttonWithType(ui::ButtonType::System));
    // Tag 1000 gives index 0, the cancel button's index in reports.
    cancel->setTag(kButtonTagBase);
    cancel->setTitleColorForState(ui::Color::rgb255(136, 136, 136), ui::ControlStateNormal);
    cancel->titleLabel()->setFont(ui::Font::systemFontOfSize(defaultFontSize()));
    cancel->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->btnPressed(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    const auto* cancelItem = std::get_if<KVRAlertButtonItemPtr>(&cancelButton);
    // A null item matches neither branch and leaves the button without a title.
    if (cancelItem && *cancelItem)
        cancel->setTitleForState((*cancelItem)->label(), ui::ControlStateNormal);
    else if (const auto* text = std::get_if<std::string>(&cancelButton))
        cancel->setTitleForState(*text, ui::ControlStateNormal);
    alert->vBtnsArea_->addSubview(cancel);
    alert->btnCancel_ = cancel;

    alert->otherButtons_.clear();
    const bool itemCancel = cancelItem && *cancelItem;
    // Index 0 is the cancel's, a placeholder when it is plain text: the others keep their indices.
    alert->kvrAlertButtonItems_.push_back(itemCancel ? *cancelItem : nullptr);

    // The other arguments are all items when the first one is.
    const bool itemOthers = std::holds_alternative<KVRAlertButtonItemPtr>(otherButton);
    // The first argument and the rest are joined so one loop handles both. An empty first argument
    // ends the loop at once and leaves only the cancel button.
    std::vector<OtherButton> others{otherButton};
    others.insert(others.end(), otherButtonParams.begin(), otherButtonParams.end());
    // Moves on only after a button is added, so tags run without gaps: 1001, 1002 and so on.
    long index = 1;
    for (const auto& arg : others) {
        std::string buttonTitle;
        if (itemOthers) {
            const auto* item = std::get_if<KVRAlertButtonItemPtr>(&arg);
            // Items A, null, B give a button for A only. Text among items also ends the list.
            if (!item || !*item) break;
            buttonTitle = (*item)->label();
            // Stored in step with the button, so an item's position here equals its button's
            // index: the first other item sits at 1, after the cancel entry.
            alert->kvrAlertButtonItems_.push_back(*item);
        } else {
            // Text buttons add no entry to kvrAlertButtonItems_, which then holds just the cancel
            // entry.
            const auto* text = std::get_if<std::string>(&arg);
            if (!text) break;
            buttonTitle = *text;
        }
        auto button = alert->genOtherButtonWithTitleIndex(buttonTitle, kButtonTagBase + index);
        alert->vBtnsArea_->addSubview(button);
        alert->otherButtons_.push_back(button);
        ++index;
    }
    // Has to come after the loop, because the arrangement depends on how many buttons
    // otherButtons_ holds.
    alert->layoutButtonsArea();
    return alert;
}

std::shared_ptr<KVRAlertView> KVRAlertView::initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitles(
    const std::optional<std::string>& title, const std::string& message,
    const std::weak_ptr<KVRAlertViewDelegate>& delegate, const std::string& cancelButtonTitle,
    const std::vector<std::string>& otherButtonTitles) {
    std::optional<std::string> first;
    std::vector<std::string> rest;
    // Splits the list for the first-plus-rest form: "A", "B" becomes first "A" and rest "B". An
    // empty list leaves first unset, which means no further buttons.
    if (!otherButtonTitles.empty()) {
        first = otherButtonTitles.front();
        rest.assign(otherButtonTitles.begin() + 1, otherButtonTitles.end());
    }
    return initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitleOtherButtonTitlesParams(
        title, message, delegate, cancelButtonTitle, first, rest);
}

std::shared_ptr<KVRAlertView> KVRAlertView::initWithMessageDelegateCancelButtonTitleOtherButtonTitles(
    const std::string& message, const std::weak_ptr<KVRAlertViewDelegate>& delegate,
    const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles) {
    // Without a title the title row collapses to zero height.
    return initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitles(std::nullopt, message, delegate,
                                                                         cancelButtonTitle, otherButtonTitles);
}

std::shared_ptr<KVRAlertView>
KVRAlertView::initWithTitleMessageDelegateCancelButtonTitleOtherButtonTitleOtherButtonTitlesParams(
    const std::optional<std::string>& title, const std::string& message,
    const std::weak_ptr<KVRAlertViewDelegate>& delegate, const std::string& cancelButtonTitle,
    const std::optional<std::string>& otherButtonTitle, const std::vector<std::string>& otherButtonTitlesParams) {
    OtherButton first;
    // When unset, first stays monostate and ends the list, even if the params hold titles.
    if (otherButtonTitle) first = *otherButtonTitle;
    std::vector<OtherButton> rest(otherButtonTitlesParams.begin(), otherButtonTitlesParams.end());
    // The builder makes the alert its own delegate when given none, so the delegate has to be
    // assigned again after it returns.
    auto alert = doInitWithTitleMessageDelegateCancelButtonOtherButtonOtherButtonParams(
        title, message, delegate, cancelButtonTitle, first, rest);
    // The title family keeps exactly the delegate given, none included.
    if (alert) alert->delegate_ = delegate;
    return alert;
}

std::shared_ptr<KVRAlertView> KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
    const std::optional<std::string>& title, const std::string& message, const CancelButton& cancelButtonItem,
    const std::vector<KVRAlertButtonItemPtr>& otherButtonItems) {
    KVRAlertButtonItemPtr first;
    std::vector<KVRAlertButtonItemPtr> rest;
    // As in the title family, an empty list leaves first null, and no further buttons are made.
    if (!otherButtonItems.empty()) {
        first = otherButtonItems.front();
        rest.assign(otherButtonItems.begin() + 1, otherButtonItems.end());
    }
    return initWithTitleMessageCancelButtonItemOtherButtonItemOtherButtonItemsParams(title, message, cancelButtonItem,
                                                                                    first, rest);
}

std::shared_ptr<KVRAlertView> KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
    const std::string& message, const CancelButton& cancelButtonItem,
    const std::vector<KVRAlertButtonItemPtr>& otherButtonItems) {
    return initWithTitleMessageCancelButtonItemOtherButtonItems(std::nullopt, message, cancelButtonItem,
                                                               otherButtonItems);
}

std::shared_ptr<KVRAlertView> KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItemOtherButtonItemsParams(
    const std::optional<std::string>& title, const std::string& message, const CancelButton& cancelButtonItem,
    const KVRAlertButtonItemPtr& otherButtonItem, const std::vector<KVRAlertButtonItemPtr>& otherButtonItemsParams) {
    OtherButton first;
    // A null item is passed as monostate; stored as an item pointer it would still count as the
    // item kind.
    if (otherButtonItem) first = otherButtonItem;
    std::vector<OtherButton> rest;
    // Nulls keep their place as empty entries, so the list ends there rather than skipping ahead
    // to later items.
    for (auto& item : otherButtonItemsParams) rest.push_back(item ? OtherButton{item} : OtherButton{});
    // The empty delegate makes the alert handle its own taps, which is what runs the items'
    // actions.
    return doInitWithTitleMessageDelegateCancelButtonOtherButtonOtherButtonParams(title, message, {}, cancelButtonItem,
                                                                                 first, rest);
}

// Here index is the complete tag, kButtonTagBase included. The theme colour is read once, at
// creation; a later change goes through setOtherBtnTextColor.
std::shared_ptr<ui::Button> KVRAlertView::genOtherButtonWithTitleIndex(const std::string& title, long index) {
    auto button = constrained(ui::Button::buttonWithType(ui::ButtonType::System));
    button->setTitleColorForState(ThemeColorHelper::currentThemeColor(), ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(defaultFontSize()));
    button->setTitleForState(title, ui::ControlStateNormal);
    std::weak_ptr<KVRAlertView> weak = sharedAs<KVRAlertView>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control& sender) {
            if (auto self = weak.lock()) self->btnPressed(static_cast<ui::Button&>(sender));
        },
        ui::ControlEventTouchUpInside);
    button->setTag(index);
    return button;
}

// Adds the line to the area and records it for setSeperatorColor. Position and thickness are left
// to the caller, since the line may be vertical or horizontal.
std::shared_ptr<ui::View> KVRAlertView::makeButtonSeperator() {
    auto sep = constrained(ALSeperatorP5View::create());
    sep->setBackgroundColor(seperatorColor_.value_or(ui::Color::rgb255(223, 223, 223)));
    vBtnsArea_->addSubview(sep);
    btnsSeperator_.push_back(sep);
    return sep;
}

// Picks one of three arrangements by the number of other buttons: cancel alone, two side by side,
// or a column. In each one the buttons' fixed heights, tied to the area's top and bottom, give the
// area its height.
void KVRAlertView::layoutButtonsArea() {
    using A = LayoutAttribute;
    const ui::Float h = buttonHeight();
    const ui::Float hair = ALSeperatorP5View::seperatorWidth();
    auto area = vBtnsArea_;
    // Held as a plain View pointer because the braced list below needs all its elements to have
    // one type.
    std::shared_ptr<ui::View> cancel = btnCancel_;
    if (otherButtons_.empty()) {
        pin(cancel, A::Leading, area, A::Leading);
        pin(cancel, A::Trailing, area, A::Trailing);
        pin(cancel, A::Top, area, A::Top);
        pin(cancel, A::Bottom, area, A::Bottom);
        fixed(cancel, A::Height, h);
    } else if (otherButtons_.size() == 1) {
        std::shared_ptr<ui::View> other = otherButtons_.front();
        auto sep = makeButtonSeperator();
        pin(cancel, A::Leading, area, A::Leading);
        pin(sep, A::Leading, cancel, A::Trailing);
        pin(other, A::Leading, sep, A::Trailing);
        pin(other, A::Trailing, area, A::Trailing);
        // Equal widths, together with the edges pinned left to right, give each button half of
        // what the separator leaves.
        pin(cancel, A::Width, other, A::Width);
        fixed(sep, A::Width, hair);
        for (auto& v : {cancel, sep, other}) {
            pin(v, A::Top, area, A::Top);
            pin(v, A::Bottom, area, A::Bottom);
        }
        fixed(cancel, A::Height, h);
        fixed(other, A::Height, h);
    } else {
        // The view placed last; null until the first one, which is pinned to the area's top
        // instead.
        std::shared_ptr<ui::View> above;
        auto stack = [&](const std::shared_ptr<ui::View>& v) {
            pin(v, A::Leading, area, A::Leading);
            pin(v, A::Trailing, area, A::Trailing);
            if (above)
                pin(v, A::Top, above, A::Bottom);
            else
                pin(v, A::Top, area, A::Top);
            above = v;
        };
        // Each other button is followed by a line, and cancel comes last. Three others on a phone
        // give 4 * 38 = 152 pt plus three lines.
        for (auto& b : otherButtons_) {
            stack(b);
            fixed(b, A::Height, h);
            auto sep = makeButtonSeperator();
            stack(sep);
            fixed(sep, A::Height, hair);
        }
        stack(cancel);
        fixed(cancel, A::Height, h);
        // Only the last view is tied to the bottom; this lets the column set the area's height.
        pin(cancel, A::Bottom, area, A::Bottom);
    }
}

void KVRAlertView::layoutSubviews() {
    // The base pass runs first, so the label's frame read below is the current one. The wrap width
    // then follows the width the message really has.
    View::layoutSubviews();
    // Only on a change: setting it asks for another layout pass.
    if (lblMsg_ && lblMsg_->preferredMaxLayoutWidth() != lblMsg_->frame().size.width)
        lblMsg_->setPreferredMaxLayoutWidth(lblMsg_->frame().size.width);
}

// ---- Styling ----

void KVRAlertView::setBgColor(const ui::Color& color) {
    // Setters store the value for the getter and apply it at once, so they work before and after
    // show.
    bgColor_ = color;
    setBackgroundColor(color);
}
void KVRAlertView::setTitleTextColor(const ui::Color& color) {
    titleTextColor_ = color;
    lblTitle_->setTextColor(color);
}
void KVRAlertView::setTitleTextFont(ui::FontPtr font) {
    titleTextFont_ = std::move(font);
    lblTitle_->setFont(titleTextFont_);
}
void KVRAlertView::setMsgTextColor(const ui::Color& color) {
    msgTextColor_ = color;
    lblMsg_->setTextColor(color);
}
void KVRAlertView::setMsgTextFont(ui::FontPtr font) {
    msgTextFont_ = std::move(font);
    // A new font changes the text's height, but the row is measured only in show, so set fonts
    // before showing.
    lblMsg_->setFont(msgTextFont_);
}
void KVRAlertView::setCancelBtnTextColor(const ui::Color& color) {
    cancelBtnTextColor_ = color;
    btnCancel_->setTitleColorForState(color, ui::ControlStateNormal);
}
void KVRAlertView::setOtherBtnTextColor(const ui::Color& color) {
    otherBtnTextColor_ = color;
    // Reaches the buttons that exist now; they are all made during construction.
    for (auto& b : otherButtons_) b->setTitleColorForState(color, ui::ControlStateNormal);
}
void KVRAlertView::setBtnsTextFont(ui::FontPtr font) {
    btnsTextFont_ = std::move(font);
    btnCancel_->titleLabel()->setFont(btnsTextFont_);
    for (auto& b : otherButtons_) b->titleLabel()->setFont(btnsTextFont_);
}
void KVRAlertView::setBtnsAreaBgColor(const ui::Color& color) {
    btnsAreaBgColor_ = color;
    vBtnsArea_->setBackgroundColor(color);
}
void KVRAlertView::setSeperatorColor(const ui::Color& color) {
    seperatorColor_ = color;
    seperator_->setBackgroundColor(color);
    // The line above the buttons and the lines between them are held separately, so both need the
    // colour.
    for (auto& s : btnsSeperator_) s->setBackgroundColor(color);
}

// ---- Showing and closing ----

std::shared_ptr<ui::Window> KVRAlertView::windowForShowing(bool uponKeyboard) {
    // topVisibleWindow takes the opposite sense: the default canShowUponKeyboard_ of false is
    // passed as true.
    return ui::Application::shared().topVisibleWindow(!uponKeyboard);
}

void KVRAlertView::show() {
    // Comes before the animation is replaced: if a closing animation is cut off, its stop callback
    // sees the flag on and leaves the alert up. It also undoes the switch-off in dismiss.
    setUserInteractionEnabled(true);
    auto window = windowForShowing(canShowUponKeyboard_);
    if (!window) return;

    // A second show of a visible alert must not leave the first dim view behind.
    if (bgView_) bgView_->removeFromSuperview();
    const ui::Rect wf = window->frame();
    // Starts at 0, 0 because a subview's frame is in the window's own coordinates, whatever the
    // window's origin.
    bgView_ = ui::View::create(ui::Rect(0, 0, wf.size.width, wf.size.height));
    bgView_->setBackgroundColor(ui::Color::black().withAlpha(0.3));
    // Added before the alert, so the dim view lies beneath it.
    window->addSubview(bgView_);
    window->addSubview(sharedView());

    const ui::Float width = showWidth_ != 0 ? showWidth_ : (ui::Screen::mainScreen().isPad() ? 300 : 260);
    const ui::Float textWidth = width - 2 * defaultPadding();
    // The height is practically unlimited, so only the width restricts the text.
    const ui::Size measure{textWidth, 1e7};
    lblMsg_->setPreferredMaxLayoutWidth(textWidth);
    lblTitle_->setPreferredMaxLayoutWidth(textWidth);
    const ui::Float msgH = lblMsg_->sizeThatFits(measure).height;
    // Decided again at each show, because text and fonts may have changed since construction. Both
    // constants are set in either branch, so a row collapsed earlier opens again.
    if (!lblTitle_->text().empty()) {
        titleHeight_->setConstant(std::max<ui::Float>(kMinRowHeight, lblTitle_->sizeThatFits(measure).height));
        titleMsgGap_->setConstant(kTitleMsgGap);
    } else {
        titleHeight_->setConstant(0);
        titleMsgGap_->setConstant(0);
    }
    msgHeight_->setConstant(std::max<ui::Float>(kMinRowHeight, msgH));

    setFrame(ui::Rect(0, 0, width, frame().size.height));
    // Needs the title and message heights set above, since the fitted height is the sum of the
    // vertical chain. Only the height is taken; the width stays as chosen.
    const ui::Float height = systemLayoutSizeFittingSize(ui::LayoutFittingCompressedSize).height;
    setFrame(ui::Rect(0, 0, width, height));
    const ui::Rect wb = window->bounds();
    setCenter(ui::Point{wb.midX(), wb.midY()});
    // Applies the final layout now, so the zoom starts from finished positions.
    layoutIfNeeded();

    auto scale = ui::BasicAnimation::animationWithKeyPath("transform");
    scale->setFromValue(ui::Transform3D::makeScale(0.8, 0.8, 1));
    scale->setToValue(ui::Transform3D::identity());
    auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(0.0);
    fade->setToValue(1.0);
    auto group = ui::AnimationGroup::animation();
    group->setAnimations({scale, fade});
    group->setDuration(0.2);
    group->setTimingFunction(ui::MediaTimingFunction::functionWithName(ui::MediaTimingFunctionDefault));
    group->setFillMode(ui::FillMode::Forwards);
    // The end state equals the view's normal look, so keeping this animation changes nothing on
    // screen. It stays under the key until dismiss replaces it.
    group->setRemovedOnCompletion(false);
    layer()->addAnimationForKey(group, kAlertAnimationKey);
}

void KVRAlertView::dismiss() {
    // An alert that is not on screen has nothing to close, and no animation is started.
    if (!isVisible()) return;
    // Blocks further taps during the 0.2 s of closing and marks the alert as closing for
    // animationDidStopFinished.
    setUserInteractionEnabled(false);

    auto scale = ui::KeyframeAnimation::animationWithKeyPath("transform");
    scale->setValues({ui::Transform3D::identity(), ui::Transform3D::makeScale(0.8, 0.8, 1)});
    auto fade = ui::BasicAnimation::animationWithKeyPath("opacity");
    fade->setFromValue(1.0);
    fade->setToValue(0.0);
    auto group = ui::AnimationGroup::animation();
    group->setAnimations({scale, fade});
    group->setDuration(0.2);
    group->setFillMode(ui::FillMode::Forwards);
    // Holds the faded state until the callback removes the view; otherwise the alert would jump
    // back to full opacity for a moment.
    group->setRemovedOnCompletion(false);
    // The animation keeps the alert alive until it stops.
    group->setDelegate(std::static_pointer_cast<ui::AnimationDelegate>(sharedAs<KVRAlertView>()));
    layer()->addAnimationForKey(group, kAlertAnimationKey);
}

// Ends the closing begun by dismiss. The finished flag is not used: what counts is whether the
// alert has been opened again.
void KVRAlertView::animationDidStopFinished(const std::shared_ptr<ui::Animation>& anim, bool finished) {
    (void)anim;
    (void)finished;
    // A show that replaced the closing animation keeps the alert up.
    if (isUserInteractionEnabled()) return;
    if (bgView_) bgView_->removeFromSuperview();
    // Releases the dim view, so a later show starts with a new one sized for its window.
    bgView_.reset();
    removeFromSuperview();
}

void KVRAlertView::btnPressed(ui::Button& button) {
    // Reverses the tagging: 1000 gives 0 for cancel, 1002 gives 2 for the second other button.
    const long index = button.tag() - kButtonTagBase;
    // Keep the alert alive through the report, whatever the delegate does.
    auto self = sharedAs<KVRAlertView>();
    // Closing starts before the report, so a delegate that calls show on this alert again replaces
    // the closing animation and the alert stays up.
    dismiss();
    // The delegate is held weakly; if it is gone, the alert still closes and nothing is reported.
    if (auto d = delegate_.lock()) d->alertViewClickedButtonAtIndex(*this, index);
}

void KVRAlertView::alertViewClickedButtonAtIndex(KVRAlertView& alertView, long buttonIndex) {
    (void)alertView;
    try {
        // The negative test comes first, since the cast would turn -1 into a huge number. Indices
        // beyond the list are ignored: with only the cancel entry stored, index 1 does nothing.
        if (buttonIndex < 0 || static_cast<std::size_t>(buttonIndex) >= kvrAlertButtonItems_.size()) return;
        auto item = kvrAlertButtonItems_.at(static_cast<std::size_t>(buttonIndex));
        // A null entry is the text cancel's placeholder. It and an item without an action need no
        // work here, as btnPressed has already begun closing.
        if (item && item->action()) item->action()();
    } catch (const std::exception&) {
        // A standard exception thrown by an action is logged and stops here rather than passing
        // into the button's event handler.
        std::fprintf(stderr, "%s[行号:%d] 错误\n", __func__, __LINE__);
    }
}

}  // namespace kvr
