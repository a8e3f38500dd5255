#pragma once
// The profile of the current role's user record as grouped rows; a tap opens the field's
// editor or chooser, and a profile save anywhere redraws its row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/BaseViewController/BaseViewController.h"
#include "Platform/UI/TableView.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace kvr {

class GradeModel;
class ProvinceModel;
class SchoolModel;

class MyDetailedInformationViewController : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public KVRActionSheetViewDelegate,
                                            public SelectedGradeOrAreaViewControllerDelegate {
public:
    using Sections = std::vector<std::vector<DetailedInformationCellModelPtr>>;

    static std::shared_ptr<MyDetailedInformationViewController> create() {
        return ui::make<MyDetailedInformationViewController>();
    }

    KVR_CLASS_NAME(MyDetailedInformationViewController)

    // The rows of the signed-in user's role, from the record as it is now.
    static Sections rowsForCurrentUser();
    // "男" for 1, "女" for 2, else empty.
    static std::string sexText(std::int64_t sex);
    // The contact number when it has exactly 11 characters, else "未填写".
    static std::string contactPhoneText();

    const Sections& dataSource();
    void setDataSource(std::nullopt_t) { dataSource_.reset(); }
    const std::shared_ptr<ui::TableView>& tableView();
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(std::optional<ui::IndexPath> ip) { selectedIndexPath_ = ip; }
    DetailedInformationCellModelPtr cellModelWithIndexPath(const ui::IndexPath& ip);
    const std::shared_ptr<KVRActionSheetView>& sexSheet() const { return sexSheet_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void dealloc() override;
    void popViewController() override;

    void refrefshPerionInfo(std::int64_t saveType);
    void requestProvinceWithAreaCode();

    // The choosers and their saves.
    void fillSchoolsInformationWithSchoolModel(std::shared_ptr<SchoolModel> school);
    const std::shared_ptr<SchoolModel>& schoolModel() const { return schoolModel_; }
    void selectedLearnStagesWithGradeModelSelectedInfoType(const std::shared_ptr<GradeModel>& grade,
                                                           std::int64_t selectedInfoType) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    void requestSaveUserInfoWithSex(std::int64_t sex);
    void requestSaveUserInfoWithGradeOrSchool();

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
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView& tableView, long section) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView, ui::TableViewCell& cell,
                                                   const ui::IndexPath& indexPath) override;

protected:
    MyDetailedInformationViewController() = default;

private:
    struct PendingChoice {
        std::string gradeId, gradeName, schoolCode, schoolName, province, provinceName, city, cityName;
        std::int64_t sectionId = 0;
        bool made = false;
    };
    PendingChoice& completeUserInfoParam();
    void openEditorForRow(const DetailedInformationCellModelPtr& row, const ui::IndexPath& ip);
    void setRowDetail(const ui::IndexPath& ip, const std::string& text);
    void showLaterInView(double delay, const std::string& text, bool windowToast);
    std::optional<ui::IndexPath> contactPhoneIndexPath();

    std::optional<Sections> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    std::vector<std::shared_ptr<ProvinceModel>> provinces_;
    std::shared_ptr<SchoolModel> schoolModel_;
    std::shared_ptr<KVRActionSheetView> sexSheet_;
    PendingChoice pending_;
};

}  // namespace kvr
