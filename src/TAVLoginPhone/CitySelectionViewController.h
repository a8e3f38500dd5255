#pragma once
// The tablet's cities of one province, each opening the paged school list of that city.

#include <memory>
#include <string>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class ProvinceModel;

class CitySelectionViewController : public BaseTableViewLogicViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static std::shared_ptr<CitySelectionViewController> create() { return ui::make<CitySelectionViewController>(); }

    KVR_CLASS_NAME(CitySelectionViewController)

    const std::shared_ptr<ProvinceModel>& provinceModel() const { return provinceModel_; }
    void setProvinceModel(std::shared_ptr<ProvinceModel> province) { provinceModel_ = std::move(province); }
    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    // Opened from the profile screen; handed on to the school list.
    bool isPerfectStudentInformationViewControllerFor_iPad() const {
        return isPerfectStudentInformationViewControllerFor_iPad_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPad(bool on) {
        isPerfectStudentInformationViewControllerFor_iPad_ = on;
    }

    void viewDidLoad() override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    CitySelectionViewController() = default;

private:
    std::shared_ptr<ProvinceModel> provinceModel_;
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPad_ = false;
};

}  // namespace kvr
