#pragma once
// The tablet's read-only "评价" of one lesson for a teacher or counsellor: the teacher's
// appraisal of the student (items, labels and text) and the student's rate and text of
// the teacher, fetched in one request and shown in one grouped table. A counsellor sees
// the teacher's part indented under "来自老师的评价".

#include <functional>
#include <memory>
#include <string>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class ExpResultModel;
class TeacherCourseEvaModel;

class CommentFromTeacherViewControllerForPad : public BaseViewController,
                                               public ui::TableViewDataSource,
                                               public ui::TableViewDelegate {
public:
    static constexpr long kTextLabelTag = 101;

    static std::shared_ptr<CommentFromTeacherViewControllerForPad> create() {
        return ui::make<CommentFromTeacherViewControllerForPad>();
    }

    KVR_CLASS_NAME(CommentFromTeacherViewControllerForPad)

    const std::string& courseId() const { return courseId_; }
    void setCourseId(const std::string& id) { courseId_ = id; }
    void setPopCompletionBlock(std::function<void()> block) { popCompletionBlock_ = std::move(block); }
    const std::shared_ptr<ui::TableView>& mainTableView() const { return mainTableView_; }
    const std::shared_ptr<TeacherCourseEvaModel>& evaModel() const { return evaModel_; }

    void viewDidLoad() override;
    void setupNavigationItem();
    void addSubviews();
    void getEvaluateByTeacher();
    bool needIndent() const;
    static bool isMultiSelectedModelWith(const std::shared_ptr<ExpResultModel>& item);
    bool isMultiSelectedModelWithIndex(long section) const;
    // The teacher's appraisal items shown (0 while none has arrived).
    long itemCount() const;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;

protected:
    CommentFromTeacherViewControllerForPad() = default;

private:
    std::shared_ptr<ui::View> studentHeader(ui::Float width) const;
    std::shared_ptr<ui::View> tableHeading();

    std::string courseId_;
    std::function<void()> popCompletionBlock_;
    std::shared_ptr<ui::TableView> mainTableView_;
    std::shared_ptr<TeacherCourseEvaModel> evaModel_;
};

}  // namespace kvr
