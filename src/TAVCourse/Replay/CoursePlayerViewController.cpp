/*
 * Loads and plays back one lesson: a board, a floating chat and a recorded voice. Loading is a
 * chain: viewDidLoad builds the views, page lists fill the board, the data files are fetched, the
 * replay version is checked, and only then is the audio player made. A stage that fails shows a
 * retry overlay whose status number tells refreshClick where to start again. Callbacks hold the
 * screen weakly, and the loading ones also give up once closed_ is set, so an answer that comes
 * after close() changes nothing.
 */
#include "TAVCourse/Replay/CoursePlayerViewController.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <cmath>
#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/SupportedInterfaceOrientations.h"
#include "Base/Playback/KVRToastView.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageDownloader.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Slider.h"
#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/PlayerPanButton.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

namespace {

constexpr const char* kCoursePlayerLogoutNotification = "cn.brelo.kvr.logoutJusTalkSuccess";
constexpr double kCoursePlayerBoardRatio = 1.3333333333333333;
// Only a phone turns to landscape for a replay and back after it: the phone edition also
// runs on tablets, which hold their landscape throughout.
bool coursePlayerTurnsScreen() {
    return pf::Device::bundleName() == "KVRTAVPhone" && pf::Device::idiom() != pf::DeviceIdiom::Pad;
}

}  // namespace

std::shared_ptr<CoursePlayerViewController> CoursePlayerViewController::initWithCourseIsOfflinePlay(
    const std::string& courseId, bool isOfflinePlay) {
    // Only the lesson and the mode are stored here; loading starts in viewDidLoad.
    auto screen = ui::make<CoursePlayerViewController>();
    screen->courseId_ = courseId;
    screen->isOfflinePlay_ = isOfflinePlay;
    return screen;
}

CoursePlayerViewController::~CoursePlayerViewController() {
    // Matches the true set in viewDidLoad. The flag stays on until the screen is destroyed, not
    // just closed.
    DorezAzaZoridad::shareInstance()->setIsCoursePlay(false);
    if (chatView_) chatView_->stop();
    if (toastView_) toastView_->dismissImmediately();
    // Its retry would reach a screen that is gone.
    if (rePlayView_) rePlayView_->dismissImmediately();
    // Still set when the screen goes without close(); after close() clearVideo has already
    // released it.
    if (player_) player_->invalidate();
    pf::NotificationCenter::defaultCenter().removeObserver(this);
#if defined(__GLIBC__)
    // A long lesson's pages and strokes leave megabytes free in the allocator's arenas,
    // kept from the system until asked: give them back once the reader's last answers
    // (on their way to the main queue) are gone too.
    pf::runOnMainAfter(1.0, [] { malloc_trim(0); });
#endif
}

std::weak_ptr<CoursePlayerViewController> CoursePlayerViewController::weakSelf() {
    // Callbacks take this weak pointer, so a pending download, timer or notification does not keep
    // the screen alive.
    return sharedAs<CoursePlayerViewController>();
}

std::shared_ptr<CoursePlayerFiles> CoursePlayerViewController::files() const { return CoursePlayerFiles::shared(); }

bool CoursePlayerViewController::isPad() const { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }

bool CoursePlayerViewController::isPhoneEdition() { return pf::Device::bundleName() == "KVRTAVPhone"; }

// ---- Life cycle ----

void CoursePlayerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    DorezAzaZoridad::shareInstance()->setIsCoursePlay(true);
    // Arms one automatic start, which playerLoadedTimeRangesChanged uses up when enough audio is
    // buffered.
    isAutoPlay_ = true;
    // The views come first, because the offline path fills the board and the title within this
    // same call.
    initUI();
    if (isOfflinePlay_)
        showOfflineCourseWares();
    else
        getData();
    checkVideoDownloadStatus();
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    pf::NotificationCenter::defaultCenter().addObserver(this, kCoursePlayerLogoutNotification,
                                                        [weak](const pf::Notification&) {
                                                            if (auto self = weak.lock()) self->close();
                                                        });
    // The loading paths use the reader only from callbacks that come after this.
    playbackManager_ = PlaybackManager::initWithCourseId(courseId_);
    // Offline, applyPageLists has already run while there was no reader, so the first page it
    // found is handed over here. Lists applied later pass theirs on themselves.
    playbackManager_->setFirstPageId(firstPageId_);
}

void CoursePlayerViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    showTools();
    if (coursePlayerTurnsScreen()) setFullScreen();
    // The setting is application-wide, so viewDidDisappear has to turn it back or the device would
    // stay awake after the replay.
    ui::Application::shared().setIdleTimerDisabled(true);
}

void CoursePlayerViewController::viewDidDisappear(bool animated) {
    BaseViewController::viewDidDisappear(animated);
    if (coursePlayerTurnsScreen()) setNormalScreen();
    ui::Application::shared().setIdleTimerDisabled(false);
}

// ---- Views ----

void CoursePlayerViewController::initUI() {
    view()->setBackgroundColor(ui::Color::whiteColor());
    initContainer();
    initChat();
    initButtonBg();
    initToolTop();
    initToolBottom();
    // initContainer fills this set, so it has to run before this line. The vertical set is not
    // added here.
    view()->addConstraints(arrayConstraint_);
}

void CoursePlayerViewController::initContainer() {
    auto root = view();
    viewContainer_ = ui::View::create();
    viewContainer_->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(viewContainer_);
    // These fix only the centre and the 4:3 shape; the size comes from one of the two sets below.
    // With the landscape set, a view of 844 by 390 gives a board of 520 by 390, as 390 * 4 / 3 =
    // 520.
    root->addConstraints({
        viewContainer_->centerXAnchor().constraintEqualToAnchor(root->centerXAnchor()),
        viewContainer_->centerYAnchor().constraintEqualToAnchor(root->centerYAnchor()),
        viewContainer_->widthAnchor().constraintEqualToAnchorMultiplier(viewContainer_->heightAnchor(),
                                                                        kCoursePlayerBoardRatio),
    });
    // The landscape set ties the board's height to the screen and the vertical set ties its width.
    // Both at once would conflict on any screen that is not 4:3.
    arrayConstraint_ = {viewContainer_->heightAnchor().constraintEqualToAnchor(root->heightAnchor())};
    arrayConstraintVertical_ = {viewContainer_->widthAnchor().constraintEqualToAnchor(root->widthAnchor())};
    courseWareView_ = CourseWareView::initCourseIdIsPlayback(courseId_, true);
    courseWareView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    viewContainer_->addSubview(courseWareView_);
    viewContainer_->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "|[board]|", 0, {}, {{"board", courseWareView_}}));
    viewContainer_->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:|[board]|", 0, {}, {{"board", courseWareView_}}));
    if (auto control = courseWareView_->getPageControl()) control->setHidden(true);
    // The replay draws on the teacher's layer only: its kept picture of the page is made now,
    // so that a seek draws into it at once instead of faulting in a new one.
    if (auto main = courseWareView_->drawMainView())
        if (auto layer = main->teaImageView()) layer->prepareKeptPictureAtScale(ui::Screen::mainScreen().scale());
}

void CoursePlayerViewController::initChat() {
    chatView_ = KVRChatView::initWithIsPlayback(true);
    chatView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(chatView_);
    const std::map<std::string, std::shared_ptr<ui::View>> views{{"_chatView", chatView_}};
    // The chat stands at the left edge, 70 above the bottom: in a view 768 high it covers 508 to
    // 698.
    const std::map<std::string, double> metrics{{"padding", 0}, {"width", kFloatingChatWidth}, {"height", 190}, {"bottom", 70}};
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "|-padding-[_chatView(width)]", 0, metrics, views));
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:[_chatView(height)]-bottom-|", 0, metrics, views));
}

