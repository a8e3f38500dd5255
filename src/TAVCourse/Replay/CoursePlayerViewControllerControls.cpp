// The replay's controls: the two bars, play and pause, the slider, the pans on the gesture
// surface (seek, volume, brightness), the chat list and the download button.

#include <cmath>
#include <cstdio>
#include <map>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Playback/ScreenBrightness.h"
#include "BaseDatas/Helper/NetworkHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/ProgressView.h"
#include "Platform/UI/Slider.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Replay/CourseChatForFullScreenCell.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "TAVCourse/Replay/PlayerPanButton.h"

namespace kvr {

namespace {

// Builds the replay's top and bottom bars and turns touches into changes of the audio clock,
// volume, brightness, chat rows and downloads. A slider release, a tap on the slider and a
// horizontal pan all end in videoSlierChangeValueEnd, which reads the target second from the
// slider, seeks the audio through seekPlayerTo and, once that is done, restarts play and moves the
// board to the same moment. Two states are shared throughout: buttonState_ being selected means
// paused, and the slider's value is in seconds. The bars must be built before the play, seek or
// download handlers run, since these use the controls without checking them.
constexpr const char* kPlayerChatCellIdentifier = "CourseChatForFullScreenCell";
const ui::Color kPlayerOrange = ui::Color::rgb255(228, 126, 17);

}  // namespace

// Gives minutes and seconds, with minutes running past 59 instead of turning into hours: 3725
// gives "62:05". Fractions are cut, not rounded, so 59.9 gives "00:59"; callers that want the
// nearest second round first.
std::string CoursePlayerViewController::convertTime(double seconds) {
    // An unknown length can come as NaN or infinity; it is shown as "00:00".
    if (!std::isfinite(seconds)) seconds = 0;
    // Converting a double outside the range of long long is undefined behaviour, so the value is
    // clamped before the cast. The bound also keeps the text well within the 64 bytes.
    const auto s = static_cast<long long>(std::trunc(std::max(-9.0e15, std::min(seconds, 9.0e15))));
    char text[64];
    std::snprintf(text, sizeof text, "%.2lld:%.2lld", s / 60, s % 60);
    return text;
}

// ---- Building ----

void CoursePlayerViewController::initButtonBg() {
    buttonBg_ = PlayerPanButton::create();
    buttonBg_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(buttonBg_);
    // The surface covers the whole view, so taps and pans are caught wherever no other control
    // lies above it.
    view()->addConstraints({buttonBg_->widthAnchor().constraintEqualToAnchor(view()->widthAnchor()),
                            buttonBg_->heightAnchor().constraintEqualToAnchor(view()->heightAnchor()),
                            buttonBg_->centerXAnchor().constraintEqualToAnchor(view()->centerXAnchor()),
                            buttonBg_->centerYAnchor().constraintEqualToAnchor(view()->centerYAnchor())});
    // The handlers hold the screen weakly. The screen owns the button and the button owns its
    // handlers, so a strong capture would form a cycle and neither would be freed.
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    buttonBg_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->setTools();
        },
        ui::ControlEventTouchUpInside);
    buttonBg_->addGestureRecognizer(ui::PanGestureRecognizer::create([weak](ui::GestureRecognizer& recognizer) {
        auto self = weak.lock();
        // The callback gets the base recognizer type; the cast gives null for any other kind, and
        // the pan is then skipped.
        if (auto pan = dynamic_cast<ui::PanGestureRecognizer*>(&recognizer); self && pan) self->pan(*pan);
    }));
}

