/*
 * Shows one picture in a zooming scroll view and turns touches on it into zooming and saving.
 * setup() builds the views and gestures; after that a picture comes in through setImageSouce, and
 * the image observer resets zoom, offset and frame. Load events travel the other way, from the
 * picture view through the cell to its delegate. The save cover and button stand in the key window
 * and are found by tag, so they lie outside the cell and can outlast it.
 */
#include "HomeWork/Browser/HWPhotoBrowserCell.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/LongPressGestureRecognizer.h"
#include "Platform/UI/PhotoAlbum.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace kvr {

void HWPhotoBrowserCell::init() {
    ui::CollectionViewCell::init();
    // Runs after the base init because it reads bounds() and adds to contentView().
    setup();
}

void HWPhotoBrowserCell::setup() {
    scrollView_ = ui::ScrollView::create(bounds());
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setDelegate(std::weak_ptr<ui::ScrollViewDelegate>(sharedAs<HWPhotoBrowserCell>()));
    contentView()->addSubview(scrollView_);
    iconImgView_ = HomeWorkImageView::create();
    iconImgView_->setDelegate(std::weak_ptr<HomeWorkImageViewDelegate>(sharedAs<HWPhotoBrowserCell>()));
    scrollView_->addSubview(iconImgView_);
    // The cell owns the views that hold the observer and gesture handlers, so a strong capture
    // would form a cycle and the cell would never be freed.
    std::weak_ptr<HWPhotoBrowserCell> weak = sharedAs<HWPhotoBrowserCell>();
    // Stands for observing the picture view's image: each new picture starts unzoomed.
    iconImgView_->setImageObserver([weak](const std::shared_ptr<ui::Image>&) {
        if (auto self = weak.lock()) self->imageDidChange();
    });
    auto single = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleSingleTap();
    });
    single->setDelaysTouchesBegan(true);
    auto twice = ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->handleDoubleTap();
    });
    twice->setNumberOfTapsRequired(2);
    auto press = ui::LongPressGestureRecognizer::create([weak](ui::GestureRecognizer& g) {
        auto self = weak.lock();
        // A long press goes on to report further states as the finger moves and lifts; acting on
        // Began alone gives one offer per press.
        if (self && g.state() == ui::GestureRecognizerState::Began) self->handleLongPress();
    });
    press->setMinimumPressDuration(0.5);
    scrollView_->addGestureRecognizer(single);
    scrollView_->addGestureRecognizer(twice);
    scrollView_->addGestureRecognizer(press);
}

void HWPhotoBrowserCell::layoutSubviews() {
    ui::CollectionViewCell::layoutSubviews();
    // New bounds are taken up at scale 1. A zoomed page keeps its frames, because setting the
    // picture view back to the plain bounds would no longer match the zoom scale.
    if (scrollView_->frame() != bounds() && scrollView_->zoomScale() == 1) {
        scrollView_->setFrame(bounds());
        iconImgView_->setFrame(scrollView_->bounds());
    }
}

void HWPhotoBrowserCell::setImageSouce(const HWPhotoPtr& photo) {
    imageSouce_ = photo;
    if (!photo) return;
    // A picture in memory without a url is shown directly. In the other cases both addresses go to
    // the picture view, even when one of them is unset.
    if (photo->image() && !photo->url()) {
        iconImgView_->setImage(photo->image());
        return;
    }
    iconImgView_->setUrlAndResultUrl(photo->orignalImgUrl(), photo->hkImgUrl());
}

void HWPhotoBrowserCell::imageDidChange() {
    // Pinning both limits to 1 leaves scale 1 as the one permitted value while inset, offset and
    // frame are reset. A picture that replaces one viewed at scale 3 thus starts whole and at the
    // origin.
    scrollView_->setMaximumZoomScale(1);
    scrollView_->setMinimumZoomScale(1);
    scrollView_->setZoomScale(1);
    scrollView_->setContentInset({});
    scrollView_->setContentOffset({0, 0});
    iconImgView_->setFrame(scrollView_->bounds());
    // Pinching is opened up again after the frame is in place, up to 5 times.
    scrollView_->setMaximumZoomScale(kMaximumZoom);
    scrollView_->setMinimumZoomScale(1);
}

// The scroll view scales the view returned here; the result picture has no zooming of its own in
// this cell.
std::shared_ptr<ui::View> HWPhotoBrowserCell::viewForZoomingInScrollView(ui::ScrollView&) { return iconImgView_; }

void HWPhotoBrowserCell::homeWorkImageLoadingAndExpectedSize(std::int64_t received, std::int64_t expected) {
    // Without a length there is no fraction to show: the ring keeps its value.
    if (expected <= 0 || received < 0) return;
    // 50 bytes of 200 are passed on as 0.25. The casts come before the division, since dividing
    // the integers would give 0 until the load is complete.
    if (auto d = delegate())
        d->photoBrowserCellProgressViewWithProgress(static_cast<double>(received) / static_cast<double>(expected));
}

void HWPhotoBrowserCell::homeWorkImageLoadCompleted() {
    if (auto d = delegate()) d->photoBrowserCellLoadCompleted();
}

void HWPhotoBrowserCell::handleSingleTap() { doubleTap_ = false; }

