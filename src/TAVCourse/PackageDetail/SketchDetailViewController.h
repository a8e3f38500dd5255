#pragma once
// The phone's course-package detail: the members row, the progress row and the lessons,
// with the scheduling footer under the list.

#include <memory>

#include "TAVCourse/PackageDetail/BaseSketchDetailViewController.h"

namespace kvr {

class SketchDetailViewController : public BaseSketchDetailViewController {
public:
    static std::shared_ptr<SketchDetailViewController> create() { return ui::make<SketchDetailViewController>(); }

    KVR_CLASS_NAME(SketchDetailViewController)

    void viewDidLoad() override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewEstimatedHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;

    // Phone: asks to call the counsellor when the package has a number.
    void courseMemberCellBtnClicked(ui::Button& button) override;

protected:
    SketchDetailViewController() = default;
};

// The cells both screens make the same way: no selection style, the screen as delegate.
ui::TableViewCellPtr sketchDetailMemberCellFor(ui::TableView& tableView, BaseSketchDetailViewController& screen);
ui::TableViewCellPtr sketchDetailLessonCellFor(ui::TableView& tableView, BaseSketchDetailViewController& screen,
                                               long row);

}  // namespace kvr
