/*
 * Builds the share panel, a sheet at the bottom edge on a phone and a centred card on a tablet,
 * over a dimming overlay that closes it when tapped. The factory lays out the views and stores
 * what is to be shared; show() then puts overlay and panel into the key window. A chosen platform
 * arrives as a tag in shareSocialPlatInfo, which gathers the data on a background queue, fetches
 * the picture if it is given as an address, and returns to the main queue to call the share
 * service. The panel is dismissed meanwhile, so the pending work holds it by a strong reference.
 * Closing without sharing takes a separate path that runs the cancel block.
 */
#include "PublicUIClass/Panels/Share/ShareCustomView.h"

#include <cstdio>
#include <utility>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Share/ShareHelper.h"
#include "Base/Images/UIImageCategory.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Control.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// The phone sheet has only a height, because its width follows the screen.
constexpr ui::Float kSharePhoneHeight = 263;
constexpr ui::Float kSharePadWidth = 350, kSharePadHeight = 249;

}  // namespace

std::shared_ptr<ShareCustomView>
ShareCustomView::initWithshareWithTitleContentImageUrlShowInViewControllerSuccessBlockFailureBlock(
    const std::string& title, const std::string& content, std::any image, const std::string& url,
    const std::shared_ptr<ui::ViewController>& controller, SuccessBlock success, FailureBlock failure) {
    auto panel = ui::make<ShareCustomView>();
    // Runs on a finished object, not in a constructor, because it asks for the panel's own shared
    // handle.
    panel->setupSubViews();
    panel->title_ = title;
    panel->content_ = content;
    panel->image_ = std::move(image);
    panel->url_ = url;
    panel->showInViewController_ = controller;
    panel->successBlock_ = std::move(success);
    panel->shareFailureBlock_ = std::move(failure);
    return panel;
}

std::shared_ptr<ShareCustomView> ShareCustomView::initWithshareWithTitleContentImageUrlShowInViewController(
    const std::string& title, const std::string& content, std::any image, const std::string& url,
    const std::shared_ptr<ui::ViewController>& controller) {
    return initWithshareWithTitleContentImageUrlShowInViewControllerSuccessBlockFailureBlock(
        title, content, std::move(image), url, controller, nullptr, nullptr);
}

