#pragma once
// The yes/no pane of the quiz result panel: one wide chart of "是" and "否" without a
// right answer.

#include <memory>

#include "Platform/UI/View.h"

namespace kvr {

class CourseExamAnswerChart;
class ExamResultModel;

class CourseExamJudge : public ui::View {
public:
    static std::shared_ptr<CourseExamJudge> create() { return ui::make<CourseExamJudge>(); }

    void setExamResultModel(const std::shared_ptr<ExamResultModel>& result);
    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    const std::shared_ptr<ExamResultModel>& examResultModel() const { return examResultModel_; }
    const std::shared_ptr<CourseExamAnswerChart>& courseExamAnswerChart() const { return chart_; }
    void layoutSubviews() override;

protected:
    CourseExamJudge() : View(ui::Rect{}) {}
    void init() override;

private:
    bool fullScreen_ = false;
    std::shared_ptr<ExamResultModel> examResultModel_;
    std::shared_ptr<CourseExamAnswerChart> chart_;
    // The main screen's width when the pane was built: the phone chart keeps a tenth of it
    // free on the right.
    ui::Float screenWidth_ = 0;
};

}  // namespace kvr
