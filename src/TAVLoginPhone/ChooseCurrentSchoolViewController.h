#pragma once
// The tablet's paged school list of one city; a chosen school is posted to the profile
// screen, and the picker's stack closes.

#include <memory>

#include "TAVLoginPhone/CitySchoolListViewController.h"

namespace kvr {

// The tablet's school pick reaches the profile screen as this notification (object: the school).
inline constexpr const char* kSelectSchoolNotification = "cn.brel.SelectSchool";

class ChooseCurrentSchoolViewController : public CitySchoolListViewController {
public:
    static std::shared_ptr<ChooseCurrentSchoolViewController> create() {
        return ui::make<ChooseCurrentSchoolViewController>();
    }

    KVR_CLASS_NAME(ChooseCurrentSchoolViewController)

    // Opened from the profile screen.
    bool isPerfectStudentInformationViewControllerFor_iPad() const {
        return isPerfectStudentInformationViewControllerFor_iPad_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPad(bool on) {
        isPerfectStudentInformationViewControllerFor_iPad_ = on;
    }

    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;

protected:
    ChooseCurrentSchoolViewController() = default;
    void styleSchoolTable(RVRefreshTableView& table) override;
    void schoolChosen(const std::shared_ptr<SchoolModel>& school) override;

private:
    bool isPerfectStudentInformationViewControllerFor_iPad_ = false;
};

}  // namespace kvr
