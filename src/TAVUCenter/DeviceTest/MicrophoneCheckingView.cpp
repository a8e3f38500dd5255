/*
 * Takes one panel through four stages: reading while the recorder runs, listening while the
 * recording loops, then passed or failed by the user's answer. showDelegate builds the panel and
 * starts recording; the bottom button moves on to listening and, once an answer is given, closes
 * the panel. Each stage change updates texts and visibility first and calls placeCard last, which
 * derives the frames from stage_, the images and the measured title. Volume runs both ways:
 * dragging the bar sets the application volume, and a hardware change arrives as a notification
 * that moves the bar.
 */
#include "TAVUCenter/DeviceTest/MicrophoneCheckingView.h"

#include <algorithm>
#include <cmath>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Theme/UIColorCategory.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/AudioSession.h"
#include "Platform/Media/VideoPlayer.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Window.h"
#include "TAVUCenter/DeviceTest/MicrophoneCheckRecord.h"

namespace kvr {

namespace {

constexpr ui::Float kCardHeight = 220;
constexpr ui::Float kPassedCardHeight = 180;
constexpr ui::Float kBottomHeight = 50;

bool micCheckOnPad() { return pf::Device::idiom() == pf::DeviceIdiom::Pad; }
ui::Color micHex(const char* hex) { return UIColorCategory::colorWithHexadecimal(hex); }

std::shared_ptr<ui::Button> micCheckButton(const std::string& title, const ui::Color& color) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setTitleForState(title, ui::ControlStateNormal);
    button->setTitleColorForState(color, ui::ControlStateNormal);
    return button;
}

}  // namespace

// Gives null, with nothing recorded, when there is no key window. The tag has to be set because
// shownPanel and disMiss find the panel by it alone. Recording starts last, when the panel is
// already in the window.
std::shared_ptr<MicrophoneCheckingView> MicrophoneCheckingView::showDelegate(
    const std::weak_ptr<MicrophoneCheckingViewDelegate>& d) {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    auto panel = initWithFrame(window->bounds());
    panel->setTag(kPanelTag);
    panel->delegate = d;
    panel->setBackgroundColor(ui::Color::rgba(0, 0, 0, 0.3));
    window->addSubview(panel);
    panel->recordManager()->beginRecord();
    return panel;
}

std::shared_ptr<MicrophoneCheckingView> MicrophoneCheckingView::shownPanel() {
    auto window = ui::Application::shared().keyWindow();
    // The tag lookup yields a plain view; the dynamic cast turns a view of another class with the
    // same tag into null.
    return window ? std::dynamic_pointer_cast<MicrophoneCheckingView>(window->viewWithTag(kPanelTag)) : nullptr;
}

void MicrophoneCheckingView::disMiss() {
    // This local pointer keeps the panel alive to the end of the function, even if the window held
    // the last other reference.
    auto panel = shownPanel();
    if (!panel) return;
    // The observer is registered under the panel's raw address, so it is taken out while that
    // address is still valid.
    pf::NotificationCenter::defaultCenter().removeObserver(panel.get());
    panel->removeFromSuperview();
}

// Scales the view from 0.1 past full size to 1.2, back to 0.9 and to rest at 1.0 within half a
// second. Ending at 1.0 avoids a jump for a view without a transform of its own. The completion
// runs as soon as the animation is added, not when it ends, and also for a null view.
void MicrophoneCheckingView::shakeToShow(const std::shared_ptr<ui::View>& view, std::function<void(bool)> completion) {
    if (view) {
        auto pop = ui::KeyframeAnimation::animationWithKeyPath("transform");
        pop->setDuration(0.5);
        std::vector<ui::AnimationValue> values;
        for (ui::Float s : {0.1f, 1.2f, 0.9f, 1.0f}) values.emplace_back(ui::Transform3D::makeScale(s, s, 1));
        pop->setValues(std::move(values));
        view->layer()->addAnimationForKey(pop, "");
    }
    if (completion) completion(true);
}

// Both steps take weak pointers to this object through sharedAs, so they belong here and not in
// the constructor, where no shared_ptr owns it yet.
void MicrophoneCheckingView::init() {
    BaseView::init();
    addSubviews();
    addHardKeyVolumeListener();
}

