/*
 * Makes the launch screen the window's root and runs one-second countdowns over it. The data wait
 * starts with the screen; requesting a picture leaves it running, and setupAdImgViewAndSkipButton
 * replaces it with the skip button's countdown. Either countdown, a skip or a tap leads to
 * remove(), where isShowFinish_ turns later calls into no-ops. A null timer member means
 * cancelled, and ticks already queued check for that on the main queue. Since the timers' handlers
 * own the screen, ending it must cancel both.
 */
#include "KVRScreenAdv/ViewControllers/LaunchAdViewController.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "KVRScreenAdv/Views/LaunchAdvImageCache.h"
#include "KVRScreenAdv/Views/UIButtonLaunchAdvEnlarge.h"
#include "KVRScreenAdv/Views/UIImageViewLaunchAdvWebCache.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

constexpr ui::Float kLaunchAdSkipWidth = 70;
constexpr ui::Float kLaunchAdSkipHeight = 30;

}  // namespace

// Prefers the delegate's window and falls back to the key window. The result can be null, so
// callers test it.
std::shared_ptr<ui::Window> LaunchAdViewController::appWindow() {
    auto delegate = ui::Application::shared().delegate();
    if (auto window = delegate ? delegate->window() : nullptr) return window;
    return ui::Application::shared().keyWindow();
}

std::shared_ptr<LaunchAdViewController> LaunchAdViewController::showWithAdFrameSetAdImageShowFinish(
    const ui::Rect& adFrame, SetAdImage setAdImage, ShowFinish showFinish) {
    auto screen = initWithFrameShowFinish(adFrame, std::move(showFinish));
    // The screen becomes the root before setAdImage runs, so that callback works on a screen
    // already in place.
    if (auto window = appWindow()) window->setRootViewController(screen);
    if (setAdImage) setAdImage(*screen);
    return screen;
}

std::shared_ptr<LaunchAdViewController> LaunchAdViewController::initWithFrameShowFinish(const ui::Rect& adFrame,
                                                                                        ShowFinish showFinish) {
    // The timer start below needs shared_from_this, so it has to wait until the object is owned by
    // a shared_ptr and cannot move into the constructor.
    auto screen = ui::make<LaunchAdViewController>();
    screen->adFrame_ = adFrame;
    screen->noDataDuration_ = 3;
    screen->skipBtnPosition_ = 1;
    screen->showFinishBlock_ = std::move(showFinish);
    screen->view()->addSubview(screen->launchImgView());
    screen->startNoDataDispath_tiemr();
    return screen;
}

// Reached only after both timers are cancelled, as their handlers own the screen.
LaunchAdViewController::~LaunchAdViewController() { std::fprintf(stderr, "广告视图销毁\n"); }

const std::shared_ptr<ui::ImageView>& LaunchAdViewController::launchImgView() {
    // Built once. If no launch image matches, the view stays without a picture and the search is
    // not repeated.
    if (!launchImgView_) {
        launchImgView_ = ui::ImageView::create(ui::Screen::mainScreen().bounds());
        launchImgView_->setImage(getLaunchImage());
    }
    return launchImgView_;
}

// --- Launch image ---

namespace {

struct LaunchImageEntry {
    const char* name;
    ui::Size size;  // points, as listed; swapped for a landscape entry
    const char* orientation;
};

// The application's launch images as its information dictionary lists them, one per
// screen the application runs on.
constexpr LaunchImageEntry kLaunchImages[] = {
    {"LaunchImage", {320, 480}, "Portrait"},           {"LaunchImage-568h", {320, 568}, "Portrait"},
    {"LaunchImage-Portrait", {375, 667}, "Portrait"},  {"LaunchImage-736h", {414, 736}, "Portrait"},
    {"LaunchImage-Landscape", {768, 1024}, "Landscape"},
};

}  // namespace

std::shared_ptr<ui::Image> LaunchAdViewController::launchImageWithType(const std::string& type) {
    // Only a picture made for this screen's size serves: another one would be stretched.
    const ui::Size screen = ui::Screen::mainScreen().bounds().size;
    for (const auto& entry : kLaunchImages) {
        if (type != entry.orientation) continue;
        ui::Size size = entry.size;
        // The landscape entry is listed as 768 x 1024 and so is compared as 1024 x 768. The match
        // is exact: a 375 x 812 screen finds nothing here.
        if (type == "Landscape") std::swap(size.width, size.height);
        if (size == screen) return ui::Image::imageNamed(entry.name);
    }
    return nullptr;
}

