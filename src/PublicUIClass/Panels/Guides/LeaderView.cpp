/*
 * Lays a dimmed layer over the application window and walks through steps of pictures on it. The
 * factory builds the first step and a hidden close button; show() then looks up the stored flag,
 * reports it, sets it and puts the guide on the window, after any notice has gone. A tap on the
 * layer or a picture calls next(), which clears the pictures, raises selectIndex_ and builds the
 * following step. Past the last step this ends in close(), which runs the close block and then the
 * waiting callbacks.
 */
#include "PublicUIClass/Panels/Guides/LeaderView.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "PublicUIClass/Panels/Notices/BannersComboView.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

namespace {

using ui::LayoutAttribute;

// Activates one constraint. With a target, both sides use the same attribute; without one the
// constant stands alone, so Width with nullptr and 74 fixes the width at 74.
std::shared_ptr<ui::LayoutConstraint> leaderPin(const std::shared_ptr<ui::View>& view, LayoutAttribute attribute,
                                                const std::shared_ptr<ui::View>& to, double constant) {
    auto c = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
        view, attribute, ui::LayoutRelation::Equal, to, to ? attribute : LayoutAttribute::NotAnAttribute, 1,
        constant);
    if (c) c->setActive(true);
    return c;
}

}  // namespace

std::shared_ptr<LeaderView> LeaderView::initWithKeyAndDataSource(const std::string& key,
                                                                 const std::vector<LeaderStep>& steps) {
    auto delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : nullptr;
    const ui::Rect bounds = window ? window->bounds() : ui::Screen::mainScreen().bounds();
    auto guide = ui::make<LeaderView>(bounds);
    guide->window_ = window;
    guide->key_ = "LeaderKey_" + key + "_" + RVDeviceHelper::appVersion();
    guide->dataSource_ = steps;
    guide->setBackgroundColor(ui::Color::clear());

    guide->btnBackground_ = guide->makeButton([](LeaderView& self) { self.next(); });
    guide->btnBackground_->setFrame(ui::Rect(0, 0, bounds.size.width, bounds.size.height));
    guide->btnBackground_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
    guide->addSubview(guide->btnBackground_);

    // Runs before btnClose_ exists, so the first pictures are added straight onto the dim layer
    // and the close button, added afterwards, lies over them.
    guide->initUI();

    auto jump = guide->makeButton([](LeaderView& self) { self.close(); });
    jump->setImageForState(BaseHelper::themeImageWithImageName("leader/jump"), ui::ControlStateNormal);
    jump->setTranslatesAutoresizingMaskIntoConstraints(false);
    jump->setHidden(true);
    guide->addSubview(jump);
    const double screenWidth = ui::Screen::mainScreen().bounds().size.width;
    // setCloseBtnFrame() finds these by position, so the order must stay. On a screen 375 wide the
    // button runs from 275 to 349.
    guide->closeConstraints_ = {leaderPin(jump, LayoutAttribute::Leading, guide, screenWidth - 100),
                                leaderPin(jump, LayoutAttribute::Top, guide, 90),
                                leaderPin(jump, LayoutAttribute::Width, nullptr, 74),
                                leaderPin(jump, LayoutAttribute::Height, nullptr, 36)};
    guide->btnClose_ = jump;
    return guide;
}

std::shared_ptr<ui::Button> LeaderView::makeButton(const std::function<void(LeaderView&)>& action) {
    auto button = ui::Button::create();
    // The guide owns the button and the button owns this handler, so a strong pointer here would
    // form a cycle and keep the guide alive.
    std::weak_ptr<LeaderView> weak = sharedAs<LeaderView>();
    button->addTargetActionForControlEvents(
        [weak, action](ui::Control&) {
            if (auto self = weak.lock()) action(*self);
        },
        ui::ControlEventTouchUpInside);
    return button;
}

void LeaderView::initUI() {
    // An index past the last step means the guide is done: with two steps, the second next()
    // raises it to 2 and closes. When the factory gets no steps, close() finds no window yet and
    // just returns.
    if (selectIndex_ < 0 || selectIndex_ >= static_cast<long>(dataSource_.size())) {
        close();
        return;
    }
    for (const auto& item : dataSource_[static_cast<std::size_t>(selectIndex_)]) {
        auto button = makeButton([](LeaderView& self) { self.next(); });
        auto image = BaseHelper::themeImageWithImageName(item.imageName);
        button->setImageForState(image, ui::ControlStateNormal);
        button->setImageForState(image, ui::ControlStateHighlighted);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        // Later pictures go under the close button, which they could otherwise cover.
        if (btnClose_) insertSubviewBelowSubview(button, btnClose_);
        else addSubview(button);
        auto self = sharedAs<LeaderView>();
        leaderPin(button, LayoutAttribute::Leading, self, item.left);
        leaderPin(button, LayoutAttribute::Top, self, item.top);
        leaderPin(button, LayoutAttribute::Width, nullptr, item.width);
        leaderPin(button, LayoutAttribute::Height, nullptr, item.height);
    }
}

