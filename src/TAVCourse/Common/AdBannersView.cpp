/*
 * Hosts a carousel of banner pictures that is thrown away and built anew when its size, dot style
 * or list changes. builtSize_ steers this: a layout whose size differs from it calls
 * rebuildCarousel, so setting it to zero is how a change asks for a rebuild. Picture addresses
 * pass through courseWebAddress on the way in, and tap indexes are handed on unchanged. The
 * callbacks hold the view weakly, so an event that arrives after it is gone does nothing.
 */
#include "TAVCourse/Common/AdBannersView.h"

#include "Base/Helper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/PublicView/other/ADScrollView.h"
#include "TAVCourse/Common/CourseWebAddress.h"

namespace kvr {

namespace {

// The carousel reads "," as the start of a title; in an address it is the same as %2C.
std::string adBannersImageText(const std::string& url) {
    std::string out;
    for (char c : courseWebAddress(url)) {
        if (c == ',')
            out += "%2C";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::shared_ptr<AdBannersView> AdBannersView::initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                       DataList adList,
                                                                                       double durationTime,
                                                                                       bool allowClose) {
    return ui::make<AdBannersView>(frame, std::move(adList), durationTime, allowClose);
}

void AdBannersView::init() {
    View::init();
    setClipsToBounds(true);
    closeButton_ = ui::Button::create(ui::Rect(0, 0, 30, 30));
    closeButton_->setImageForState(BaseHelper::themeImageWithImageName("banner_close"), ui::ControlStateNormal);
    closeButton_->setHidden(true);
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    closeButton_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            if (auto self = weak.lock(); self && self->closeActionBlock_) self->closeActionBlock_();
        },
        ui::ControlEventTouchUpInside);
    addSubview(closeButton_);
}

void AdBannersView::setDotViewStyle(std::int64_t style) {
    dotViewStyle_ = style;
    // No built carousel has zero size, so the next layout is sure to rebuild with the new style.
    builtSize_ = {0, 0};
    setNeedsLayout();
}

void AdBannersView::reloadCollectionViewWithDataList(DataList list) {
    adList_ = std::move(list);
    // Zeroed first because rebuildCarousel returns early while the view has no size; the first
    // real layout then builds the new list.
    builtSize_ = {0, 0};
    rebuildCarousel();
}

void AdBannersView::layoutSubviews() {
    View::layoutSubviews();
    if (bounds().size != builtSize_) rebuildCarousel();
    closeButton_->setFrame(ui::Rect(bounds().size.width - 30, 0, 30, 30));
    bringSubviewToFront(closeButton_);
}

void AdBannersView::rebuildCarousel() {
    const ui::Size size = bounds().size;
    if (size.width <= 0 || size.height <= 0) return;
    builtSize_ = size;
    if (carousel_) {
        carousel_->stopTimer();
        carousel_->removeFromSuperview();
    }
    std::vector<std::string> pictures;
    // A null item still adds an empty text, so picture positions match positions in adList_.
    for (const auto& item : adList_) pictures.push_back(item ? adBannersImageText(item->imageURL()) : "");
    // Once invalidateTimer has run, later rebuilds pass 0 in place of the interval.
    carousel_ = ADScrollView::initWithFrameAnimationDurationAdList(ui::Rect(0, 0, size.width, size.height),
                                                                  timerStopped_ ? 0 : durationTime_, {});
    carousel_->setDotViewStyle(dotViewStyle_);
    // The dots follow the style only when they are made after it is set.
    carousel_->reloadCollectionViewWithNewList(std::move(pictures));
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    carousel_->setTapActionBlock([weak](std::int64_t index) {
        if (auto self = weak.lock(); self && self->tapActionBlock_) self->tapActionBlock_(index);
    });
    // Index 0 keeps the pictures beneath the close button.
    insertSubviewAtIndex(carousel_, 0);
}

void AdBannersView::updateCloseButtonStatus(bool show) { closeButton_->setHidden(!(show && allowClose_)); }

void AdBannersView::dismissAdBannerView() {
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    // The alpha test covers a showAdBannerView during the fade: alpha is then 1 again, and the
    // view must not be hidden.
    ui::View::animateWithDurationAnimationsCompletion(
        1, [weak] { if (auto self = weak.lock()) self->setAlpha(0); },
        [weak](bool) { if (auto self = weak.lock(); self && self->alpha() == 0) self->setHidden(true); });
}

void AdBannersView::showAdBannerView() {
    setHidden(false);
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    ui::View::animateWithDurationAnimations(1, [weak] { if (auto self = weak.lock()) self->setAlpha(1); });
}

void AdBannersView::invalidateTimer() {
    timerStopped_ = true;
    if (carousel_) carousel_->stopTimer();
}

}  // namespace kvr
