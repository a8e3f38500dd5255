#pragma once
// The microphone check overlay over the whole key window: it records while the user reads
// a sentence aloud, plays the recording back with a volume bar, asks whether anything was
// heard and shows the result; the failure state's help link goes to the delegate. Each
// check is a new panel with a new recorder. Main queue only.

#include <memory>

#include "Base/Screens/BaseView.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckingVolumeView.h"

namespace ui {
class Button;
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class MicrophoneCheckRecord;
class MicrophoneCheckingView;

class MicrophoneCheckingViewDelegate {
public:
    virtual ~MicrophoneCheckingViewDelegate() = default;
    virtual void checkingViewDescTextBtnClicked(MicrophoneCheckingView& view, ui::Button& button) {
        (void)view, (void)button;
    }
};

class MicrophoneCheckingView : public BaseView, public MicrophoneCheckingVolumeViewDelegate {
public:
    static constexpr long kPanelTag = 1001999;
    static constexpr long kSystemVolumeViewTag = 101;
    static constexpr const char* kUpdateVolumeNotification = "UpdateVolume";

    static std::shared_ptr<MicrophoneCheckingView> initWithFrame(const ui::Rect& frame) {
        return ui::make<MicrophoneCheckingView>(frame);
    }
    // A new panel over the key window, recording at once.
    static std::shared_ptr<MicrophoneCheckingView> showDelegate(const std::weak_ptr<MicrophoneCheckingViewDelegate>& d);
    static void disMiss();
    static void shakeToShow(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion);
    // The panel shown now, if any.
    static std::shared_ptr<MicrophoneCheckingView> shownPanel();

    std::weak_ptr<MicrophoneCheckingViewDelegate> delegate;

    void bottomBtnClicked(ui::Button& button);
    void canHearBtnClicked();
    void cannotHearBtnClicked();
    void descTextBtnClicked(ui::Button& button);
    void updateVolume();
    void volumeViewDragging(MicrophoneCheckingVolumeView& view) override;

    const std::shared_ptr<ui::View>& containerView() const { return containerView_; }
    const std::shared_ptr<ui::ImageView>& imgView() const { return imgView_; }
    const std::shared_ptr<ui::Label>& titleLbl() const { return titleLbl_; }
    const std::shared_ptr<ui::Button>& descTextBtn() const { return descTextBtn_; }
    const std::shared_ptr<ui::Button>& bottomBtn() const { return bottomBtn_; }
    const std::shared_ptr<ui::View>& lineView() const { return lineView_; }
    const std::shared_ptr<ui::View>& volumeView();
    const std::shared_ptr<MicrophoneCheckingVolumeView>& volumeProgressView();
    const std::shared_ptr<ui::View>& hearBtnContainerView();
    const std::shared_ptr<ui::Button>& cannotHearBtn() const { return cannotHearBtn_; }
    const std::shared_ptr<ui::Button>& canHearBtn() const { return canHearBtn_; }
    const std::shared_ptr<MicrophoneCheckRecord>& recordManager();

    void layoutSubviews() override;

protected:
    explicit MicrophoneCheckingView(const ui::Rect& frame) : BaseView(frame) {}
    void init() override;

private:
    enum class Stage { Reading, Listening, Passed, Failed };
    void addSubviews();
    void addHardKeyVolumeListener();
    void leaveListening();
    void setupViewForSuccess();
    void setupViewForFail();
    void placeCard();

    Stage stage_ = Stage::Reading;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::ImageView> imgView_;
    std::shared_ptr<ui::Label> titleLbl_;
    std::shared_ptr<ui::Button> descTextBtn_;
    std::shared_ptr<ui::View> lineView_;
    std::shared_ptr<ui::Button> bottomBtn_;
    std::shared_ptr<ui::View> volumeView_;
    std::shared_ptr<ui::ImageView> volumeIcon_;
    std::shared_ptr<MicrophoneCheckingVolumeView> volumeProgressView_;
    std::shared_ptr<ui::View> hearBtnContainerView_;
    std::shared_ptr<ui::Button> cannotHearBtn_, canHearBtn_;
    std::shared_ptr<ui::View> hearDivider_;
    std::shared_ptr<ui::View> systemVolumeView_;
    std::shared_ptr<MicrophoneCheckRecord> recordManager_;
};

}  // namespace kvr
