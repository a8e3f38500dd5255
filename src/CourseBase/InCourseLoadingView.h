#pragma once
// The overlay that covers the window while the classroom joins a lesson: an animated
// picture, a bar that creeps towards targets the classroom raises, a percentage and a stage
// text; or one of seven error screens with a single button. The bar shows no measurement:
// it climbs 1 % a tick (200 ms, 20 ms in fast mode) and rests at the current target.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/View.h"
#include "PublicUIClass/Progress/RLProgressView.h"

namespace pf {
class DispatchQueue;
class Timer;
}  // namespace pf

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class InCourseLoadingView : public ui::View, public RLProgressViewDelegate {
public:
    // What the overlay shows now.
    enum class Screen { Loading, NetworkError, CourseError };

    static std::shared_ptr<InCourseLoadingView> create() { return ui::make<InCourseLoadingView>(); }
    ~InCourseLoadingView() override;

    // The target of the bar, 0 to 1 (1 complete).
    double progress() const { return progress_; }
    void setProgress(double progress) { progress_ = progress; }
    // The entry time-out in seconds; 0 reads as 40 (and stores it).
    unsigned long timeout();
    void setTimeout(unsigned long seconds) { timeout_ = seconds; }

    void setReturnClickBlock(std::function<void(const std::shared_ptr<ui::Button>&)> block) {
        returnClickBlock_ = std::move(block);
    }
    void setTimeoutBlock(std::function<void()> block) { timeoutBlock_ = std::move(block); }
    void setCompleteBlock(std::function<void()> block) { completeBlock_ = std::move(block); }

    // Over `view`, or over the key window when none; nothing when it is the view the
    // overlay was last shown in.
    void showInView(const std::shared_ptr<ui::View>& view);
    // Fast ticks; at the next arrival at the target normal speed returns and `next` (when
    // above 0 and the target is not 1) becomes the target.
    void addSpeedTimer(double next);
    // Runs the bar fast to 1; the overlay then completes.
    void completeProgress();
    // Stops the watch and both timers, fades out over 0.5 s and leaves its parent.
    void dismiss();

    void displayNetworkErrorUI();
    void displayErrorUI();
    void displayGetCourseFilesErrorUI();
    void displayNoCourseFilesErrorUI();
    void displayNoMicrophoneErrorUI();
    void displayOffCourseErrorUI();
    void displayCourseSessionExpireErrorUI();

    void getProgressFrame(const ui::Rect& frame) override;

    // Puts the overlay in front of its view's other subviews (a classroom presented over it).
    void comeToFront();
    // Dismissed by its owner, its button or its completion: it shows nothing any more.
    bool isDismissed() const { return dismissed_; }

    // Where the ticks have moved the bar (the bar's own value).
    double displayedProgress() const;
    Screen screen() const { return screen_; }
    bool isTicking() const { return progressSourceTimer_ != nullptr; }
    bool isFastMode() const { return isAddSpeedStatus_; }
    // Seconds between ticks now: 0.2, or 0.02 in fast mode.
    double tickInterval() const { return isAddSpeedStatus_ ? 0.02 : 0.2; }
    // Tick work done on the main queue so far (tests wait for the queue hop with it).
    std::uint64_t handledTicks() const { return handledTicks_; }
    // The queue the tick source fires on: the default-priority global queue unless set
    // before showing (tests give the main queue so that ticks follow the virtual clock).
    void setTickQueue(std::shared_ptr<pf::DispatchQueue> queue) { tickQueue_ = std::move(queue); }
    const std::shared_ptr<ui::View>& parentView() const { return parentView_; }

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& loadingImgView() const { return loadingImgView_; }
    const std::shared_ptr<RLProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& progressLabel() const { return progressLabel_; }
    const std::shared_ptr<ui::Label>& descLabel() const { return descLabel_; }
    const std::shared_ptr<ui::View>& errorContainerView() const { return errorContainerView_; }
    const std::shared_ptr<ui::ImageView>& errorImgView() const { return errorImgView_; }
    const std::shared_ptr<ui::Label>& errorTitleLabel() const { return errorTitleLabel_; }
    const std::shared_ptr<ui::Label>& errorDescLabel() const { return errorDescLabel_; }
    const std::shared_ptr<ui::Button>& errorButton() const { return errorButton_; }
    const std::shared_ptr<pf::Timer>& progressSourceTimer() const { return progressSourceTimer_; }
    const std::shared_ptr<pf::Timer>& timeoutTimer() const { return timeoutTimer_; }

    // The stage text for a bar value.
    static std::string stageTextForProgress(double value);

    void layoutSubviews() override;

protected:
    InCourseLoadingView() = default;
    void init() override;

private:
    void initUI();
    void createLoadingContainerView();
    void createErrorContainerView();
    void startProgressTimer();
    void armProgressTimer(double interval);
    void tick(const std::shared_ptr<double>& displayed);
    void stopTimer();
    void subSpeedTimer();
    void timeoutCounter();
    void stopTimeoutCounter();
    void giveProgressText();
    void listenNetworkStatus();
    void removeListenNetworkStatus();
    void reachabilityChanged(const pf::Notification& note);
    void setNetworkErrorUI();
    void setCourseErrorUI(const std::string& title, const std::string& desc, const std::string& button);
    void errorButtonClick(const std::shared_ptr<ui::Button>& button);
    void layoutLoadingGroup();
    void layoutErrorGroup();

    double progress_ = 0;
    unsigned long timeout_ = 0;
    std::function<void(const std::shared_ptr<ui::Button>&)> returnClickBlock_;
    std::function<void()> timeoutBlock_;
    std::function<void()> completeBlock_;

    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> loadingImgView_;
    std::shared_ptr<RLProgressView> progressView_;
    std::shared_ptr<ui::Label> progressLabel_;
    std::shared_ptr<ui::Label> descLabel_;
    std::shared_ptr<ui::View> errorContainerView_;
    std::shared_ptr<ui::ImageView> errorImgView_;
    std::shared_ptr<ui::Label> errorTitleLabel_;
    std::shared_ptr<ui::Label> errorDescLabel_;
    std::shared_ptr<ui::Button> errorButton_;
    std::shared_ptr<pf::Timer> progressSourceTimer_;
    std::shared_ptr<pf::Timer> timeoutTimer_;

    std::shared_ptr<ui::View> parentView_;
    bool isAddSpeedStatus_ = false;
    double nextTargetProgress_ = 0;
    std::uint64_t timeoutIncrease_ = 0;
    // The displayed value of the running tick source; shared by its ticks and re-arms.
    std::shared_ptr<double> displayed_;
    std::shared_ptr<pf::DispatchQueue> tickQueue_;
    std::uint64_t handledTicks_ = 0;
    bool listening_ = false;
    Screen screen_ = Screen::Loading;
    bool dismissed_ = false;
};

}  // namespace kvr
