#pragma once
// The ranking pane of the quiz result panel: the fastest right answers in the order the
// result brings them (five at most; once five are shown it stops changing), the signed-in
// user's own time below when it is outside the rank, and an empty state until one is right.

#include <memory>
#include <vector>

#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

namespace ui {
class ImageView;
class Label;
}  // namespace ui

namespace kvr {

class ExamRankUser;
class ExamResultModel;

class CourseExamAnswerPeopleListView : public ui::View, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "CourseExamAnswerStudentCell";
    static constexpr std::size_t kFullRows = 5;

    static std::shared_ptr<CourseExamAnswerPeopleListView> create() { return ui::make<CourseExamAnswerPeopleListView>(); }

    const std::shared_ptr<ExamResultModel>& examResultModel() const { return examResultModel_; }
    void setExamResultModel(const std::shared_ptr<ExamResultModel>& result);
    bool fullScreen() const { return fullScreen_; }
    void setFullScreen(bool fullScreen);
    void setMyAnswerTimeInfo(const std::shared_ptr<ExamRankUser>& own);
    // Rows above 0 show the table, else the empty state.
    void setAnswerRight(long rows);
    double fontFloat() const;
    const std::vector<std::shared_ptr<ExamRankUser>>& rows() const { return dataSource_; }

    const std::shared_ptr<ui::ImageView>& imageAnswerLogo() const { return imageAnswerLogo_; }
    const std::shared_ptr<ui::ImageView>& imageAnswerNo() const { return imageAnswerNo_; }
    const std::shared_ptr<ui::Label>& labelAnswerNoBody() const { return labelAnswerNoBody_; }
    const std::shared_ptr<ui::TableView>& tableViewUserList() const { return tableViewUserList_; }
    const std::shared_ptr<ui::View>& myAnswerTimeView() const { return myAnswerTimeView_; }
    const std::shared_ptr<ui::ImageView>& timeLogo() const { return timeLogo_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                             const ui::IndexPath& indexPath) override;
    void layoutSubviews() override;

protected:
    CourseExamAnswerPeopleListView() : View(ui::Rect{}) {}
    void init() override;

private:
    void initMyAnswerTimeView();

    std::vector<std::shared_ptr<ExamRankUser>> dataSource_;
    bool fullScreen_ = false;
    std::shared_ptr<ExamResultModel> examResultModel_;
    std::shared_ptr<ui::ImageView> imageAnswerLogo_, imageAnswerNo_, timeLogo_;
    std::shared_ptr<ui::Label> labelAnswerNoBody_, titleLabel_, timeLabel_;
    std::shared_ptr<ui::TableView> tableViewUserList_;
    std::shared_ptr<ui::View> myAnswerTimeView_;
};

}  // namespace kvr
