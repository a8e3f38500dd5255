#include "Base/Screens/BaseContainerViewController.h"

#include <algorithm>
#include <cassert>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarItem.h"
#include "Platform/UI/View.h"

namespace kvr {

namespace {

long indexOf(const std::vector<std::shared_ptr<ui::ViewController>>& list, const ui::ViewController* vc) {
    auto it = std::find_if(list.begin(), list.end(), [vc](const auto& p) { return p.get() == vc; });
    return it == list.end() ? -1 : static_cast<long>(it - list.begin());
}

ui::Rect movedBy(ui::Rect r, ui::Float dx) {
    r.origin.x += dx;
    return r;
}

}  // namespace

// --- PrivateTransitionContext ---

PrivateTransitionContext::PrivateTransitionContext(const std::shared_ptr<ui::ViewController>& from,
                                                   const std::shared_ptr<ui::ViewController>& to, bool goingRight) {
    assert(from && from->isViewLoaded() && from->view()->superview() &&
           "The fromViewController view must reside in the container view upon initializing the transition context.");
    auto container = from->view()->superview();
    containerView_ = container;
    privateViewControllers_ = {{TransitionContextFromViewControllerKey, from},
                               {TransitionContextToViewControllerKey, to}};
    const ui::Rect bounds = container->bounds();
    const ui::Float d = goingRight ? -bounds.size.width : bounds.size.width;
    privateAppearingToRect = privateDisappearingFromRect = bounds;
    privateDisappearingToRect = movedBy(bounds, d);
    privateAppearingFromRect = movedBy(bounds, -d);
}

std::shared_ptr<ui::ViewController> PrivateTransitionContext::viewControllerForKey(const std::string& key) const {
    auto it = privateViewControllers_.find(key);
    return it == privateViewControllers_.end() ? nullptr : it->second;
}

ui::Rect PrivateTransitionContext::initialFrameForViewController(const ui::ViewController* vc) const {
    return vc == viewControllerForKey(TransitionContextFromViewControllerKey).get() ? privateDisappearingFromRect
                                                                                    : privateAppearingFromRect;
}

ui::Rect PrivateTransitionContext::finalFrameForViewController(const ui::ViewController* vc) const {
    return vc == viewControllerForKey(TransitionContextFromViewControllerKey).get() ? privateDisappearingToRect
                                                                                    : privateAppearingToRect;
}

void PrivateTransitionContext::completeTransition(bool didComplete) {
    if (completionBlock) {
        auto block = completionBlock;
        block(didComplete);
    }
}

// --- PrivateAnimatedTransition ---

void PrivateAnimatedTransition::animateTransition(ViewControllerContextTransitioning& context) {
    auto to = context.viewControllerForKey(TransitionContextToViewControllerKey);
    auto from = context.viewControllerForKey(TransitionContextFromViewControllerKey);
    auto container = context.containerView();
    if (!to || !from || !container) return;
    const bool s = context.initialFrameForViewController(to.get()).origin.x <
                   context.finalFrameForViewController(to.get()).origin.x;
    const ui::Float travel = container->bounds().size.width + 16;
    const ui::Float e = s ? travel : -travel;
    const auto T = ui::AffineTransform::makeTranslation(e, 0);

    auto toView = to->view(), fromView = from->view();
    container->addSubview(toView);
    toView->setAlpha(0);
    toView->setTransform(ui::AffineTransform::makeTranslation(-e, 0));
    auto ctx = context.shared_from_this();
    ui::View::animateWithDurationDelayUsingSpringWithDampingInitialSpringVelocityOptionsAnimationsCompletion(
        transitionDuration(context), 0, 0.75, 0.5, 0,
        [fromView, toView, T] {
            fromView->setTransform(T);
            fromView->setAlpha(0);
            toView->setTransform(ui::AffineTransform::identity());
            toView->setAlpha(1);
        },
        [fromView, ctx](bool) {
            fromView->setTransform(ui::AffineTransform::identity());
            ctx->completeTransition(!ctx->transitionWasCancelled());
        });
}

// --- BaseContainerViewController ---

std::shared_ptr<BaseContainerViewController> BaseContainerViewController::initWithViewControllers(
    const std::vector<std::shared_ptr<ui::ViewController>>& viewControllers) {
    assert(!viewControllers.empty() && "This initializer requires at least one view controller.");
    auto container = create();
    container->viewControllers_ = viewControllers;
    return container;
}

void BaseContainerViewController::loadView() {
    auto root = ui::View::create(ui::Rect{{0, 0}, ui::Screen::mainScreen().bounds().size});
    root->setBackgroundColor(ui::Color::black());
    root->setOpaque(true);

    privateContainerView_ = ui::View::create();
    privateContainerView_->setBackgroundColor(ui::Color::whiteColor());
    privateContainerView_->setOpaque(true);
    privateContainerView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(privateContainerView_);

    privateButtonsView_ = ui::View::create();
    privateButtonsView_->setBackgroundColor(ui::Color::clear());
    privateButtonsView_->setTintColor(ui::Color::white(1, 0.75));
    privateButtonsView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(privateButtonsView_);

    auto& c = privateContainerView_;
    auto& b = privateButtonsView_;
    ui::LayoutConstraint::activateConstraints({
        c->widthAnchor().constraintEqualToAnchor(root->widthAnchor()),
        c->heightAnchor().constraintEqualToAnchor(root->heightAnchor()),
        c->leftAnchor().constraintEqualToAnchor(root->leftAnchor()),
        c->topAnchor().constraintEqualToAnchor(root->topAnchor()),
        b->widthAnchor().constraintEqualToConstant(kButtonSlotWidth * static_cast<double>(viewControllers_.size())),
        b->heightAnchor().constraintEqualToConstant(kStripHeight),
        b->centerXAnchor().constraintEqualToAnchor(c->centerXAnchor()),
        // Anchors take multipliers on sizes only; a position needs the item form.
        ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            b, ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal, c, ui::LayoutAttribute::CenterY, 0.4, 0),
    });
    setView(root);
}

void BaseContainerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // The strip is filled once here, before the first child shows.
    _addChildViewControllerButtons();
    if (!viewControllers_.empty()) setSelectedViewController(viewControllers_.front());
}

void BaseContainerViewController::_addChildViewControllerButtons() {
    std::weak_ptr<BaseContainerViewController> weak = sharedAs<BaseContainerViewController>();
    for (std::size_t i = 0; i < viewControllers_.size(); ++i) {
        const auto& child = viewControllers_[i];
        auto button = ui::Button::create();
        auto item = child->tabBarItem();
        auto templ = [](const std::shared_ptr<ui::Image>& image) {
            return image ? image->imageWithRenderingMode(ui::ImageRenderingMode::AlwaysTemplate) : nullptr;
        };
        button->setImageForState(templ(item->image()), ui::ControlStateNormal);
        button->setImageForState(templ(item->selectedImage()), ui::ControlStateSelected);
        button->setTag(static_cast<long>(i));
        button->addTargetActionForControlEvents(
            [weak](ui::Control& sender) {
                auto self = weak.lock();
                if (auto* b = dynamic_cast<ui::Button*>(&sender); self && b) self->_buttonTapped(*b);
            },
            ui::ControlEventTouchUpInside);
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        privateButtonsView_->addSubview(button);
        ui::LayoutConstraint::activateConstraints({
            button->centerXAnchor().constraintEqualToAnchorConstant(privateButtonsView_->leadingAnchor(),
                                                                    (static_cast<double>(i) + 0.5) * kButtonSlotWidth),
            button->centerYAnchor().constraintEqualToAnchor(privateButtonsView_->centerYAnchor()),
        });
    }
}

void BaseContainerViewController::_buttonTapped(ui::Button& button) {
    const auto index = static_cast<std::size_t>(button.tag());
    if (index >= viewControllers_.size()) return;
    setSelectedViewController(viewControllers_[index]);
    tellDelegateOfSelection();
}

void BaseContainerViewController::selectViewControllerIndex(std::size_t index) {
    assert(index < viewControllers_.size());
    if (index >= viewControllers_.size()) return;
    setSelectedViewController(viewControllers_[index]);
    tellDelegateOfSelection();
}

void BaseContainerViewController::tellDelegateOfSelection() {
    if (auto d = delegate()) d->BaseContainerViewControllerDidSelectViewController(*this, selectedViewController());
}

void BaseContainerViewController::setSelectedViewController(const std::shared_ptr<ui::ViewController>& child) {
    assert(child);
    if (!child) return;
    _transitionToChildViewController(child);
    selectedViewController_ = child;
    _updateButtonSelection();
}

void BaseContainerViewController::_updateButtonSelection() {
    if (!privateButtonsView_) return;
    const long selected = indexOf(viewControllers_, selectedViewController().get());
    const auto& buttons = privateButtonsView_->subviews();
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (auto control = std::dynamic_pointer_cast<ui::Control>(buttons[i]))
            control->setSelected(static_cast<long>(i) == selected);
}

void BaseContainerViewController::_transitionToChildViewController(
    const std::shared_ptr<ui::ViewController>& to) {
    auto from = childViewControllers().empty() ? nullptr : childViewControllers().front();
    if (to == from || !isViewLoaded()) return;

    auto toView = to->view();
    toView->setTranslatesAutoresizingMaskIntoConstraints(true);
    toView->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    toView->setFrame(privateContainerView_->bounds());
    if (from) from->willMoveToParentViewController(nullptr);
    addChildViewController(to);

    if (!from) {
        privateContainerView_->addSubview(toView);
        to->didMoveToParentViewController(this);
        return;
    }

    std::shared_ptr<ViewControllerAnimatedTransitioning> animator;
    if (auto d = delegate())
        animator =
            d->BaseContainerViewControllerAnimationControllerForTransitionFromViewControllerToViewController(*this, from,
                                                                                                            to);
    if (!animator) animator = std::make_shared<PrivateAnimatedTransition>();

    const bool goingRight = indexOf(viewControllers_, from.get()) < indexOf(viewControllers_, to.get());
    auto context = std::make_shared<PrivateTransitionContext>(from, to, goingRight);
    context->animated = true;
    context->interactive = false;
    std::weak_ptr<BaseContainerViewController> weak = sharedAs<BaseContainerViewController>();
    std::weak_ptr<ViewControllerAnimatedTransitioning> weakAnimator = animator;
    context->completionBlock = [weak, from, to, weakAnimator](bool didComplete) {
        auto self = weak.lock();
        if (!self) return;
        from->view()->removeFromSuperview();
        from->removeFromParentViewController();
        to->didMoveToParentViewController(self.get());
        if (auto a = weakAnimator.lock()) a->animationEnded(didComplete);
        self->privateButtonsView_->setUserInteractionEnabled(true);
        self->finishTransition_ = true;
        pf::NotificationCenter::defaultCenter().postNotificationName(kFinishTransitionNotification, true);
    };
    animator_ = animator;
    context_ = context;

    privateButtonsView_->setUserInteractionEnabled(false);
    finishTransition_ = false;
    pf::NotificationCenter::defaultCenter().postNotificationName(kFinishTransitionNotification, false);
    animator->animateTransition(*context);
}

}  // namespace kvr