void ShareCustomView::setupSubViews() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    forPad_ = pf::Device::idiom() == pf::DeviceIdiom::Pad;
    // The panel owns the controls that keep this handler, so a strong reference here would form a
    // cycle and the panel would never be freed.
    std::weak_ptr<ShareCustomView> weak = sharedAs<ShareCustomView>();
    auto close = [weak](ui::Control&) {
        if (auto self = weak.lock()) self->closeUnshared();
    };

    overlayView_ = ui::Control::create(screen);
    overlayView_->setBackgroundColor(ui::Color::black());
    overlayView_->setAlpha(0.8);
    overlayView_->addTargetActionForControlEvents(close, ui::ControlEventTouchUpInside);

    shareView_ = BaseShareView::create(forPad_);
    shareView_->setDelegate(sharedAs<ShareCustomView>());
    struct Pair {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::Label> label;
        const char* image;
        bool enabled;
    };
    const bool qq = ShareHelper::canBeShareQQ(), wx = ShareHelper::canBeShareWX(), sina = ShareHelper::canBeShareSina();
    std::vector<Pair> pairs;
    if (!forPad_) {
        shareView_->setFrame({0, 0, screen.size.width, kSharePhoneHeight});
        // The sheet starts just below the visible area, and fadeIn moves it up by its own height.
        // On a screen 667 high it starts at y 667 and ends at 667 - 263 = 404.
        setFrame({0, screen.size.height, screen.size.width, kSharePhoneHeight});
        if (auto cancel = shareView_->cancelBtn()) {
            cancel->addTargetActionForControlEvents(close, ui::ControlEventTouchUpInside);
            cancel->layer()->setBorderColor(ui::Color::rgb255(204, 204, 204));
            cancel->layer()->setBorderWidth(0.5);
        }
        pairs = {{shareView_->qqBtn(), shareView_->qqLabel(), "share/qq", qq},
                 {shareView_->qzoneBtn(), shareView_->qzoneLabel(), "share/qzone", qq},
                 {shareView_->weChat(), shareView_->weChatLabel(), "share/weChat", wx},
                 {shareView_->momentBtn(), shareView_->momentLabel(), "share/moments", wx},
                 {shareView_->weiboBtn(), shareView_->sinaLabel(), "share/weibo", sina}};
    } else {
        setFrame({0, 0, kSharePadWidth, kSharePadHeight});
        // Centring first gives the right x; only y is then replaced, to start below the screen. On
        // a 1024 by 768 screen x becomes (1024 - 350) / 2 = 337 and y goes from 259.5 to 768,
        // until fadeIn centres the card again.
        setCenter(overlayView_->center());
        ui::Rect f = frame();
        f.origin.y = screen.size.height;
        setFrame(f);
        if (auto closeButton = shareView_->closeShareBtn())
            closeButton->setImageForState(BaseHelper::themeImageWithImageName("share/share_cancel"),
                                          ui::ControlStateNormal);
        pairs = {{shareView_->qqBtn1(), shareView_->qqLabel1(), "share/qq", qq},
                 {shareView_->qzone1(), shareView_->qzoneLable1(), "share/qzone", qq},
                 {shareView_->weChat1(), shareView_->weChatLabel1(), "share/weChat", wx},
                 {shareView_->momentBtn1(), shareView_->momemtLabel1(), "share/moments", wx},
                 {shareView_->weiboBtn1(), shareView_->sinaLabel1(), "share/weibo", sina}};
    }
    // Both layouts share this loop, which skips a button the share view does not provide. A
    // missing theme image leaves the button's picture as it was, but the enabled state is still
    // applied.
    for (auto& pair : pairs) {
        if (!pair.button) continue;
        auto image = BaseHelper::themeImageWithImageName(pair.image);
        if (image)
            pair.button->setImageForState(
                UIImageCategory::createRoundedRectImageSizeRadius(image, pair.button->frame().size, 22),
                ui::ControlStateNormal);
        // A missing app: the pair stays, greyed.
        if (!pair.enabled) {
            pair.button->setEnabled(false);
            if (pair.label) pair.label->setEnabled(false);
        }
    }
    setBackgroundColor(ui::Color::rgb255(230, 230, 230));
    addSubview(shareView_);
    // The entry animation is started here, during construction, so the views need their frames and
    // overlayView_ must exist by this point.
    fadeIn();
}

// Expects the panel at its start position below the screen. It sets only the end state inside the
// animation block, and the weak reference lets the panel go away before the block runs.
void ShareCustomView::fadeIn() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    setAlpha(0);
    overlayView_->setAlpha(0);
    std::weak_ptr<ShareCustomView> weak = sharedAs<ShareCustomView>();
    ui::View::animateWithDurationAnimations(0.25, [weak, screen] {
        auto self = weak.lock();
        if (!self) return;
        self->overlayView_->setAlpha(0.6);
        self->setAlpha(1);
        if (!self->forPad_) {
            ui::Rect f = self->frame();
            f.origin.y = screen.size.height - f.size.height;
            self->setFrame(f);
        } else {
            self->setCenter(self->overlayView_->center());
        }
    });
}

// Without a key window nothing is added. The overlay goes in first, so that it lies under the
// panel and does not take the panel's taps.
void ShareCustomView::show() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return;
    window->addSubview(overlayView_);
    window->addSubview(sharedAs<ShareCustomView>());
    slideUpToShow();
}

void ShareCustomView::slideUpToShow() {
    // Restarts the dimming from zero with its own end value, so once show() has run the overlay
    // settles at 0.4 and not at the 0.6 set by fadeIn.
    overlayView_->setAlpha(0);
    auto overlay = overlayView_;
    ui::View::animateWithDurationAnimations(0.25, [overlay] { overlay->setAlpha(0.4); });
}

void ShareCustomView::dismiss() { slideDownToRemove(); }

void ShareCustomView::closeUnshared() {
    // The block is taken out of the member before it is called, so a second tap during the closing
    // animation, or a call back into this method, cannot run it twice.
    if (auto cancelled = std::exchange(cancelledBlock_, nullptr)) cancelled();
    dismiss();
}

