/*
 * Builds the player screen, turns what the player manager and the network report into changes on
 * it, and tidies up as it goes away. viewDidLoad checks the address, registers the observers and
 * then lays out the views; from there playerChanged and networkChanged drive the same manager,
 * bars and timers that the touch handlers use. Stored handlers hold the controller weakly and do
 * nothing once it is gone. Closing runs in order: viewWillDisappear stops playback and position
 * saving, viewDidDisappear removes the temporary file, and the destructor sends the play report
 * and detaches what is left.
 */
#include "CoupleBase/ViewControllers/VideoPlayerViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Model/VideoReplayStaticParam.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "BaseDatas/Helper/MediaHostRule.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/PlayHistoryManager.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Player/VideoHUDView.h"

namespace kvr {

namespace {

// Stored flag for the first-use guide. While it is unset, playerChanged keeps pausing the video;
// guideViewDismiss sets it.
constexpr const char* kVideoPlayerAlreadyUsedKey = "VideoPlayer_AlreadyUsed";
constexpr const char* kVideoPlayerFailedText = "视频开了点小差";

// The control bar, the touch area above it and the resume prompt are all placed from this height,
// so they stay aligned when it changes.
ui::Float videoPlayerBarHeight() { return ui::Screen::mainScreen().isPad() ? 65 : 45; }

}  // namespace

// Gives callbacks a pointer that does not keep the screen alive. Capturing a shared pointer in a
// timer that this object owns would form a cycle, and the destructor would not run.
std::weak_ptr<VideoPlayerViewController> VideoPlayerViewController::weakSelf() {
    return sharedAs<VideoPlayerViewController>();
}

// The logout observer is registered here rather than in viewDidLoad, so it is also in place for a
// screen whose blank address ends viewDidLoad early.
void VideoPlayerViewController::init() {
    BaseViewController::init();
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    pf::NotificationCenter::defaultCenter().addObserver(this, "cn.brelo.kvr.logoutSuccess", [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->dismissViewControllerBlcok(nullptr);
    });
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
}

// Reads playerManager_ directly, because the playerManager() accessor would create a manager just
// to detach from it. The timers are invalidated here as the run loop may otherwise still hold
// them.
VideoPlayerViewController::~VideoPlayerViewController() {
    requestStaticVideoReplayCount();
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    if (playerManager_) playerManager_->removeObserver(this);
    for (auto* timer : {&playHistoryTimer_, &hideTimer_, &historyRemoveTimer_})
        if (*timer) (*timer)->invalidate();
}

// Creates the manager on first use and copies the address and course id into it then. Changing
// videoURLString or courseId afterwards does not reach the manager.
const std::shared_ptr<VideoPlayerManager>& VideoPlayerViewController::playerManager() {
    if (!playerManager_) {
        playerManager_ = VideoPlayerManager::initWithURL(videoURLString);
        playerManager_->setCourseId(courseId);
    }
    return playerManager_;
}

// Takes the shorter side whatever the current rotation, so the layout is landscape even if the
// view still has portrait bounds: 390 x 844 gives a height of 390 and a width of 844.
ui::Float VideoPlayerViewController::heightForSelf() const {
    const ui::Size s = const_cast<VideoPlayerViewController*>(this)->view()->bounds().size;
    return std::min(s.width, s.height);
}

ui::Float VideoPlayerViewController::widthForSelf() const {
    const ui::Size s = const_cast<VideoPlayerViewController*>(this)->view()->bounds().size;
    return std::max(s.width, s.height);
}

// The message travels as the completion of the dismissal, so it is not tied to the view that is
// being taken down.
void VideoPlayerViewController::closeWithToast() {
    dismissViewControllerBlcok([] { BaseHelper::showProgressHudWithText(kVideoPlayerFailedText); });
}

// Replaces the orientation mask chosen in init before the dismissal starts. The completion still
// runs when nothing presented this screen, and it may be null.
void VideoPlayerViewController::dismissViewControllerBlcok(std::function<void()> completion) {
    VideoHUDView::hidden();
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
    if (presentingViewController())
        dismissViewControllerAnimatedCompletion(true, std::move(completion));
    else if (completion)
        completion();
}

void VideoPlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::black());
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    // True for an empty string as well as for one made of blanks. The early return leaves the
    // manager, the views and toolsView_ unset, which is one reason other methods test them for
    // null.
    if (videoURLString.find_first_not_of(" \t\r\n") == std::string::npos) {
        // Closing is put off to a later turn of the main queue, so the screen is not dismissed
        // from inside its own loading.
        pf::dispatchAsyncMain([weak] {
            if (auto self = weak.lock()) self->closeWithToast();
        });
        return;
    }
    const bool stored = RVVideoFileHandle::fileExistsWithURLString(videoURLString).has_value();
    // A prefix test: rfind with position 0 can match at the very start and nowhere else, so
    // "https" addresses pass too. Other strings are treated as local paths.
    if (videoURLString.rfind("http", 0) == 0) {
        if (!pf::FileManager::fileExistsAtPath(videoURLString) && !stored &&
            !MediaHostRule::isFetchableURL(NSURLVideo::originalSchemeURL(videoURLString))) {
            // A video from a host the client does not fetch from is not asked for at all.
            pf::dispatchAsyncMain([weak] {
                if (auto self = weak.lock()) self->closeWithToast();
            });
        } else if (!pf::FileManager::fileExistsAtPath(videoURLString) && !stored) {
            // A HEAD request fetches no body, so it tells whether the video can be reached without
            // loading it. Set-up does not wait for the reply; a failed one closes the screen even
            // when the views are already up.
            auto probe = pf::HttpRequest::get(NSURLVideo::originalSchemeURL(videoURLString));
            probe.method = "HEAD";
            probe.timeout = 15;
            pf::HttpClient::shared()->send(std::move(probe), [weak](const pf::HttpResponse& response) {
                if (response.ok()) return;
                if (auto self = weak.lock()) self->closeWithToast();
            });
        }
    } else if (!pf::FileManager::fileExistsAtPath(videoURLString) && !stored) {
        // The method carries on after this and still builds the player and views; the close
        // follows from the main queue.
        pf::dispatchAsyncMain([weak] {
            if (auto self = weak.lock()) self->closeWithToast();
        });
    }
    // Registered before buildViews, so a change may arrive while toolsView_ is still null.
    // playerChanged checks for that.
    playerManager()->addObserver(this, [weak](const std::string& key) {
        if (auto self = weak.lock()) self->playerChanged(key);
    });
    pf::NotificationCenter::defaultCenter().addObserver(this, pf::kReachabilityChangedNotification,
                                                       [weak](const pf::Notification&) {
        if (auto self = weak.lock())
            self->networkChanged(NetworkHelper::sharedNetworkHelper()->currentReachabilityStatus());
    });
    observing_ = true;
    buildViews();
    showGuideViewIfNeed();
}

