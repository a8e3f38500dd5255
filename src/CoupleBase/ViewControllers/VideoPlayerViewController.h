/*
 * Declares one controller that joins three sets of delegate callbacks, from the slider bar, the
 * resume prompt and the guide, to a single player manager. Set the public inputs first; loading
 * the view then creates the manager and the subviews, and the callbacks work on those. Gestures
 * and playback meet in toolsView_: a gesture writes the wanted time there and seekToTime reads it
 * back, while dragging_ keeps progress updates from overwriting it. The timers are independent of
 * each other and cover hiding the bars, saving the position and removing the prompt.
 */
#pragma once
// The full-screen landscape player of one course video (an address or a local path): top
// bar with back and title, the picture, the bottom control bar; bars hide 5 s after the
// last touch; resume from the last position, first-use guide, pause on a lost network,
// ask before mobile data, position saved every 5 s, download for offline viewing.

#include <cstdint>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/Foundation/Date.h"
#include "PublicUIClass/Player/KVRPlayerControllView.h"
#include "PublicUIClass/Player/KVRPlayerGuideView.h"
#include "PublicUIClass/Player/KVRPlayerHistoryView.h"
#include "PublicUIClass/Player/KVRPlayerSliderView.h"

namespace pf {
class MediaPlayerView;
class Timer;
}  // namespace pf
namespace ui {
class GestureRecognizer;
}

namespace kvr {

class CourseVideoModel;
class VideoPlayerManager;

// Must be owned by a shared pointer, since its callbacks and delegate links are made from one.
// create() provides that, and the protected constructor rules out direct construction.
class VideoPlayerViewController : public BaseViewController,
                                  public KVRPlayerSliderViewDelegate,
                                  public KVRPlayerHistoryViewDelegate,
                                  public KVRPlayerGuideViewDelegate {
public:
    static std::shared_ptr<VideoPlayerViewController> create() { return ui::make<VideoPlayerViewController>(); }
    ~VideoPlayerViewController() override;

    // Pan directions.
    static constexpr int kDirectionNone = -1;
    // The values are separate bits, but the code compares them for equality and does not combine
    // them.
    static constexpr int kDirectionRight = 1;
    static constexpr int kDirectionLeft = 2;
    static constexpr int kDirectionUp = 4;
    static constexpr int kDirectionDown = 8;

    // Inputs, set before the view loads.
    std::string courseId;
    std::string titleStr;
    // The value 1 hides the download button. The number is also sent with the play report.
    std::int64_t type = 0;
    // Serves as the key for the saved position and for finding cached or downloaded files, as well
    // as being the source to play.
    std::string videoURLString;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void dismissViewControllerBlcok(std::function<void()> completion);
    ui::Float heightForSelf() const;
    ui::Float widthForSelf() const;

    // Controls.
    void sliderViewPauseBtnClicked(ui::Button& button) override;
    void sliderViewDownloadClicked(ui::Button& button) override;
    void sliderViewSliderBeginDraped(VideoPlayProgressView& slider) override;
    void sliderViewSliderDraped(VideoPlayProgressView& slider) override;
    void sliderViewSliderEndDraped(VideoPlayProgressView& slider) override;
    void historyViewContinueBtnClicked(ui::Button& button) override;
    void guideViewDismiss() override;
    void singleTapAction(ui::GestureRecognizer& recognizer);
    void handlePan(ui::GestureRecognizer& recognizer);
    // Returns the direction without storing it; handlePan keeps the result in direction_.
    int determineCameraDirectionIfNeeded(ui::Point translation);
    void hiddenViewIfNotTouchAfterAMoment();
    void showViewIfNeed();
    // The pan and slider handlers pass 2 for a forward move and 3 for a backward one.
    void setseekToTimeUI(unsigned kind);
    // Seeks to the time shown on toolsView_, so set that first.
    void seekToTime();
    void setVolume(double volume);
    void networkChanged(std::int64_t status);

    // Download from the player.
    void handleDownloadBtn();
    void reqeustCourseVideoInfo();
    // Expects a model that is already in the database, because it updates the record rather than
    // inserting it.
    void addNewDownloadTask(const std::shared_ptr<CourseVideoModel>& model);

    const std::shared_ptr<VideoPlayerManager>& playerManager();
    const std::shared_ptr<ui::View>& navigationView() const { return navigationView_; }
    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<ui::View>& recognizerView() const { return recognizerView_; }
    const std::shared_ptr<KVRPlayerSliderView>& toolsView() const { return toolsView_; }
    const std::shared_ptr<KVRPlayerControllView>& controllView() const { return controllView_; }
    const std::shared_ptr<KVRPlayerHistoryView>& historyView() const { return historyView_; }
    const std::shared_ptr<KVRPlayerGuideView>& guideView() const { return guideView_; }
    const std::shared_ptr<pf::Timer>& playHistoryTimer() const { return playHistoryTimer_; }
    bool dragging() const { return dragging_; }
    int direction() const { return direction_; }
    std::int64_t playTime() const { return playTime_; }
    bool alertViewShow() const { return alertViewShow_; }
    // True while a hide is pending, not when the bars are hidden.
    bool hideScheduled() const;

protected:
    VideoPlayerViewController() = default;
    void init() override;

private:
    void closeWithToast();
    void playerChanged(const std::string& key);
    void buildViews();
    void showGuideViewIfNeed();
    void scheduleHide();
    void cancelHide();
    void firePlayHistoryTimer();
    void showLoading();
    void requestStaticVideoReplayCount();
    std::shared_ptr<KVRPlayerHistoryView> makeHistoryView();
    std::weak_ptr<VideoPlayerViewController> weakSelf();

    // Empty until playerManager() is first called. Clean-up code tests this pointer directly to
    // avoid creating a manager.
    std::shared_ptr<VideoPlayerManager> playerManager_;
    std::shared_ptr<pf::MediaPlayerView> playerView_;
    std::shared_ptr<ui::View> navigationView_;
    std::shared_ptr<ui::Label> titleLbl_;
    std::shared_ptr<ui::View> recognizerView_;
    std::shared_ptr<KVRPlayerSliderView> toolsView_;
    std::shared_ptr<KVRPlayerControllView> controllView_;
    // Also marks that the stored position has been used, so it is not cleared when the prompt
    // disappears.
    std::shared_ptr<KVRPlayerHistoryView> historyView_;
    std::shared_ptr<KVRPlayerGuideView> guideView_;
    std::shared_ptr<pf::Timer> playHistoryTimer_;
    std::shared_ptr<pf::Timer> hideTimer_;
    std::shared_ptr<pf::Timer> historyRemoveTimer_;
    pf::Date beginTime_;
    std::int64_t playTime_ = 0;
    // Fixed for the rest of a pan once it is recognised; the next pan resets it.
    int direction_ = kDirectionNone;
    bool dragging_ = false;
    // Translation at the start of the pan, not a position on the screen.
    ui::Point startPoint_;
    // Bar time in seconds when the pan began. Each move is computed from it, so rounding does not
    // build up.
    std::int64_t startTime_ = 0;
    // Set while the mobile data question is open, to keep a second one from appearing.
    bool alertViewShow_ = false;
    bool observing_ = false;
    bool reported_ = false;
};

}  // namespace kvr
