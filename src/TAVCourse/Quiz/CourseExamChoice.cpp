/*
 * Shows the answer chart of a choice quiz with the right answer written beneath it. The quiz type
 * sets up the chart's options, and the result then brings the counts and the right answer, so the
 * type is set before the result. Full-screen mode is passed on to the chart as well as to the
 * label.
 */
#include "TAVCourse/Quiz/CourseExamChoice.h"

#include "BaseDatas/Model/ExamResultModel.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Quiz/CourseExamAnswerChart.h"

namespace kvr {

void CourseExamChoice::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    chart_ = CourseExamAnswerChart::create();
    addSubview(chart_);
    labelRightAnswer_ = ui::Label::create();
    labelRightAnswer_->setText("正确答案：");
    labelRightAnswer_->setTextColor(ui::Color::fromRGB(0x62B15F));
    labelRightAnswer_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    addSubview(labelRightAnswer_);
}

double CourseExamChoice::fontFloat() const {
    if (CourseExamConfig::usesPadSizes()) return 16;
    return fullScreen_ ? 13 : 10;
}

void CourseExamChoice::setExamType(std::uint64_t type) {
    examType_ = type;
    chart_->setHidePercent(type == CourseExamConfig::kMultipleChoice);
    chart_->setDataSource(CourseExamConfig::getKeys(type));
}

void CourseExamChoice::setExamResultModel(const std::shared_ptr<ExamResultModel>& result) {
    examResultModel_ = result;
    // A null result is stored, but the label and chart keep what they last showed.
    if (!result) return;
    // Decoded with the result's own type, not examType_. The same letters go to the label and the
    // chart, so the two agree.
    const std::string right = CourseExamConfig::getAnswerAndTypeFromJson(result->answer(), result->examType());
    labelRightAnswer_->setText("正确答案：" + right);
    chart_->setAnswerDetailsAndRightAnswer(result->answerDetails(), right);
    setNeedsLayout();
}

void CourseExamChoice::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    labelRightAnswer_->setFont(ui::Font::systemFontOfSize(fontFloat()));
    chart_->setFullScreen(fullScreen);
    setNeedsLayout();
}

void CourseExamChoice::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = bounds();
    // On a phone with a width of 240, the chart is 220 wide and 171.875 high and starts at x = 20,
    // flush with the right edge.
    const ui::Float w = b.size.width * (pad ? 11.0 / 15 : 11.0 / 12), h = w * 0.78125;
    const ui::Float x = pad ? (b.size.width - w) / 2 : b.size.width - w;
    const ui::Float cy = b.size.height / 2 - (pad ? 20 : 8);
    chart_->setFrame({x, cy - h / 2, w, h});
    const ui::Size label = labelRightAnswer_->sizeThatFits({b.size.width, b.size.height});
    const ui::Float bottom = b.size.height - (pad ? 20 : 0);
    // Shares the chart's left edge and is cut at the pane's right edge when the text is too long.
    labelRightAnswer_->setFrame({x, bottom - label.height, std::min(label.width, b.size.width - x), label.height});
}

}  // namespace kvr