// The first call, made by showDelegate, deletes the previous check's file; later calls return the
// same recorder, so recording, playback and deletion act on one object.
const std::shared_ptr<MicrophoneCheckRecord>& MicrophoneCheckingView::recordManager() {
    if (!recordManager_) recordManager_ = MicrophoneCheckRecord::init();
    return recordManager_;
}

void MicrophoneCheckingView::addSubviews() {
    containerView_ = ui::View::create();
    containerView_->setBackgroundColor(ui::Color::whiteColor());
    containerView_->layer()->setCornerRadius(6);
    addSubview(containerView_);

    imgView_ = ui::ImageView::create();
    imgView_->setImage(BaseHelper::themeImageWithImageName("CheckMicrophone/animation/checkMicrophone_animation01"));
    std::vector<std::shared_ptr<ui::Image>> frames;
    // Loads the images ending in 01 to 04 and skips one that is not found. With all four, the
    // one-second cycle shows each for 0.25 seconds.
    for (int i = 1; i <= 4; ++i)
        if (auto frame = BaseHelper::themeImageWithImageName("CheckMicrophone/animation/checkMicrophone_animation0" +
                                                             std::to_string(i)))
            frames.push_back(frame);
    imgView_->setAnimationImages(frames);
    imgView_->setAnimationDuration(1.0);
    imgView_->startAnimating();
    containerView_->addSubview(imgView_);

    titleLbl_ = ui::Label::create();
    titleLbl_->setFont(ui::Font::systemFontOfSize(15));
    titleLbl_->setTextColor(micHex("333333"));
    titleLbl_->setTextAlignment(ui::TextAlignment::Center);
    // Zero means no line limit. The failure text is long enough to wrap, and placeCard measures
    // the title's height to make room for it.
    titleLbl_->setNumberOfLines(0);
    titleLbl_->setText("正在测试，请念下方文字");
    containerView_->addSubview(titleLbl_);

    descTextBtn_ = micCheckButton("“我正在测试麦克风”", micHex("f08300"));
    descTextBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(18));
    containerView_->addSubview(descTextBtn_);

    lineView_ = ui::View::create();
    lineView_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
    containerView_->addSubview(lineView_);

    bottomBtn_ = micCheckButton("我念完了", micHex("f08300"));
    // The panel owns the button and the button stores the handler, so a strong capture would keep
    // the panel alive after it is dismissed. The other handlers here capture weakly for the same
    // reason.
    std::weak_ptr<MicrophoneCheckingView> weak = sharedAs<MicrophoneCheckingView>();
    bottomBtn_->addTargetActionForControlEvents(this, [weak](ui::Control& c) {
        if (auto self = weak.lock()) self->bottomBtnClicked(static_cast<ui::Button&>(c));
    }, ui::ControlEventTouchUpInside);
    containerView_->addSubview(bottomBtn_);
    placeCard();
}

void MicrophoneCheckingView::addHardKeyVolumeListener() {
    // One listener for the process: it only turns a hardware volume change into the
    // notification, which every panel observes while it is shown.
    static const bool listening = [] {
        pf::AudioSession::sharedInstance().setActiveError(true, nullptr);
        pf::AudioSession::sharedInstance().addOutputVolumeListener(
            [] { pf::NotificationCenter::defaultCenter().postNotificationName(kUpdateVolumeNotification); });
        return true;
    }();
    (void)listening;
    std::weak_ptr<MicrophoneCheckingView> weak = sharedAs<MicrophoneCheckingView>();
    pf::NotificationCenter::defaultCenter().addObserver(this, kUpdateVolumeNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->updateVolume();
    });
}

