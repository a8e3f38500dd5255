/*
 * Drives the classroom loading overlay from two timers: one that moves the bar and one that counts
 * seconds towards the time-out. showInView attaches the view, lays it out and starts both; each
 * bar tick hops to the main queue, where tick steps a private value towards progress_ and writes
 * it to the bar, which reports back through getProgressFrame to refresh the percentage and the
 * stage text. Reaching the end dismisses the overlay and runs the complete block. A time-out, a
 * lost network or a display call stops both timers and swaps the loading group for the error
 * group, and nothing here swaps it back.
 */
#include "CourseBase/InCourseLoadingView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr {

namespace {

// Bar values come from sums of 0.01 steps: compare them with a little slack.
constexpr double kInCourseLoadingSlack = 1e-9;
constexpr unsigned long kInCourseLoadingDefaultTimeout = 40;

ui::Color inCourseLoadingAccent() { return ui::Color::rgb255(89, 75, 143); }

// The tables in inCourseLoadingSizes fill these fields by position, so a field added or moved here
// must be added or moved in both tables too.
struct InCourseLoadingSizes {
    double groupFraction, barHeight, barGap, percentFont, stageFont, errorTitleFont, errorDescFont, errorButtonFont,
        errorButtonWidth, errorButtonHeight, errorImageGap, errorTitleGap;
};

const InCourseLoadingSizes& inCourseLoadingSizes() {
    static const InCourseLoadingSizes phone{0.625, 5, 50, 13, 14, 14, 13, 14, 100, 35, 7, 50};
    static const InCourseLoadingSizes pad{0.3, 8, 38, 18, 18, 18, 18, 18, 140, 50, 38, 70};
    return ui::Screen::mainScreen().isPad() ? pad : phone;
}

// The size of the still picture, else of the first animation frame, else zero. With zero the
// layout still works and the bar simply moves up.
ui::Size inCourseLoadingImageSize(const std::shared_ptr<ui::ImageView>& view) {
    if (view->image()) return view->image()->size();
    const auto& frames = view->animationImages();
    return frames.empty() || !frames.front() ? ui::Size{0, 0} : frames.front()->size();
}

}  // namespace

// Covers an overlay released without dismiss. The observer is registered under the raw this
// pointer, so it has to be removed before that address is freed.
InCourseLoadingView::~InCourseLoadingView() {
    if (progressSourceTimer_) progressSourceTimer_->invalidate();
    if (timeoutTimer_) timeoutTimer_->invalidate();
    if (listening_) pf::NotificationCenter::defaultCenter().removeObserver(this);
}

// The subviews are built here and not in the constructor because building them needs shared and
// weak pointers to this view.
void InCourseLoadingView::init() {
    View::init();
    initUI();
}

void InCourseLoadingView::initUI() {
    setBackgroundColor(ui::Color::white(0.945));
    createLoadingContainerView();
    createErrorContainerView();
}

void InCourseLoadingView::createLoadingContainerView() {
    const auto& s = inCourseLoadingSizes();
    containerView_ = ui::View::create();
    addSubview(containerView_);

    loadingImgView_ = ui::ImageView::create();
    std::vector<std::shared_ptr<ui::Image>> frames;
    // A missing picture is skipped, so the animation may have fewer than ten frames, or none; the
    // still image is then left unset.
    for (int i = 1; i <= 10; ++i)
        if (auto image = BaseHelper::themeImageWithImageName("courseLoading/" + std::to_string(i)))
            frames.push_back(image);
    loadingImgView_->setAnimationImages(frames);
    loadingImgView_->setAnimationDuration(0.8);
    if (!frames.empty()) loadingImgView_->setImage(frames.front());
    containerView_->addSubview(loadingImgView_);

    progressView_ = RLProgressView::initWithFrame({});
    progressView_->setProgressColor(inCourseLoadingAccent());
    progressView_->setBorderColor(inCourseLoadingAccent());
    // The delegate is set before descLabel_ and progressLabel_ exist. Keep bar updates out of this
    // stretch, since getProgressFrame uses both labels without a null check.
    progressView_->setDelegate(std::static_pointer_cast<RLProgressViewDelegate>(sharedAs<InCourseLoadingView>()));
    containerView_->addSubview(progressView_);

    descLabel_ = ui::Label::create();
    descLabel_->setTextColor(inCourseLoadingAccent());
    descLabel_->setFont(ui::Font::systemFontOfSize(s.stageFont));
    descLabel_->setTextAlignment(ui::TextAlignment::Center);
    containerView_->addSubview(descLabel_);

    progressLabel_ = ui::Label::create();
    progressLabel_->setTextColor(inCourseLoadingAccent());
    progressLabel_->setFont(ui::Font::systemFontOfSize(s.percentFont));
    containerView_->addSubview(progressLabel_);
}

