/*
 * Measures time against a monotonic clock and uses a repeating timer just to redraw the text and
 * pace the delegate. startTimer notes the start and schedules the ticks, tick refreshes the label
 * from the elapsed span, and stopTimer turns the span into costTime. The time label stays hidden
 * until setShowTime, but the measuring works without it.
 */
#include "TAVCourse/Quiz/CourseExamOperationTime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Platform/Foundation/Timer.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

// Without this the repeating timer could go on firing after the view is gone.
CourseExamOperationTime::~CourseExamOperationTime() {
    if (timer_) timer_->invalidate();
}

void CourseExamOperationTime::init() {
    View::init();
    fontFloat_ = CourseExamConfig::usesPadSizes() ? 16 : 11;
    costTime_ = 0;
    auto makeLabel = [this] {
        auto l = ui::Label::create();
        l->setTextColor(ui::Color::whiteColor());
        l->setFont(ui::Font::systemFontOfSize(fontFloat_));
        addSubview(l);
        return l;
    };
    labelTitle_ = makeLabel();
    labelTitle_->setText(titleText());
    labelTitle_->setAdjustsFontSizeToFitWidth(true);
    // The scale is relative to the title's font: 10 / 16 = 0.625 on a pad, 10 / 11 or about 0.91
    // elsewhere. The cap at 1 keeps the title from being scaled up.
    labelTitle_->setMinimumScaleFactor(std::min<ui::Float>(1, kMinimumTitleFont / fontFloat_));
    labelTime_ = makeLabel();
    labelTime_->setText("00:00");
    labelTime_->setHidden(true);
}

std::string CourseExamOperationTime::titleText() const {
    std::string text = type_ == CourseExamConfig::kSingleChoice     ? "（单选题）"
                       : type_ == CourseExamConfig::kMultipleChoice ? "（多选题）"
                                                                    : "";
    if (showTime_) text += "测验时间 | ";
    return text;
}

void CourseExamOperationTime::setShowTime(bool showTime) {
    showTime_ = showTime;
    labelTitle_->setText(titleText());
    labelTime_->setHidden(!showTime);
    setNeedsLayout();
}

// A negative span reads as 00:00. 3725 seconds are 62 minutes and 5 seconds and read as 02:05,
// since whole hours are dropped.
std::string CourseExamOperationTime::clockText(pf::TimeInterval seconds) {
    const auto whole = seconds > 0 ? std::int64_t(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", int((whole / 60) % 60), int(whole % 60));
    return text;
}

// Calling it again restarts the measurement; the old timer is stopped first so that two never tick
// side by side. The handler holds the view weakly because the view owns the timer.
void CourseExamOperationTime::startTimer() {
    startTime_ = pf::Clock::monotonic();
    if (timer_) timer_->invalidate();
    std::weak_ptr<CourseExamOperationTime> weak = sharedAs<CourseExamOperationTime>();
    timer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [weak](pf::Timer&) {
        if (auto self = weak.lock()) self->tick();
    });
}

// Needs an earlier startTimer, as the span counts from startTime_. A span of 12.3456 s is stored
// as 12346 ms.
void CourseExamOperationTime::stopTimer() {
    costTime_ = std::int64_t(std::llround((pf::Clock::monotonic() - startTime_) * 1000));
    if (timer_) timer_->invalidate();
    timer_.reset();
}

// Reads the clock instead of counting ticks, so late ticks add no drift. The layout is renewed
// because the new text may have another width.
void CourseExamOperationTime::tick() {
    labelTime_->setText(clockText(pf::Clock::monotonic() - startTime_));
    setNeedsLayout();
    if (++timeIntervalCounter_ >= 2) {
        timeIntervalCounter_ = 0;
        if (auto d = delegate()) d->courseExamOperationTimeInterval();
    }
}

// In a width of 100, with a title of 90 and a time of 40, the title is cut to 60 and the time
// takes the remaining 40.
void CourseExamOperationTime::layoutSubviews() {
    View::layoutSubviews();
    const ui::Rect b = bounds();
    // The running time keeps its width; where the rest is too narrow for the title (a
    // small phone's sheet), the title's font shrinks to fit, down to kMinimumTitleFont.
    const ui::Float timeW =
        labelTime_->isHidden() ? 0 : std::min(b.size.width, labelTime_->sizeThatFits(b.size).width);
    const ui::Float titleW =
        std::min(std::max<ui::Float>(0, b.size.width - timeW), labelTitle_->sizeThatFits(b.size).width);
    labelTitle_->setFrame({0, 0, titleW, b.size.height});
    labelTime_->setFrame({titleW, 0, std::max<ui::Float>(0, b.size.width - titleW), b.size.height});
}

}  // namespace kvr
