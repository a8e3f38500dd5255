#pragma once
// The quiz answer sheet: a dark strip that slides up from the bottom of the board with the
// option keys, the quiz clock, the action buttons, the result line and a tip. It forwards
// every action to its owner after a small local step, turns the keys' selection count into
// the main button's enabled state and clock ticks into refresh requests.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/UI/View.h"
#include "TAVCourse/Quiz/CourseExamOperationButtons.h"
#include "TAVCourse/Quiz/CourseExamOperationSelectKey.h"
#include "TAVCourse/Quiz/CourseExamOperationTime.h"

namespace ui {
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class CourseExamOperationResult;
class PublishExamModel;

class CourseExamOperationViewDelegate {
public:
    virtual ~CourseExamOperationViewDelegate() = default;
    // Action codes 0 to 6 of the buttons.
    virtual void courseExamOperationViewClick(long code) { (void)code; }
    // Refresh the statistics.
    virtual void courseExamOperationNeedShot() {}
};

class CourseExamOperationView : public ui::View,
                                public CourseExamOperationButtonsDelegate,
                                public CourseExamOperationSelectKeyDelegate,
                                public CourseExamOperationTimeDelegate {
public:
    static std::shared_ptr<CourseExamOperationView> initWithCourseIdAndPageIdAndType(const std::string& courseId,
                                                                                     std::uint64_t pageId,
                                                                                     std::uint64_t type);
    // Lesson, page and type from the quiz; keeps the quiz.
    static std::shared_ptr<CourseExamOperationView> initWithPublishExamModel(
        const std::shared_ptr<PublishExamModel>& exam);

    // Slides up at the bottom of the parent; nothing when it is the parent already shown in.
    void showInView(const std::shared_ptr<ui::View>& parent);
    // A published quiz reopened by its teacher: marked keys locked, style 2, clock running.
    void setExamNoComplete();

    const std::string& courseId() const { return courseId_; }
    std::uint64_t pageId() const { return pageId_; }
    std::uint64_t type() const { return type_; }
    const std::shared_ptr<PublishExamModel>& publishExamModel() const { return publishExamModel_; }
    void setPublishExamModel(const std::shared_ptr<PublishExamModel>& exam) { publishExamModel_ = exam; }
    std::shared_ptr<CourseExamOperationViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamOperationViewDelegate>& delegate) { delegate_ = delegate; }

    const std::shared_ptr<CourseExamOperationSelectKey>& courseExamOperationSelectKey() const { return selectKey_; }
    const std::shared_ptr<CourseExamOperationTime>& courseExamOperationTime() const { return time_; }
    const std::shared_ptr<CourseExamOperationButtons>& courseExamOperationButtons() const { return buttons_; }
    const std::shared_ptr<CourseExamOperationResult>& courseExamOperationResult() const { return result_; }
    const std::shared_ptr<ui::Label>& labelTips() const { return labelTips_; }

    void courseExamOperationAction(long code) override;
    void courseExamOperationSelectKeySelect(long count) override;
    void courseExamOperationTimeInterval() override;
    void layoutSubviews() override;

protected:
    CourseExamOperationView(std::string courseId, std::uint64_t pageId, std::uint64_t type)
        : View(ui::Rect{}), courseId_(std::move(courseId)), pageId_(pageId), type_(type) {}
    void init() override;

private:
    std::string courseId_;
    std::uint64_t pageId_ = 0;
    std::uint64_t type_ = 0;
    std::shared_ptr<PublishExamModel> publishExamModel_;
    std::weak_ptr<CourseExamOperationViewDelegate> delegate_;
    std::shared_ptr<CourseExamOperationSelectKey> selectKey_;
    std::shared_ptr<CourseExamOperationTime> time_;
    std::shared_ptr<CourseExamOperationButtons> buttons_;
    std::shared_ptr<CourseExamOperationResult> result_;
    std::shared_ptr<ui::Label> labelTips_;
    std::weak_ptr<ui::View> parentView_;
};

}  // namespace kvr