void CoursePlayerViewController::applyPageLists(const std::shared_ptr<CoursewareModels>& lists) {
    // A missing list counts as an empty one, so a lesson with pages from only one side still
    // opens.
    auto items = [](const std::shared_ptr<CoursewareModel>& list) {
        return list ? list->coursewares() : CourseWarePageModel::Items{};
    };
    // Page ids run through the assistant's pages first: with 5 of those and 20 of the teacher's
    // the total is 25 and the first page is 5.
    totalCourseCount_ = items(lists->teacher()).size() + items(lists->assistant()).size();
    // The board opens on the teacher's first page, after the assistant's pages (on page 0
    // when the teacher has none): the page shown before the first board record too.
    firstPageId_ = items(lists->teacher()).empty() ? 0 : items(lists->assistant()).size();
    // Null while viewDidLoad is still loading an offline lesson; the page is then passed on once
    // the reader exists.
    if (playbackManager_) playbackManager_->setFirstPageId(firstPageId_);
    courseWareView_->setReadyToSatrt(true);
    courseWareView_->resetTeacherDataAndAssistantAndCamera(items(lists->teacher()), items(lists->assistant()),
                                                           items(lists->pictures()));
    courseWareView_->synchData();
}

void CoursePlayerViewController::setBoardLoadingHidden(bool hidden) {
    if (!courseWareView_) return;
    // Without a current cell, or with one of another type, the cast gives null and nothing
    // changes.
    if (auto cell = std::dynamic_pointer_cast<CourseWareCell>(courseWareView_->currentCell()))
        cell->setLoadingViewHidden(hidden);
}

// ---- Loading ----

void CoursePlayerViewController::getOnlinePlaybackFiles() {
    // A retry comes through here as well, so records cached by an earlier attempt are dropped
    // before new ones are read.
    files()->clearPlaybackFilesCache();
    showToastView();
    setBoardLoadingHidden(false);
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestAgoraPlayinfoWithCourseIdStartSuccessFailure(
        courseId_, nullptr,
        [weak](const std::shared_ptr<AgoraPlayInfoModel>& info) {
            auto self = weak.lock();
            if (!self || self->closed_ || !info) return;
            self->audioUrlString_ = info->getAudioWebUrl().value_or("");
            self->labelTitle_->setText(info->courseName().value_or(""));
            // Has to come before the download, which asks for the files around firstPageId_, and
            // that is set in applyPageLists.
            self->applyPageLists(CoursewareModels::createWithAgoraPlayInfoItemList(info->courseDataUrlList(),
                                                                                   DoodleMainManager::kWhiteBoardCount));
            self->downloadDoodleDatas();
        },
        [weak](const std::string& text) {
            auto self = weak.lock();
            if (!self || self->closed_) return;
            self->dismissToastView();
            BaseHelper::showProgressHudWithText(text);
            // Status 1 makes the retry repeat this whole request, page lists included.
            self->showReplayView(1, "回放信息加载失败，请重试");
        });
}

void CoursePlayerViewController::showOfflineCourseWares() {
    files()->clearPlaybackFilesCache();
    const auto pages = files()->offlineCourseWares(courseId_);
    applyPageLists(CoursewareModels::createWithPlaybackFileModelList(pages, DoodleMainManager::kWhiteBoardCount));
    // The board takes web addresses only from a page list; a downloaded lesson's pages are
    // files of its own folder, each placed on its page here, or the page shown first stays
    // empty until a page turn or a seek fetches it.
    for (const auto& page : pages)
        if (page && page->url())
            courseWareView_->changePageIdLocalCoursewareUrl(static_cast<std::int32_t>(page->pageId()),
                                                            CoursePlayerFiles::localPath(courseId_, page->fileName().value_or("")));
    downloadDoodleDatas();
    // initPlayer reads the voice address once the download has answered, so it has to be filled in
    // by then. Without a stored row the title and address stay as they were.
    if (auto video = files()->courseVideo(courseId_)) {
        labelTitle_->setText(video->title().value_or(""));
        audioUrlString_ = video->videoURL().value_or("");
    }
}

void CoursePlayerViewController::downloadDoodleDatas() {
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    // The voice waits for these: the page the board opens on, not the assistant's page 0.
    files()->fastDownload(files()->onlineFiles(courseId_, firstPageId_), [] {},
                          [weak](bool success, const std::string&) {
                              auto self = weak.lock();
                              if (!self || self->closed_) return;
                              // The strip goes after success and failure alike. The delay outlives
                              // this callback, so the screen is looked up again when it ends.
                              pf::DispatchQueue::main()->after(kToastFadeDelay, [weak] {
                                  if (auto later = weak.lock()) later->dismissToastView();
                              });
                              if (!success) {
                                  std::fprintf(stderr, "加载数据失败，请退出再重新进入回放\n");
                                  // Status 2 repeats only this download, since the page lists are
                                  // already on the board.
                                  self->showReplayView(2, "回放数据加载失败，请重试");
                                  return;
                              }
                              // The version file is among the files just fetched, so the check
                              // cannot come earlier. No player is made for a replay it refuses.
                              if (self->checkPlaybackVersion()) self->initPlayer();
                          });
}