void CoursePlayerViewController::initToolTop() {
    viewTop_ = ui::View::create();
    viewTop_->setBackgroundColor(ui::Color::rgb255(0, 0, 0, 0.8));
    viewTop_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(viewTop_);
    buttonClose_ = ui::Button::create();
    buttonClose_->setImageForState(BaseHelper::themeImageWithImageName("back_white"), ui::ControlStateNormal);
    // The insets take 34 points off each dimension of the 54 by 54 button, leaving a 20 by 20
    // image in a larger touch area.
    buttonClose_->setImageEdgeInsets({17, 10, 17, 24});
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    buttonClose_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->close();
        },
        ui::ControlEventTouchUpInside);
    labelTitle_ = ui::Label::create();
    labelTitle_->setFont(ui::Font::systemFontOfSize(16));
    labelTitle_->setTextColor(ui::Color::whiteColor());
    for (auto& v : {std::static_pointer_cast<ui::View>(buttonClose_), std::static_pointer_cast<ui::View>(labelTitle_)}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        viewTop_->addSubview(v);
    }
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "|[_viewTop]|", 0, {}, {{"_viewTop", viewTop_}}));
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:|[_viewTop(54)]", 0, {}, {{"_viewTop", viewTop_}}));
    viewTop_->addConstraints({buttonClose_->leftAnchor().constraintEqualToAnchor(viewTop_->leftAnchor()),
                              buttonClose_->centerYAnchor().constraintEqualToAnchor(viewTop_->centerYAnchor()),
                              buttonClose_->widthAnchor().constraintEqualToConstant(54),
                              buttonClose_->heightAnchor().constraintEqualToConstant(54),
                              labelTitle_->centerXAnchor().constraintEqualToAnchor(viewTop_->centerXAnchor()),
                              labelTitle_->centerYAnchor().constraintEqualToAnchor(buttonClose_->centerYAnchor())});
}

// Builds the controls first, then adds them to the bar, and lays out the row last, because
// layoutBottomBar needs every control in place and the download button's visibility decided.
void CoursePlayerViewController::initToolBottom() {
    const bool pad = isPad();
    viewBottom_ = ui::View::create();
    viewBottom_->setBackgroundColor(ui::Color::rgb255(0, 0, 0, 0.8));
    viewBottom_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(viewBottom_);
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();

    buttonState_ = ui::Button::create();
    buttonState_->setImageForState(BaseHelper::themeImageWithImageName("playerBofang"), ui::ControlStateNormal);
    // The selected state stands for paused and shows the "playerPause" image; the normal state
    // stands for playing. actionPlay, endSeekTime and the seek handlers rely on this meaning.
    buttonState_->setImageForState(BaseHelper::themeImageWithImageName("playerPause"), ui::ControlStateSelected);
    // Paused for good once the recording failed: still the paused image, dimmed.
    buttonState_->setImageForState(BaseHelper::themeImageWithImageName("playerPause"),
                                   ui::ControlStateSelected | ui::ControlStateDisabled);
    buttonState_->setImageEdgeInsets({10, 10, 10, 10});
    // Starts as paused and disabled, so a tap cannot reach actionPlay until the button is enabled.
    buttonState_->setSelected(true);
    buttonState_->setEnabled(false);
    buttonState_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionPlay(self->buttonState_);
        },
        ui::ControlEventTouchUpInside);

    auto timeLabel = [pad](const ui::Color& color) {
        auto label = ui::Label::create();
        label->setText("00:00");
        label->setFont(ui::Font::systemFontOfSize(pad ? 17 : 13));
        label->setTextAlignment(ui::TextAlignment::Center);
        // The labels have a fixed width in the row, so a longer time such as "125:07" shrinks its
        // font to fit.
        label->setAdjustsFontSizeToFitWidth(true);
        label->setTextColor(color);
        return label;
    };
    labelTimeNow_ = timeLabel(kPlayerOrange);
    labelTimeAll_ = timeLabel(ui::Color::whiteColor());

    progressViewVideo_ = ui::ProgressView::create();
    progressViewVideo_->setProgress(0);
    progressViewVideo_->setProgressTintColor(ui::Color::rgb255(102, 102, 102));

    sliderVideo_ = ui::Slider::create();
    sliderVideo_->setThumbImageForState(BaseHelper::themeImageWithImageName("playerSliderPoint"), ui::ControlStateNormal);
    sliderVideo_->setMinimumTrackTintColor(kPlayerOrange);
    sliderVideo_->setMaximumTrackTintColor(ui::Color::rgb255(125, 125, 125));
    sliderVideo_->setValue(0);
    // Stays hidden until customVideoSlider receives a positive length; before that the slider's
    // range does not match the lesson.
    sliderVideo_->setHidden(true);
    sliderVideo_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->videoSlierChangeValue();
        },
        ui::ControlEventValueChanged);
    // A touch can end inside the slider, outside it or by being cancelled. All three must count as
    // the release, or sliderHeld_ would stay true and the clock would no longer move the thumb.
    sliderVideo_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->videoSlierChangeValueEnd();
        },
        ui::ControlEventTouchUpInside | ui::ControlEventTouchUpOutside | ui::ControlEventTouchCancel);
    sliderVideo_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->sliderTouchDown();
        },
        ui::ControlEventTouchDown);
    // The tap position is taken in the slider's own coordinates, since videoSlierClick divides it
    // by the slider's width.
    sliderVideo_->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer& tap) {
        auto self = weak.lock();
        if (self) self->videoSlierClick(tap.locationInView(self->sliderVideo_).x);
    }));

    buttonDownload_ = ui::Button::create();
    buttonDownload_->setImageForState(BaseHelper::themeImageWithImageName("videoPlayer_downloadBtn_Normal"),
                                      ui::ControlStateNormal);
    buttonDownload_->setImageForState(BaseHelper::themeImageWithImageName("videoPlayer_downloadBtn_Disabled"),
                                      ui::ControlStateDisabled);
    buttonDownload_->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->actionDownload();
        },
        ui::ControlEventTouchUpInside);
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    if (student) buttonDownload_->setImageEdgeInsets({10, 10, 10, 10});
    // The button is offered to students watching the online replay; an offline replay already
    // plays downloaded files. This must be settled before layoutBottomBar, which chooses its row
    // by isHidden.
    buttonDownload_->setHidden(!(student && !isOfflinePlay_));

    // Later subviews lie above earlier ones, so the slider must follow the progress view in this
    // list to be drawn over it and receive the touches.
    for (auto& v : {std::static_pointer_cast<ui::View>(buttonState_), std::static_pointer_cast<ui::View>(labelTimeNow_),
                    std::static_pointer_cast<ui::View>(progressViewVideo_),
                    std::static_pointer_cast<ui::View>(sliderVideo_), std::static_pointer_cast<ui::View>(labelTimeAll_),
                    std::static_pointer_cast<ui::View>(buttonDownload_)}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        viewBottom_->addSubview(v);
    }
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "|[_viewBottom]|", 0, {}, {{"_viewBottom", viewBottom_}}));
    view()->addConstraints(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(
        "V:[_viewBottom(50)]|", 0, {}, {{"_viewBottom", viewBottom_}}));
    layoutBottomBar();
}