void HWPhotoBrowserCell::handleDoubleTap() {
    doubleTap_ = true;
    if (scrollView_->zoomScale() == scrollView_->maximumZoomScale())
        scrollView_->setZoomScaleAnimated(1, true);
    else
        scrollView_->setZoomScaleAnimated(kDoubleTapZoom, true);
}

// Found by tag and not kept in a field, so different cells reach the same cover. Null without a
// key window or before a cover has been made.
std::shared_ptr<ui::View> HWPhotoBrowserCell::saveCover() {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->viewWithTag(kSaveCoverTag) : nullptr;
}

std::shared_ptr<ui::View> HWPhotoBrowserCell::saveButton() {
    auto window = ui::Application::shared().keyWindow();
    return window ? window->viewWithTag(kSaveButtonTag) : nullptr;
}

void HWPhotoBrowserCell::showSaveCover(bool pad) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    std::weak_ptr<HWPhotoBrowserCell> weak = sharedAs<HWPhotoBrowserCell>();
    auto cover = saveCover();
    if (!cover) {
        auto button = ui::Button::create(ui::Screen::mainScreen().bounds());
        button->setBackgroundColor(ui::Color::black().withAlpha(0.5));
        button->setTag(kSaveCoverTag);
        button->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->cancelSaveImg();
            },
            ui::ControlEventTouchUpInside);
        window->addSubview(button);
        cover = button;
    } else if (pad) {
        cover->setHidden(false);
        window->bringSubviewToFront(cover);
    }
    // A phone offers saving in the action sheet, so the button in the window is made on a pad
    // alone.
    if (!pad) return;
    auto save = saveButton();
    if (!save) {
        auto button = ui::Button::create({0, 0, 300, 60});
        button->setTitleForState(kSaveTitle, ui::ControlStateNormal);
        button->setTitleColorForState(ui::Color::black(), ui::ControlStateNormal);
        button->titleLabel()->setFont(ui::Font::systemFontOfSize(17));
        button->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        button->layer()->setCornerRadius(5);
        button->setClipsToBounds(true);
        button->setTag(kSaveButtonTag);
        button->setCenter(window->center());
        button->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->saveImg();
            },
            ui::ControlEventTouchUpInside);
        window->addSubview(button);
        save = button;
    }
    save->setHidden(false);
    // Raised after the cover, so that the button lies on top and receives the touch.
    window->bringSubviewToFront(save);
}

void HWPhotoBrowserCell::handleLongPress() {
    const bool pad = ui::Screen::mainScreen().isPad();
    showSaveCover(pad);
    if (pad) return;
    auto sheet = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, std::weak_ptr<KVRActionSheetViewDelegate>(sharedAs<HWPhotoBrowserCell>()), "取消", std::nullopt,
        {std::string(kSaveTitle)});
    sheet->show();
}

void HWPhotoBrowserCell::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t index) {
    // handleLongPress gives the sheet a cancel title, no destructive title and one other title, so
    // 0 cancels and 1 saves. Other indexes do nothing.
    if (index == 0) cancelSaveImg();
    if (index == 1) saveImg();
}

void HWPhotoBrowserCell::cancelSaveImg() {
    // Hidden, not removed, so the tag lookup finds the same view again at a later long press.
    if (auto cover = saveCover()) cover->setHidden(true);
    if (ui::Screen::mainScreen().isPad())
        if (auto save = saveButton()) save->setHidden(true);
}

void HWPhotoBrowserCell::saveImg() {
    // Permission is checked first: when it is refused, no write is tried and the alert tells the
    // user which setting to change.
    if (!RVImageHelper::isOpenAlbumPermissions()) {
        BaseHelper::showAlertViewWithTitleWithMessage("提示", kAlbumRefused)->show();
        return;
    }
    // Only a picture given or loaded is saved, without its result picture: a page still
    // loading, or showing the failure picture, writes nothing and says so.
    auto image = iconImgView_->image();
    if (!image || !iconImgView_->hasPicture()) {
        cancelSaveImg();
        BaseHelper::showProgressHudWithText(kNotLoadedToast);
        return;
    }
    // The result arrives in a callback, by which time the browser may be closed; the weak pointer
    // lets the cell go in the meantime.
    std::weak_ptr<HWPhotoBrowserCell> weak = sharedAs<HWPhotoBrowserCell>();
    ui::PhotoAlbum::writeImageToSavedPhotosAlbum(
        image, [weak](const std::string&, const std::optional<std::string>& error) {
            // No error text means the picture was written. The toast is shown either way, whether
            // or not the cell still exists.
            if (error) {
                std::fprintf(stderr, "%s[行号:%d] 保存失败\n", __func__, __LINE__);
                BaseHelper::showProgressHudWithText(kSaveFailedToast);
            } else {
                std::fprintf(stderr, "%s[行号:%d] 保存成功\n", __func__, __LINE__);
                BaseHelper::showProgressHudWithText(kSavedToast);
            }
            if (auto self = weak.lock()) {
                self->cancelSaveImg();
            } else {
                // With the cell gone there is no object to call cancelSaveImg() on, so the static
                // lookups are used; without this the cover would stay over the whole screen. On a
                // phone saveButton() returns null, as no button was made.
                if (auto cover = saveCover()) cover->setHidden(true);
                if (auto save = saveButton()) save->setHidden(true);
            }
        });
}

}  // namespace kvr