void InCourseLoadingView::createErrorContainerView() {
    const auto& s = inCourseLoadingSizes();
    errorContainerView_ = ui::View::create();
    errorContainerView_->setHidden(true);
    addSubview(errorContainerView_);

    errorImgView_ = ui::ImageView::create();
    errorContainerView_->addSubview(errorImgView_);

    errorTitleLabel_ = ui::Label::create();
    errorTitleLabel_->setFont(ui::Font::systemFontOfSize(s.errorTitleFont));
    errorTitleLabel_->setTextColor(ui::Color::rgb255(153, 153, 153));
    errorTitleLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorContainerView_->addSubview(errorTitleLabel_);

    errorDescLabel_ = ui::Label::create();
    // Zero lets the text wrap to as many lines as it needs; layoutErrorGroup measures the result
    // and places the button below it.
    errorDescLabel_->setNumberOfLines(0);
    errorDescLabel_->setFont(ui::Font::systemFontOfSize(s.errorDescFont));
    errorDescLabel_->setTextColor(ui::Color::rgb255(187, 187, 187));
    errorDescLabel_->setTextAlignment(ui::TextAlignment::Center);
    errorContainerView_->addSubview(errorDescLabel_);

    errorButton_ = ui::Button::create();
    errorButton_->setTitleForState("返回", ui::ControlStateNormal);
    errorButton_->setTitleColorForState(inCourseLoadingAccent(), ui::ControlStateNormal);
    errorButton_->titleLabel()->setFont(ui::Font::systemFontOfSize(s.errorButtonFont));
    errorButton_->layer()->setBorderWidth(1);
    errorButton_->layer()->setBorderColor(inCourseLoadingAccent());
    errorButton_->layer()->setCornerRadius(4);
    // The button belongs to this view and holds the closure, so strong pointers to either would
    // form a cycle and keep both alive.
    std::weak_ptr<InCourseLoadingView> weak = sharedAs<InCourseLoadingView>();
    std::weak_ptr<ui::Button> weakButton = errorButton_;
    errorButton_->addTargetActionForControlEvents(
        this,
        [weak, weakButton](ui::Control&) {
            auto self = weak.lock();
            auto button = weakButton.lock();
            if (self && button) self->errorButtonClick(button);
        },
        ui::ControlEventTouchUpInside);
    errorContainerView_->addSubview(errorButton_);
}

// Reading it turns 0 into the default and stores that. timeoutCounter reads it each second, so a
// new value set while the overlay is loading counts from the next second on.
unsigned long InCourseLoadingView::timeout() {
    if (timeout_ == 0) timeout_ = kInCourseLoadingDefaultTimeout;
    return timeout_;
}

// --- Layout ---

void InCourseLoadingView::layoutSubviews() {
    View::layoutSubviews();
    layoutLoadingGroup();
    layoutErrorGroup();
}