// Can be called again after the download button's visibility changes: the previous set of
// constraints is taken out and a new one is built, so two rows never compete.
void CoursePlayerViewController::layoutBottomBar() {
    const bool pad = isPad();
    // On the first call the list is empty and nothing is deactivated.
    ui::LayoutConstraint::deactivateConstraints(bottomBarConstraints_);
    const std::map<std::string, std::shared_ptr<ui::View>> views{
        {"_buttonState", buttonState_}, {"_labelTimeNow", labelTimeNow_}, {"_progressViewVideo", progressViewVideo_},
        {"_labelTimeAll", labelTimeAll_}, {"_buttonDownload", buttonDownload_}};
    const std::map<std::string, double> metrics{
        {"padding", 10}, {"iconWidth", pad ? 48.0 : 45.0}, {"timeLabelWidth", pad ? 56.0 : 38.0}};
    // The progress view has no width of its own and takes what the others leave. In a 390 point
    // bar off the pad, that is 390 - 45 - 38 - 10 - 10 - 38 - 45 = 204 with the download button.
    // With it hidden, its width is 0 and a padding of 10 closes the row, which leaves 239.
    const char* row = buttonDownload_->isHidden()
                          ? "|[_buttonState(iconWidth)][_labelTimeNow(timeLabelWidth)]-padding-[_progressViewVideo]-"
                            "padding-[_labelTimeAll(timeLabelWidth)][_buttonDownload(0)]-padding-|"
                          : "|[_buttonState(iconWidth)][_labelTimeNow(timeLabelWidth)]-padding-[_progressViewVideo]-"
                            "padding-[_labelTimeAll(timeLabelWidth)][_buttonDownload(iconWidth)]|";
    bottomBarConstraints_ =
        ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews(row, 0, metrics, views);
    auto add = [&](const std::vector<std::shared_ptr<ui::LayoutConstraint>>& list) {
        bottomBarConstraints_.insert(bottomBarConstraints_.end(), list.begin(), list.end());
    };
    add(ui::LayoutConstraint::constraintsWithVisualFormatOptionsMetricsViews("V:[_progressViewVideo(2)]", 0, metrics,
                                                                             views));
    // The slider is not part of the row: it takes its width and centre from the progress view, one
    // point higher, with 20 points of height for the thumb and the touch. The buttons' height
    // follows their width, so a hidden download button collapses to nothing in both directions.
    add({progressViewVideo_->centerYAnchor().constraintEqualToAnchor(viewBottom_->centerYAnchor()),
         buttonState_->heightAnchor().constraintEqualToAnchor(buttonState_->widthAnchor()),
         buttonDownload_->heightAnchor().constraintEqualToAnchor(buttonDownload_->widthAnchor()),
         buttonState_->centerYAnchor().constraintEqualToAnchor(progressViewVideo_->centerYAnchor()),
         buttonDownload_->centerYAnchor().constraintEqualToAnchor(progressViewVideo_->centerYAnchor()),
         labelTimeNow_->centerYAnchor().constraintEqualToAnchor(progressViewVideo_->centerYAnchor()),
         labelTimeAll_->centerYAnchor().constraintEqualToAnchor(progressViewVideo_->centerYAnchor()),
         sliderVideo_->heightAnchor().constraintEqualToConstant(20),
         sliderVideo_->widthAnchor().constraintEqualToAnchor(progressViewVideo_->widthAnchor()),
         sliderVideo_->centerXAnchor().constraintEqualToAnchor(progressViewVideo_->centerXAnchor()),
         sliderVideo_->centerYAnchor().constraintEqualToAnchorConstant(progressViewVideo_->centerYAnchor(), -1)});
    viewBottom_->addConstraints(bottomBarConstraints_);
}

