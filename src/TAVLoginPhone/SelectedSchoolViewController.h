#pragma once
// The tablet school search: a province walks on to the tablet city list; a chosen school is
// posted to the profile screen and the screen leaves.

#include <memory>

#include "TAVLoginPhone/SchoolSearchViewController.h"

namespace kvr {

class SelectedSchoolViewController : public SchoolSearchViewController {
public:
    static std::shared_ptr<SelectedSchoolViewController> create() {
        return ui::make<SelectedSchoolViewController>();
    }

    KVR_CLASS_NAME(SelectedSchoolViewController)

    // Opened from the profile screen.
    bool isPerfectStudentInformationViewControllerFor_iPad() const { return fromProfile_; }
    void setIsPerfectStudentInformationViewControllerFor_iPad(bool on) { fromProfile_ = on; }

    void cancelSearchButtonAction() override;

    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;

protected:
    SelectedSchoolViewController() = default;
    SchoolSearchLook look() const override;
    std::shared_ptr<ui::TableView> makeSearchTable(const ui::Rect& frame) override;
    void schoolChosen(const std::shared_ptr<SchoolModel>& school) override;
    void provinceChosen(const std::shared_ptr<ProvinceModel>& province) override;
};

}  // namespace kvr