std::shared_ptr<ui::Image> LaunchAdViewController::getLaunchImage() {
    if (auto image = launchImageWithType("Portrait")) return image;
    if (auto image = launchImageWithType("Landscape")) return image;
    std::fprintf(stderr, "获取LaunchImage失败!请检查是否添加启动图,或者规格是否有误.\n");
    return nullptr;
}

// --- Timers ---

std::shared_ptr<pf::Timer> LaunchAdViewController::startTimer(void (LaunchAdViewController::*tick)()) {
    // A strong reference: screen, timer and handler form a cycle that lasts until the timer is
    // cancelled.
    auto self = std::static_pointer_cast<LaunchAdViewController>(shared_from_this());
    // The handler holds the screen until the timer is cancelled.
    return pf::Timer::dispatchTimer(pf::DispatchQueue::global(), 0, 1, [self, tick](pf::Timer&) {
        // The counters and views are touched on the main queue only, so the ticks need no lock.
        pf::dispatchAsyncMain([self, tick] {
            ((*self).*tick)();
            // Counted after the tick has run, and also for ticks that return early because their
            // timer was cancelled.
            ++self->handledTicks_;
        });
    });
}

void LaunchAdViewController::cancelNoDataTimer() {
    // The move empties the member before the timer is invalidated, so a second cancel does nothing
    // and a tick still queued finds null.
    if (auto timer = std::move(noDataTimer_)) timer->invalidate();
}

void LaunchAdViewController::cancelSkipButtonTimer() {
    if (auto timer = std::move(skipButtonTimer_)) timer->invalidate();
}

void LaunchAdViewController::startNoDataDispath_tiemr() {
    // Cancelling first makes this a restart, with one wait running at a time.
    cancelNoDataTimer();
    noDataCounter_ = noDataDuration_;
    noDataTimer_ = startTimer(&LaunchAdViewController::noDataTick);
}

void LaunchAdViewController::noDataTick() {
    if (!noDataTimer_) return;  // a tick queued before the cancel
    // The first tick comes at once, so a wait of 3 sees 3, 2, 1, 0 and ends the screen about 3
    // seconds after the start.
    if (noDataCounter_ == 0) {
        cancelNoDataTimer();
        remove();
    }
    --noDataCounter_;
}

void LaunchAdViewController::startSkipButtonTimer() {
    // From here the countdown decides when the ad ends; a data wait left running would close it at
    // its own zero.
    cancelNoDataTimer();
    cancelSkipButtonTimer();
    skipButtonTimer_ = startTimer(&LaunchAdViewController::skipButtonTick);
}

void LaunchAdViewController::skipButtonTick() {
    if (!skipButtonTimer_) return;
    // The title is written before the count goes down, so duration_ is already one less than the
    // number on the button until the next tick. A duration of 3 shows 3, 2, 1, 0 and ends on the
    // 0.
    skipButtonTitleWithDuration(duration_);
    if (duration_ == 0) {
        cancelSkipButtonTimer();
        remove();
    }
    --duration_;
}

void LaunchAdViewController::setNoDataDuration(long seconds) {
    noDataDuration_ = std::max(1L, seconds);
    startNoDataDispath_tiemr();
}

// --- The ad ---

void LaunchAdViewController::imageUrlError(const std::string& url) {
    (void)url;
    std::fprintf(stderr, "图片URL地址为nil,或者有误!\n");
}

void LaunchAdViewController::setImageUrlDurationSkipTypeBtnPositionOptionsCompletedClick(
    const std::string& url, long duration, long skipType, long btnPosition, long options, Completed completed,
    Click click) {
    // Stored before the request because skipButtonFrame reads it when the button is first built.
    // This does not move a button that already exists.
    skipBtnPosition_ = btnPosition;
    setImageUrlDurationSkipTypeOptionsCompletedClick(url, duration, skipType, options, std::move(completed),
                                                     std::move(click));
}

