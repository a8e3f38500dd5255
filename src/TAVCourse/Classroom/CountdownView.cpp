/*
 * Draws a caption over a remaining time and turns seconds into clock text. init builds both
 * labels, which layoutSubviews and setRestTime then use without a check.
 */
#include "TAVCourse/Classroom/CountdownView.h"

#include <cstdio>

#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"

namespace kvr {

void CountdownView::init() {
    ui::View::init();
    setClipsToBounds(true);
    const ui::Color green = ui::Color::rgb255(144, 195, 31);
    desc_ = ui::Label::create();
    desc_->setText("距离上课");
    desc_->setFont(ui::Font::systemFontOfSize(10));
    desc_->setTextColor(green);
    desc_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(desc_);
    timeLabel_ = ui::Label::create();
    timeLabel_->setText("00:00");
    timeLabel_->setFont(ui::Font::systemFontOfSize(12));
    timeLabel_->setTextColor(green);
    timeLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(timeLabel_);
}

// Two rows of 15 points fill 30 in height; as the view clips, a lower badge cuts into the time
// row.
void CountdownView::layoutSubviews() {
    ui::View::layoutSubviews();
    const ui::Float w = bounds().size.width;
    desc_->setFrame({0, 0, w, 15});
    timeLabel_->setFrame({0, 15, w, 15});
}

void CountdownView::setRestTime(std::int64_t restTime) {
    if (restTime < 0) return;
    restTime_ = restTime;
    timeLabel_->setText(timeStringWithRestTime(restTime));
}

// Hours appear only from 3600 up: 3725 gives 01:02:05, 125 gives 02:05 and 42 gives 00:42. Two
// digits are a minimum, so 360000 gives 100:00:00.
std::string CountdownView::timeStringWithRestTime(std::int64_t a) {
    char buf[48];
    const long long v = a;
    if (v >= 3600) std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", v / 3600, (v % 3600) / 60, v % 60);
    else if (v >= 60) std::snprintf(buf, sizeof buf, "%02lld:%02lld", v / 60, v % 60);
    else std::snprintf(buf, sizeof buf, "00:%02lld", v);
    return buf;
}

}  // namespace kvr
