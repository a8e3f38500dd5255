// The player screen's fingers and buttons: bars, pans, the slider, play/pause, the resume
// prompt, and the download button.

#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "CoupleBase/ViewControllers/VideoPlayerViewController.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/PlayHistoryManager.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerManager.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "PublicUIClass/Player/VideoHUDView.h"

namespace kvr {

// hideTimer_ still points to the timer after its single tick, so the pointer alone would not show
// that a hide is pending.
bool VideoPlayerViewController::hideScheduled() const { return hideTimer_ && hideTimer_->isValid(); }

// Cancels the earlier timer first, so each call gives the bars a full 5 s and two hides cannot be
// pending together.
void VideoPlayerViewController::scheduleHide() {
    cancelHide();
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    hideTimer_ = pf::Timer::scheduledTimerWithTimeInterval(5, false, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->hiddenViewIfNotTouchAfterAMoment();
    });
}

void VideoPlayerViewController::cancelHide() {
    if (hideTimer_) hideTimer_->invalidate();
    hideTimer_.reset();
}

namespace {

// The bars in a 0.25 s animation: on screen at y = 0 and H - height, or just off it.
void videoPlayerMoveBars(const std::shared_ptr<ui::View>& nav, const std::shared_ptr<ui::View>& tools, ui::Float H,
                         bool shown) {
    // The views are missing when the address was blank and viewDidLoad stopped before building
    // them.
    if (!nav || !tools) return;
    ui::View::animateWithDurationAnimations(0.25, [nav, tools, H, shown] {
        auto a = nav->frame();
        a.origin.y = shown ? 0 : -a.size.height;
        nav->setFrame(a);
        auto b = tools->frame();
        // The height is subtracted when shown: with H = 390 and a 45-high bar, y is 345 on screen
        // and 390 when hidden.
        b.origin.y = shown ? H - b.size.height : H;
        tools->setFrame(b);
    });
}

}  // namespace

void VideoPlayerViewController::hiddenViewIfNotTouchAfterAMoment() {
    videoPlayerMoveBars(navigationView_, toolsView_, heightForSelf(), false);
}

// Moves the bars without starting the hide timer. Callers decide: a tap schedules a hide, while a
// lost network leaves the bars up.
void VideoPlayerViewController::showViewIfNeed() {
    videoPlayerMoveBars(navigationView_, toolsView_, heightForSelf(), true);
}

void VideoPlayerViewController::singleTapAction(ui::GestureRecognizer&) {
    cancelHide();
    // The top bar's position is the record of whether the bars are hidden; no separate flag has to
    // be kept in step with it.
    if (navigationView_->frame().origin.y < 0) {
        showViewIfNeed();
        scheduleHide();
    } else {
        // The timer was cancelled above and is not restarted, as there is nothing left to hide.
        hiddenViewIfNotTouchAfterAMoment();
    }
}

// Needs more than 20 points along one axis and over five times the movement on the other. A
// translation of (30, 4) gives 7.5 and counts as right; (30, 10) gives 3 and stays undecided, so
// the next move is tested again.
int VideoPlayerViewController::determineCameraDirectionIfNeeded(ui::Point t) {
    if (direction_ != kDirectionNone) return direction_;
    const double dx = t.x, dy = t.y;
    if (std::abs(dx) > 20) {
        // The zero test comes first to keep the division away from a perfectly straight movement.
        if (dy == 0 || std::abs(dx / dy) > 5) return dx > 0 ? kDirectionRight : kDirectionLeft;
        return kDirectionNone;
    }
    if (std::abs(dy) > 20) {
        if (dx == 0 || std::abs(dy / dx) > 5) return dy > 0 ? kDirectionDown : kDirectionUp;
    }
    return kDirectionNone;
}