bool CoursePlayerViewController::checkPlaybackVersion() {
    // A missing reader counts as an unsupported version. The alert's one item closes the screen.
    if (playbackManager_ && playbackManager_->isSuportCurrentPlaybackVersion()) return true;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    auto back = KVRFullAlertViewItem::initWithTextAndAction("返回", [weak] {
        if (auto self = weak.lock()) self->close();
    });
    KVRFullAlertView::initWithTextAndCancelItem("抱歉，当前版本不支持该回放", back)->show();
    return false;
}

void CoursePlayerViewController::initPlayer() {
    // A retry can arrive with an earlier player still alive; it is stopped and released before
    // another is made.
    clearVideo();
    std::string source = audioUrlString_;
    // A recording already on disk is played first, and its path skips the web address check below.
    if (playbackManager_ && playbackManager_->voiceIsExistWithUrl(audioUrlString_)) {
        source = playbackManager_->getAudioPathWithUrl(audioUrlString_);
    } else if (audioUrlString_.empty()) {
        // The service makes the lesson's voice after the class: online, asking again may
        // find it.
        std::fprintf(stderr, "回放没有录音\n");
        // Status 1 asks the service again, which may bring a new address. Offline the retry only
        // runs the data download, hence status 2.
        if (isOfflinePlay_)
            showReplayView(2, "回放录音缺失，请重新下载");
        else
            showReplayView(1, "回放录音尚未生成，请稍后重试");
        return;
    } else if (!ui::ImageDownloader::isLoadableURL(audioUrlString_)) {
        // Streamed only from a web address, as every download is: never a path or another
        // scheme a reply names.
        std::fprintf(stderr, "回放音频地址无效\n");
        showReplayView(2, "回放录音地址无效");
        return;
    }
    player_ = pf::AudioPlayer::playerWithPathOrUrl(source);
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    // The player belongs to the screen, so a strong pointer in its observers would form a cycle
    // and neither would be freed.
    player_->setStatusObserver([weak] {
        if (auto self = weak.lock()) self->playerItemStatusChanged();
    });
    player_->setLoadedTimeRangesObserver([weak] {
        if (auto self = weak.lock()) self->playerLoadedTimeRangesChanged();
    });
    player_->setDidPlayToEnd([weak] {
        if (auto self = weak.lock()) self->moviePlayDidEnd();
    });
}

void CoursePlayerViewController::playerItemStatusChanged() {
    if (!player_) return;
    if (player_->status() == pf::AudioPlayerItemStatus::ReadyToPlay) {
        buttonState_->setEnabled(true);
        const pf::MediaTime duration = player_->duration();
        // The division is done before the cast, so integer fields lose their fraction: 90500 at a
        // timescale of 1000 gives 90. An invalid duration counts as 0.
        totalSecond_ = duration.isValid() ? static_cast<double>(duration.value / duration.timescale) : 0;
        totalTime_ = convertTime(totalSecond_);
        labelTimeAll_->setText(totalTime_);
        // Takes the length worked out above, so it must follow it.
        customVideoSlider(totalSecond_);
        monitoringPlayback();
    } else if (player_->status() == pf::AudioPlayerItemStatus::Failed) {
        // The error text belongs to the player and has to be read before the player is released.
        std::fprintf(stderr, "回放音频无法播放:%s\n", player_->error().c_str());
        player_->invalidate();
        player_.reset();
        // Also when it failed part way: nothing plays from here, and the button says so.
        setButtonPlaying(false);
        buttonState_->setEnabled(false);
        // Audio that cannot be played is a data failure the user can retry or leave.
        showReplayView(2, "回放录音无法播放，请重试");
    }
}