// Stacks picture, bar and stage text from the top and centres the group. On a phone 320 wide the
// group is 320 * 0.625 = 200 wide; with a picture 100 high the bar starts at 150 and the text at
// 150 + 5 + 50 = 205, and a text 17 high gives a group height of 205 + 17 + 8 = 230.
void InCourseLoadingView::layoutLoadingGroup() {
    const auto& s = inCourseLoadingSizes();
    const ui::Rect b = bounds();
    const double width = std::floor(b.size.width * s.groupFraction);
    const ui::Size picture = inCourseLoadingImageSize(loadingImgView_);
    const ui::Size stage = descLabel_->sizeThatFits({width, 1000});
    constexpr double standardSpacing = 8;
    const double barTop = picture.height + s.barGap;
    const double stageTop = barTop + s.barHeight + s.barGap;
    const double height = stageTop + stage.height + standardSpacing;
    containerView_->setFrame({(b.size.width - width) / 2, (b.size.height - height) / 2, width, height});
    loadingImgView_->setFrame({(width - picture.width) / 2, 0, picture.width, picture.height});
    const ui::Rect bar{0, barTop, width, s.barHeight};
    // Only a changed frame sets the progress again. Doing it on every pass would run the label
    // update each time, and that update can itself ask for another layout.
    if (progressView_->frame() != bar) {
        progressView_->setFrame(bar);
        // The fill follows the new width; the percentage follows the fill.
        progressView_->setProgress(progressView_->progress());
    }
    descLabel_->setFrame({(width - stage.width) / 2, stageTop, stage.width, stage.height});
}

// y runs down the group and ends as its height. On a phone with a picture 100 high and a text 60
// high: title at 107, text at 107 + 24 + 50 = 181, button at 181 + 60 + 28 = 269, total 269 + 35 +
// 10 = 314, which is then centred in the view.
void InCourseLoadingView::layoutErrorGroup() {
    const auto& s = inCourseLoadingSizes();
    const ui::Rect b = bounds();
    const double width = b.size.width;
    const ui::Size picture = errorImgView_->image() ? errorImgView_->image()->size() : ui::Size{0, 0};
    const ui::Size desc = errorDescLabel_->sizeThatFits({width, 1000});
    double y = 0;
    errorImgView_->setFrame({(width - picture.width) / 2, y, picture.width, picture.height});
    y += picture.height + s.errorImageGap;
    errorTitleLabel_->setFrame({0, y, width, 24});
    y += 24 + s.errorTitleGap;
    errorDescLabel_->setFrame({(width - desc.width) / 2, y, desc.width, desc.height});
    y += desc.height + 28;
    errorButton_->setFrame({(width - s.errorButtonWidth) / 2, y, s.errorButtonWidth, s.errorButtonHeight});
    y += s.errorButtonHeight + 10;
    errorContainerView_->setFrame({0, (b.size.height - y) / 2, width, y});
}

// --- Showing ---

void InCourseLoadingView::showInView(const std::shared_ptr<ui::View>& view) {
    std::shared_ptr<ui::View> target = view;
    if (!target) target = ui::Application::shared().keyWindow();
    // With no view and no key window nothing starts, neither the timers nor the network watch.
    if (!target || target == parentView_) return;
    parentView_ = target;

    std::weak_ptr<InCourseLoadingView> weak = sharedAs<InCourseLoadingView>();
    // Showing the overlay in another view replaces the running timer; otherwise two would count
    // and the time-out would come early.
    if (timeoutTimer_) timeoutTimer_->invalidate();
    timeoutTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->timeoutCounter();
    });

    target->addSubview(sharedView());
    setFrame(target->bounds());
    setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    loadingImgView_->startAnimating();
    setNeedsLayout();
    // Layout is forced now so that the bar has its real frame before its corners and first
    // progress are set.
    layoutIfNeeded();
    progressView_->setCorner(true);
    listenNetworkStatus();
    progressView_->setProgress(0);
    startProgressTimer();
}

// --- Ticks ---

void InCourseLoadingView::startProgressTimer() {
    // A fresh value marks a new run: ticks still queued from an earlier run hold the old one and
    // are dropped. The interval comes from tickInterval because addSpeedTimer may have been called
    // before showing.
    displayed_ = std::make_shared<double>(0);
    armProgressTimer(tickInterval());
}