// Horizontal pans change the time on the bar and seek on release; vertical pans change the volume
// as they move. Until a direction is recognised, a move has no effect.
void VideoPlayerViewController::handlePan(ui::GestureRecognizer& recognizer) {
    auto& pan = static_cast<ui::PanGestureRecognizer&>(recognizer);
    const ui::Point t = pan.translationInView(view());
    switch (pan.state()) {
    case ui::GestureRecognizerState::Began:
        // Keeps the bars from sliding away during the gesture; the Ended case starts the timer
        // again.
        cancelHide();
        direction_ = kDirectionNone;
        startPoint_ = t;
        startTime_ = toolsView_->currentTime();
        break;
    case ui::GestureRecognizerState::Changed:
        direction_ = determineCameraDirectionIfNeeded(t);
        if (direction_ == kDirectionRight) {
            dragging_ = true;
            // Twenty points are one second, with the fraction dropped: from 60 s, a pan of 110
            // points shows 65 s. Moving the finger back lowers the time again, even past the
            // starting point, since the direction stays fixed.
            toolsView_->setCurrentTime(startTime_ + static_cast<std::int64_t>((t.x - startPoint_.x) / 20));
            setseekToTimeUI(2);
        } else if (direction_ == kDirectionLeft) {
            dragging_ = true;
            toolsView_->setCurrentTime(startTime_ - static_cast<std::int64_t>((startPoint_.x - t.x) / 20));
            setseekToTimeUI(3);
        } else if (direction_ == kDirectionUp) {
            // Being 40 points above the start adds 40 / 20 / 100 = 0.02 to the current volume for
            // this event.
            setVolume(pf::MediaPlayer::applicationVolume() + (startPoint_.y - t.y) / 20 / 100);
        } else if (direction_ == kDirectionDown) {
            setVolume(pf::MediaPlayer::applicationVolume() - (t.y - startPoint_.y) / 20 / 100);
        }
        break;
    case ui::GestureRecognizerState::Ended:
        scheduleHide();
        // Vertical and undecided pans have no time to apply, so they do not seek.
        if (direction_ == kDirectionRight || direction_ == kDirectionLeft) {
            dragging_ = false;
            // The time panel goes before seekToTime shows the loading indicator in its place.
            controllView_->controllViewDisMissInView(view());
            seekToTime();
        }
        break;
    default:
        break;
    }
}

void VideoPlayerViewController::setVolume(double volume) { pf::MediaPlayer::setApplicationVolume(volume); }

void VideoPlayerViewController::setseekToTimeUI(unsigned kind) {
    // Clears the loading indicator, which would otherwise share the middle of the screen with the
    // time panel.
    VideoHUDView::hidden();
    controllView_->controllViewShowInViewWithTpyeLeftContentRightContentMidContent(
        view(), kind, KVRPlayerSliderView::changeIntToStringWithInt(toolsView_->currentTime()),
        KVRPlayerSliderView::changeIntToStringWithInt(toolsView_->duration()), "");
}

// Takes its target from the bar, so pans and the resume prompt set the time there before calling
// it. The loading indicator is taken down later, when playerChanged sees the playing state.
void VideoPlayerViewController::seekToTime() {
    showLoading();
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    playerManager()->seekToTimeCompletionHandler(static_cast<double>(toolsView_->currentTime()), [weak](bool finished) {
        auto self = weak.lock();
        // A seek that did not finish saves nothing, so the stored position does not come from an
        // abandoned jump.
        if (!self || !finished) return;
        PlayHistoryManager::saveDurationWithUrlStrDuration(self->videoURLString, self->playerManager()->currentDuration());
        // Also revives saving after the video has ended, when the timer had been pushed far ahead.
        self->firePlayHistoryTimer();
    });
}

void VideoPlayerViewController::sliderViewSliderBeginDraped(VideoPlayProgressView&) {
    dragging_ = true;
    cancelHide();
}

void VideoPlayerViewController::sliderViewSliderDraped(VideoPlayProgressView& slider) {
    // Compares with the position being played, not with where the drag began: at 40 s, a knob at
    // 50 shows the forward panel and one at 30 the backward panel.
    setseekToTimeUI(slider.value() > static_cast<double>(playerManager()->currentDuration()) ? 2 : 3);
}