void LaunchAdViewController::setImageUrlDurationSkipTypeOptionsCompletedClick(const std::string& url, long duration,
                                                                              long skipType, long options,
                                                                              Completed completed, Click click) {
    if (isShowFinish_) return;
    // Tests the prefix alone, so "https" passes too. A refused address leaves the earlier
    // duration, type and click callback untouched.
    if (url.rfind("http", 0) != 0) {
        imageUrlError(url);
        return;
    }
    // This is also the live counter of skipButtonTick, so a new request during a countdown
    // continues from the new number.
    duration_ = duration;
    skipType_ = skipType;
    clickBlock_ = std::move(click);
    // A repeated request replaces the former ad view instead of stacking a second one on it.
    if (adImgView_) adImgView_->removeFromSuperview();
    adImgView_ = ui::ImageView::create(adFrame_);
    // An ad drawn for another screen's shape is shown whole and undistorted, the launch
    // image around it.
    adImgView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    adImgView_->setUserInteractionEnabled(true);
    // Starts faint; animateStart brings it to full opacity.
    adImgView_->setAlpha(0.2);
    // Weak, because the screen owns the view that carries this recognizer.
    std::weak_ptr<LaunchAdViewController> weak = std::static_pointer_cast<LaunchAdViewController>(shared_from_this());
    adImgView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        if (auto self = weak.lock()) self->tapAction(recognizer);
    }));
    view()->addSubview(adImgView_);
    // Negative options become 0 before the cast, which would otherwise turn -1 into the largest
    // unsigned value.
    UIImageViewLaunchAdvWebCache::LaunchAdv_setImageWithURLPlaceholderImageOptionsCompleted(
        adImgView_, url, nullptr, static_cast<unsigned>(std::max(0L, options)), std::move(completed));
}

// On a phone screen of 320 x 568, position 1 gives (240, 30) and position 2 gives (240, 508). The
// button is 70 wide, which leaves 10 points at the right edge, or 20 on a pad.
ui::Rect LaunchAdViewController::skipButtonFrame() const {
    const auto& screen = ui::Screen::mainScreen();
    const ui::Rect bounds = screen.bounds();
    const bool pad = screen.isPad();
    const ui::Float x = bounds.size.width - (pad ? 90 : 80);
    const ui::Float y = skipBtnPosition_ == 2 ? bounds.size.height - 60 : (pad ? 40 : 30);
    return ui::Rect(x, y, kLaunchAdSkipWidth, kLaunchAdSkipHeight);
}

// Builds the button on first use, so a mere check for it should go through hasSkipButton():
// setupAdImgViewAndSkipButton starts the countdown only if the button did not exist yet.
const std::shared_ptr<ui::Button>& LaunchAdViewController::skipButton() {
    if (!skipButton_) {
        skipButton_ = ui::Button::create(skipButtonFrame());
        skipButton_->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.5));
        // Half the button's height of 30, which makes its ends round.
        skipButton_->layer()->setCornerRadius(15);
        skipButton_->setClipsToBounds(true);
        skipButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
        skipButton_->setTitleColorForState(ui::Color::white(1, 0.5), ui::ControlStateNormal);
        UIButtonLaunchAdvEnlarge::LaunchAdv_setEnlargedEdgeWithTopLeftBottomRight(*skipButton_, 10, 5, 10, 5);
        std::weak_ptr<LaunchAdViewController> weak =
            std::static_pointer_cast<LaunchAdViewController>(shared_from_this());
        skipButton_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->skipAction();
            },
            ui::ControlEventTouchUpInside);
    }
    return skipButton_;
}

void LaunchAdViewController::skipButtonTitleWithDuration(long duration) {
    auto& button = skipButton();
    std::optional<std::string> title;
    // Type 1 hides the button while the countdown still runs. With 5 seconds left, type 2 reads "5
    // S", type 3 has the label alone, and types 0 and 4 have the label and the 5.
    button->setHidden(skipType_ == 1);
    switch (skipType_) {
        case 1:
            break;
        case 2:
            title = std::to_string(duration) + " S";
            break;
        case 3:
            title = "跳过";
            break;
        case 0:
        case 4:
            title = "跳过  " + std::to_string(duration);
            break;
        default:
            break;
    }
    button->setTitleForState(title, ui::ControlStateNormal);
}

void LaunchAdViewController::setupAdImgViewAndSkipButton() {
    if (isShowFinish_) return;
    // Read before skipButton() below, which creates the button and would make this false.
    const bool firstTime = !skipButton_;
    view()->addSubview(skipButton());
    if (firstTime) {
        // Defaults for the first showing: a duration of 0 or less becomes 3, and type 0 becomes 4.
        if (duration_ <= 0) duration_ = 3;
        if (skipType_ == 0) skipType_ = 4;
        // The first tick arrives through two queues, so the title is set here to keep the button
        // from appearing blank.
        skipButtonTitleWithDuration(duration_);
        startSkipButtonTimer();
    }
    animateStart();
}

