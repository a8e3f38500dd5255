#pragma once
// The tablet's course-package detail: the same sections as the phone's on white cards
// 30 in from the sides, the study progress under its own header, and the scheduling
// footer as the last row of the lesson list. A "关闭" button when opened with
// backItemType 1.

#include <functional>
#include <memory>

#include "TAVCourse/PackageDetail/BaseSketchDetailViewController.h"

namespace kvr {

class SketchDetailViewControllerForPad : public BaseSketchDetailViewController {
public:
    static std::shared_ptr<SketchDetailViewControllerForPad> create() {
        return ui::make<SketchDetailViewControllerForPad>();
    }

    KVR_CLASS_NAME(SketchDetailViewControllerForPad)

    // The tag of the progress view inside its row.
    static constexpr long kProgressViewTag = 99;

    // Run after "关闭" has closed the screen.
    const std::function<void()>& popVCBlock() const { return popVCBlock_; }
    void setPopVCBlock(std::function<void()> block) { popVCBlock_ = std::move(block); }

    // The progress header's hint: a student's only.
    std::string progressHint() const;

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
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

    // A tablet cannot call: the number is shown instead.
    void courseMemberCellBtnClicked(ui::Button& button) override;

protected:
    SketchDetailViewControllerForPad() = default;
    bool usesFooterRow() const override { return true; }
    bool isPadScreen() const override { return true; }

private:
    ui::TableViewCellPtr footerCellFor(ui::TableView& tableView);

    std::function<void()> popVCBlock_;
};

}  // namespace kvr