// Replaces the tick source but keeps displayed_, so a change of speed carries on from where the
// bar stands. The source's closure copies weak pointers and locks them only on the main queue, so
// a tick never keeps the view alive on, or releases it from, the timer's queue.
void InCourseLoadingView::armProgressTimer(double interval) {
    if (progressSourceTimer_) progressSourceTimer_->invalidate();
    std::weak_ptr<InCourseLoadingView> weak = sharedAs<InCourseLoadingView>();
    std::weak_ptr<double> value = displayed_;
    auto queue = tickQueue_ ? tickQueue_ : pf::DispatchQueue::global();
    // The source only hops to the main queue: the bar and its labels are main-thread state.
    progressSourceTimer_ = pf::Timer::dispatchTimer(queue, 0, interval, [weak, value](pf::Timer&) {
        pf::dispatchAsyncMain([weak, value] {
            auto self = weak.lock();
            auto displayed = value.lock();
            if (self && displayed) self->tick(displayed);
        });
    });
}

void InCourseLoadingView::tick(const std::shared_ptr<double>& displayed) {
    // A tick posted before the source was stopped or restarted does nothing.
    if (displayed != displayed_ || !progressSourceTimer_) return;
    ++handledTicks_;
    double& value = *displayed;
    value += 0.01;
    // Completion takes one tick more than filling the bar: at 1.00 the branch below holds the
    // value, and the next tick makes it 1.01 and ends here. The bar is therefore seen full before
    // the fade begins.
    if (value > 1 + kInCourseLoadingSlack) {
        progressView_->setProgress(1);
        // Dismissing first stops the source and drops displayed_, so no queued tick can run the
        // complete block a second time. The caller's own pointer keeps the value alive until this
        // method returns.
        dismiss();
        if (auto block = completeBlock_) block();
        return;
    }
    // Holds the bar at the target. At target 0.6 the step from 0.59 arrives, and each later tick
    // goes to 0.61 and is put back to 0.6 until the target is raised. A target set below the bar
    // pulls it back at the next tick.
    if (value >= progress_ - kInCourseLoadingSlack) {
        value = progress_;
        // True on the tick that arrives and false while resting, so the slow-down and the switch
        // to the next target happen once per arrival. Calling addSpeedTimer while the bar rests
        // thus has no visible effect until the target is raised.
        if (progressView_->progress() != value) {
            progressView_->setProgress(value);
            subSpeedTimer();
            // With target 0.6 and addSpeedTimer(0.63), the bar runs fast to 0.60, then takes three
            // normal ticks, 0.6 s, to 0.63. A target of 1 is never replaced, so completion cannot
            // be undone here.
            if (nextTargetProgress_ > 0 && progress_ != 1) progress_ = nextTargetProgress_;
        }
    }
    progressView_->setProgress(value);
}

void InCourseLoadingView::addSpeedTimer(double next) {
    isAddSpeedStatus_ = true;
    nextTargetProgress_ = next;
    // Without a running source only the flag and the next target are kept: a later showInView
    // starts fast, while a bar stopped by an error screen is not set moving again.
    if (progressSourceTimer_) armProgressTimer(0.02);
}

void InCourseLoadingView::subSpeedTimer() {
    if (!isAddSpeedStatus_) return;
    isAddSpeedStatus_ = false;
    if (progressSourceTimer_) armProgressTimer(0.2);
}

// The 0 drops any waiting next target. From 0.63 the bar needs 37 fast ticks, about 0.74 s, to
// fill, and completes one normal tick later.
void InCourseLoadingView::completeProgress() {
    setProgress(1);
    addSpeedTimer(0);
}

double InCourseLoadingView::displayedProgress() const { return progressView_->progress(); }

// Stopping the source does not recall ticks already posted to the main queue; releasing displayed_
// makes their weak pointers empty, so they do nothing.
void InCourseLoadingView::stopTimer() {
    if (auto timer = std::move(progressSourceTimer_)) timer->invalidate();
    progressSourceTimer_ = nullptr;
    displayed_.reset();
    stopTimeoutCounter();
}