void VideoPlayerViewController::sliderViewSliderEndDraped(VideoPlayProgressView& slider) {
    const double value = slider.value();
    // Stored before the seek, so the chosen place is kept even if the screen closes before the
    // seek returns. The fraction is dropped: 61.8 is saved as 61.
    PlayHistoryManager::saveDurationWithUrlStrDuration(videoURLString, static_cast<std::int64_t>(value));
    scheduleHide();
    controllView_->controllViewDisMissInView(view());
    showLoading();
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    playerManager()->seekToTimeCompletionHandler(value, [weak](bool) {
        // dragging_ is held until the seek returns, so progress from the old position cannot pull
        // the knob back. It is cleared whether or not the seek finished; otherwise the bar would
        // stop following playback.
        if (auto self = weak.lock()) self->dragging_ = false;
    });
}

// Just asks the player to change. The button's own state is updated in playerChanged when the
// manager reports the new state.
void VideoPlayerViewController::sliderViewPauseBtnClicked(ui::Button& button) {
    cancelHide();
    scheduleHide();
    if (button.isSelected()) playerManager()->pause();
    else playerManager()->play();
}

void VideoPlayerViewController::historyViewContinueBtnClicked(ui::Button&) {
    // seekToTime reads the target from the bar, so this has to come first. Without a prompt the
    // target is the start of the video.
    toolsView_->setCurrentTime(historyView_ ? historyView_->historyCurrentTime() : 0);
    seekToTime();
}

// ---- Download from the player ---------------------------------------------------------

void VideoPlayerViewController::handleDownloadBtn() {
    // Hidden altogether for type 1 and for teachers. For others it is shown, but disabled when the
    // file is already in the finished-download directory.
    if (type == 1 || VNTGlobal::sharedVNTGlobal()->getIsTeacher()) {
        toolsView_->hiddenDownloadBtn(true);
        return;
    }
    toolsView_->hiddenDownloadBtn(false);
    toolsView_->setEnabledToDownloadBtn(!RVVideoFileHandle::fileExistsAtDownloadFinishDirectoryWithURLString(videoURLString));
}

// Checks run in this order: existing record, free space, network, kind of network. Each failed
// check tells the user and ends the method before anything is requested or stored.
void VideoPlayerViewController::sliderViewDownloadClicked(ui::Button&) {
    if (CourseVideoDataAdapter::getCourseVideoModelByCourseId(courseId)) {
        BaseHelper::showProgressHudWithText("该视频已在下载序列中");
        return;
    }
    const auto freeUnits = static_cast<std::uint64_t>(BaseHelper::getFreeDiskSpace());
    // Two integer divisions turn bytes into whole megabytes, rounding down: 250,900,000 becomes
    // 250, and the free-space figure must then exceed 500. A length below one million counts as 0.
    const std::uint64_t size = playerManager()->fileLength() / 1000 / 1000;
    if (!(freeUnits > 2 * size)) {
        BaseHelper::showProgressHudWithText("内存不足");
        return;
    }
    auto network = NetworkHelper::sharedNetworkHelper();
    if (!network->isNetworkAvailable()) {
        auto cancel = KVRAlertButtonItem::itemWithLabel("好的");
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems("当前网络有问题，请检查后重新下载", cancel);
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
        return;
    }
    // Wi-Fi starts the request directly. Any other available connection goes through the question
    // below, where "no" has no action attached.
    if (network->isNetworkWifi()) {
        reqeustCourseVideoInfo();
        return;
    }
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "当前正在使用手机流量，是否继续下载？", KVRAlertButtonItem::itemWithLabel("否"),
        {KVRAlertButtonItem::itemWithLabelAction("是", [weak] {
            if (auto self = weak.lock()) self->reqeustCourseVideoInfo();
        })});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