// Builds the icon and bar on first use, in the listening stage. Frames are left empty here;
// placeCard sets them once volumeView_ exists.
const std::shared_ptr<ui::View>& MicrophoneCheckingView::volumeView() {
    if (!volumeView_) {
        volumeView_ = ui::View::create();
        volumeIcon_ = ui::ImageView::create();
        volumeIcon_->setImage(BaseHelper::themeImageWithImageName("CheckMicrophone/iconVolume"));
        volumeView_->addSubview(volumeIcon_);
        volumeProgressView_ = MicrophoneCheckingVolumeView::initWithFrame({});
        volumeProgressView_->delegate = std::weak_ptr<MicrophoneCheckingVolumeViewDelegate>(
            std::static_pointer_cast<MicrophoneCheckingVolumeViewDelegate>(sharedAs<MicrophoneCheckingView>()));
        volumeProgressView_->setFinishedPlayProgressColor(micHex("f08300"));
        volumeProgressView_->setBackgroundProgressColor(micHex("d8d8d8"));
        volumeProgressView_->setBufferedProgressColor(micHex("d8d8d8"));
        // Has to come before the finished value is set: with the maximum still 0 the bar keeps its
        // old ratio and would stay empty. A volume of 0.5 then becomes 50 of 100, half the track.
        volumeProgressView_->setMaximumValue(100);
        volumeView_->addSubview(volumeProgressView_);
        volumeProgressView_->setFinishedValue(static_cast<float>(pf::MediaPlayer::applicationVolume()) * 100.0f);
    }
    return volumeView_;
}

// Builds the whole volume row if needed, so the result is not null. Code that must not build it,
// such as updateVolume, tests the field instead.
const std::shared_ptr<MicrophoneCheckingVolumeView>& MicrophoneCheckingView::volumeProgressView() {
    volumeView();
    return volumeProgressView_;
}

// Holds the two answers that take the bottom button's place while listening. cannotHearBtn() and
// canHearBtn() return null until this has run once.
const std::shared_ptr<ui::View>& MicrophoneCheckingView::hearBtnContainerView() {
    if (!hearBtnContainerView_) {
        hearBtnContainerView_ = ui::View::create();
        std::weak_ptr<MicrophoneCheckingView> weak = sharedAs<MicrophoneCheckingView>();
        cannotHearBtn_ = micCheckButton("听不到声音", ThemeColorHelper::currentThemeColor());
        cannotHearBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->cannotHearBtnClicked();
        }, ui::ControlEventTouchUpInside);
        canHearBtn_ = micCheckButton("有听到声音", micHex("f08300"));
        canHearBtn_->addTargetActionForControlEvents(this, [weak](ui::Control&) {
            if (auto self = weak.lock()) self->canHearBtnClicked();
        }, ui::ControlEventTouchUpInside);
        hearDivider_ = ui::View::create();
        hearDivider_->setBackgroundColor(ThemeColorHelper::separatorColorForCell());
        hearBtnContainerView_->addSubview(cannotHearBtn_);
        hearBtnContainerView_->addSubview(canHearBtn_);
        hearBtnContainerView_->addSubview(hearDivider_);
    }
    return hearBtnContainerView_;
}

void MicrophoneCheckingView::layoutSubviews() {
    BaseView::layoutSubviews();
    placeCard();
}

