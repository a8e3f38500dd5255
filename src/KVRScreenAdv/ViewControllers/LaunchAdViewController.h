#pragma once
// The launch advertisement: the root screen of the window while an ad is shown on start-up.
// The launch image fills the screen; the ad picture lies over its upper part with a skip
// button that counts down. The ad ends by its countdown, a skip, a tap on the ad, or the
// data wait running out before a picture arrives; the finish callback runs exactly once.
// Both one-second timers tick on the background queue and handle every tick on the main
// queue; a ticking timer keeps the screen alive until it is cancelled.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UI/Geometry.h"
#include "Platform/UI/ViewController.h"

namespace pf {
class Timer;
}

namespace ui {
class Button;
class GestureRecognizer;
class Image;
class ImageView;
class Window;
}  // namespace ui

namespace kvr {

class LaunchAdViewController : public ui::ViewController {
public:
    using SetAdImage = std::function<void(LaunchAdViewController& screen)>;
    using ShowFinish = std::function<void()>;
    using Completed = std::function<void(const std::shared_ptr<ui::Image>& image, const std::string& url)>;
    using Click = std::function<void()>;

    // Creates the screen, makes it the window's root at once, then calls `setAdImage`.
    static std::shared_ptr<LaunchAdViewController> showWithAdFrameSetAdImageShowFinish(
        const ui::Rect& adFrame, SetAdImage setAdImage, ShowFinish showFinish);
    // The screen with its launch image in place and the data wait running.
    static std::shared_ptr<LaunchAdViewController> initWithFrameShowFinish(const ui::Rect& adFrame,
                                                                           ShowFinish showFinish);
    ~LaunchAdViewController() override;

    // Values below 1 count as 1; the data wait starts again from the new value.
    void setNoDataDuration(long seconds);
    // Refused (the data wait then ends the screen) after the finish or for an address that
    // does not begin with "http"; otherwise requests the picture into the ad view.
    void setImageUrlDurationSkipTypeOptionsCompletedClick(const std::string& url, long duration, long skipType,
                                                          long options, Completed completed, Click click);
    void setImageUrlDurationSkipTypeBtnPositionOptionsCompletedClick(const std::string& url, long duration,
                                                                     long skipType, long btnPosition, long options,
                                                                     Completed completed, Click click);
    // Shows the ad image and the skip button with its countdown.
    void setupAdImgViewAndSkipButton();
    // Ends the ad with a short transition; the finish callback runs once.
    void remove();

    void setSkipBtnPosition(long position);
    void setAdFrame(const ui::Rect& frame);

    // Maintenance of the picture cache.
    static void clearDiskCache();
    static float imagesCacheSize();

    // --- State (read by the shell and tests) ---
    const ui::Rect& adFrame() const { return adFrame_; }
    long noDataDuration() const { return noDataDuration_; }
    long duration() const { return duration_; }
    long skipType() const { return skipType_; }
    long skipBtnPosition() const { return skipBtnPosition_; }
    bool isShowFinish() const { return isShowFinish_; }
    bool isClick() const { return isClick_; }
    // Built on first use.
    const std::shared_ptr<ui::ImageView>& launchImgView();
    const std::shared_ptr<ui::ImageView>& adImgView() { return adImgView_; }
    const std::shared_ptr<ui::Button>& skipButton();
    bool hasSkipButton() const { return skipButton_ != nullptr; }
    // Ticks of either timer handled on the main queue so far.
    std::uint64_t handledTicks() const { return handledTicks_.load(); }
    bool isTimerRunning() const { return noDataTimer_ != nullptr || skipButtonTimer_ != nullptr; }

    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void skipAction();
    void tapAction(ui::GestureRecognizer& recognizer);
    void skipButtonTitleWithDuration(long duration);

    // The launch image for "Portrait" or "Landscape"; none when the app has none.
    static std::shared_ptr<ui::Image> launchImageWithType(const std::string& type);
    static std::shared_ptr<ui::Image> getLaunchImage();

protected:
    LaunchAdViewController() = default;

private:
    void imageUrlError(const std::string& url);
    void animateStart();
    void startNoDataDispath_tiemr();
    void startSkipButtonTimer();
    void cancelNoDataTimer();
    void cancelSkipButtonTimer();
    void noDataTick();
    void skipButtonTick();
    // A one-second timer ticking at once on the background queue; `tick` runs on the main queue.
    std::shared_ptr<pf::Timer> startTimer(void (LaunchAdViewController::*tick)());
    ui::Rect skipButtonFrame() const;
    static std::shared_ptr<ui::Window> appWindow();

    ui::Rect adFrame_;
    long noDataDuration_ = 3;
    long noDataCounter_ = 0;
    long duration_ = 0;
    long skipType_ = 0;
    long skipBtnPosition_ = 1;
    std::shared_ptr<ui::ImageView> launchImgView_;
    std::shared_ptr<ui::ImageView> adImgView_;
    std::shared_ptr<ui::Button> skipButton_;
    std::shared_ptr<pf::Timer> noDataTimer_;
    std::shared_ptr<pf::Timer> skipButtonTimer_;
    ShowFinish showFinishBlock_;
    Click clickBlock_;
    bool isShowFinish_ = false;
    bool isClick_ = false;
    std::atomic<std::uint64_t> handledTicks_{0};
};

}  // namespace kvr
