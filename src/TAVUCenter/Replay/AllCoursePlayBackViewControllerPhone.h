/*
 * Declares the phone variant of the replay screen, which fills in the base screen's layout, bar
 * item and table hooks. The base class owns the lists, the requests and the switch between
 * browsing and searching, and calls down into these overrides.
 */
#pragma once
// The phone's "全部课程回放": staff browse every course package by grade, subject and type,
// search them by course, teacher or student name, and open a package's detail. Each
// package is a card of its own with 10-point gaps.

#include <memory>

#include "TAVUCenter/Replay/BaseAllCoursePlayBackViewController.h"

namespace kvr {

// Keeps no state of its own: rows, page numbers and filters are read through the base class.
class AllCoursePlayBackViewControllerPhone : public BaseAllCoursePlayBackViewController {
public:
    // The constructor is protected, so outside callers come through here and receive a shared_ptr.
    static std::shared_ptr<AllCoursePlayBackViewControllerPhone> create() {
        return ui::make<AllCoursePlayBackViewControllerPhone>();
    }
    KVR_CLASS_NAME(AllCoursePlayBackViewControllerPhone)

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewEstimatedHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                       const ui::IndexPath& indexPath) override;
    // Headers carry the spacing between cards, which is why the section methods are overridden at
    // all.
    std::optional<ui::Float> tableViewHeightForHeaderInSection(ui::TableView& tableView, long section) override;
    std::optional<ui::Float> tableViewHeightForFooterInSection(ui::TableView& tableView, long section) override;
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;

protected:
    AllCoursePlayBackViewControllerPhone() = default;

    // Applies to the browse list; the base class creates the search list as Plain.
    ui::TableViewStyle courseListStyle() const override { return ui::TableViewStyle::Grouped; }
    ui::Rect filterBarFrame() override;
    ui::Float tipFontSize() const override { return 14; }
    void setBrowseBarItems(bool atLoad) override;
    void clearBarItemsForSearch() override;
    void layoutLists() override;
    void openSketchDetail(const std::shared_ptr<SketchTAVModel>& sketch) override;
    // Has to match numberOfSectionsInTableView(): a tap on section 4, row 0 opens package 4.
    long packageIndexAt(const ui::IndexPath& indexPath) const override { return indexPath.section; }
};

}  // namespace kvr