// Computes the frames afresh on each call, so it can be repeated after a resize or a stage change.
// The order matters: the title hangs from the picture, the sentence from the title, and the volume
// row from the sentence. On a phone panel 375 wide the card is 315 wide and starts at x 30.
void MicrophoneCheckingView::placeCard() {
    const ui::Size panel = bounds().size;
    const bool pad = micCheckOnPad();
    const bool passed = stage_ == Stage::Passed;
    // The lower bound of 0 keeps a panel narrower than 60, such as one with an empty frame, from
    // giving a negative width.
    const ui::Float width = pad ? 300 : std::max<ui::Float>(0, panel.width - 60);
    const ui::Float height = passed ? kPassedCardHeight : kCardHeight;
    containerView_->setFrame({(panel.width - width) / 2, (panel.height - height) / 2, width, height});

    const ui::Size picture = imgView_->image() ? imgView_->image()->size() : ui::Size{};
    imgView_->setFrame({(width - picture.width) / 2, 20, picture.width, picture.height});
    const ui::Float titleTop = imgView_->frame().maxY() + (passed ? 30 : 15);
    // Rounded up so that a fractional text height does not clip the last line.
    const ui::Float titleHeight = std::ceil(titleLbl_->sizeThatFits({width - 40, 1000}).height);
    titleLbl_->setFrame({20, titleTop, width - 40, titleHeight});

    const ui::Float bottomTop = height - kBottomHeight;
    bottomBtn_->setFrame({0, bottomTop, width, kBottomHeight});
    ui::Float lineTop = bottomTop - 0.5f;
    if (passed) {
        // The hidden sentence takes no height; the separator lies 5 below it.
        descTextBtn_->setFrame({20, titleLbl_->frame().maxY(), width - 40, 0});
    } else {
        const ui::Float sentenceBottom = lineTop - 20;
        // At most 20 below the title and at least 24 high, never over a long title.
        const ui::Float titleBottom = titleLbl_->frame().maxY();
        // On the 220 card the separator is at 169.5 and the sentence ends at 149.5. A title ending
        // at 100 puts its top at 120, height 29.5. One ending at 110 gives 125.5, height 24. One
        // ending at 130 pushes it to 130, leaving 19.5.
        const ui::Float sentenceTop = std::max(titleBottom, std::min(titleBottom + 20, sentenceBottom - 24));
        descTextBtn_->setFrame({20, sentenceTop, width - 40, sentenceBottom - sentenceTop});
    }
    lineView_->setFrame({0, lineTop, width, 0.5});
    // The volume row takes over the sentence's frame, which is free because the sentence is hidden
    // while listening. The row is built lazily, so earlier layouts skip it.
    if (volumeView_) {
        const ui::Rect sentence = descTextBtn_->frame();
        volumeView_->setFrame({0, sentence.origin.y, width, sentence.size.height});
        const ui::Size icon = volumeIcon_->image() ? volumeIcon_->image()->size() : ui::Size{};
        const ui::Float iconX = pad ? 30 : 20;
        volumeIcon_->setFrame({iconX, (sentence.size.height - icon.height) / 2, icon.width, icon.height});
        const ui::Float barX = volumeIcon_->frame().maxX();
        // The bar fills what the icon and the right margin leave. On a 315 wide phone card with an
        // icon 24 wide it starts at 44 and is 315 - 15 - 44 = 256 wide.
        const ui::Float barWidth = std::max<ui::Float>(0, width - (pad ? 20 : 15) - barX);
        volumeProgressView_->setFrame({barX, (sentence.size.height - 25) / 2, barWidth, 25});
    }
    if (hearBtnContainerView_) {
        hearBtnContainerView_->setFrame(bottomBtn_->frame());
        const ui::Float half = width / 2;
        cannotHearBtn_->setFrame({0, 0, half, kBottomHeight});
        hearDivider_->setFrame({half, 0, 0.5, kBottomHeight});
        // The right half gives up the divider's 0.5 so the three parts add up: 157.5 + 0.5 + 157 =
        // 315.
        canHearBtn_->setFrame({half + 0.5f, 0, width - half - 0.5f, kBottomHeight});
    }
}

// The button's title decides what a tap does. The text compared here must match the one set in
// setupViewForSuccess and setupViewForFail; if only one side changes, the result card no longer
// closes and a tap starts playback again.
void MicrophoneCheckingView::bottomBtnClicked(ui::Button& button) {
    if (button.titleForState(ui::ControlStateNormal).value_or("") == "确定") {
        disMiss();
        return;
    }
    auto recorder = recordManager();
    // Recording is ended before playback because the player is built from the file the recorder
    // writes.
    recorder->stopRecord();
    recorder->playRecord();
    // The system volume view, kept out of sight, stands in the panel while sound plays.
    systemVolumeView_ = ui::View::create({-10000, -10000, 0, 0});
    // leaveListening finds the view again by this tag.
    systemVolumeView_->setTag(kSystemVolumeViewTag);
    addSubview(systemVolumeView_);
    stage_ = Stage::Listening;
    titleLbl_->setText("录音播放中，是否有声音？");
    descTextBtn_->setHidden(true);
    bottomBtn_->setHidden(true);
    // Both accessors create their views here, which must happen before placeCard, since it only
    // places those that exist.
    containerView_->addSubview(volumeView());
    containerView_->addSubview(hearBtnContainerView());
    placeCard();
}

