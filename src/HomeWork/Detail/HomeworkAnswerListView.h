#pragma once
// The answers handed in for one homework, as a block of the detail screen: a title with
// a marker bar and a table of answer rows that never scrolls (it takes the full height of
// its rows). A tap on a row's picture opens the picture browser on every answer picture.

#include <memory>
#include <vector>

#include "HomeWork/Browser/HWPhoto.h"
#include "HomeWork/Detail/HomeworkAnswerCell.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/View.h"

namespace ui {
class Label;
class LayoutConstraint;
}  // namespace ui

namespace kvr {

class AnswerItemModel;

class HomeworkAnswerListView : public ui::View,
                               public ui::TableViewDataSource,
                               public ui::TableViewDelegate,
                               public HomeworkAnswerCellDelegate {
public:
    using AnswerList = std::vector<std::shared_ptr<AnswerItemModel>>;

    static std::shared_ptr<HomeworkAnswerListView> create() { return ui::make<HomeworkAnswerListView>(); }

    const std::shared_ptr<ui::TableView>& answerTableView() const { return answerTableView_; }
    const AnswerList& dataSource() const { return dataSource_; }
    void setDataSource(const AnswerList& answers);
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::View>& flagLabel() const { return flagLabel_; }
    // The photos handed to the browser: the answers' pictures that may be shown, in order.
    const std::shared_ptr<std::vector<HWPhotoPtr>>& bigImgDataSource();
    // The table's height fixed to its rows.
    const std::shared_ptr<ui::LayoutConstraint>& tableHeightConstraint() const { return tableHeight_; }

    void reloadData();
    ui::Float getTableViewHeight();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void imgClick(HomeworkAnswerCell& cell) override;

protected:
    HomeworkAnswerListView() : ui::View(ui::Rect{}) {}
    void init() override;

private:
    ui::Float rowHeightOf(const std::shared_ptr<AnswerItemModel>& answer);

    std::shared_ptr<ui::TableView> answerTableView_;
    AnswerList dataSource_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::View> flagLabel_;
    std::shared_ptr<std::vector<HWPhotoPtr>> bigImgDataSource_;
    std::shared_ptr<ui::LayoutConstraint> tableHeight_;
};

}  // namespace kvr
