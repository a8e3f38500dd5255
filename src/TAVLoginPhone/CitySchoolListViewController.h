#pragma once
// The paged school list of one city that the phone and tablet twins share: page 1 loads as
// the list opens, a pull-down goes back to page 1, a pull-up asks for the next page. The
// twins give the rows' look and what a chosen school does.

#include <memory>
#include <string>
#include <vector>

#include "Base/Lists/BaseTableViewLogicViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class CityModel;
class RVRefreshTableView;
class SchoolModel;
class SchoolParameters;

class CitySchoolListViewController : public BaseTableViewLogicViewController,
                                     public ui::TableViewDataSource,
                                     public ui::TableViewDelegate {
public:
    KVR_CLASS_NAME(CitySchoolListViewController)

    const std::string& provinceCode() const { return provinceCode_; }
    void setProvinceCode(const std::string& code) { provinceCode_ = code; }
    const std::shared_ptr<CityModel>& cityModel() const { return cityModel_; }
    void setCityModel(std::shared_ptr<CityModel> city) { cityModel_ = std::move(city); }
    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    const std::vector<std::shared_ptr<SchoolModel>>& dataSources() const { return dataSources_; }
    // Made on first use: page 1 of 20, the city's code and the grade id.
    const std::shared_ptr<SchoolParameters>& schoolParameters();

    void viewDidLoad() override;
    void requestCityAllSchoolWithCityCode();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    CitySchoolListViewController() = default;
    // The school of a row, or none.
    std::shared_ptr<SchoolModel> schoolAtRow(long row) const;
    virtual void styleSchoolTable(RVRefreshTableView& table) = 0;
    // After the row's report was written.
    virtual void schoolChosen(const std::shared_ptr<SchoolModel>& school) = 0;

private:
    std::string provinceCode_;
    std::shared_ptr<CityModel> cityModel_;
    std::string currentGradeId_;
    std::vector<std::shared_ptr<SchoolModel>> dataSources_;
    std::shared_ptr<SchoolParameters> schoolParameters_;
};

}  // namespace kvr
