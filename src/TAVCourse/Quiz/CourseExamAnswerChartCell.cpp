/*
 * Shows one option as a key, a coloured bar on a track and a count label, all placed by arithmetic
 * in layoutSubviews. setKey resets the row, then setDataAndPercentAndRightAnswer picks the colour,
 * writes the text and starts the bar's animation through percentChange. Layout passes redraw the
 * bar from barWidth_, or from boundShare_ when that is not negative. barGeneration_ ties an
 * animation's completion to the latest change, so an older one cannot alter the row's state.
 */
#include "TAVCourse/Quiz/CourseExamAnswerChartCell.h"

#include <algorithm>
#include <cstdio>

#include "Platform/Foundation/Device.h"
#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"

namespace kvr {

namespace {

// Green marks an option found in the right answer and is also the colour of a reset row; red marks
// one not found, and orange is used when no right answer is given.
const ui::Color kCourseExamChartCellGreen = ui::Color::fromRGB(0x62B15F);
const ui::Color kCourseExamChartCellRed = ui::Color::fromRGB(0xF3585E);
const ui::Color kCourseExamChartCellOrange = ui::Color::fromRGB(0xFE951A);
const ui::Color kCourseExamChartCellText = ui::Color::fromRGB(0x333333);
const ui::Color kCourseExamChartCellPercent = ui::Color::fromRGB(0x888888);

}  // namespace

void CourseExamAnswerChartCell::init() {
    TableViewCell::init();
    setBackgroundColor(ui::Color::clear());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    container_ = ui::View::create();
    contentView()->addSubview(container_);
    labelKey_ = ui::Label::create();
    viewBg_ = ui::View::create();
    viewBg_->setBackgroundColor(ui::Color::fromRGB(0xEEEEEE));
    viewColor_ = ui::View::create();
    viewColor_->setBackgroundColor(kCourseExamChartCellGreen);
    // The bar is a child of the track, so its frame starts at 0, 0 and its width compares directly
    // with the track's.
    viewBg_->addSubview(viewColor_);
    labelPer_ = ui::Label::create();
    labelPer_->setAdjustsFontSizeToFitWidth(true);
    for (const auto& l : {labelKey_, labelPer_}) {
        l->setTextColor(kCourseExamChartCellText);
        l->setFont(ui::Font::systemFontOfSize(fontFloat()));
    }
    container_->addSubview(labelKey_);
    container_->addSubview(viewBg_);
    container_->addSubview(labelPer_);
}

double CourseExamAnswerChartCell::fontFloat() const {
    if (CourseExamConfig::usesPadSizes()) return 16;
    return fullScreen_ ? 15 : 11;
}

double CourseExamAnswerChartCell::countWidthShare() const {
    const bool pad = CourseExamConfig::usesPadSizes();
    // The text is shorter without the percentage, so the label gets a smaller share and the track
    // grows.
    if (hidePercent_) return pad ? 7.0 / 30 : 11.0 / 30;
    return pad ? 1.0 / 3 : 23.0 / 30;
}

void CourseExamAnswerChartCell::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    labelKey_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    labelPer_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    setNeedsLayout();
}

void CourseExamAnswerChartCell::setHidePercent(bool hidePercent) {
    // Only the widths change at once; the text keeps its form until the next writeCount.
    hidePercent_ = hidePercent;
    setNeedsLayout();
}

void CourseExamAnswerChartCell::setKey(const std::string& key) {
    key_ = key;
    labelKey_->setText(key);
    // A reused row must not show the bar of the option it showed before.
    ++barGeneration_;
    // Zero width and an unbound share make the next layout pass draw an empty bar as well.
    barWidth_ = 0;
    boundShare_ = -1;
    viewColor_->setBackgroundColor(kCourseExamChartCellGreen);
    // The bar empties at once, even if the row is configured inside someone else's animation.
    ui::View::performWithoutAnimation([this] {
        viewColor_->setFrame({0, 0, 0, viewBg_->bounds().size.height});
    });
    writeCount(0, 0);
}

void CourseExamAnswerChartCell::writeCount(long count, long percent) {
    char text[64];
    if (hidePercent_) {
        std::snprintf(text, sizeof text, "%ld人", count);
        // The styled text is cleared before the plain text is set, so no grey part from an earlier
        // write remains.
        labelPer_->setAttributedText(std::nullopt);
        labelPer_->setText(text);
        return;
    }
    std::snprintf(text, sizeof text, "%ld人", count);
    char part[32];
    // The percentage is written as given, while the bar is clamped: 120 reads "(120%)" beside a
    // full bar.
    std::snprintf(part, sizeof part, "(%ld%%)", percent);
    auto font = ui::Font::systemFontOfSize(fontFloat());
    ui::TextAttributes plain;
    plain.font = font;
    plain.foregroundColor = kCourseExamChartCellText;
    ui::TextAttributes grey = plain;
    grey.foregroundColor = kCourseExamChartCellPercent;
    ui::MutableAttributedString styled(text, plain);
    styled.appendAttributedString(ui::AttributedString(part, grey));
    labelPer_->setAttributedText(styled);
}