// Stacks the picture, top bar, touch area and control bar. With H = 390 on a phone the top bar
// covers 0 to 64, the touch area 64 to 345 and the control bar 345 to 390, so a pan on the picture
// does not compete with the slider.
void VideoPlayerViewController::buildViews() {
    const ui::Float W = widthForSelf(), H = heightForSelf();
    const ui::Float h = videoPlayerBarHeight();
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();

    playerView_ = pf::MediaPlayerView::create({0, 0, W, H});
    playerView_->setPlayer(playerManager()->avPlayer());
    view()->addSubview(playerView_);

    navigationView_ = ui::View::create({0, 0, W, 64});
    navigationView_->setBackgroundColor(ui::Color::black().withAlpha(0.75));
    auto back = ui::Button::create({0, (64 - 44) / 2, 44, 44});
    back->setImageForState(BaseHelper::themeImageWithImageName("back_white"), ui::ControlStateNormal);
    back->addTargetActionForControlEvents(this, [weak](ui::Control&) {
        if (auto self = weak.lock()) self->dismissViewControllerBlcok(nullptr);
    }, ui::ControlEventTouchUpInside);
    navigationView_->addSubview(back);
    // Equal margins of 60 on both sides keep the title centred on the screen and clear of the
    // 44-wide back button.
    titleLbl_ = ui::Label::create({60, 0, W - 120, 64});
    titleLbl_->setText(titleStr);
    titleLbl_->setFont(ui::Font::systemFontOfSize(13));
    titleLbl_->setTextColor(ui::Color::fromHex("ffffff"));
    titleLbl_->setTextAlignment(ui::TextAlignment::Center);
    navigationView_->addSubview(titleLbl_);
    view()->addSubview(navigationView_);

    recognizerView_ = ui::View::create({0, 64, W, H - 64 - h});
    recognizerView_->setBackgroundColor(ui::Color::clear());
    recognizerView_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->singleTapAction(r);
    }));
    recognizerView_->addGestureRecognizer(ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& r) {
        if (auto self = weak.lock()) self->handlePan(r);
    }));
    view()->addSubview(recognizerView_);

    toolsView_ = KVRPlayerSliderView::initWithFrame({0, H - h, W, h});
    toolsView_->delegate = std::static_pointer_cast<KVRPlayerSliderViewDelegate>(weak.lock());
    toolsView_->setBackgroundColor(ui::Color::black().withAlpha(0.75));
    view()->addSubview(toolsView_);
    // Has to follow the creation of toolsView_, which it uses without a null check.
    handleDownloadBtn();
    // Created here but not added to the view; setseekToTimeUI shows it during a seek gesture.
    controllView_ = KVRPlayerControllView::init_();
}

