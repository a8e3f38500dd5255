#pragma once
// The replay of one finished lesson, shown modally: the lesson's recorded audio plays and
// its clock is the lesson's timeline; the board commands and chat lines recorded in class
// are read back from the replay files and applied in step to a courseware board and a
// floating chat in replay mode. Loads online (the server's replay description) or from a
// downloaded lesson. Everything here runs on the main queue.

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Base/Playback/KVRReplayView.h"
#include "Platform/UI/Geometry.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/TableView.h"

namespace pf {
class AudioPlayer;
struct MediaTime;
}  // namespace pf

namespace ui {
class Button;
class Label;
class LayoutConstraint;
class PanGestureRecognizer;
class ProgressView;
class Slider;
}  // namespace ui

namespace kvr {

class CourseChat;
class CoursePlayerFiles;
class CourseWareView;
class CoursewareModels;
class KVRChatView;
class KVRToastView;
class PlaybackDoodleBaseModel;
class PlaybackDoodleCommandModel;
class PlaybackManager;
class PlayerPanButton;

class CoursePlayerViewController : public BaseViewController,
                                   public KVRReplayViewDelegate,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    static constexpr double kSyncInterval = 0.2;
    static constexpr double kToastFadeDelay = 2.0;
    static constexpr double kAutoPlayShare = 0.05;
    static constexpr std::uint64_t kPanNone = ~std::uint64_t{0};
    // The floating chat's width, from the screen's leading edge.
    static constexpr double kFloatingChatWidth = 222;

    // `isOfflinePlay`: play the downloaded files instead of the server's.
    static std::shared_ptr<CoursePlayerViewController> initWithCourseIsOfflinePlay(const std::string& courseId,
                                                                                  bool isOfflinePlay);
    static std::shared_ptr<CoursePlayerViewController> initWithCourse(const std::string& courseId) {
        return initWithCourseIsOfflinePlay(courseId, false);
    }
    ~CoursePlayerViewController() override;

    KVR_CLASS_NAME(CoursePlayerViewController)

    const std::string& courseId() const { return courseId_; }
    bool isOfflinePlay() const { return isOfflinePlay_; }

    // ---- Life cycle ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewWillTransitionToSizeWithTransitionCoordinator(
        ui::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    // ---- Loading ----
    void getData() { getOnlinePlaybackFiles(); }
    void getOnlinePlaybackFiles();
    void showOfflineCourseWares();
    void downloadDoodleDatas();
    bool checkPlaybackVersion();
    void initPlayer();
    void showToastView();
    void dismissToastView();
    // `reason` (when given) says what failed, over the overlay's courseware text.
    void showReplayView(std::uint64_t status, const std::string& reason = "");
    void refreshClick(const std::shared_ptr<ui::Button>& sender) override;
    void cancelClick(const std::shared_ptr<ui::Button>& sender) override;
    void close();
    void clearVideo();
    void setFullScreen();
    void setNormalScreen();
    void willRotateToInterfaceOrientationDuration(ui::InterfaceOrientation orientation,
                                                  double duration) override;

    // ---- Timeline ----
    void monitoringPlayback();
    void playbackDataByIntervalWithTimeStamp(std::int64_t ms);
    // One board read up to `ms`, its answer dropped while a seek lands.
    void readBoardUntil(std::uint64_t ms);
    // A seek's page is drawn: the play goes on, and the board reads on to the clock's moment.
    void seekLanded();
    // The first start moves to the lesson's first record when it comes this late or later.
    static constexpr double kOpenAtFirstRecordSeconds = 5;
    void openAtFirstRecord();
    void receiveCourseList(const std::vector<std::shared_ptr<PlaybackDoodleBaseModel>>& list);
    void receiveCourseModel(const std::shared_ptr<PlaybackDoodleBaseModel>& model);
    void playCurrentPage(const std::shared_ptr<PlaybackDoodleCommandModel>& record);
    void playNearPages(std::uint64_t pageId);
    void receiveChatList(const std::vector<std::shared_ptr<CourseChat>>& list);
    void dragSliderWithTimeStamp(std::uint64_t ms);
    void moviePlayDidEnd();

    // ---- Controls ----
    void setTools();
    void showTools();
    void hideTools();
    void actionPlay(const std::shared_ptr<ui::Button>& sender);
    void videoSlierChangeValue();
    void videoSlierChangeValueEnd();
    // A held thumb is not moved by the clock. The slider stays enabled: a disabled one
    // drops the touch it is tracking, so the drag would neither move nor seek.
    void sliderTouchDown();
    void sliderTouchUp();
    bool isSliderHeld() const { return sliderHeld_; }
    void videoSlierClick(ui::Float x);
    void pan(ui::PanGestureRecognizer& recognizer);
    void customVideoSlider(double durationSeconds);
    static std::string convertTime(double seconds);
    // The pan direction from its translation: fixed once decided (see pan).
    static std::uint64_t determineCameraDirectionIfNeeded(std::uint64_t direction, ui::Point translation);
    void setSeekTimeIsBack(std::int64_t step, bool back);
    void endSeekTime();
    void setVolume(double step);
    void setBrightness(double step);
    void receiveChatModel(const std::shared_ptr<CourseChat>& chat);

    // ---- Download button ----
    void checkVideoDownloadStatus();
    void actionDownload();
    void reqeustCourseVideoInfo();

    // ---- Table of chat lines ----
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;

