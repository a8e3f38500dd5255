#pragma once
// A one-second screen transition: the incoming screen fades in while the outgoing one
// shrinks to a tenth.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

// What a custom screen transition is given.
class ViewControllerContextTransitioning {
public:
    virtual ~ViewControllerContextTransitioning() = default;
    virtual std::shared_ptr<ui::View> containerView() const = 0;
    virtual std::shared_ptr<ui::View> fromView() const = 0;
    virtual std::shared_ptr<ui::View> toView() const = 0;
    virtual bool transitionWasCancelled() const = 0;
    virtual void completeTransition(bool didComplete) = 0;
};

// One second: the incoming screen fades in while the outgoing one shrinks to a tenth.
class Animator {
public:
    double transitionDuration(const ViewControllerContextTransitioning& context) const;
    void animateTransition(const std::shared_ptr<ViewControllerContextTransitioning>& context) const;
};

}  // namespace kvr