// ---- Bars ----

void CoursePlayerViewController::setTools() {
    if (showTool_)
        hideTools();
    else
        showTools();
}

void CoursePlayerViewController::showTools() {
    // The first call may come before the bars exist. Only viewTop_ is tested, so the two bars have
    // to be created together.
    if (!viewTop_) return;
    viewTop_->setHidden(false);
    viewBottom_->setHidden(false);
    showTool_ = true;
}

void CoursePlayerViewController::hideTools() {
    if (!viewTop_) return;
    viewTop_->setHidden(true);
    viewBottom_->setHidden(true);
    showTool_ = false;
}

// ---- Play, pause and the slider ----

void CoursePlayerViewController::seekPlayerTo(double seconds, std::function<void(bool)> done) {
    if (!player_) return;
    // The player tells its new time before the seek's completion: a board read then would
    // walk, parse and hold every record between the old moment and the new one, all of it
    // dropped by the board seek that follows.
    ++audioSeeksPending_;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    player_->seekToTime(pf::MediaTime::seconds(seconds), [weak, done = std::move(done)](bool finished) {
        // Seeks can overlap: two in a row raise the count to 2, and the first completion leaves 1,
        // so the board still waits for the second. The count is not taken below zero.
        if (auto self = weak.lock(); self && self->audioSeeksPending_ > 0) --self->audioSeeksPending_;
        // Runs after the count is lowered, so a board seek started by `done` no longer sees this
        // audio seek as pending.
        if (done) done(finished);
    });
}

void CoursePlayerViewController::actionPlay(const std::shared_ptr<ui::Button>& sender) {
    if (!sender) return;
    // Selected means paused, so this tap starts the play.
    if (sender->isSelected()) {
        sender->setSelected(false);
        if (player_) player_->play();
        // After the end of the lesson, play means starting over: the drawing left on the board is
        // cleared and the board is sent back to 0 ms to match the audio.
        if (isPlayEnd_) {
            if (auto main = courseWareView_->drawMainView()) main->cleanLocalDrawData();
            isPlayEnd_ = false;
            dragSliderWithTimeStamp(0);
        }
    } else {
        sender->setSelected(true);
        if (player_) player_->pause();
    }
}

// Runs for each move of the thumb. It pauses and previews the time; the seek itself waits for the
// release, so a long drag does not send a seek per step. The left end is the exception.
void CoursePlayerViewController::videoSlierChangeValue() {
    if (!player_) return;
    // At the left end the audio goes back to the start and plays on at once, without waiting for
    // the release. A valid length above zero is needed, otherwise nothing is sought.
    if (sliderVideo_->value() == 0) {
        const pf::MediaTime duration = player_->duration();
        if (duration.isValid() && duration.value > 0) {
            std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
            seekPlayerTo(0, [weak](bool) {
                if (auto self = weak.lock(); self && self->player_) self->player_->play();
            });
        }
        return;
    }
    buttonState_->setSelected(true);
    player_->pause();
    // Rounded in the same way as the release, so the label shows the second that will be sought:
    // 59.6 shows "01:00" and seeks to 60, where convertTime alone would show "00:59".
    labelTimeNow_->setText(convertTime(std::round(sliderVideo_->value())));
}