// --- Time-out ---

void InCourseLoadingView::timeoutCounter() {
    ++timeoutIncrease_;
    // With the default of 40 this holds at the 40th one-second tick. Showing the error screen
    // stops this timer, so the time-out block runs once, after the screen has changed.
    if (timeoutIncrease_ >= timeout()) {
        displayNetworkErrorUI();
        if (auto block = timeoutBlock_) block();
    }
}

void InCourseLoadingView::stopTimeoutCounter() {
    if (auto timer = std::move(timeoutTimer_)) timer->invalidate();
    timeoutTimer_ = nullptr;
}

// --- Percentage and stage text ---

std::string InCourseLoadingView::stageTextForProgress(double v) {
    // 0.63 is a target the classroom rests at: it reads as joining; 0.95 too.
    if (v <= 0.6 + kInCourseLoadingSlack) return "正在连接服务器...";
    // In steps of 1 % this is 61 % and 62 %. The slack keeps a summed value just above 0.6 or just
    // below 0.63 on the side it was meant for.
    if (v < 0.63 - kInCourseLoadingSlack) return "服务器连接成功";
    if (v <= 0.95 + kInCourseLoadingSlack) return "正在加入教室...";
    return "加入教室成功";
}

void InCourseLoadingView::getProgressFrame(const ui::Rect& frame) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f%%", progressView_->progress() * 100);
    progressLabel_->setText(text);
    progressLabel_->sizeToFit();
    const ui::Size size = progressLabel_->frame().size;
    const ui::Rect bar = progressView_->frame();
    // Centres the label on the right end of the reported frame: at a width of 120 and a label 30
    // wide, x is 105. The bar starts at x 0 in the container, so the width serves directly as a
    // position.
    progressLabel_->setFrame({frame.size.width - size.width / 2, bar.origin.y + frame.size.height + 6, size.width,
                              size.height});
    giveProgressText();
}

void InCourseLoadingView::giveProgressText() {
    const std::string text = stageTextForProgress(progressView_->progress());
    // Most ticks leave the stage unchanged, and returning here spares a layout pass. A new text
    // needs one because its measured size sets both its own frame and the group's height.
    if (descLabel_->text() == text) return;
    descLabel_->setText(text);
    setNeedsLayout();
}

// --- Network watch ---

void InCourseLoadingView::listenNetworkStatus() {
    // The flag keeps a second showInView, for another view, from registering the observer twice.
    if (listening_) return;
    listening_ = true;
    std::weak_ptr<InCourseLoadingView> weak = sharedAs<InCourseLoadingView>();
    pf::NotificationCenter::defaultCenter().addObserver(this, pf::kReachabilityChangedNotification,
                                                        [weak](const pf::Notification& note) {
                                                            if (auto self = weak.lock()) self->reachabilityChanged(note);
                                                        });
}

void InCourseLoadingView::removeListenNetworkStatus() {
    if (!listening_) return;
    listening_ = false;
    pf::NotificationCenter::defaultCenter().removeObserver(this);
}

void InCourseLoadingView::reachabilityChanged(const pf::Notification& note) {
    auto monitor = note.objectAs<std::shared_ptr<pf::Reachability>>();
    // Only a loss of the network matters; its return does not bring the loading screen back. The
    // watch lasts until dismiss, so a loss also replaces a course error already on screen.
    if (!monitor || monitor->isReachable()) return;
    setNetworkErrorUI();
}

// --- Error screens ---

// An error screen is the person's to answer: it stands in front of whatever its view has
// gained since (a presented classroom, the screen shown once the classroom has gone).
void InCourseLoadingView::comeToFront() {
    // During the fade a dismissed overlay still has its parent, so without this check a late error
    // would raise it over the other views again.
    if (dismissed_) return;
    if (auto parent = superview()) parent->bringSubviewToFront(sharedView());
}