    // ---- State, for the owner and tests ----
    const std::shared_ptr<PlaybackManager>& playbackManager() const { return playbackManager_; }
    const std::shared_ptr<pf::AudioPlayer>& player() const { return player_; }
    const std::string& audioUrlString() const { return audioUrlString_; }
    double totalSecond() const { return totalSecond_; }
    const std::string& totalTime() const { return totalTime_; }
    double currentSecond() const { return currentSecond_; }
    bool isAutoPlay() const { return isAutoPlay_; }
    bool isPlayEnd() const { return isPlayEnd_; }
    bool isSeekingPlayback() const { return isSeekingPlayback_; }
    // Seeks of the voice let go and not yet done on the player's thread: the board's seek
    // starts when each is done.
    int audioSeeksPending() const { return audioSeeksPending_; }
    std::uint64_t totalCourseCount() const { return totalCourseCount_; }
    bool showTool() const { return showTool_; }
    std::uint64_t direction() const { return direction_; }
    const std::shared_ptr<KVRToastView>& toastView() const { return toastView_; }
    const std::shared_ptr<KVRReplayView>& rePlayView() const { return rePlayView_; }
    const std::shared_ptr<CourseWareView>& courseWareView() const { return courseWareView_; }
    const std::shared_ptr<ui::View>& viewContainer() const { return viewContainer_; }
    const std::shared_ptr<KVRChatView>& chatView() const { return chatView_; }
    const std::shared_ptr<PlayerPanButton>& buttonBg() const { return buttonBg_; }
    const std::shared_ptr<ui::View>& viewTop() const { return viewTop_; }
    const std::shared_ptr<ui::View>& viewBottom() const { return viewBottom_; }
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }
    const std::shared_ptr<ui::Label>& labelTitle() const { return labelTitle_; }
    const std::shared_ptr<ui::Button>& buttonState() const { return buttonState_; }
    const std::shared_ptr<ui::Label>& labelTimeNow() const { return labelTimeNow_; }
    const std::shared_ptr<ui::Label>& labelTimeAll() const { return labelTimeAll_; }
    const std::shared_ptr<ui::ProgressView>& progressViewVideo() const { return progressViewVideo_; }
    const std::shared_ptr<ui::Slider>& sliderVideo() const { return sliderVideo_; }
    const std::shared_ptr<ui::Button>& buttonDownload() const { return buttonDownload_; }
    const std::vector<std::shared_ptr<CourseChat>>& chatDataSource();
    double systemVolume() const { return volume_; }
    // Whether this build is the phone edition ("KVRTAVPhone").
    static bool isPhoneEdition();

    // What the player reports; the screen hears it through these.
    void playerItemStatusChanged();
    void playerLoadedTimeRangesChanged();

protected:
    CoursePlayerViewController() = default;

private:
    void initUI();
    void initContainer();
    void initChat();
    void initButtonBg();
    void initToolTop();
    void initToolBottom();
    void layoutBottomBar();
    void applyPageLists(const std::shared_ptr<CoursewareModels>& lists);
    void setBoardLoadingHidden(bool hidden);
    void drawStrokes(const std::vector<std::shared_ptr<class DoodleAction>>& strokes);
    bool isWhiteBoardPage(std::int64_t pageId) const;
    bool buttonShowsPlaying() const;
    void setButtonPlaying(bool playing);
    void seekPlayerTo(double seconds, std::function<void(bool)> done);
    std::function<void()> pageFetchBegin();
    std::uint64_t currentMs() const;
    bool isPad() const;
    std::shared_ptr<CoursePlayerFiles> files() const;
    std::weak_ptr<CoursePlayerViewController> weakSelf();

    std::string courseId_;
    bool isOfflinePlay_ = false;
    std::shared_ptr<PlaybackManager> playbackManager_;
    std::string audioUrlString_;
    std::shared_ptr<pf::AudioPlayer> player_;
    std::uint64_t playbackTimeObserver_ = 0;
    bool needRemoveTimeObserver_ = false;
    double totalSecond_ = 0;
    std::string totalTime_ = "00:00";
    double currentSecond_ = 0;
    bool isAutoPlay_ = false;
    bool isPlayEnd_ = false;
    // The thumb is held: the clock leaves the slider where the finger puts it.
    bool sliderHeld_ = false;
    bool isSeekingPlayback_ = false;
    // Counts the seeks: the board takes only the latest seek's moment.
    std::uint64_t seekCount_ = 0;
    // Audio seeks asked and not yet completed; the board is not read meanwhile.
    int audioSeeksPending_ = 0;
    std::uint64_t totalCourseCount_ = 0;
    std::uint64_t firstPageId_ = 0;
    std::uint64_t replayTimeStamp_ = 0;
    std::shared_ptr<PlaybackDoodleCommandModel> replayCommandModel_;
    std::shared_ptr<KVRToastView> toastView_;
    std::shared_ptr<KVRReplayView> rePlayView_;
    std::shared_ptr<ui::View> viewContainer_;
    std::shared_ptr<CourseWareView> courseWareView_;
    std::shared_ptr<KVRChatView> chatView_;
    std::shared_ptr<PlayerPanButton> buttonBg_;
    std::shared_ptr<ui::View> viewTop_, viewBottom_;
    std::shared_ptr<ui::Button> buttonClose_, buttonState_, buttonDownload_;
    std::shared_ptr<ui::Label> labelTitle_, labelTimeNow_, labelTimeAll_;
    std::shared_ptr<ui::ProgressView> progressViewVideo_;
    std::shared_ptr<ui::Slider> sliderVideo_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> arrayConstraint_, arrayConstraintVertical_;
    std::vector<std::shared_ptr<ui::LayoutConstraint>> bottomBarConstraints_;
    std::vector<std::shared_ptr<CourseChat>> chatDataSource_;
    bool showTool_ = true;
    std::uint64_t direction_ = kPanNone;
    ui::Point startPoint_{}, startLocationPoint_{};
    double volume_ = 0.5;
    bool closed_ = false;
    // The lesson's files are being asked for the download button.
    bool downloadAsked_ = false;
};

}  // namespace kvr
