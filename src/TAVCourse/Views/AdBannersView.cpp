/*
 * Wraps the shared carousel and lays a close button over it. The item list is turned into picture
 * addresses, one per item, and taps come back as an index that is passed on to the owner's block.
 * Child views are created in init, so the style, reload and close-button calls need init to have
 * run. Showing and hiding fade the whole view, while the carousel's timer is stopped separately.
 */
#include "TAVCourse/Views/AdBannersView.h"

#include "Base/Helper/BaseHelper.h"
#include "Platform/UI/Button.h"
#include "PublicUIClass/PublicView/other/ADScrollView.h"
#include "TAVCourse/Cells/CourseHomeCellStyle.h"

namespace kvr {

std::shared_ptr<AdBannersView> AdBannersView::initWithFrameAdListDurationTimeAllowClose(const ui::Rect& frame,
                                                                                       const List& adList,
                                                                                       double durationTime,
                                                                                       bool allowClose) {
    return ui::make<AdBannersView>(frame, adList, durationTime, allowClose);
}

// Any duration that is not above zero, negative ones included, becomes 3 seconds.
AdBannersView::AdBannersView(const ui::Rect& frame, List adList, double durationTime, bool allowClose)
    : View(frame), adList_(std::move(adList)), durationTime_(durationTime > 0 ? durationTime : 3),
      allowClose_(allowClose) {}

AdBannersView::~AdBannersView() { invalidateTimer(); }

// A null item still yields an entry, an empty string, so positions in the result match positions
// in the list and a tapped index stays valid.
std::vector<std::string> AdBannersView::pictureAddresses(const List& list) {
    std::vector<std::string> out;
    for (const auto& item : list) {
        // The search resumes at the replaced spot, and since "%2C" holds no comma it moves on:
        // "a,b,c" becomes "a%2Cb,c", then the comma at 5 is found and gives "a%2Cb%2Cc".
        std::string address = item ? CourseHomeCellStyle::webAddress(item->imageURL()) : std::string();
        // The carousel reads a "," as the start of a title; an address keeps its comma escaped.
        for (std::size_t at = address.find(','); at != std::string::npos; at = address.find(',', at))
            address.replace(at, 1, "%2C");
        out.push_back(address);
    }
    return out;
}

void AdBannersView::init() {
    View::init();
    setClipsToBounds(true);
    scrollView_ = ADScrollView::initWithFrameAnimationDurationAdList(bounds(), durationTime_,
                                                                     pictureAddresses(adList_));
    // The blocks below are held by this view's own children, so a strong pointer in them would
    // form a cycle and keep the view alive for good.
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    scrollView_->setTapActionBlock([weak](std::int64_t index) {
        auto self = weak.lock();
        // The block is looked up at tap time, so it may be set or replaced after init.
        if (self && self->tapActionBlock_) self->tapActionBlock_(index);
    });
    addSubview(scrollView_);

    // Sits in the top right corner: with a width of 320 it starts at 290. The position is worked
    // out once, from the bounds at init.
    closeButton_ = ui::Button::create(ui::Rect(bounds().width() - 30, 0, 30, 30));
    closeButton_->setImageForState(BaseHelper::themeImageWithImageName("banner_close"), ui::ControlStateNormal);
    closeButton_->setTitleForState("×", ui::ControlStateNormal);
    closeButton_->setTitleColorForState(ui::Color::whiteColor(), ui::ControlStateNormal);
    closeButton_->addTargetActionForControlEvents(
        this,
        [weak](ui::Control&) {
            auto self = weak.lock();
            if (self && self->closeActionBlock_) self->closeActionBlock_();
        },
        ui::ControlEventTouchUpInside);
    // The button is created even when closing is not allowed, so updateCloseButtonStatus can
    // reveal it later.
    closeButton_->setHidden(!allowClose_);
    addSubview(closeButton_);
}

void AdBannersView::setDotViewStyle(std::int64_t style) { scrollView_->setDotViewStyle(style); }

void AdBannersView::reloadCollectionViewWithDataList(const List& list) {
    // The stored list and the carousel's pictures change together, which keeps tap indexes
    // pointing into adList().
    adList_ = list;
    scrollView_->reloadCollectionViewWithNewList(pictureAddresses(adList_));
}

void AdBannersView::updateCloseButtonStatus(bool show) { closeButton_->setHidden(!show); }

void AdBannersView::dismissAdBannerView() {
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    ui::View::animateWithDurationAnimationsCompletion(
        1, [weak] { if (auto self = weak.lock()) self->setAlpha(0); },
        [weak](bool) { if (auto self = weak.lock()) self->setHidden(true); });
}

void AdBannersView::showAdBannerView() {
    // Must come before the fade, as a hidden view would not show its alpha rising.
    setHidden(false);
    std::weak_ptr<AdBannersView> weak = sharedAs<AdBannersView>();
    ui::View::animateWithDurationAnimations(1, [weak] { if (auto self = weak.lock()) self->setAlpha(1); });
}

void AdBannersView::invalidateTimer() {
    // The destructor comes through here too, possibly before init has made the carousel.
    if (scrollView_) scrollView_->stopTimer();
}

}  // namespace kvr