// The common end of a drag, a slider tap and a horizontal pan. The target is read from the slider,
// so callers must set its value first.
void CoursePlayerViewController::videoSlierChangeValueEnd() {
    // Comes before the early returns, so the thumb is let go even when no seek follows.
    sliderTouchUp();
    if (!player_) return;
    // Whole seconds are sought. With a length of 599.6, a thumb at 599.55 rounds to 600, which is
    // past the end and is handled as such below.
    const double t = std::round(sliderVideo_->value());
    const pf::MediaTime duration = player_->duration();
    if (!duration.isValid()) return;
    // The thumb let go at the right end (or a time rounded past it) is the end of play: the
    // rewind of the end, not a seek whose play would start the lesson over.
    if (t >= duration.seconds() || sliderVideo_->value() >= sliderVideo_->maximumValue()) {
        moviePlayDidEnd();
        return;
    }
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    seekPlayerTo(t, [weak, t](bool) {
        auto self = weak.lock();
        if (!self || !self->player_) return;
        // Play resumes and the button and board follow only once the audio has reached its new
        // time; moving the board earlier would set it against the old clock. The board counts in
        // milliseconds, so 75 seconds becomes 75000.
        self->player_->play();
        self->buttonState_->setSelected(false);
        self->dragSliderWithTimeStamp(static_cast<std::uint64_t>(t) * 1000);
    });
}

void CoursePlayerViewController::sliderTouchDown() { sliderHeld_ = true; }
void CoursePlayerViewController::sliderTouchUp() { sliderHeld_ = false; }

// Turns a tap on the track into a time. With a width of 300, a maximum of 1200 and a tap at 75,
// the share is 0.25 and the thumb goes to 300 seconds.
void CoursePlayerViewController::videoSlierClick(ui::Float x) {
    buttonState_->setSelected(true);
    if (player_) player_->pause();
    // Before layout the width can be 0; the share is then 0 instead of a division by zero. The
    // clamp keeps a tap just outside the track within the range.
    const ui::Float width = sliderVideo_->bounds().size.width;
    const double share = width > 0 ? std::clamp<double>(x / width, 0, 1) : 0;
    sliderVideo_->setValueAnimated(
        static_cast<float>((sliderVideo_->maximumValue() - sliderVideo_->minimumValue()) * share), true);
    videoSlierChangeValueEnd();
}

// Makes the slider's range the lesson's length in seconds, which lets the other handlers use its
// value directly as a time. A length of zero or less leaves the slider as it is.
void CoursePlayerViewController::customVideoSlider(double durationSeconds) {
    if (durationSeconds <= 0) return;
    sliderVideo_->setMaximumValue(static_cast<float>(durationSeconds));
    sliderVideo_->setHidden(false);
}

// ---- Pans ----

std::uint64_t CoursePlayerViewController::determineCameraDirectionIfNeeded(std::uint64_t direction, ui::Point t) {
    // Once decided, the direction holds until the next pan begins, so a finger that drifts cannot
    // turn a seek into a volume change.
    if (direction != kPanNone) return direction;
    // Past 20 points sideways only the horizontal test counts; the vertical one below is not
    // tried.
    if (std::fabs(t.x) > 20) {
        if (t.y == 0 || std::fabs(t.x / t.y) > 5) return t.x > 0 ? 1 : 2;
        return kPanNone;
    }
    if (std::fabs(t.y) > 20 && (t.x == 0 || std::fabs(t.y / t.x) > 5)) return t.y > 0 ? 8 : 4;
    return kPanNone;
}