std::vector<std::shared_ptr<ui::Button>> LeaderView::itemButtons() const {
    std::vector<std::shared_ptr<ui::Button>> out;
    for (const auto& v : subviews())
        if (v != btnBackground_ && v != btnClose_)
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) out.push_back(b);
    return out;
}

bool LeaderView::hasVisitedLeader() const { return pf::UserDefaults::standardUserDefaults().boolForKey(key_); }

void LeaderView::markVisitedLeader() const { pf::UserDefaults::standardUserDefaults().setBoolForKey(true, key_); }

void LeaderView::showAndCloseBlock(VisitBlock visit, CloseBlock close) {
    visitBlock_ = std::move(visit);
    closeBlock_ = std::move(close);
    show();
}

void LeaderView::show() {
    // Read before marking, or a first showing would count as seen. The visit block is told either
    // way: true when the guide is about to show.
    const bool seen = hasVisitedLeader();
    if (visitBlock_) visitBlock_(!seen);
    if (seen) return;
    // Marked before the steps are gone through, so an interrupted guide does not return.
    markVisitedLeader();
    // Two dimmed layers over each other hide both: a notice on screen goes first.
    if (auto notice = BannersComboView::comboViewOnScreen()) {
        // Held weakly: if the guide's owner lets it go while the notice is still up, nothing is
        // shown afterwards.
        std::weak_ptr<LeaderView> weak = sharedAs<LeaderView>();
        notice->whenRemoved([weak] {
            if (auto self = weak.lock()) self->putOnWindow();
        });
        return;
    }
    putOnWindow();
}

void LeaderView::putOnWindow() {
    if (auto window = window_.lock()) window->addSubview(sharedAs<LeaderView>());
}

std::shared_ptr<LeaderView> LeaderView::leaderViewOnScreen() {
    auto delegate = ui::Application::shared().delegate();
    auto window = delegate ? delegate->window() : ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    for (const auto& view : window->subviews())
        if (auto guide = std::dynamic_pointer_cast<LeaderView>(view)) return guide;
    return nullptr;
}

void LeaderView::whenClosed(std::function<void()> next) {
    if (!next) return;
    // A guide still waiting for a notice has no window either, so `next` runs at once for it too.
    if (!window()) {
        next();
        return;
    }
    afterClose_.push_back(std::move(next));
}

void LeaderView::setShowCloseBtn(bool show) {
    showCloseBtn_ = show;
    btnClose_->setHidden(!show);
}

void LeaderView::setCloseBtnFrame(const ui::Rect& frame) {
    const double values[] = {frame.origin.x, frame.origin.y, frame.size.width, frame.size.height};
    for (std::size_t i = 0; i < closeConstraints_.size() && i < 4; ++i)
        if (closeConstraints_[i]) closeConstraints_[i]->setConstant(values[i]);
}

void LeaderView::next() {
    auto self = sharedAs<LeaderView>();
    ui::View::animateWithDurationAnimations(0.25, [self] {
        // The loop walks a copy because it removes views as it goes. The block reads the subviews
        // when it runs, so it must run before initUI() adds the next pictures.
        for (const auto& v : std::vector<std::shared_ptr<ui::View>>(self->subviews()))
            if (v != self->btnBackground_ && v != self->btnClose_) v->removeFromSuperview();
        self->layoutIfNeeded();
    });
    ++selectIndex_;
    initUI();
}

void LeaderView::close() {
    if (!window()) return;
    auto self = sharedAs<LeaderView>();
    // The close block runs while the guide is still on the window. The waiting callbacks run after
    // it has left, so one of them can put up another layer without the two overlapping.
    if (auto closed = closeBlock_) closed();
    btnBackground_->removeFromSuperview();
    removeFromSuperview();
    auto pending = std::move(afterClose_);
    afterClose_.clear();
    for (auto& next : pending) next();
}

}  // namespace kvr
