#include "Platform/UI/PopoverController.h"

#include <algorithm>

#include "Platform/UI/BezierPath.h"
#include "Platform/UI/ShapeLayer.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/View.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace ui {

void PopoverController::presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(const Rect& rect,
                                                                                    const std::shared_ptr<View>& view,
                                                                                    unsigned directions,
                                                                                    bool animated) {
    if (!content_ || !view || isPopoverVisible()) return;
    auto window = view->window();
    if (!window) return;
    const Rect bounds = window->bounds();
    const Rect anchor = view->convertRectToView(rect, window.get());
    const Size size{std::min(contentSize_.width, bounds.size.width - 2 * kMargin), contentSize_.height};
    const bool down = (directions & PopoverArrowDirectionUp) == 0 && (directions & PopoverArrowDirectionDown) != 0;
    const Float tipX = std::clamp(anchor.midX(), kMargin + 12, bounds.size.width - kMargin - 12);
    const Float tipY = down ? anchor.minY() : anchor.maxY();
    const Float x = std::clamp(tipX - size.width / 2, kMargin, bounds.size.width - kMargin - size.width);
    const Float y = down ? tipY - kArrowHeight - size.height : tipY + kArrowHeight;

    backdrop_ = View::create(bounds);
    backdrop_->setBackgroundColor(Color::clear());
    backdrop_->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    std::weak_ptr<PopoverController> weak = sharedAs<PopoverController>();
    auto tap = TapGestureRecognizer::create([weak](GestureRecognizer& r) {
        auto self = weak.lock();
        if (!self || !self->card_) return;
        const Point at = r.locationInView(self->card_.get());
        if (self->card_->bounds().containsPoint(at)) return;
        self->dismissPopoverAnimated(true);
        if (self->didDismiss_) self->didDismiss_();
    });
    tap->setCancelsTouchesInView(false);
    backdrop_->addGestureRecognizer(tap);

    auto arrow = ShapeLayer::create();
    arrow->setFrame(bounds);
    auto path = BezierPath::bezierPath();
    const Float base = down ? tipY - kArrowHeight : tipY + kArrowHeight;
    path->moveToPoint({tipX, tipY});
    path->addLineToPoint({tipX - kArrowHeight, base + (down ? 0.5 : -0.5)});
    path->addLineToPoint({tipX + kArrowHeight, base + (down ? 0.5 : -0.5)});
    path->closePath();
    arrow->setPath(path);
    arrow->setFillColor(background_);
    backdrop_->layer()->addSublayer(arrow);

    card_ = View::create({x, y, size.width, size.height});
    card_->setBackgroundColor(background_);
    card_->layer()->setCornerRadius(8);
    card_->setClipsToBounds(true);
    backdrop_->addSubview(card_);

    content_->loadViewIfNeeded();
    content_->beginAppearanceTransition(true, animated);
    auto contentView = content_->view();
    contentView->setFrame(card_->bounds());
    contentView->setAutoresizingMask(ViewAutoresizingFlexibleWidth | ViewAutoresizingFlexibleHeight);
    card_->addSubview(contentView);
    window->addSubview(backdrop_);
    content_->layoutViewNow();
    content_->endAppearanceTransition();
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    if (!backdrop_) return;
    auto keep = sharedAs<PopoverController>();
    content_->beginAppearanceTransition(false, animated);
    if (auto v = content_->viewIfLoaded()) v->removeFromSuperview();
    backdrop_->removeFromSuperview();
    backdrop_.reset();
    card_.reset();
    content_->endAppearanceTransition();
}

}  // namespace ui