void CoursePlayerViewController::pan(ui::PanGestureRecognizer& recognizer) {
    const auto surface = buttonBg_;
    switch (recognizer.state()) {
        case ui::GestureRecognizerState::Began:
            direction_ = kPanNone;
            startPoint_ = recognizer.translationInView(surface);
            startLocationPoint_ = recognizer.locationInView(surface);
            // The pan counts from the whole second being played; the steps of the following events
            // are added to this value.
            currentSecond_ = player_ ? std::floor(player_->currentTime().seconds()) : 0;
            break;
        case ui::GestureRecognizerState::Changed: {
            direction_ = determineCameraDirectionIfNeeded(direction_, recognizer.translationInView(surface));
            const ui::Point velocity = recognizer.velocityInView(surface);
            if (direction_ == 1 || direction_ == 2) {
                // The step comes from the finger's speed, so a quick swipe covers more of the
                // lesson. With a start translation of 0, a speed of 500 adds 10 seconds for this
                // event, and a speed under 50 adds none because the fraction is cut.
                const double step = std::trunc((velocity.x - startPoint_.x) / 50);
                setSeekTimeIsBack(static_cast<std::int64_t>(step), direction_ == 2);
            } else if (direction_ == 4 || direction_ == 8) {
                // The y axis grows downwards, so an upward move has a negative speed and gives a
                // positive step: -500 from a start of 0 adds 0.1.
                const double step = (startPoint_.y - velocity.y) / 50 / 100;
                // The side is judged by where the pan began, so crossing the middle does not
                // switch between volume (right half) and brightness (left half).
                if (startLocationPoint_.x > surface->bounds().size.width / 2)
                    setVolume(step);
                else
                    setBrightness(step);
            }
            break;
        }
        case ui::GestureRecognizerState::Ended: endSeekTime(); break;
        default: break;
    }
}

// Moves the pan's target time and shows it in the tip; the audio is not sought until endSeekTime.
// `back` only selects the tip's kind. The sign of `step` moves the time, so turning the finger
// round within one pan reverses the time while the tip's kind stays.
void CoursePlayerViewController::setSeekTimeIsBack(std::int64_t step, bool back) {
    // Without a known length there is nothing to clamp to, so the pan is ignored and play goes on.
    if (totalSecond_ <= 0) return;
    buttonState_->setSelected(true);
    if (player_) player_->pause();
    // Kept within the lesson: at 595 of 600 seconds a step of 10 stops at 600, and letting go
    // there takes the end-of-play path.
    currentSecond_ = std::clamp<double>(currentSecond_ + static_cast<double>(step), 0, totalSecond_);
    buttonBg_->setTipsWithTypeAndLeftContentAndRightContent(back ? 1 : 0, convertTime(currentSecond_), totalTime_);
}

void CoursePlayerViewController::endSeekTime() {
    buttonBg_->hideTips();
    // A horizontal pan has paused the play and selected the button. A volume or brightness pan
    // during play leaves it unselected, and ends here without a seek.
    if (!buttonState_->isSelected()) return;
    // The slider carries the target: videoSlierChangeValueEnd reads its value, not currentSecond_.
    sliderVideo_->setValueAnimated(static_cast<float>(currentSecond_), true);
    videoSlierChangeValueEnd();
}

void CoursePlayerViewController::setVolume(double step) {
    // The stand-in's system volume: a level the slider would keep within 0..1.
    volume_ = std::clamp(volume_ + step, 0.0, 1.0);
}

void CoursePlayerViewController::setBrightness(double step) {
    auto& brightness = ScreenBrightness::sharedScreenBrightness();
    brightness.setValue(brightness.value() + step);
}

// ---- Chat list ----

const std::vector<std::shared_ptr<CourseChat>>& CoursePlayerViewController::chatDataSource() { return chatDataSource_; }

// Lines are kept in order of arrival, and a line's position is its row in the table. Null is
// dropped here, so the table methods can use the entries without a check.
void CoursePlayerViewController::receiveChatModel(const std::shared_ptr<CourseChat>& chat) {
    if (!chat) return;
    std::fprintf(stderr, "回放聊天:%s\n", chat->content().c_str());
    chatDataSource_.push_back(chat);
}

long CoursePlayerViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) {
    return static_cast<long>(chatDataSource_.size());
}

std::shared_ptr<ui::TableViewCell> CoursePlayerViewController::tableViewCellForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<CourseChatForFullScreenCell>(
        tableView.dequeueReusableCellWithIdentifier(kPlayerChatCellIdentifier));
    // A cell is made only when none is free for reuse, so its selection style is set once, at
    // creation.
    if (!cell) {
        cell = CourseChatForFullScreenCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                         kPlayerChatCellIdentifier);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    const auto row = static_cast<std::size_t>(indexPath.row);
    // The list may have changed since the table asked for its row count. A negative row becomes a
    // huge number in the cast and fails this test too; the cell is then returned without data
    // being set.
    if (row < chatDataSource_.size()) cell->setData(chatDataSource_[row]);
    return cell;
}

