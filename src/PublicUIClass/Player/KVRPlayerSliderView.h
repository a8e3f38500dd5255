/*
 * Declares the bar and the interface for its taps and drags. The bar sits between two delegates:
 * it implements the progress view's interface to receive drags, and reports them through its own
 * with the progress view attached, so the observer can read the value there. It does not control
 * playback itself.
 */
#pragma once
// The player's bottom bar: play/pause, the position, the progress bar, the length and the
// download button. Positions are whole seconds; every tap and drag step goes to the delegate.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Player/VideoPlayProgressView.h"

namespace kvr {

// Each method has an empty default, so an observer overrides just the events it needs. The button
// or progress view passed in already carries the state after the action.
class KVRPlayerSliderViewDelegate {
public:
    virtual ~KVRPlayerSliderViewDelegate() = default;
    virtual void sliderViewPauseBtnClicked(ui::Button& /*button*/) {}
    virtual void sliderViewDownloadClicked(ui::Button& /*button*/) {}
    virtual void sliderViewSliderBeginDraped(VideoPlayProgressView& /*slider*/) {}
    virtual void sliderViewSliderDraped(VideoPlayProgressView& /*slider*/) {}
    virtual void sliderViewSliderEndDraped(VideoPlayProgressView& /*slider*/) {}
};

class KVRPlayerSliderView : public ui::View, public VideoPlayProgressViewDelegate {
public:
    static std::shared_ptr<KVRPlayerSliderView> initWithFrame(const ui::Rect& frame) {
        return ui::make<KVRPlayerSliderView>(frame);
    }
    static std::shared_ptr<KVRPlayerSliderView> create() { return initWithFrame({}); }

    // Weak, so the observer may own the bar without a cycle; with no observer the controls still
    // update themselves.
    std::weak_ptr<KVRPlayerSliderViewDelegate> delegate;

    std::int64_t duration() const { return duration_; }
    void setDuration(std::int64_t seconds);
    std::int64_t currentTime() const { return currentTime_; }
    void setCurrentTime(std::int64_t seconds);
    double cacheProgress() const { return cacheProgress_; }
    // A share of the duration, not seconds; it is stored without clamping.
    void setCacheProgress(double fraction);
    void setPauseBtnState(bool selected);
    void setEnabledToDownloadBtn(bool enabled);
    // Collapses the button's width to zero or restores it, which also resizes the progress bar.
    void hiddenDownloadBtn(bool hidden);
    static std::string changeIntToStringWithInt(std::int64_t seconds);

    const std::shared_ptr<VideoPlayProgressView>& slider() const { return slider_; }
    const std::shared_ptr<ui::Label>& currentLb() const { return currentLb_; }
    const std::shared_ptr<ui::Label>& durationLb() const { return durationLb_; }
    const std::shared_ptr<ui::Button>& stopBtn() const { return stopBtn_; }
    const std::shared_ptr<ui::Button>& downloadBtn() const { return downloadBtn_; }

    void beiginSliderScrubbing() override;
    void sliderScrubbing() override;
    void endSliderScrubbing() override;
    void stopBtnClicked();
    void downloadBtnClicked();
    void layoutSubviews() override;

protected:
    explicit KVRPlayerSliderView(const ui::Rect& frame) : ui::View(frame) {}
    void init() override;

private:
    // Upper limit for the position; at its initial 0 no other position can be set.
    std::int64_t duration_ = 0;
    std::int64_t currentTime_ = 0;
    double cacheProgress_ = 0;
    bool pad_ = false;
    // Read by layoutSubviews(), so a change takes effect with the next layout.
    bool downloadCollapsed_ = false;
    std::shared_ptr<VideoPlayProgressView> slider_;
    std::shared_ptr<ui::Label> currentLb_, durationLb_;
    std::shared_ptr<ui::Button> stopBtn_, downloadBtn_;
};

}  // namespace kvr
