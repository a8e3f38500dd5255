/*
 * Covers a host with a dimmed overlay that reports failed loading and offers a retry button and an
 * ignore button. The content is built once in init, and showInView can then attach the view to one
 * parent after another. Taps go to the delegate; the retry tap leaves the overlay up, while the
 * ignore tap also fades it out. parentView_ and edgeConstraints_ describe the current attachment
 * and must change together with it.
 */
#include "Base/Playback/KVRReplayView.h"

#include <cstdio>
#include <map>
#include <string>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Playback/PlaybackOverlayLayout.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

namespace kvr {

KVRReplayView::~KVRReplayView() { std::fprintf(stderr, "%s[行号:%d] KVRReplayView dealloc\n", __func__, __LINE__); }

// Setup happens here and not in a constructor because sharedAs needs a shared pointer that already
// owns the object.
void KVRReplayView::init() {
    View::init();
    initUI();
    createLoadingContainerView();
}

void KVRReplayView::initUI() { setBackgroundColor(ui::Color::rgb255(0, 0, 0, 0.5)); }

void KVRReplayView::createLoadingContainerView() {
    const bool pad = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    containerView_ = ui::View::create();
    containerView_->setBackgroundColor(std::nullopt);
    addSubview(containerView_);

    // The view owns the buttons and they own their actions, so the actions hold it weakly to avoid
    // a cycle.
    std::weak_ptr<KVRReplayView> weakSelf = sharedAs<KVRReplayView>();
    refreshBut_ = ui::Button::create();
    refreshBut_->setImageForState(BaseHelper::themeImageWithImageName("playback/replay"), ui::ControlStateNormal);
    refreshBut_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            // The locked pointer also keeps the overlay alive through the callback, even if the
            // owner drops it there.
            auto self = weakSelf.lock();
            if (!self) return;
            if (auto owner = self->delegate()) owner->refreshClick(self->refreshBut_);
        },
        ui::ControlEventTouchUpInside);
    containerView_->addSubview(refreshBut_);

    descLabel_ = ui::Label::create();
    descLabel_->setText("课件加载失败，请重试");
    descLabel_->setTextColor(ui::Color::whiteColor());
    descLabel_->setFont(ui::Font::boldSystemFontOfSize(pad ? 17 : 13));
    containerView_->addSubview(descLabel_);

    cancelBut_ = ui::Button::create();
    cancelBut_->setTitleForState(std::string("忽略"), ui::ControlStateNormal);
    cancelBut_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    cancelBut_->titleLabel()->setFont(ui::Font::systemFontOfSize(pad ? 15 : 12));
    cancelBut_->layer()->setBorderWidth(1);
    cancelBut_->layer()->setBorderColor(ui::Color::whiteColor());
    cancelBut_->layer()->setCornerRadius(pad ? 4 : 3);
    cancelBut_->setClipsToBounds(true);
    cancelBut_->setContentEdgeInsets(pad ? ui::EdgeInsets{6, 14, 6, 14} : ui::EdgeInsets{3, 10, 3, 10});
    cancelBut_->addTargetActionForControlEvents(
        [weakSelf](ui::Control&) {
            auto self = weakSelf.lock();
            if (!self) return;
            // The owner hears of it before the fade starts.
            if (auto owner = self->delegate()) owner->cancelClick(self->cancelBut_);
            self->dismiss();
        },
        ui::ControlEventTouchUpInside);
    containerView_->addSubview(cancelBut_);

    // These views are placed by constraints alone; constraints generated from their frames would
    // conflict with the ones below.
    for (auto& view : std::vector<std::shared_ptr<ui::View>>{containerView_, refreshBut_, descLabel_, cancelBut_})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    // The keys must match the bracketed names in the format string below exactly.
    const std::map<std::string, std::shared_ptr<ui::View>> views{
        {"_containerView", containerView_}, {"_refreshBut", refreshBut_}, {"_descLabel", descLabel_},
        {"_cancelBut", cancelBut_}};
    const std::map<std::string, double> metrics{
        {"refreshButTop", pad ? 328.0 : 110.0}, {"descLabelTop", pad ? 16.0 : 10.0}, {"cancelButTop", pad ? 60.0 : 30.0}};
    addConstraints(PlaybackOverlayLayout::pinEdges(containerView_, sharedView()));
    // On a pad the button starts 328 down, the text 16 below it and the ignore button 60 below
    // that. The closing >=0 lets the spare height collect at the bottom instead of stretching the
    // items.
    containerView_->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:|-refreshButTop-[_refreshBut]-descLabelTop-[_descLabel]-cancelButTop-[_cancelBut]-(>=0)-|", 0, metrics,
        views));
    // The format string covers the vertical axis only, so each item needs its own horizontal
    // centring.
    containerView_->addConstraints({refreshBut_->centerXAnchor().constraintEqualToAnchor(containerView_->centerXAnchor()),
                                    descLabel_->centerXAnchor().constraintEqualToAnchor(containerView_->centerXAnchor()),
                                    cancelBut_->centerXAnchor().constraintEqualToAnchor(containerView_->centerXAnchor())});
}

void KVRReplayView::showInView(const std::shared_ptr<ui::View>& view) {
    auto parent = PlaybackOverlayLayout::hostOrKeyWindow(view);
    // Both tests are needed: dismiss leaves parentView_ set, so the superview check is what allows
    // the overlay to be shown again in the same parent after a fade.
    if (!parent || (parent == parentView_ && superview().get() == parent.get())) return;
    // The old edge constraints tie the view to its former parent, so they go before the move.
    ui::LayoutConstraint::deactivateConstraints(edgeConstraints_);
    parentView_ = parent;
    // A finished dismiss leaves alpha at 0, and without this a reused overlay would stay
    // invisible.
    setAlpha(1);
    // Must come before the edges are pinned, since constraints between two views need them in one
    // hierarchy.
    parent->addSubview(sharedView());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    edgeConstraints_ = PlaybackOverlayLayout::pinEdges(sharedView(), parent);
    parent->addConstraints(edgeConstraints_);
    parent->bringSubviewToFront(sharedView());
    parent->setNeedsLayout();
}

// Removal waits for the end of the fade, as removing the view at once would cut the animation off.
// The closures hold it weakly, so the fade does not extend its life.
void KVRReplayView::dismiss() {
    std::weak_ptr<KVRReplayView> weakSelf = sharedAs<KVRReplayView>();
    ui::View::animateWithDurationAnimationsCompletion(
        kDismissDuration,
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->setAlpha(0);
        },
        [weakSelf](bool) {
            if (auto self = weakSelf.lock()) self->removeFromSuperview();
        });
}

// Skips the fade and also forgets the parent and its constraints, which dismiss leaves for the
// next showInView to replace.
void KVRReplayView::dismissImmediately() {
    parentView_.reset();
    ui::LayoutConstraint::deactivateConstraints(edgeConstraints_);
    edgeConstraints_.clear();
    removeFromSuperview();
}

}  // namespace kvr