std::optional<ui::Float> CoursePlayerViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= chatDataSource_.size()) return 0;
    // The height is measured on a temporary cell of the same class filled with the same line, so
    // it follows the cell's own sizing rules.
    auto cell = CourseChatForFullScreenCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                          kPlayerChatCellIdentifier);
    cell->setData(chatDataSource_[row]);
    // The width is the table's and the height is practically unlimited, so a long line wraps and
    // reports the full height it needs.
    return cell->sizeThatFits({tableView.bounds().size.width, 1e6}).height;
}

// ---- Download button ----

void CoursePlayerViewController::checkVideoDownloadStatus() {
    auto video = files()->courseVideo(courseId_);
    // Only a lesson stored as done (status 3) disables the button. One still in progress leaves it
    // enabled, and a tap is then answered by the "already in the queue" message in actionDownload.
    buttonDownload_->setEnabled(!(video && video->status() == 3));
}

// Checks in order: already asked for or stored, no network, Wi-Fi, and last mobile data, where the
// user must agree before the request is sent.
void CoursePlayerViewController::actionDownload() {
    // A tap while the first is still asked for the lesson's files would keep it twice.
    if (downloadAsked_ || files()->courseVideo(courseId_)) {
        BaseHelper::showProgressHudWithText("该视频已在下载序列中");
        return;
    }
    auto network = NetworkHelper::sharedNetworkHelper();
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    if (!network->isNetworkAvailable()) {
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "当前网络有问题，请检查后重新下载", KVRAlertButtonItem::itemWithLabel("好的"));
        alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
        alert->show();
        return;
    }
    if (network->isNetworkWifi()) {
        reqeustCourseVideoInfo();
        return;
    }
    auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
        "当前正在使用手机流量，是否继续下载？", KVRAlertButtonItem::itemWithLabel("否"),
        {KVRAlertButtonItem::itemWithLabelAction("是", [weak] {
            if (auto self = weak.lock()) self->reqeustCourseVideoInfo();
        })});
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

void CoursePlayerViewController::reqeustCourseVideoInfo() {
    // Touches stay enabled under the message, so the button can be tapped again while the request
    // runs; downloadAsked_ answers that tap.
    BaseHelper::showProgressHudWithTextUserInteractionEnabled("回放数据正在下载", true);
    downloadAsked_ = true;
    std::weak_ptr<CoursePlayerViewController> weak = weakSelf();
    // Copied so that the callbacks can go on with the lesson's id after the screen has been freed.
    const std::string courseId = courseId_;
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestOfflinePlaybackFilesWithCourseIdSuccessFailure(
        courseId,
        [weak, courseId](const std::vector<std::shared_ptr<PlaybackFileModel>>& list) {
            // From here on actionDownload relies on the stored lesson record alone. A closed
            // screen does not stop the work: the download below starts whether or not `self` still
            // exists.
            if (auto self = weak.lock()) self->downloadAsked_ = false;
            auto files = CoursePlayerFiles::shared();
            // The callbacks take `files` and the id by value, so recording the progress does not
            // depend on the screen; only the button at the end does.
            files->downloadWithFiles(
                list,
                [files, courseId] {
                    // Posted to the main queue when the first transfer starts: a quick lesson
                    // may be stored as done by then, and stays so.
                    if (auto video = files->courseVideo(courseId); video && video->status() != 3) {
                        video->setStatus(1);
                        files->updateCourseVideo(video);
                    }
                },
                [weak](bool success, const std::string& message) {
                    if (!success) {
                        std::fprintf(stderr, "下载文件===> %s\n", message.c_str());
                        return;
                    }
                    if (auto self = weak.lock()) self->buttonDownload_->setEnabled(false);
                });
        },
        [weak](const std::string& text) {
            // A refusal that comes after the screen closed goes nowhere.
            auto self = weak.lock();
            if (!self) return;
            // Cleared on refusal as well, otherwise each later tap would be told the lesson is
            // already queued and it could not be asked for again from this screen.
            self->downloadAsked_ = false;
            BaseHelper::showProgressHudWithText(text);
        });
}

}  // namespace kvr
