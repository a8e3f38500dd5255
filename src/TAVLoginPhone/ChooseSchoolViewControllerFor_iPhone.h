#pragma once
// The paged school list of one city, loaded from page 1 as it opens; a chosen school goes
// back to where the pick started.

#include <memory>
#include <string>
#include <vector>

#include "Base/BaseViewController/BaseTableViewLogicViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class CityModel;
class SchoolModel;
class SchoolParameters;

class ChooseSchoolViewControllerFor_iPhone : public BaseTableViewLogicViewController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    static std::shared_ptr<ChooseSchoolViewControllerFor_iPhone> create() {
        return ui::make<ChooseSchoolViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(ChooseSchoolViewControllerFor_iPhone)

    const std::string& provinceCode() const { return provinceCode_; }
    void setProvinceCode(const std::string& code) { provinceCode_ = code; }
    const std::shared_ptr<CityModel>& cityModel() const { return cityModel_; }
    void setCityModel(std::shared_ptr<CityModel> city) { cityModel_ = std::move(city); }
    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const {
        return isPerfectStudentInformationViewControllerFor_iPhone_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) {
        isPerfectStudentInformationViewControllerFor_iPhone_ = on;
    }
    const std::vector<std::shared_ptr<SchoolModel>>& dataSources() const { return dataSources_; }
    // Made on first use: page 1 of 20, the city's code and the grade id.
    const std::shared_ptr<SchoolParameters>& schoolParameters();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void requestCityAllSchoolWithCityCode();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    std::optional<ui::Float> tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                              const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    ChooseSchoolViewControllerFor_iPhone() = default;

private:
    std::string provinceCode_;
    std::shared_ptr<CityModel> cityModel_;
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
    std::vector<std::shared_ptr<SchoolModel>> dataSources_;
    std::shared_ptr<SchoolParameters> schoolParameters_;
};

}  // namespace kvr