// The top edge lies 50 above the control bar, which leaves a gap of 20 below the 30-high phone
// prompt and 12 below the 38-high pad one.
std::shared_ptr<KVRPlayerHistoryView> VideoPlayerViewController::makeHistoryView() {
    const ui::Float h = videoPlayerBarHeight();
    const ui::Float height = ui::Screen::mainScreen().isPad() ? 38 : 30;
    auto history = KVRPlayerHistoryView::initWithFrame({0, heightForSelf() - h - 50, 300, height});
    history->delegate = std::static_pointer_cast<KVRPlayerHistoryViewDelegate>(weakSelf().lock());
    return history;
}

void VideoPlayerViewController::showLoading() {
    VideoHUDView::showInRect({(widthForSelf() - 150) / 2, (heightForSelf() - 150) / 2, 150, 150});
}

// On later uses this just shows the loading indicator. On first use the guide covers the view and
// playback waits until guideViewDismiss runs.
void VideoPlayerViewController::showGuideViewIfNeed() {
    if (KeyValueService::getBoolWithKey(kVideoPlayerAlreadyUsedKey)) {
        showLoading();
        return;
    }
    guideView_ = KVRPlayerGuideView::init_();
    guideView_->delegate = std::static_pointer_cast<KVRPlayerGuideViewDelegate>(weakSelf().lock());
    guideView_->guideViewShowInView(view());
    playerManager()->pause();
}

// The flag is saved before play(): with it unset, the next progress change would pause the video
// again.
void VideoPlayerViewController::guideViewDismiss() {
    KeyValueService::saveWithKeyBoolVal(kVideoPlayerAlreadyUsedKey, true);
    playerManager()->play();
}

