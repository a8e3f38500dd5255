/*
 * Declares a controller that is at once the data source or delegate of its table, picker, sheets
 * and pop-over menu, so what the user chooses comes back through overrides on this one object. The
 * rows live in an optional cache that outside code can only clear, and a derived screen can change
 * how they are built. Choices wait in one pending record, which the school search reads for its
 * grade id, and go out through the requestSave methods. Each virtual in the protected part has a
 * counterpart in use here, so a derived screen replaces single steps rather than the whole flow.
 */
#pragma once
// The profile of the current role's user record as grouped rows; a tap opens the field's
// editor or chooser, and a profile save anywhere redraws its row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Screens/BaseViewController.h"
#include "KVRActionSheetView/KVRActionSheetView.h"
#include "Platform/UI/ImagePickerController.h"
#include "Platform/UI/PickerView.h"
#include "Platform/UI/TableView.h"
#include "PublicUIClass/Menus/KVRPopViewController.h"
#include "PublicUIClass/Pickers/RVToolbarPickerView.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "UserInformation/Cells/DetailedInformationCellModel.h"

namespace ui {
// Forward declarations are enough here because these types appear only behind shared_ptr or
// references; code that looks inside them needs the full headers.
class Image;
class PopoverController;
}  // namespace ui

namespace kvr {

class CityModel;
class GradeModel;
class ProvinceModel;
class SchoolModel;

// All interfaces are inherited publicly, so the object can be handed over as data source or
// delegate wherever one is expected. Counts and contents are asked for in separate calls, so the
// rows behind them must not change between the two without a reload.
class MyDetailedInformationViewController : public BaseViewController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public KVRActionSheetViewDelegate,
                                            public SelectedGradeOrAreaViewControllerDelegate,
                                            public ui::ImagePickerControllerDelegate,
                                            public RVToolbarPickerViewDelegate,
                                            public ui::PickerViewDataSource,
                                            public ui::PickerViewDelegate,
                                            public MyDetailedInformationPopVCDelegate {
public:
    using Sections = std::vector<std::vector<DetailedInformationCellModelPtr>>;

    // The constructor is protected, so outside code gets its instance here, already owned by a
    // shared_ptr. This makes exactly this class: a derived screen needs a create of its own, or
    // callers would get the base version.
    static std::shared_ptr<MyDetailedInformationViewController> create() {
        return ui::make<MyDetailedInformationViewController>();
    }

    KVR_CLASS_NAME(MyDetailedInformationViewController)

    static constexpr long kAvatarSheetTag = 101;
    // Both sheets answer through the single actionSheetClickedButtonAtIndex, so the two tags have
    // to stay different.
    static constexpr long kSexSheetTag = 102;
    // The crop screen's zoom limit.
    static constexpr long kAvatarZoomLimit = 5;

    // The rows of the signed-in user's role, from the record as it is now; with
    // `assistantAsTeacher` an assistant gets a teacher's rows.
    static Sections rowsForCurrentUser(bool assistantAsTeacher = false);
    // "男" for 1, "女" for 2, else empty.
    static std::string sexText(std::int64_t sex);
    // The contact number when it has exactly 11 characters, else "未填写".
    static std::string contactPhoneText();

    // Returns a plain reference although the cache behind it is optional. The reference ends with
    // the cached rows, so fetch it again after setDataSource(std::nullopt) instead of keeping it.
    const Sections& dataSource();
    // Takes nothing but std::nullopt: outside code can drop the cached rows but cannot supply its
    // own.
    void setDataSource(std::nullopt_t) { dataSource_.reset(); }
    const std::shared_ptr<ui::TableView>& tableView();
    // Empty as long as no row has been recorded, so check it before use.
    const std::optional<ui::IndexPath>& selectedIndexPath() const { return selectedIndexPath_; }
    void setSelectedIndexPath(std::optional<ui::IndexPath> ip) { selectedIndexPath_ = ip; }
    DetailedInformationCellModelPtr cellModelWithIndexPath(const ui::IndexPath& ip);
    const std::shared_ptr<KVRActionSheetView>& sexSheet() const { return sexSheet_; }
    const std::shared_ptr<KVRActionSheetView>& avatarSheet() const { return avatarSheet_; }
    const std::vector<std::shared_ptr<ProvinceModel>>& provinces() const { return provinces_; }
    const std::vector<std::shared_ptr<GradeModel>>& gradeDataList() const { return gradeDataList_; }
    long rowInProvince() const { return rowInProvince_; }
    long rowInCity() const { return rowInCity_; }
    std::int64_t infornationType() const { return infornationType_; }
    // The picker presented now (camera or album), or nullptr.
    std::shared_ptr<ui::ImagePickerController> shownImagePicker() const { return imagePicker_.lock(); }
    const std::shared_ptr<ui::PopoverController>& picPopover() const { return picPopover_; }
    const std::shared_ptr<ui::PopoverController>& sexPopover() const { return sexPopover_; }
    const std::shared_ptr<ui::PopoverController>& gradePopover() const { return gradePopover_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void dealloc() override;
    void popViewController() override;

    virtual void refrefshPerionInfo(std::int64_t saveType);
    void requestProvinceWithAreaCode();

    // The choosers and their saves.
    void fillSchoolsInformationWithSchoolModel(std::shared_ptr<SchoolModel> school);
    // Null until a school has been filled in, since schoolModel_ starts without a value.
    const std::shared_ptr<SchoolModel>& schoolModel() const { return schoolModel_; }
    void selectedLearnStagesWithGradeModelSelectedInfoType(const std::shared_ptr<GradeModel>& grade,
                                                           std::int64_t selectedInfoType) override;
    void actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) override;
    void requestSaveUserInfoWithSex(std::int64_t sex);
    // Unlike the saves around it, this one is given no value, so the chosen grade or school has to
    // be on record before the call.
    void requestSaveUserInfoWithGradeOrSchool();
    void requestSaveUserInfoWithHeadImg(const std::shared_ptr<ui::Image>& image);
    void requestSaveUserInfoWithProvinceModelAndCityModel(const std::shared_ptr<ProvinceModel>& province,
                                                          const std::shared_ptr<CityModel>& city);
    void requestGradeInformation();
    void requestUserDetailInfo();
    void selectedSchool(const std::shared_ptr<SchoolModel>& school);
    virtual void pushToSelectSchoolView();

    // Avatar source.
    void openCamera();
    void openAlbum();
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;

    // Region picker.
    const std::shared_ptr<RVToolbarPickerView>& toolbarPickerView();
    void showRegionPicker();
    void initSelectPickerViewRow();
    // Component count, row counts, titles and widths are separate questions about one picker, and
    // the answers must agree: a row counted in a component also needs a title from provinces_ or
    // the cities under the chosen province.
    long numberOfComponentsInPickerView(ui::PickerView& picker) override;
    long pickerViewNumberOfRowsInComponent(ui::PickerView& picker, long component) override;
    std::optional<std::string> pickerViewTitleForRowForComponent(ui::PickerView& picker, long row,
                                                                 long component) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView& picker, long row, long component) override;
    ui::Float pickerViewWidthForComponent(ui::PickerView& picker, long component) override;
    void toolbarItemClickedToolbarPickerViewPickerView(long index, RVToolbarPickerView& panel,
                                                       ui::PickerView& picker) override;