// Shared by both answers: ends playback, deletes the recording and brings the bottom button back.
// It leaves the sentence hidden, which suits the passed card; the failure path shows it again
// itself.
void MicrophoneCheckingView::leaveListening() {
    if (auto hidden = viewWithTag(kSystemVolumeViewTag)) hidden->removeFromSuperview();
    recordManager()->stopPlayRecord();
    // A running frame animation would cover the result picture that is set next.
    imgView_->stopAnimating();
    if (hearBtnContainerView_) hearBtnContainerView_->setHidden(true);
    if (volumeView_) volumeView_->setHidden(true);
    bottomBtn_->setHidden(false);
}

void MicrophoneCheckingView::canHearBtnClicked() {
    leaveListening();
    setupViewForSuccess();
}

void MicrophoneCheckingView::cannotHearBtnClicked() {
    leaveListening();
    descTextBtn_->setHidden(false);
    setupViewForFail();
}

// stage_ is set before placeCard, which reads it to choose the lower 180 card and give the
// sentence no height. The new button title makes the next tap close the panel.
void MicrophoneCheckingView::setupViewForSuccess() {
    stage_ = Stage::Passed;
    imgView_->setImage(BaseHelper::themeImageWithImageName("CheckMicrophone/checkMicrophone_success"));
    titleLbl_->setText("恭喜您，麦克风测试通过！");
    bottomBtn_->setTitleForState("确定", ui::ControlStateNormal);
    placeCard();
}

// Turns the sentence button into the help link with a smaller font, a new title and an icon. Its
// tap handler is added only here, so tapping the sentence while reading does nothing.
void MicrophoneCheckingView::setupViewForFail() {
    stage_ = Stage::Failed;
    imgView_->setImage(BaseHelper::themeImageWithImageName("CheckMicrophone/checkMicrophone_fail"));
    titleLbl_->setText("请检查耳机音量大小，确认麦克风权限已打开后再测一次。");
    descTextBtn_->titleLabel()->setFont(ui::Font::systemFontOfSize(15));
    descTextBtn_->setTitleForState("麦克风权限如何打开？", ui::ControlStateNormal);
    descTextBtn_->setImageForState(BaseHelper::themeImageWithImageName("CheckMicrophone/questionMark"),
                                   ui::ControlStateNormal);
    descTextBtn_->setImageEdgeInsets({0, 0, 0, 10});
    std::weak_ptr<MicrophoneCheckingView> weak = sharedAs<MicrophoneCheckingView>();
    descTextBtn_->addTargetActionForControlEvents(this, [weak](ui::Control& c) {
        if (auto self = weak.lock()) self->descTextBtnClicked(static_cast<ui::Button&>(c));
    }, ui::ControlEventTouchUpInside);
    bottomBtn_->setTitleForState("确定", ui::ControlStateNormal);
    placeCard();
}

// Does nothing once the delegate is gone. The panel stays open; closing it is left to the bottom
// button or a disMiss call.
void MicrophoneCheckingView::descTextBtnClicked(ui::Button& button) {
    if (auto d = delegate.lock()) d->checkingViewDescTextBtnClicked(*this, button);
}

void MicrophoneCheckingView::updateVolume() {
    // A volume change before the listening stage needs no work, because volumeView() reads the
    // current volume when it builds the bar.
    if (!volumeProgressView_) return;
    // Setting the value from code does not call the bar's delegate, so this cannot loop back into
    // volumeViewDragging.
    volumeProgressView_->setFinishedValue(static_cast<float>(pf::MediaPlayer::applicationVolume()) * 100.0f);
}

// The reverse of updateVolume: the bar's 0 to 100 scale goes back to the application's 0 to 1, so
// 50 sets 0.5.
void MicrophoneCheckingView::volumeViewDragging(MicrophoneCheckingVolumeView& view) {
    pf::MediaPlayer::setApplicationVolume(view.finishedValue() / 100.0);
}

}  // namespace kvr