void InCourseLoadingView::setNetworkErrorUI() {
    // Stopping both timers comes first: a running counter would bring up the error and call the
    // time-out block again every second.
    stopTimer();
    comeToFront();
    containerView_->setHidden(true);
    errorContainerView_->setHidden(false);
    screen_ = Screen::NetworkError;
    errorImgView_->setImage(BaseHelper::themeImageWithImageName("courseLoading/networkError"));
    errorTitleLabel_->setText("信号被外星人劫持了");
    ui::TextAttributes attributes;
    attributes.font = errorDescLabel_->font();
    attributes.foregroundColor = ui::Color::rgb255(187, 187, 187);
    ui::ParagraphStyle paragraph;
    paragraph.lineSpacing = 22;
    attributes.paragraphStyle = paragraph;
    errorDescLabel_->setAttributedText(
        ui::AttributedString("解决方法:\n1. 看看你家WIFI能不能上网?\n2. 土豪请切换至3/4G网络上课~", attributes));
    setNeedsLayout();
}

void InCourseLoadingView::setCourseErrorUI(const std::string& title, const std::string& desc,
                                           const std::string& button) {
    stopTimer();
    comeToFront();
    containerView_->setHidden(true);
    errorContainerView_->setHidden(false);
    screen_ = Screen::CourseError;
    errorImgView_->setImage(BaseHelper::themeImageWithImageName("courseLoading/courseFail"));
    // Clears the styled text a network error may have left, before the plain colour and text are
    // set.
    errorDescLabel_->setAttributedText(std::nullopt);
    errorDescLabel_->setTextColor(inCourseLoadingAccent());
    errorTitleLabel_->setText(title);
    errorDescLabel_->setText(desc);
    errorButton_->setTitleForState(button, ui::ControlStateNormal);
    setNeedsLayout();
}

void InCourseLoadingView::displayNetworkErrorUI() { setNetworkErrorUI(); }
void InCourseLoadingView::displayErrorUI() {
    setCourseErrorUI("教室钥匙被豆豆弄丢了", "豆豆正在拼命找钥匙，待会儿再来看看？", "返回");
}
void InCourseLoadingView::displayGetCourseFilesErrorUI() {
    setCourseErrorUI("获取课件失败", "课件有点小差错，返回后再试试吧。", "返回");
}
void InCourseLoadingView::displayNoCourseFilesErrorUI() {
    setCourseErrorUI("你的课件还没有上传", "人都有粗心的时候，去上传课件吧。", "返回");
}
void InCourseLoadingView::displayNoMicrophoneErrorUI() {
    setCourseErrorUI("设备麦克风未开启哦", "豆豆检测到你的麦克风未开启，先打开麦克风再进入教室吧~", "好的");
}
void InCourseLoadingView::displayOffCourseErrorUI() {
    setCourseErrorUI("教室已关门~", "老师下课了，教室已关门，下次再来吧~", "好的");
}
void InCourseLoadingView::displayCourseSessionExpireErrorUI() {
    setCourseErrorUI("会议已过期~", "抱歉，会议已过期~", "返回");
}

void InCourseLoadingView::errorButtonClick(const std::shared_ptr<ui::Button>& button) {
    // The overlay is marked dismissed and its timers are stopped before the owner's block runs, so
    // the block may present other screens without being interrupted by the overlay.
    dismiss();
    if (auto block = returnClickBlock_) block(button);
}

// Everything that could still change the overlay is stopped before the fade starts. The view
// leaves its parent only when the animation reports that it finished, and the weak pointers let it
// be released earlier.
void InCourseLoadingView::dismiss() {
    dismissed_ = true;
    removeListenNetworkStatus();
    stopTimer();
    std::weak_ptr<InCourseLoadingView> weak = sharedAs<InCourseLoadingView>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.5,
        [weak] {
            if (auto self = weak.lock()) self->setAlpha(0);
        },
        [weak](bool finished) {
            if (auto self = weak.lock(); self && finished) self->removeFromSuperview();
        });
}

}  // namespace kvr
