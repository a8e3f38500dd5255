#pragma once
// The choice pane of the quiz result panel: the answer chart of a single- or
// multiple-choice quiz and the right answer below it.

#include <cstdint>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}  // namespace ui

namespace kvr {

class CourseExamAnswerChart;
class ExamResultModel;

class CourseExamChoice : public ui::View {
public:
    static std::shared_ptr<CourseExamChoice> create() { return ui::make<CourseExamChoice>(); }

    // Multiple choice hides the per-option percentages; the chart gets the type's keys.
    void setExamType(std::uint64_t type);
    void setExamResultModel(const std::shared_ptr<ExamResultModel>& result);
    void setFullScreen(bool fullScreen);
    bool fullScreen() const { return fullScreen_; }
    std::uint64_t examType() const { return examType_; }
    const std::shared_ptr<ExamResultModel>& examResultModel() const { return examResultModel_; }
    const std::shared_ptr<CourseExamAnswerChart>& courseExamAnswerChart() const { return chart_; }
    const std::shared_ptr<ui::Label>& labelRightAnswer() const { return labelRightAnswer_; }
    double fontFloat() const;
    void layoutSubviews() override;

protected:
    CourseExamChoice() : View(ui::Rect{}) {}
    void init() override;

private:
    bool fullScreen_ = false;
    std::shared_ptr<ExamResultModel> examResultModel_;
    std::uint64_t examType_ = 0;
    std::shared_ptr<CourseExamAnswerChart> chart_;
    std::shared_ptr<ui::Label> labelRightAnswer_;
};

}  // namespace kvr