// Asks the server for the video's details before a download can start. The reply handler needs the
// screen, for the file length and the address, so a reply after it closes is dropped.
void VideoPlayerViewController::reqeustCourseVideoInfo() {
    LogService::reportWithIdKeywordText(5006002, courseId, videoURLString);
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->reqeustCourseVideoInfoWithCourseIdVideoUrl(
        courseId, videoURLString, nullptr,
        [weak](const std::shared_ptr<CourseVideoModel>& model) {
            auto self = weak.lock();
            if (!self || !model) return;
            BaseHelper::showProgressHudWithText("视频正在下载");
            // The size is set from the player before the insert, so the new record already holds
            // it.
            model->setSize(static_cast<std::int64_t>(self->playerManager()->fileLength()));
            // Comes before addNewDownloadTask, which updates this record several times.
            CourseVideoDataAdapter::insertVideo(model);
            FileDownloadMessageManager::newUnReadMessage();
            self->addNewDownloadTask(model);
        },
        [](const std::string& error) { BaseHelper::showProgressHudWithText(error); });
}

// Picks one of three routes: a fully cached file is moved into place, a partly cached one is
// copied and its download resumed, and otherwise a new download starts.
void VideoPlayerViewController::addNewDownloadTask(const std::shared_ptr<CourseVideoModel>& model) {
    const std::string name = NSStringVideo::fileNameWithURLString(videoURLString);
    std::weak_ptr<VideoPlayerViewController> weak = weakSelf();
    // Holds the model rather than the screen, so the cover is still recorded if the user has left.
    // The database update is passed to the main queue.
    auto coverSaved = [model](const std::string& cover) {
        pf::dispatchAsyncMain([model, cover] {
            model->setCoverUrl(cover);
            CourseVideoDataAdapter::updateVideo(model);
        });
    };
    // May run long after the tap, when the download manager finishes, so both the screen and its
    // bar are checked.
    auto disableButton = [weak] {
        if (auto self = weak.lock(); self && self->toolsView_) self->toolsView_->setEnabledToDownloadBtn(false);
    };
    if (auto cached = RVVideoFileHandle::fileExistsAtCacheDirectoryWithURLString(videoURLString)) {
        // The length of the file on disk replaces the player's figure. Using it for both the total
        // and the downloaded size makes the record complete.
        const std::int64_t size = RVVideoFileHandle::fileSizeAtPath(*cached);
        model->setSize(size);
        model->setDownLoadSize(size);
        model->setStatus(3);
        model->setFilePath(name);
        CourseVideoDataAdapter::updateVideo(model);
        FileDownloadMessageManager::newUnReadMessage();
        // The thumbnail is made in the completion because it is read from the destination, where
        // the file exists once the move is done.
        RVVideoFileHandle::moveFileFromCacheDirectoryToDownloadFinishDirectoryWithSourceFileName(name, [name, coverSaved] {
            RVVideoFileHandle::saveThumbnailToDiskWithURLStringSuccessBlock(
                NSStringVideo::downloadFinishDirectory() + "/" + name, coverSaved);
        });
        disableButton();
        return;
    }
    auto downloads = VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager();
    // The starting status depends on whether the download list already has a running task, and it
    // is stored before the download is handed over.
    model->setStatus(FileDownloadManager::shareFileDownloadManager().existDownloadingTaskAtList() ? 5 : 1);
    CourseVideoDataAdapter::updateVideo(model);
    RVVideoFileHandle::saveThumbnailToDiskWithURLStringSuccessBlock(videoURLString, coverSaved);
    // A copy for the nested callbacks below, so the download can be resumed without reaching back
    // to the controller.
    const std::string url = videoURLString;
    // The resume waits for the copy to finish, as it continues from that file, and then moves to
    // the main queue. Returning afterwards keeps a second task from being added for the same
    // address.
    if (playerManager()->completeCachePart()) {
        RVVideoFileHandle::copyTempFileToDownloadingDirectoryWithSaveFileNameBlock(name, [url, model, disableButton] {
            pf::dispatchAsyncMain([url, model, disableButton] {
                VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()
                    ->resumeDownloadTaskWithURLStringModelFinish(url, model, disableButton);
            });
        });
        return;
    }
    downloads->addDownloadTaskWithURLStringModelFinish(url, model, disableButton);
}

}  // namespace kvr