void LaunchAdViewController::animateStart() {
    if (!adImgView_) return;
    // A quarter of the duration, at most one second: 3 gives 0.75, and 4 or more gives 1.
    const ui::Float seconds = std::min<ui::Float>(static_cast<ui::Float>(duration_) / 4, 1);
    auto adView = adImgView_;
    ui::View::animateWithDurationAnimations(seconds, [adView] { adView->setAlpha(1); });
}

void LaunchAdViewController::skipAction() {
    // Type 2 shows the seconds only, and its button does not end the ad.
    if (skipType_ == 2) return;
    isClick_ = false;
    cancelSkipButtonTimer();
    remove();
}

void LaunchAdViewController::tapAction(ui::GestureRecognizer&) {
    // Refuses taps before a duration is set, and also in the last second of the countdown, when
    // the button reads 1 and duration_ is already 0.
    if (duration_ <= 0) return;
    // Set before the callback, so that viewWillDisappear sees it if the callback covers this
    // screen.
    isClick_ = true;
    if (clickBlock_) clickBlock_();
    cancelSkipButtonTimer();
    remove();
}

void LaunchAdViewController::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    isClick_ = false;
}

void LaunchAdViewController::viewWillDisappear(bool animated) {
    ui::ViewController::viewWillDisappear(animated);
    // Stops the countdown only when a tap on the ad caused the disappearance; otherwise it runs on
    // and ends the ad.
    if (skipButtonTimer_ && duration_ > 0 && isClick_) cancelSkipButtonTimer();
}

void LaunchAdViewController::remove() {
    if (isShowFinish_) return;
    // The finish callback replaces the window's root; it runs at once and unanimated.
    auto step = [this] {
        const bool enabled = ui::View::areAnimationsEnabled();
        ui::View::setAnimationsEnabled(false);
        // Set before the finish callback, so a call to remove() from inside it returns at once.
        isShowFinish_ = true;
        cancelNoDataTimer();
        cancelSkipButtonTimer();
        // Moved out of the member, so whatever the callback captured is released when this block
        // ends.
        if (auto finish = std::move(showFinishBlock_)) finish();
        ui::View::setAnimationsEnabled(enabled);
    };
    // Cancelling the timers and replacing the root can drop the last other owners while step still
    // uses this object.
    auto keep = shared_from_this();
    if (auto window = appWindow())
        ui::View::transitionWithViewDurationOptionsAnimationsCompletion(window, 0.3, 0, step, nullptr);
    else
        step();
    // Covers a transition that returned without running its block, so isShowFinish_ is true
    // whenever remove() returns.
    if (!isShowFinish_) step();
}

void LaunchAdViewController::setSkipBtnPosition(long position) {
    skipBtnPosition_ = position;
    // Without a button the stored position is enough, as skipButtonFrame reads it later. An
    // existing button changes its y alone.
    if (!skipButton_) return;
    UIButtonLaunchAdvEnlarge::setFrameY(*skipButton_,
                                        position == 1 ? 30 : ui::Screen::mainScreen().bounds().size.height - 60);
}

void LaunchAdViewController::setAdFrame(const ui::Rect& frame) {
    adFrame_ = frame;
    if (adImgView_) adImgView_->setFrame(frame);
}

// --- Cache maintenance ---

void LaunchAdViewController::clearDiskCache() {
    // Returns before the deletion is done. Errors go into ec and are dropped, so a failed removal
    // goes unreported.
    pf::dispatchAsyncGlobal([] {
        const std::string path = LaunchAdvImageCache::LaunchAdv_cacheImagePath();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        LaunchAdvImageCache::LaunchAdv_checkDirectory(path);
    });
}

float LaunchAdViewController::imagesCacheSize() {
    namespace fs = std::filesystem;
    // The path is spelled out here, while clearDiskCache asks the cache for it; both have to name
    // the same directory.
    const std::string path = pf::AppFolders::library() + "/LaunchAdvLaunchAdCache";
    std::error_code ec;
    if (!fs::is_directory(path, ec)) return 0;
    std::uintmax_t bytes = 0;
    fs::directory_iterator it(path, ec);
    if (ec) return 0;
    // Looks at the top level only. An entry whose size cannot be read, such as a file deleted
    // meanwhile, is left out of the sum.
    for (const auto& entry : it) {
        std::error_code sizeError;
        const auto size = entry.file_size(sizeError);
        if (!sizeError) bytes += size;
    }
    // The result is in units of 1024 * 1024 bytes: 3145728 bytes give 3.0. A missing directory
    // gave 0 above.
    return static_cast<float>(static_cast<double>(bytes) / 1048576.0);
}

}  // namespace kvr
