#pragma once
// A phone list with two modes: every grade (1), for the profile's grade row, or the cities
// of one province (2), the middle step of the school pick, each city opening the school
// list of that city.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "Platform/UI/TableView.h"

namespace kvr {

class BaseModel;
class GradeModel;
class ProvinceModel;

// The screen told the choice of the list.
class SelectedGradeOrAreaViewControllerDelegate {
public:
    virtual ~SelectedGradeOrAreaViewControllerDelegate() = default;
    // The grade chosen in mode 1.
    virtual void selectedLearnStagesWithGradeModelSelectedInfoType(const std::shared_ptr<GradeModel>& grade,
                                                                   std::int64_t selectedInfoType) {
        (void)grade, (void)selectedInfoType;
    }
};

class SelectedGradeOrAreaViewControllerFor_iPhone : public BaseViewController,
                                                    public ui::TableViewDataSource,
                                                    public ui::TableViewDelegate {
public:
    static std::shared_ptr<SelectedGradeOrAreaViewControllerFor_iPhone> create() {
        return ui::make<SelectedGradeOrAreaViewControllerFor_iPhone>();
    }

    KVR_CLASS_NAME(SelectedGradeOrAreaViewControllerFor_iPhone)

    // Which list it shows: 1 grades, 2 the cities of a province.
    std::int64_t selectedInfoType() const { return selectedInfoType_; }
    void setSelectedInfoType(std::int64_t type) { selectedInfoType_ = type; }
    std::shared_ptr<SelectedGradeOrAreaViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<SelectedGradeOrAreaViewControllerDelegate>& delegate) {
        delegate_ = delegate;
    }
    // The rows: grades in mode 1, cities in mode 2.
    const std::vector<std::shared_ptr<BaseModel>>& dataSources() const { return dataSources_; }
    void setDataSources(std::vector<std::shared_ptr<BaseModel>> rows) { dataSources_ = std::move(rows); }
    const std::shared_ptr<ProvinceModel>& provinceModel() const { return provinceModel_; }
    void setProvinceModel(std::shared_ptr<ProvinceModel> province) { provinceModel_ = std::move(province); }
    const std::string& currentGradeId() const { return currentGradeId_; }
    void setCurrentGradeId(const std::string& gradeId) { currentGradeId_ = gradeId; }
    // Opened from the complete-your-details flow.
    bool isPerfectStudentInformationViewControllerFor_iPhone() const {
        return isPerfectStudentInformationViewControllerFor_iPhone_;
    }
    void setIsPerfectStudentInformationViewControllerFor_iPhone(bool on) {
        isPerfectStudentInformationViewControllerFor_iPhone_ = on;
    }
    const std::shared_ptr<ui::TableView>& tableView();

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void reqrequestGradeInformation();

    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

protected:
    SelectedGradeOrAreaViewControllerFor_iPhone() = default;

private:
    std::int64_t selectedInfoType_ = 0;
    std::weak_ptr<SelectedGradeOrAreaViewControllerDelegate> delegate_;
    std::vector<std::shared_ptr<BaseModel>> dataSources_;
    std::shared_ptr<ProvinceModel> provinceModel_;
    std::string currentGradeId_;
    bool isPerfectStudentInformationViewControllerFor_iPhone_ = false;
    std::shared_ptr<ui::TableView> tableView_;
};

}  // namespace kvr
