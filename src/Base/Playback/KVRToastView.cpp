#include "Base/Playback/KVRToastView.h"

#include <cstdio>
#include <map>
#include <string>

#include "Base/Playback/PlaybackOverlayLayout.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

namespace {
bool toastViewIsPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
}  // namespace

KVRToastView::~KVRToastView() { std::fprintf(stderr, "%s[行号:%d] KVRToastView dealloc\n", __func__, __LINE__); }

void KVRToastView::init() {
    View::init();
    initUI();
    createLoadingContainerView();
}

void KVRToastView::initUI() { setBackgroundColor(ui::Color::rgb255(0, 0, 0, 0.6)); }

void KVRToastView::createLoadingContainerView() {
    const bool pad = toastViewIsPad();
    containerView_ = ui::View::create();
    addSubview(containerView_);
    indicatorView_ = ui::ActivityIndicatorView::initWithActivityIndicatorStyle(ui::ActivityIndicatorViewStyle::White);
    containerView_->addSubview(indicatorView_);
    descLabel_ = ui::Label::create();
    descLabel_->setText("数据加载中");
    descLabel_->setTextColor(ui::Color::whiteColor());
    descLabel_->setFont(ui::Font::systemFontOfSize(16));
    containerView_->addSubview(descLabel_);
    for (auto& view : {containerView_, std::static_pointer_cast<ui::View>(indicatorView_),
                       std::static_pointer_cast<ui::View>(descLabel_)})
        view->setTranslatesAutoresizingMaskIntoConstraints(false);
    const std::map<std::string, std::shared_ptr<ui::View>> views{
        {"_indicatorView", indicatorView_}, {"_descLabel", descLabel_}};
    const std::map<std::string, double> metrics{{"indicatorMarginLeftRight", pad ? 8.0 : 6.0},
                                                {"descLabelRight", pad ? 10.0 : 8.0},
                                                {"indicatorMarginTopBottom", pad ? 10.0 : 8.0}};
    addConstraints(PlaybackOverlayLayout::pinEdges(containerView_, sharedView()));
    auto add = [&](const char* format) {
        containerView_->addConstraints(
            ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(format, 0, metrics, views));
    };
    add("|-indicatorMarginLeftRight-[_indicatorView]-indicatorMarginLeftRight-[_descLabel]-descLabelRight-|");
    add("V:|-indicatorMarginTopBottom-[_indicatorView]-indicatorMarginTopBottom-|");
    add("V:|-indicatorMarginTopBottom-[_descLabel]-indicatorMarginTopBottom-|");
}

void KVRToastView::showInView(const std::shared_ptr<ui::View>& view, double leadingInset) {
    auto parent = PlaybackOverlayLayout::hostOrKeyWindow(view);
    if (!parent || (parent == parentView_ && superview().get() == parent.get())) return;
    ui::LayoutConstraint::deactivateConstraints(placeConstraints_);
    parentView_ = parent;
    setAlpha(1);
    parent->addSubview(sharedView());
    setTranslatesAutoresizingMaskIntoConstraints(false);
    placeConstraints_ = {
        leadingAnchor().constraintEqualToAnchorConstant(parent->leadingAnchor(), leadingInset),
        bottomAnchor().constraintEqualToAnchorConstant(parent->bottomAnchor(), toastViewIsPad() ? -75 : -79)};
    parent->addConstraints(placeConstraints_);
    parent->setNeedsLayout();
    indicatorView_->startAnimating();
}

void KVRToastView::dismiss() {
    std::weak_ptr<KVRToastView> weakSelf = sharedAs<KVRToastView>();
    ui::View::animateWithDurationAnimationsCompletion(
        kDismissDuration,
        [weakSelf] {
            if (auto self = weakSelf.lock()) self->setAlpha(0);
        },
        [weakSelf](bool) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->indicatorView_->stopAnimating();
            self->removeFromSuperview();
        });
}

void KVRToastView::dismissImmediately() {
    indicatorView_->stopAnimating();
    ui::LayoutConstraint::deactivateConstraints(placeConstraints_);
    placeConstraints_.clear();
    parentView_.reset();
    removeFromSuperview();
}

KVRToastViewHelper& KVRToastViewHelper::sharedKVRToastViewHelper() {
    static KVRToastViewHelper helper;
    return helper;
}

std::shared_ptr<KVRToastView> KVRToastViewHelper::createKVRToastView() {
    std::lock_guard guard(mutex_);
    if (!loadingView_) loadingView_ = KVRToastView::create();
    return loadingView_;
}

}  // namespace kvr