// The animation blocks hold the panel strongly, which keeps it alive until it has been taken out
// of its superview. Both views are removed only if the animation ran to its end.
void ShareCustomView::fadeOut() {
    const ui::Rect screen = ui::Screen::mainScreen().bounds();
    auto self = sharedAs<ShareCustomView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.35,
        [self, screen] {
            self->overlayView_->setAlpha(0);
            self->setAlpha(0);
            ui::Rect f = self->frame();
            f.origin.y = screen.size.height;
            self->setFrame(f);
        },
        [self](bool finished) {
            if (!finished) return;
            self->overlayView_->removeFromSuperview();
            self->removeFromSuperview();
        });
}

// Collects the model in the background and hands it over on the main queue. The picture comes from
// one of three cases: a ready image is used directly, a non-empty address is downloaded, and
// anything else is shared without a picture.
void ShareCustomView::shareSocialPlatInfo(long tag) {
    // A share runs: its own callbacks answer from here on.
    cancelledBlock_ = nullptr;
    auto self = sharedAs<ShareCustomView>();
    BaseHelper::showProgressLoadingInView(self);
    // The pending share keeps the panel's data until the share service has it.
    pf::DispatchQueue::global()->async([self, tag] {
        std::fprintf(stderr, "%s[行号:%d] snstype === %ld\n", __func__, __LINE__, tag);
        auto model = std::make_shared<ShareHelperModel>();
        model->url = self->url_;
        model->content = self->content_;
        model->title = self->title_;
        model->key = self->key_;
        // Each path ends here once the model is filled. It goes to the main queue because the
        // share service is given a view controller and the progress display is changed, and it
        // hides that display only after the hand-over.
        auto finish = [self, tag, model] {
            pf::DispatchQueue::main()->async([self, tag, model] {
                self->shareSocialPlatInfoForsShareTagAddShareHelperModel(tag, model);
                BaseHelper::hideProgressHudInView(self);
            });
        };
        // The pointer form of any_cast gives null on a type mismatch and does not throw. The match
        // is exact: an image must be stored as a shared_ptr to ui::Image and an address as
        // std::string, so a plain character pointer would count as no picture.
        if (auto* picture = std::any_cast<std::shared_ptr<ui::Image>>(&self->image_); picture && *picture) {
            model->image = *picture;
            return finish();
        }
        if (auto* address = std::any_cast<std::string>(&self->image_); address && !address->empty()) {
            const std::string url = *address;
            pf::DispatchQueue::main()->async([url, model, finish] {
                ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
                    url, 0, nullptr,
                    [model, finish](const std::shared_ptr<ui::Image>& image, const std::string& error,
                                    ui::ImageCacheType, bool, const std::string&) {
                        // A failed download leaves the model without an image and the share still
                        // goes ahead with title, content and link.
                        if (error.empty() && image) model->image = image;
                        finish();
                    });
            });
            return;
        }
        finish();
    });
    // Reached while the background work may still be running; the panel leaves the screen without
    // waiting for a download.
    dismiss();
}

// Translates the button tag into the platform name the share service expects. An unknown tag only
// shows a prompt to choose a platform, and neither the success nor the failure block is called.
void ShareCustomView::shareSocialPlatInfoForsShareTagAddShareHelperModel(long tag,
                                                                         const std::shared_ptr<ShareHelperModel>& model) {
    std::string platform;
    switch (tag) {
        case BaseShareTagSina: platform = ZNUMShareToSina; break;
        case BaseShareTagQQ: platform = ZNUMShareToQQ; break;
        case BaseShareTagQzone: platform = ZNUMShareToQzone; break;
        case BaseShareTagWechatSession: platform = ZNUMShareToWechatSession; break;
        case BaseShareTagWechatTimeline: platform = ZNUMShareToWechatTimeline; break;
        default: BaseHelper::showProgressHudWithText("请选择分享平台"); return;
    }
    // The callbacks capture copies of the blocks, not the panel, so an answer that arrives after
    // the panel is gone still reaches the caller. Either block may be empty, as with the shorter
    // factory, hence the tests before each call.
    SuccessBlock success = successBlock_;
    FailureBlock failure = shareFailureBlock_;
    // The controller is held weakly, so the service receives null here if that screen has been
    // freed in the meantime.
    ShareHelper::sharedShareHelper()->shareModelPlatformShowInControllerSuccessBlockFailureBlock(
        model, platform, showInViewController_.lock(),
        [success](std::int64_t number) {
            if (success) success(number);
        },
        [failure](std::int64_t code, std::int64_t number) {
            if (failure) failure(code, number);
        });
}

}  // namespace kvr
