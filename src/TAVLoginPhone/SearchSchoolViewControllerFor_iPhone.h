#pragma once
// The phone school search: a province walks on to the grade-or-area list of its cities; a
// chosen school goes back to the profile screen by route.

#include <memory>

#include "TAVLoginPhone/SchoolSearchViewController.h"

namespace kvr {

class SearchSchoolViewControllerFor_iPhone : public SchoolSearchViewController {
public:
    static std::shared_ptr<SearchSchoolViewControllerFor_iPhone> create() {
        return ui::make<SearchSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SearchSchoolViewControllerFor_iPhone)

    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const { return fromProfile_; }
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) { fromProfile_ = on; }

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void cancelSearchButtonAction() override;

    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

protected:
    SearchSchoolViewControllerFor_iPhone() = default;
    SchoolSearchLook look() const override;
    std::shared_ptr<ui::TableView> makeSearchTable(const ui::Rect& frame) override;
    void schoolChosen(const std::shared_ptr<SchoolModel>& school) override;
    void provinceChosen(const std::shared_ptr<ProvinceModel>& province) override;
};

}  // namespace kvr
