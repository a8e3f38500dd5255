#pragma once
// The quiz result panel over the board: quiz number, answer count and (multiple choice)
// accuracy on top; the chart with the right answer and the ranking in the middle, or one
// wide yes/no chart; a close tab below for everyone but the teacher. The owner feeds it
// results and asks it to refresh; the panes redraw only on a refresh with a result pending.

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/UI/View.h"

namespace ui {
class Button;
class Label;
}  // namespace ui

namespace kvr {

class CourseExamAnswerPeopleListView;
class CourseExamChoice;
class CourseExamJudge;
class ExamResultModel;

class CourseExamMainViewDelegate {
public:
    virtual ~CourseExamMainViewDelegate() = default;
    // The total of the per-option counts of a result that has any.
    virtual void courseExamResultCount(long count) { (void)count; }
};

class CourseExamMainView : public ui::View {
public:
    using RefreshCallback = std::function<void(bool)>;

    static std::shared_ptr<CourseExamMainView> create() { return ui::make<CourseExamMainView>(); }

    // Pinned to the view's edges; nothing when it is the view last shown in.
    void showInView(const std::shared_ptr<ui::View>& view);
    // The top row at once; the panes at the next refresh.
    void setExamResultModel(const std::shared_ptr<ExamResultModel>& result);
    // Brings a pending result into the panes; the callback runs 0.5 s later with true.
    void refreshIfNeed(RefreshCallback callback);
    void setType(std::uint64_t type);
    void setFullScreen(bool fullScreen);
    void close();

    std::shared_ptr<CourseExamMainViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<CourseExamMainViewDelegate>& delegate) { delegate_ = delegate; }
    bool needRefreshResult() const { return needRefreshResult_; }
    void setNeedRefreshResult(bool need) { needRefreshResult_ = need; }
    const std::shared_ptr<ExamResultModel>& examResultModel() const { return examResultModel_; }
    std::uint64_t type() const { return type_; }
    bool fullScreen() const { return fullScreen_; }
    double fontFloat() const;

    const std::shared_ptr<ui::Button>& buttonFront() const { return buttonFront_; }
    const std::shared_ptr<ui::View>& topContainer() const { return topContainer_; }
    const std::shared_ptr<ui::View>& middleContainer() const { return middleContainer_; }
    const std::shared_ptr<ui::View>& bottomContainer() const { return bottomContainer_; }
    const std::shared_ptr<CourseExamChoice>& leftContainer() const { return leftContainer_; }
    const std::shared_ptr<CourseExamAnswerPeopleListView>& rightContainer() const { return rightContainer_; }
    const std::shared_ptr<CourseExamJudge>& courseExamJudge() const { return courseExamJudge_; }
    const std::shared_ptr<ui::Label>& labelQuestionNum() const { return labelQuestionNum_; }
    const std::shared_ptr<ui::Label>& labelAnswerNum() const { return labelAnswerNum_; }
    const std::shared_ptr<ui::Label>& labelRightPercent() const { return labelRightPercent_; }
    const std::shared_ptr<ui::View>& viewCloseContainer() const { return viewCloseContainer_; }
    const std::shared_ptr<ui::Button>& buttonClose() const { return buttonClose_; }

    // "正确率：%.2f%%"; no answers reads 0.00.
    static std::string rightPercentText(std::uint64_t rightCount, std::uint64_t attendCount);
    void layoutSubviews() override;

protected:
    CourseExamMainView() : View(ui::Rect{}) {}
    void init() override;

private:
    std::weak_ptr<ui::View> parentView_;
    bool needRefreshResult_ = false;
    bool fullScreen_ = false;
    std::uint64_t type_ = 0;
    std::shared_ptr<ExamResultModel> examResultModel_;
    std::weak_ptr<CourseExamMainViewDelegate> delegate_;
    std::shared_ptr<ui::Button> buttonFront_, buttonClose_;
    std::shared_ptr<ui::View> topContainer_, middleContainer_, bottomContainer_, lineView_, viewCloseContainer_;
    std::shared_ptr<CourseExamChoice> leftContainer_;
    std::shared_ptr<CourseExamAnswerPeopleListView> rightContainer_;
    std::shared_ptr<CourseExamJudge> courseExamJudge_;
    std::shared_ptr<ui::Label> labelQuestionNum_, labelAnswerNum_, labelRightPercent_;
};

}  // namespace kvr
