#pragma once
// The line a student sees after submitting: the right answer and, when it differs, the
// student's own.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/View.h"

namespace ui {
class Label;
}  // namespace ui

namespace kvr {

class CourseExamOperationResult : public ui::View {
public:
    static std::shared_ptr<CourseExamOperationResult> create() { return ui::make<CourseExamOperationResult>(); }

    // Both texts as CourseExamConfig writes them ("AC").
    void setDataAndYourResult(const std::optional<std::string>& right, const std::string& yours);

    const std::shared_ptr<ui::Label>& labelResultRightTitle() const { return labelResultRightTitle_; }
    const std::shared_ptr<ui::Label>& labelResultRight() const { return labelResultRight_; }
    const std::shared_ptr<ui::Label>& labelResultWrongTitle() const { return labelResultWrongTitle_; }
    const std::shared_ptr<ui::Label>& labelResultWrong() const { return labelResultWrong_; }
    void layoutSubviews() override;

protected:
    CourseExamOperationResult() : View(ui::Rect{}) {}
    void init() override;

private:
    std::shared_ptr<ui::Label> labelResultRightTitle_, labelResultRight_, labelResultWrongTitle_, labelResultWrong_;
    double fontFloat_ = 14;
};

}  // namespace kvr