void CoursePlayerViewController::playerLoadedTimeRangesChanged() {
    if (!player_) return;
    const double buffered = player_->loadedSeconds();
    const pf::MediaTime duration = player_->duration();
    // The length may not be known yet; dividing by it would give no usable share, so this report
    // is passed over.
    if (duration.value == 0) return;
    const double r = buffered / duration.seconds();
    // Written as a negated range so that a NaN share is turned away too. A little over 1 is let
    // through: 1.05 passes, 1.2 does not.
    if (!(r > 0 && r < 1.1)) return;
    progressViewVideo_->setProgress(static_cast<float>(r));
    if (r > kAutoPlayShare && isAutoPlay_) {
        // Cleared before playing, so later buffering reports cannot start the replay a second time
        // or undo a pause.
        isAutoPlay_ = false;
        buttonState_->setSelected(true);
        actionPlay(buttonState_);
        openAtFirstRecord();
    }
    // Runs on each accepted report, so a player that stopped for lack of data is told to go on
    // while the button still shows playing.
    if (buttonShowsPlaying()) player_->play();
}

void CoursePlayerViewController::openAtFirstRecord() {
    if (!playbackManager_) return;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    playbackManager_->asyncGetFirstRecordTsCompleteBlock([weak](std::optional<std::uint64_t> first) {
        auto self = weak.lock();
        // The answer comes later, so everything is checked again: the screen may be closed, the
        // player released or the user may have paused. A lesson without records gives no value and
        // starts at 0.
        if (!self || self->closed_ || !first || !self->player_ || !self->buttonShowsPlaying()) return;
        // A teacher who entered late leaves minutes of silence on the first page: the replay
        // starts where the lesson's records do, on the lesson's own time line, the seek bar
        // still reaching back to its start. Unless the user moved it meanwhile.
        const double second = std::floor(static_cast<double>(*first) / 1000);
        // Nothing is skipped when the silence is short or when the first record lies at or beyond
        // the end of the audio.
        if (second < kOpenAtFirstRecordSeconds || second >= self->totalSecond_ ||
            self->player_->currentTime().seconds() > kOpenAtFirstRecordSeconds || self->seekCount_ > 0)
            return;
        self->sliderVideo_->setValueAnimated(static_cast<float>(second), true);
        // The board follows only when the audio has really arrived: for second 185 it is asked for
        // time 185000. A seek that was broken off leaves the board alone.
        self->seekPlayerTo(second, [weak, second](bool finished) {
            auto later = weak.lock();
            if (!later || later->closed_ || !finished) return;
            later->dragSliderWithTimeStamp(static_cast<std::uint64_t>(second) * 1000);
        });
    });
}

// ---- Overlays ----

void CoursePlayerViewController::showToastView() {
    // Only one strip is kept; without this an earlier one would stay on screen with nothing left
    // pointing to it.
    if (toastView_) toastView_->dismissImmediately();
    toastView_ = KVRToastView::create();
    // Beside the floating chat, whose newest line sits at the strip's height: over it the
    // strip would hide the line of the moment the seek lands on.
    toastView_->showInView(nullptr, kFloatingChatWidth);
}

void CoursePlayerViewController::dismissToastView() {
    if (toastView_) toastView_->dismiss();
}

// The status picks what a retry does: 1 loads everything again, 2 fetches the data files, 3
// repeats the seek to replayTimeStamp_ and 4 shows the page of replayCommandModel_ again. Status 1
// hides the cancel button. A second failure replaces the overlay of the first.
void CoursePlayerViewController::showReplayView(std::uint64_t status, const std::string& reason) {
    setBoardLoadingHidden(false);
    if (rePlayView_) rePlayView_->dismissImmediately();
    rePlayView_ = KVRReplayView::create();
    // An empty reason leaves the overlay's own text in place.
    if (!reason.empty() && rePlayView_->descLabel()) rePlayView_->descLabel()->setText(reason);
    rePlayView_->setDelegate(std::static_pointer_cast<KVRReplayViewDelegate>(sharedAs<CoursePlayerViewController>()));
    rePlayView_->cancelBut()->setHidden(status == 1);
    rePlayView_->setStatusNumber(status);
    rePlayView_->showInView(nullptr);
}