    // Tablet pop-overs.
    const std::shared_ptr<KVRPopViewController>& infoPopViewController();
    void didSelectRowAtIndexPopViewController(long index, KVRPopViewController& controller) override;

    long numberOfSectionsInTableView(ui::TableView& tableView) override;
    long tableViewNumberOfRowsInSection(ui::TableView& tableView, long section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                        const ui::IndexPath& indexPath) override;
    // The height answers are optional, which keeps "no answer" distinct from a height of 0.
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

    // What the tablet profile screen does its own way.
    virtual Sections buildRows() { return rowsForCurrentUser(); }
    // A derived screen changes this delay by overriding it; there is no setter and no stored value
    // to keep in step.
    virtual double regionAndSexSuccessDelay() const { return 0.5; }
    virtual void showAvatarProgress(bool shown);
    // The chooser of a row; false when the row type has none here.
    bool openChooserForRow(const DetailedInformationCellModelPtr& row, const ui::IndexPath& ip);
    // Addresses the row by position, so the index path must come from the rows as they are cached
    // now; after a rebuild the same position can hold another field.
    void setRowDetail(const ui::IndexPath& ip, const std::string& text);
    // The contact-phone row's grey placeholder rule, for this screen's roles.
    virtual bool greysContactPlaceholder() const;
    // Hands out the optional itself, not the rows in it, so a derived screen can test whether rows
    // exist, edit them in place or reset them.
    std::optional<Sections>& cachedRows() { return dataSource_; }
    // The grade id the school search is given: the user's until a grade is chosen here.
    std::string pendingGradeId() { return completeUserInfoParam().gradeId; }
    void showPopoverForType(std::int64_t type, const ui::IndexPath& ip);

private:
    // What has been chosen but not yet saved. Codes and display names are kept side by side,
    // gradeId with gradeName and city with cityName for instance, so the two of a pair must be set
    // together or a row would show one choice and save another.
    struct PendingChoice {
        std::string gradeId, gradeName, schoolCode, schoolName, province, provinceName, city, cityName;
        std::int64_t sectionId = 0;
        bool made = false;
    };
    // Returns a reference, so callers such as pendingGradeId work on the shared record and not on
    // a copy. A direct read of pending_ can still find the initial empty strings.
    PendingChoice& completeUserInfoParam();
    void openEditorForRow(const DetailedInformationCellModelPtr& row, const ui::IndexPath& ip);
    void showLaterInView(double delay, const std::string& text, bool windowToast);
    // Optional because the rows depend on the role and need not hold a contact phone; check the
    // result before redrawing.
    std::optional<ui::IndexPath> contactPhoneIndexPath();

    // No value means the rows are not cached. That differs from a cached list without sections,
    // which is a finished result.
    std::optional<Sections> dataSource_;
    std::shared_ptr<ui::TableView> tableView_;
    std::optional<ui::IndexPath> selectedIndexPath_;
    std::vector<std::shared_ptr<ProvinceModel>> provinces_;
    std::shared_ptr<SchoolModel> schoolModel_;
    std::shared_ptr<KVRActionSheetView> sexSheet_, avatarSheet_;
    PendingChoice pending_;
    std::vector<std::shared_ptr<GradeModel>> gradeDataList_;
    // Positions, not identifiers: they are meaningful only for the province list they were taken
    // from, and the start value 0 names a real row only once that list has entries.
    long rowInProvince_ = 0, rowInCity_ = 0;
    // Starts at -1, so a type of 0 can be told from none set yet.
    std::int64_t infornationType_ = -1;
    // Weak, so this screen does not keep a dismissed picker alive; shownImagePicker then gets
    // nullptr from lock().
    std::weak_ptr<ui::ImagePickerController> imagePicker_;
    std::shared_ptr<RVToolbarPickerView> toolbarPickerView_;
    std::shared_ptr<KVRPopViewController> infoPopViewController_;
    std::shared_ptr<ui::PopoverController> picPopover_, sexPopover_, gradePopover_;
};

}  // namespace kvr