// Receives the name of the manager property that changed and reads its new value from the manager.
// Unknown names fall through without effect.
void VideoPlayerViewController::playerChanged(const std::string& key) {
    auto& manager = playerManager();
    if (key == "progress") {
        // Playback can begin by itself after the guide's first pause, once the video is ready, so
        // each progress change pauses it again until the guide is dismissed.
        if (!KeyValueService::getBoolWithKey(kVideoPlayerAlreadyUsedKey)) {
            manager->pause();
            VideoHUDView::hidden();
        }
        if (manager->state() == VideoPlayerManager::kStatePlaying && toolsView_ &&
            toolsView_->currentTime() != manager->currentDuration()) {
            // While a finger sets the time, the bar keeps the finger's value instead of jumping
            // back to the playing position.
            if (!dragging_) toolsView_->setCurrentTime(manager->currentDuration());
            // Counts progress changes that differ from the time on the bar, not clock time. Pauses
            // add nothing, and the total goes into the play report.
            ++playTime_;
        }
    } else if (key == "duration") {
        const double duration = manager->duration();
        if (duration <= 0 || !toolsView_) return;
        // Drops the fraction, so 93.7 becomes 93 and compares with the stored whole seconds.
        const std::int64_t whole = static_cast<std::int64_t>(duration);
        // Must be read before firePlayHistoryTimer below, whose immediate tick overwrites the
        // stored position.
        const std::int64_t stored = PlayHistoryManager::readDurationWithUrlStr(videoURLString);
        // With a length of 93, a stored 40 resumes, while 0 or 93 starts normally. historyView_
        // stays set after the prompt is taken off screen, so a repeated duration change does not
        // seek a second time.
        if (stored > 0 && stored < whole && !historyView_) {
            historyView_ = makeHistoryView();
            historyView_->setHistoryCurrentTime(stored);
            view()->addSubview(historyView_);
            std::weak_ptr<KVRPlayerHistoryView> history = historyView_;
            // Takes the prompt away after 5 s. It holds the view weakly and needs nothing from the
            // controller.
            historyRemoveTimer_ = pf::Timer::scheduledTimerWithTimeInterval(5, false, [history](pf::Timer&) {
                if (auto h = history.lock()) h->removeFromSuperview();
            });
            showLoading();
            // The jump to the stored position happens without waiting for a tap on the prompt.
            manager->seekToTimeCompletionHandler(static_cast<double>(stored), [](bool) { VideoHUDView::hidden(); });
        }
        firePlayHistoryTimer();
        toolsView_->setDuration(whole);
        // An item that is already cached has no loading to report, so its cache bar is filled at
        // once.
        if (manager->currentItemCacheState()) toolsView_->setCacheProgress(1);
        scheduleHide();
    } else if (key == "cacheProgress") {
        if (toolsView_) toolsView_->setCacheProgress(manager->cacheProgress());
    } else if (key == "state") {
        if (!toolsView_) return;
        switch (manager->state()) {
        case VideoPlayerManager::kStatePrepared:
        case VideoPlayerManager::kStateBuffering:
            showLoading();
            break;
        case VideoPlayerManager::kStatePlaying:
            toolsView_->setPauseBtnState(false);
            VideoHUDView::hidden();
            break;
        case VideoPlayerManager::kStatePaused:
            toolsView_->setPauseBtnState(true);
            showViewIfNeed();
            break;
        case VideoPlayerManager::kStateStopped:
            toolsView_->setPauseBtnState(true);
            break;
        case VideoPlayerManager::kStateFinished:
            // Pushes the next tick out of reach so that it cannot store the end position over the
            // cleared one. The timer stays valid, and firePlayHistoryTimer brings it back after a
            // seek.
            if (playHistoryTimer_) playHistoryTimer_->setFireDateAfter(1e12);
            // The end stores 0: the video opens at its start next time, with no offer to resume.
            PlayHistoryManager::clearDurationWithUrlStr(videoURLString);
            VideoHUDView::hidden();
            toolsView_->setPauseBtnState(true);
            break;
        case VideoPlayerManager::kStateFailed: {
            // A video that cannot be played closes the screen as a missing one does.
            std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
            pf::dispatchAsyncMain([weak] {
                if (auto self = weak.lock()) self->closeWithToast();
            });
            break;
        }
        default:
            break;
        }
    }
}

