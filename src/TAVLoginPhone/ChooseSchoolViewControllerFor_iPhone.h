/*
 * Declares a school list screen that adds phone styling, text rows and its own handling of a
 * choice to CitySchoolListViewController. Create it with create(), set the flag if needed, then
 * show it; the base drives the rest through the overrides.
 */
#pragma once
// The phone's paged school list of one city; a chosen school goes back to where the pick
// started.

#include <memory>

#include "TAVLoginPhone/CitySchoolListViewController.h"

namespace kvr {

class ChooseSchoolViewControllerFor_iPhone : public CitySchoolListViewController {
public:
    static std::shared_ptr<ChooseSchoolViewControllerFor_iPhone> create() {
        return ui::make<ChooseSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(ChooseSchoolViewControllerFor_iPhone)

    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const {
        return isPerfectStudentInformationViewControllerFor_iPhone_;
    }
    // Set this before the user can pick a school. It is read when a row is chosen, so a later
    // change has no effect on a choice already routed.
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) {
        isPerfectStudentInformationViewControllerFor_iPhone_ = on;
    }

    void viewDidLayoutSubviews() override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    // Protected so that screens are made through create() and held by a shared_ptr; schoolChosen
    // passes on a shared pointer to this object.
    ChooseSchoolViewControllerFor_iPhone() = default;
    void styleSchoolTable(RVRefreshTableView& table) override;
    void schoolChosen(const std::shared_ptr<SchoolModel>& school) override;

private:
    // Off unless the opener sets it.
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
};

}  // namespace kvr
