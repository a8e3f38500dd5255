/*
 * Builds one video picture and resizes it by switching between two prepared sets of size
 * constraints. The factory fixes its model; once the view has a superview, the setup method
 * creates the sets and installs the model's own through changeCurrentMaskIntoConstraints. Later
 * size changes use that same method, which has no effect until the setup has run.
 */
#include "TAVCourse/Classroom/KVRVideoCommonHotView.h"

#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace kvr {

std::shared_ptr<KVRVideoCommonHotView> KVRVideoCommonHotView::initWithShowBigVideoModel(bool isBig) {
    auto view = ui::make<KVRVideoCommonHotView>(ui::Rect{});
    view->isBigVideoModel_ = isBig;
    view->isFullScreen_ = isBig;
    view->setBackgroundColor(ui::Color::black());
    view->setClipsToBounds(true);
    return view;
}

void KVRVideoCommonHotView::setupCommonVideoViewMaskIntoConstraints(ui::Size bigSize, ui::Size smallSize) {
    auto parent = superview();
    if (!parent) return;
    setTranslatesAutoresizingMaskIntoConstraints(false);
    // On a repeated setup the old constraints must go before the lists are overwritten, or they
    // would stay active with nothing left here to remove them.
    ui::LayoutConstraint::deactivateConstraints(edgeConstraints_);
    ui::LayoutConstraint::deactivateConstraints(fullScreenConstraints_);
    ui::LayoutConstraint::deactivateConstraints(smallScreenConstraints_);
    edgeConstraints_ = {rightAnchor().constraintEqualToAnchor(parent->rightAnchor()),
                        bottomAnchor().constraintEqualToAnchor(parent->bottomAnchor())};
    fullScreenConstraints_ = {widthAnchor().constraintEqualToConstant(bigSize.width),
                              heightAnchor().constraintEqualToConstant(bigSize.height)};
    smallScreenConstraints_ = {widthAnchor().constraintEqualToConstant(smallSize.width),
                               heightAnchor().constraintEqualToConstant(smallSize.height)};
    ui::LayoutConstraint::activateConstraints(edgeConstraints_);
    hasBigSize_ = !isBigVideoModel_;  // so the next call installs the model's set
    changeCurrentMaskIntoConstraints(isBigVideoModel_);
}

void KVRVideoCommonHotView::changeCurrentMaskIntoConstraints(bool big) {
    if (fullScreenConstraints_.empty()) return;
    // The old set goes first, so two different widths, such as 268 and 106, are never active
    // together.
    ui::LayoutConstraint::deactivateConstraints(big ? smallScreenConstraints_ : fullScreenConstraints_);
    ui::LayoutConstraint::activateConstraints(big ? fullScreenConstraints_ : smallScreenConstraints_);
    hasBigSize_ = big;
    if (auto parent = superview()) parent->setNeedsLayout();
}

}  // namespace kvr
