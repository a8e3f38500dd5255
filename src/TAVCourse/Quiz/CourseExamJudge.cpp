/*
 * Shows the yes/no counts in a single chart. The option keys are fixed at construction, so a
 * result only has to bring its counts.
 */
#include "TAVCourse/Quiz/CourseExamJudge.h"

#include "BaseDatas/Model/ExamResultModel.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/Quiz/CourseExamConfig.h"
#include "TAVCourse/Quiz/CourseExamAnswerChart.h"

namespace kvr {

void CourseExamJudge::init() {
    View::init();
    setBackgroundColor(ui::Color::whiteColor());
    chart_ = CourseExamAnswerChart::create();
    addSubview(chart_);
    chart_->setDataSource(CourseExamConfig::getKeys(CourseExamConfig::kSurvey));
    screenWidth_ = ui::Screen::mainScreen().bounds().size.width;
}

void CourseExamJudge::setExamResultModel(const std::shared_ptr<ExamResultModel>& result) {
    examResultModel_ = result;
    if (!result) return;
    // No right answer is passed, since a survey has none to mark.
    chart_->setAnswerDetailsAndRightAnswer(result->answerDetails(), std::nullopt);
}

void CourseExamJudge::setFullScreen(bool fullScreen) {
    fullScreen_ = fullScreen;
    chart_->setFullScreen(fullScreen);
}

void CourseExamJudge::layoutSubviews() {
    View::layoutSubviews();
    const bool pad = CourseExamConfig::usesPadSizes();
    const ui::Rect b = bounds();
    const ui::Float h = b.size.height / 2, w = b.size.width * (pad ? 0.5 : 0.7);
    // On a phone with a pane 300 wide and a screen 400 wide, the chart is 210 wide and starts at
    // 300 - 40 - 210 = 50. Pad sizes centre it instead.
    const ui::Float x = pad ? (b.size.width - w) / 2 : b.size.width - screenWidth_ / 10 - w;
    chart_->setFrame({x, b.size.height / 2 - 20 - h / 2, w, h});
}

}  // namespace kvr