void CourseExamAnswerChartCell::setDataAndPercentAndRightAnswer(long count, long percent,
                                                                 const std::optional<std::string>& rightAnswer) {
    // This test comes first because the next one dereferences rightAnswer. That one is a substring
    // search: key "B" is found in "AB" and turns green, but not in "AC", which gives red. An empty
    // key is excluded there, since it would be found in every string.
    if (NSStringCategory::isNullOrEmpty(rightAnswer))
        viewColor_->setBackgroundColor(kCourseExamChartCellOrange);
    else if (!key_.empty() && rightAnswer->find(key_) != std::string::npos)
        viewColor_->setBackgroundColor(kCourseExamChartCellGreen);
    else
        viewColor_->setBackgroundColor(kCourseExamChartCellRed);
    writeCount(count, percent);
    percentChange(percent);
}

ui::Rect CourseExamAnswerChartCell::trackFrame() const {
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = container_->bounds();
    const ui::Float keyW = pad ? 30 : 18, spacing = pad ? 8 : 5;
    // Key, track, gap and label fill the row exactly, with the label sized as a share of the
    // track. On a phone with percentages shown, a width of 288 leaves 265 after 18 and 5; divided
    // by 1 + 23/30 that is a track of 150 and a label of 115. A row too narrow for key and gap
    // gets a zero track.
    const ui::Float trackW = std::max<ui::Float>(0, (b.size.width - keyW - spacing) / (1 + countWidthShare()));
    return {keyW, (b.size.height - 10) / 2, trackW, 10};
}

void CourseExamAnswerChartCell::percentChange(long percent) {
    // 0 moves the bar back to empty too: a share that fell to nothing must not stay drawn.
    const long p = std::clamp<long>(percent, 0, 100);
    // Pending layout is settled first, because the target is taken from the track's current width:
    // 60 percent of a 150 point track is 90.
    layoutIfNeeded();
    const double share = double(p) / 100;
    const ui::Float target = viewBg_->bounds().size.width * share;
    const int generation = ++barGeneration_;
    // The share is unbound while the bar moves, so a layout pass in between uses barWidth_, which
    // already holds the target.
    boundShare_ = -1;
    barWidth_ = target;
    std::weak_ptr<CourseExamAnswerChartCell> weak = sharedAs<CourseExamAnswerChartCell>();
    auto keep = sharedAs<CourseExamAnswerChartCell>();
    ui::View::animateWithDurationAnimationsCompletion(
        0.25,
        [this, target] {
            viewColor_->setFrame({0, 0, target, viewBg_->bounds().size.height});
        },
        // The row stays alive until its animation ends.
        [keep, generation, share](bool finished) {
            // An interrupted animation, or one overtaken by a newer percentage or key, must not
            // bind its old share.
            if (!finished || keep->barGeneration_ != generation) return;
            // Once bound, the bar follows the track when it is resized; otherwise it keeps its
            // width in points.
            if (pf::Device::bundleName() == "KVRPhone") keep->boundShare_ = share;
        });
}

void CourseExamAnswerChartCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    // The container is sized first, since trackFrame reads its bounds.
    container_->setFrame(contentView()->bounds());
    const ui::Rect b = container_->bounds();
    // These two values must match the ones in trackFrame, or the labels no longer line up with the
    // track.
    const ui::Float keyW = pad ? 30 : 18, spacing = pad ? 8 : 5;
    const ui::Rect track = trackFrame();
    const ui::Float perW = track.size.width * countWidthShare();
    // The track's top plus 5 is its middle line, and both labels are centred on it over the full
    // row height.
    labelKey_->setFrame({0, track.origin.y + 5 - b.size.height / 2, keyW, b.size.height});
    viewBg_->setFrame(track);
    labelPer_->setFrame({track.origin.x + track.size.width + spacing, track.origin.y + 5 - b.size.height / 2, perW,
                         b.size.height});
    // With a bound share of 0.6, a track that grows from 150 to 200 points takes the bar from 90
    // to 120.
    if (boundShare_ >= 0) barWidth_ = track.size.width * boundShare_;
    const ui::Rect bar{0, 0, barWidth_, track.size.height};
    if (viewColor_->frame() != bar) viewColor_->setFrame(bar);
}

}  // namespace kvr