void CoursePlayerViewController::refreshClick(const std::shared_ptr<ui::Button>&) {
    if (!rePlayView_) return;
    const std::uint64_t status = rePlayView_->statusNumber();
    rePlayView_->dismissImmediately();
    // Has to come before the retry: getOnlinePlaybackFiles shows the loading view again at once,
    // and hiding it afterwards would take away the new one.
    setBoardLoadingHidden(true);
    switch (status) {
        case 1: getOnlinePlaybackFiles(); break;
        case 2: downloadDoodleDatas(); break;
        case 3: dragSliderWithTimeStamp(replayTimeStamp_); break;
        case 4:
            if (replayCommandModel_) playCurrentPage(replayCommandModel_);
            break;
        default: break;
    }
}

// Gives up the retry but leaves the screen open as it is.
void CoursePlayerViewController::cancelClick(const std::shared_ptr<ui::Button>&) { setBoardLoadingHidden(true); }

// ---- Orientation ----

void CoursePlayerViewController::setFullScreen() {
    // Setting a value the device already has would be no change, so the orientation is first moved
    // to -1 and then to 3.
    ui::Device::currentDevice().setOrientationValue(-1);
    // 24 is 8 + 16, the two landscape bits. The mask is widened before the turn, so that landscape
    // is allowed when it is asked for.
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(24);
    ui::Device::currentDevice().setOrientationValue(3);
}

void CoursePlayerViewController::setNormalScreen() {
    // The detour through -1 is needed only when the value is already 1, as setting it again would
    // change nothing.
    if (ui::Device::currentDevice().orientationValue() == 1) ui::Device::currentDevice().setOrientationValue(-1);
    SupportedInterfaceOrientations::sharedInstance().setOrientationMask(2);
    ui::Device::currentDevice().setOrientationValue(1);
}

void CoursePlayerViewController::viewWillTransitionToSizeWithTransitionCoordinator(
    ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    BaseViewController::viewWillTransitionToSizeWithTransitionCoordinator(size, coordinator);
    // The new size decides the orientation: 844 by 390 gives 3, 390 by 844 gives 1, and a square
    // counts as 1.
    willRotateToInterfaceOrientationDuration(
        static_cast<ui::InterfaceOrientation>(size.width > size.height ? 3 : 1), 0);
}

void CoursePlayerViewController::willRotateToInterfaceOrientationDuration(ui::InterfaceOrientation orientation,
                                                                          double) {
    // Values 1 and 2 are the portrait ones, so only a turn to landscape changes the constraints
    // and reloads the board.
    if (static_cast<long>(orientation) <= 2) return;
    // The width rule goes before the height rule is added, so the two never compete for the
    // board's size.
    ui::LayoutConstraint::deactivateConstraints(arrayConstraintVertical_);
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    pf::DispatchQueue::main()->after(0.1, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->view()->addConstraints(self->arrayConstraint_);
        // The board is reloaded after its constraints are in place, a moment after the turn began.
        self->courseWareView_->reloadData();
    });
}

// ---- Closing ----

void CoursePlayerViewController::close() {
    // The logout notice, the version alert and other callers may each get here; only the first
    // call does anything.
    if (closed_) return;
    // Set before the transfers are cancelled, so a download that answers with a failure because of
    // it does not bring up a retry overlay.
    closed_ = true;
    files()->cancelScreenTransfers();
    view()->setHidden(true);
    clearVideo();
    if (coursePlayerTurnsScreen()) setNormalScreen();
    if (toastView_) toastView_->dismissImmediately();
    if (rePlayView_) rePlayView_->dismissImmediately();
    dismissViewControllerAnimatedCompletion(false);
}

void CoursePlayerViewController::clearVideo() {
    if (!player_) return;
    player_->pause();
    // The time observer is taken off while its player still exists, and the flag keeps it from
    // being removed twice.
    if (needRemoveTimeObserver_) {
        player_->removeTimeObserver(playbackTimeObserver_);
        needRemoveTimeObserver_ = false;
    }
    player_->invalidate();
    // The null pointer is what the player callbacks and a repeated clearVideo test, so both then
    // do nothing.
    player_.reset();
}

}  // namespace kvr