// Creates the repeating timer once, saves the position immediately, then sets the next tick 5 s
// from now. Calling it again restarts the interval rather than adding a second timer.
void VideoPlayerViewController::firePlayHistoryTimer() {
    if (!playHistoryTimer_) {
        std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
        playHistoryTimer_ = pf::Timer::scheduledTimerWithTimeInterval(5, true, [weak](pf::Timer&) {
            auto self = weak.lock();
            if (self && self->playerManager_)
                PlayHistoryManager::saveDurationWithUrlStrDuration(self->videoURLString,
                                                                   self->playerManager_->currentDuration());
        });
    }
    playHistoryTimer_->fire();
    playHistoryTimer_->setFireDateAfter(5);
}

// Acts on 0, 1 and 2: pause, ask the user, or carry on. Other values change nothing.
void VideoPlayerViewController::networkChanged(std::int64_t status) {
    auto& manager = playerManager();
    if (status == 0) {
        // A cached item needs no network, so it plays on without a message.
        if (manager->currentItemCacheState()) return;
        showViewIfNeed();
        // Follows showViewIfNeed so that the bars stay up while the video is held.
        cancelHide();
        BaseHelper::showProgressHudWithText("网络有点问题，我们先暂停一下下");
        manager->pause();
    } else if (status == 1) {
        // One question at a time: a further change to this status while the alert is open is
        // ignored. Both answers clear the flag.
        if (alertViewShow_) return;
        alertViewShow_ = true;
        // Loading stops before the question is asked, so no more data is used while it is open.
        manager->suspendLoading();
        std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
        // Builds the handler for either button. Both restart playback and the hide timer, but just
        // the "yes" handler resumes loading; after "no" the player has what was loaded so far.
        auto answer = [weak](bool resume) {
            return [weak, resume] {
                auto self = weak.lock();
                if (!self) return;
                self->scheduleHide();
                if (resume) self->playerManager()->continueLoading();
                self->playerManager()->play();
                self->alertViewShow_ = false;
            };
        };
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "当前正在使用手机流量，是否继续播放？", KVRAlertButtonItem::itemWithLabelAction("否", answer(false)),
            {KVRAlertButtonItem::itemWithLabelAction("是", answer(true))});
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
    } else if (status == 2) {
        scheduleHide();
        manager->continueLoading();
        manager->play();
    }
}

void VideoPlayerViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (auto nav = navigationController()) nav->setNavigationBarHidden(true);
}

void VideoPlayerViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Becomes the start time in the play report. A second appearance moves it forward, while
    // playTime_ keeps its total.
    beginTime_ = pf::Date::now();
    ui::Application::shared().setStatusBarHidden(true);
}

void VideoPlayerViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    VideoHUDView::hidden();
    // The timer goes before stop(), so no tick stores a position read from a stopped player.
    // Resetting the pointer lets firePlayHistoryTimer create a new one later.
    if (playHistoryTimer_) {
        playHistoryTimer_->invalidate();
        playHistoryTimer_.reset();
    }
    if (playerManager_) playerManager_->stop();
    ui::Application::shared().setStatusBarHidden(false);
}

void VideoPlayerViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    // Comes after viewWillDisappear has stopped the player, which may use the temporary file until
    // then.
    VideoPlayerManager::removeTempFile();
}

// Runs from the destructor, and reported_ limits it to one report for each screen. The null
// callbacks matter there: no reply can reach an object that is being destroyed.
void VideoPlayerViewController::requestStaticVideoReplayCount() {
    if (reported_) return;
    reported_ = true;
    std::fprintf(stderr, "%s[行号:%d] 实际播放时长: %lld\n", __func__, __LINE__, static_cast<long long>(playTime_));
    auto param = VideoReplayStaticParam::create();
    param->setVideoId(courseId);
    param->setType(type);
    param->setPlayStart(beginTime_);
    param->setPlayEnd(pf::Date::now());
    param->setPlayTime(playTime_);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestStaticVideoReplayCount(param, nullptr, nullptr,
                                                                                        nullptr);
}

}  // namespace kvr
