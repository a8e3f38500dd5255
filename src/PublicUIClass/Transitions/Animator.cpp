#include "PublicUIClass/Transitions/Animator.h"

namespace kvr {

double Animator::transitionDuration(const ViewControllerContextTransitioning&) const { return 1; }

void Animator::animateTransition(const std::shared_ptr<ViewControllerContextTransitioning>& context) const {
    auto container = context->containerView();
    auto from = context->fromView();
    auto to = context->toView();
    if (!container || !from || !to) {
        context->completeTransition(false);
        return;
    }
    container->addSubview(to);
    to->setAlpha(0);
    ui::View::animateWithDurationAnimationsCompletion(
        transitionDuration(*context),
        [from, to] {
            from->setTransform(ui::AffineTransform::makeScale(0.1, 0.1));
            to->setAlpha(1);
        },
        [context, from](bool) {
            from->setTransform(ui::AffineTransform::identity());
            context->completeTransition(!context->transitionWasCancelled());
        });
}

}  // namespace kvr
