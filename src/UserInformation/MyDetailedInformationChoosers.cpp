// The profile screen's choosers (avatar source, region picker, the tablet pop-overs) and
// the saves they start: the second half of MyDetailedInformationViewController.

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Images/RVImageHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Overlays/SystemAlertView.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CityModel.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Base/Screens/BaseNavigationController.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PopoverController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableViewCell.h"
#include "UserInformation/Avatar/ZNImageCropperViewController.h"
#include "UserInformation/Cells/DetailedInformationCell.h"
#include "UserInformation/MyDetailedInformationViewController.h"

namespace kvr {

namespace {

using ProfileScreen = MyDetailedInformationViewController;

// Turns a missing value into "", so that codes can be compared and joined without testing each
// one.
std::string textOrEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

// Returns true when the row was handled here and false when the caller still has to deal with it.
// The path given here only anchors the tablet pop-over; the avatar and region saves read
// selectedIndexPath_, so that must already name the row.
bool MyDetailedInformationViewController::openChooserForRow(const DetailedInformationCellModelPtr& row,
                                                           const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    const bool student = VNTGlobal::sharedVNTGlobal()->getIsStudent();
    auto self = sharedAs<MyDetailedInformationViewController>();
    switch (row->infornationType) {
        case 0:
            // The comma runs the pop-over first and then returns true; the tablet therefore never
            // reaches the sheet below.
            if (pad) return showPopoverForType(0, ip), true;
            avatarSheet_ = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
                std::nullopt, self, "取消", std::nullopt, {"拍照", "从相册选择"});
            // This sheet and the one for the sex row share the screen as delegate, and the tag
            // tells their answers apart.
            avatarSheet_->setTag(kAvatarSheetTag);
            avatarSheet_->setListTextColor(ThemeColorHelper::currentThemeColor());
            avatarSheet_->show();
            return true;
        case 5:
            if (pad) return showPopoverForType(5, ip), true;
            sexSheet_ = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
                std::string("性别修改"), self, "取消", std::nullopt, {"男", "女"});
            sexSheet_->setTag(kSexSheetTag);
            sexSheet_->setListTextColor(ThemeColorHelper::currentThemeColor());
            sexSheet_->show();
            return true;
        case 2:
            // The region row uses the same picker panel on phone and tablet.
            showRegionPicker();
            return true;
        case 8:
            if (!student) return false;  // a teacher's teaching stages are not chosen here
            if (pad) return showPopoverForType(8, ip), true;
            {
                // A phone pushes a full screen for the grades, whose choice comes back through the
                // delegate. Without a navigation controller nothing is pushed, yet the row still
                // counts as handled.
                auto grades = SelectedGradeOrAreaViewControllerFor_iPhone::create();
                grades->setSelectedInfoType(1);
                grades->setDelegate(self);
                if (navigationController()) navigationController()->pushViewControllerAnimated(grades, true);
            }
            return true;
        case 3:
            if (!student) return false;
            pushToSelectSchoolView();
            return true;
        default:
            return false;
    }
}

void MyDetailedInformationViewController::pushToSelectSchoolView() {
    // Copied into the handler below, so the route parameters do not depend on the form object
    // later.
    const std::string gradeId = completeUserInfoParam().gradeId;
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        sharedAs<MyDetailedInformationViewController>(),
        isPadDevice() ? "SelectedSchoolViewController" : "SearchSchoolViewControllerFor_iPhone",
        [gradeId](RouteParameters& p) {
            p["isPerfect"] = true;
            // The key is left out when no grade is known, rather than sent as an empty string.
            if (!gradeId.empty()) p["gradeId"] = gradeId;
        });
}

void MyDetailedInformationViewController::selectedSchool(const std::shared_ptr<SchoolModel>& school) {
    schoolModel_ = school;
    fillSchoolsInformationWithSchoolModel(school);
}

// --- Reference lists -----------------------------------------------------------------------

void MyDetailedInformationViewController::requestGradeInformation() {
    // The reply may come after the screen has closed; the weak pointer lets it be dropped.
    std::weak_ptr<ProfileScreen> weak = sharedAs<ProfileScreen>();
    CommonalityModuleData::sharedCommonalityModuleData()->requestGradeWithSectionIdStartSuccessFailure(
        0, [] {},
        [weak](const std::vector<std::shared_ptr<GradeModel>>& grades) {
            auto self = weak.lock();
            if (!self) return;
            // An empty reply empties the list as well, whereas a failed request leaves the earlier
            // grades in place.
            self->gradeDataList_.clear();
            if (!grades.empty()) self->gradeDataList_ = grades;
        },
        [](const std::string&) {});
}

void MyDetailedInformationViewController::requestUserDetailInfo() {
    std::weak_ptr<ProfileScreen> weak = sharedAs<ProfileScreen>();
    UserModuleData::sharedUserModuleData()->requestUserDetailInfoStartSuccessFailure(
        [] { BaseHelper::showProgressLoading(); },
        [weak](const auto&) {
            // Hidden before the screen is tested: the indicator does not belong to this view, so
            // it would stay up if the screen had gone in the meantime.
            BaseHelper::hideProgressHud();
            if (auto self = weak.lock()) {
                // The old rows are dropped before the reload, so that the table is not drawn from
                // them again.
                self->dataSource_.reset();
                self->tableView()->reloadData();
            }
        },
        [](const std::string& message) {
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText(message);
        });
}

// --- Avatar --------------------------------------------------------------------------------

void MyDetailedInformationViewController::openCamera() {
    // Permission is checked before the hardware, and each failure has its own message; the picker
    // is built only after both checks pass.
    if (!RVImageHelper::isOpenCameraPermissions()) {
        BaseHelper::cameraAccessPrompt(std::nullopt);
        return;
    }
    if (!ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerController::SourceType::Camera)) {
        if (auto alert = BaseHelper::showAlertViewWithTitleWithMessage("温馨提示", "该设备没有照相机")) alert->show();
        return;
    }
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(sharedAs<ProfileScreen>());
    picker->setAllowsEditing(true);
    picker->setSourceType(ui::ImagePickerController::SourceType::Camera);
    picker->setMediaTypes({ui::ImagePickerController::kMediaTypeImage});
    imagePicker_ = picker;
    presentViewControllerAnimatedCompletion(picker, true);
}

void MyDetailedInformationViewController::openAlbum() {
    auto picker = ui::ImagePickerController::create();
    picker->setDelegate(sharedAs<ProfileScreen>());
    // A phone lets the picker do the cropping. On a tablet that is off, because the picture goes
    // to the separate cropper screen once it is picked.
    picker->setAllowsEditing(!isPadDevice());
    picker->setSourceType(ui::ImagePickerController::SourceType::SavedPhotosAlbum);
    picker->setNavigationBarTintColor(ui::Color::fromHex("666666"));
    imagePicker_ = picker;
    presentViewControllerAnimatedCompletion(picker, true);
}

void MyDetailedInformationViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
    if (info.mediaType != ui::ImagePickerController::kMediaTypeImage) return;
    const auto source = picker.sourceType();
    // Prefers the edited picture except for PhotoLibrary. The two openers above use Camera and
    // SavedPhotosAlbum, so both take the edited one here.
    auto picture = source != ui::ImagePickerController::SourceType::PhotoLibrary ? info.editedImage : info.originalImage;
    std::weak_ptr<ProfileScreen> weak = sharedAs<ProfileScreen>();
    // Tablet album pictures take the detour through the cropper; camera pictures, and everything
    // on a phone, go straight to the upload below.
    if (isPadDevice() && source != ui::ImagePickerController::SourceType::Camera) {
        auto original = info.originalImage;
        // The cropper is presented from the completion because a second modal screen cannot
        // reliably be presented while the first is still being dismissed. The original is held by
        // its own pointer, since the info argument is a reference that belongs to the picker's
        // call.
        picker.dismissViewControllerAnimatedCompletion(true, [weak, original] {
            auto self = weak.lock();
            auto cropper = self ? ZNImageCropperViewController::initWithImageLimitScaleRatio(original, kAvatarZoomLimit)
                                : nullptr;
            // Covers a closed screen and a cropper that could not be made, so self is valid from
            // here on.
            if (!cropper) return;
            // Only the cropped result starts the upload; until this block runs, nothing is sent.
            cropper->setEditBlock([weak](const std::shared_ptr<ui::Image>& cropped) {
                if (auto screen = weak.lock()) screen->requestSaveUserInfoWithHeadImg(cropped);
            });
            auto nav = BaseNavigationController::initWithRootViewController(cropper);
            nav->navigationBar()->setBarTintColor(ui::Color::fromHex("666666"));
            self->presentViewControllerAnimatedCompletion(nav, true);
        });
        return;
    }
    picker.dismissViewControllerAnimatedCompletion(true);
    // Falls back to the original when the picker delivered no edited picture. The upload does not
    // wait for the dismissal to finish.
    requestSaveUserInfoWithHeadImg(picture ? picture : info.originalImage);
}

void MyDetailedInformationViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
    picker.dismissViewControllerAnimatedCompletion(true);
}

void MyDetailedInformationViewController::showAvatarProgress(bool shown) {
    if (shown) BaseHelper::showProgressLoading();
    else BaseHelper::hideProgressHud();
}

void MyDetailedInformationViewController::requestSaveUserInfoWithHeadImg(const std::shared_ptr<ui::Image>& image) {
    auto params = EditUserParams::create();
    params->setType(1);
    params->setHeadImg(image);
    std::weak_ptr<ProfileScreen> weak = sharedAs<ProfileScreen>();
    // Copied now, because another row may be selected before the reply arrives, and the reply must
    // update the row it was started for.
    const auto ip = selectedIndexPath_;
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params, [weak] {
            if (auto self = weak.lock()) self->showAvatarProgress(true);
        },
        [weak, ip](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            self->showAvatarProgress(false);
            auto user = VNTGlobal::sharedVNTGlobal()->userModel();
            // The row is refreshed only if a path was selected, it still leads to a row and a user
            // is present. The picture address comes from the shared user model, not from the image
            // that was sent.
            if (auto row = ip ? self->cellModelWithIndexPath(*ip) : nullptr; row && user) {
                row->iconURL = user->headImg().value_or("");
                self->tableView()->reloadRowsAtIndexPathsWithRowAnimation({*ip}, ui::TableViewRowAnimation::None);
            }
            // Sits outside the row test, so the message appears even when there was no row to
            // refresh.
            self->showLaterInView(1.0, message, false);
        },
        [weak](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            self->showAvatarProgress(false);
            if (self->isViewLoaded() && !message.empty()) BaseHelper::showProgressHudInViewText(self->view(), message);
        });
}

// --- Region --------------------------------------------------------------------------------

const std::shared_ptr<RVToolbarPickerView>& MyDetailedInformationViewController::toolbarPickerView() {
    // Built once and reused, so the delegates are set a single time and later openings only choose
    // rows and reload.
    if (!toolbarPickerView_) {
        toolbarPickerView_ = RVToolbarPickerView::initWithShowToolbar(true);
        toolbarPickerView_->setLeftItemText("取消");
        toolbarPickerView_->setRightItemText("完成");
        auto self = sharedAs<ProfileScreen>();
        toolbarPickerView_->setDelegate(self);
        // The screen serves the inner picker as both data source and delegate; the panel's own
        // delegate, set above, receives the toolbar taps.
        toolbarPickerView_->pickerView()->setDataSource(self);
        toolbarPickerView_->pickerView()->setDelegate(self);
    }
    return toolbarPickerView_;
}

void MyDetailedInformationViewController::showRegionPicker() {
    // The panel is shown at once, even with no provinces loaded; the request at the end runs only
    // while the list is empty, so later openings reuse it.
    toolbarPickerView()->showInView(view());
    initSelectPickerViewRow();
    toolbarPickerView()->reload();
    if (provinces_.empty()) requestProvinceWithAreaCode();
}

void MyDetailedInformationViewController::initSelectPickerViewRow() {
    // Both rows start at 0, which is also what remains when the user's codes match nothing in the
    // lists.
    rowInProvince_ = 0;
    rowInCity_ = 0;
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    const std::string provinceCode = user ? textOrEmpty(user->provinceCode()) : "";
    // A missing user gives an empty code too, so this return also guards the use of user below.
    if (provinceCode.empty()) return;
    const std::string areaCode = textOrEmpty(user->areaCode());
    for (std::size_t p = 0; p < provinces_.size(); ++p) {
        // Null entries are skipped but still count as rows, so p stays equal to the picker's row
        // number.
        if (!provinces_[p] || provinces_[p]->provinceCode() != provinceCode) continue;
        rowInProvince_ = static_cast<long>(p);
        // If the user's codes match the third province and its fifth city, the rows become 2 and
        // 4. A known province with an unknown city keeps city row 0.
        const auto& cities = provinces_[p]->cityList();
        for (std::size_t c = 0; c < cities.size(); ++c)
            if (cities[c] && textOrEmpty(cities[c]->areaCode()) == areaCode) {
                rowInCity_ = static_cast<long>(c);
                break;
            }
        break;
    }
    auto picker = toolbarPickerView()->pickerView();
    // The order matters: the city column takes its rows from rowInProvince_, so it is reloaded
    // after the province is set and before a city row is selected in it.
    picker->selectRowInComponentAnimated(rowInProvince_, 0, false);
    picker->reloadComponent(1);
    picker->selectRowInComponentAnimated(rowInCity_, 1, false);
}

long MyDetailedInformationViewController::numberOfComponentsInPickerView(ui::PickerView&) { return 2; }

long MyDetailedInformationViewController::pickerViewNumberOfRowsInComponent(ui::PickerView&, long component) {
    if (component == 0) return static_cast<long>(provinces_.size());
    // The city column depends on the remembered province. With no provinces loaded, row 0 is
    // already out of range and the column is empty.
    if (rowInProvince_ < 0 || rowInProvince_ >= static_cast<long>(provinces_.size()) || !provinces_[rowInProvince_])
        return 0;
    return static_cast<long>(provinces_[rowInProvince_]->cityList().size());
}

std::optional<std::string> MyDetailedInformationViewController::pickerViewTitleForRowForComponent(ui::PickerView&,
                                                                                               long row,
                                                                                               long component) {
    if (component == 0) {
        // A row outside the list or a null entry has no title, which keeps a stale row number from
        // indexing past the end.
        if (row < 0 || row >= static_cast<long>(provinces_.size()) || !provinces_[row]) return std::nullopt;
        return provinces_[row]->provinceName();
    }
    if (rowInProvince_ < 0 || rowInProvince_ >= static_cast<long>(provinces_.size()) || !provinces_[rowInProvince_])
        return std::nullopt;
    const auto& cities = provinces_[rowInProvince_]->cityList();
    if (row < 0 || row >= static_cast<long>(cities.size()) || !cities[row]) return std::nullopt;
    return textOrEmpty(cities[row]->areaName());
}

void MyDetailedInformationViewController::pickerViewDidSelectRowInComponent(ui::PickerView& picker, long row,
                                                                           long component) {
    // A turn of the city column needs no bookkeeping, since its row is read from the picker when
    // the user confirms.
    if (component != 0) return;
    // Must be stored before the reload, which asks for the city count and titles of this province.
    rowInProvince_ = row;
    picker.reloadComponent(1);
}

ui::Float MyDetailedInformationViewController::pickerViewWidthForComponent(ui::PickerView&, long component) {
    // Fixed widths on a tablet, 410 in all. A phone splits the screen and gives the city column 10
    // more: a width of 375 gives 187.5 and 197.5.
    if (isPadDevice()) return component == 0 ? 200 : 210;
    const ui::Float half = ui::Screen::mainScreen().bounds().size.width / 2;
    return component == 0 ? half : half + 10;
}

void MyDetailedInformationViewController::toolbarItemClickedToolbarPickerViewPickerView(long index,
                                                                                       RVToolbarPickerView& panel,
                                                                                       ui::PickerView& picker) {
    // Index 0 is the left item, which closes the panel without saving; any other index is taken as
    // confirmation.
    if (index == 0) {
        panel.disMiss();
        return;
    }
    // Reads the row from the picker itself. An unusable row returns with the panel still open,
    // which is also what happens on confirming before the provinces have arrived.
    const long p = picker.selectedRowInComponent(0);
    if (p < 0 || p >= static_cast<long>(provinces_.size()) || !provinces_[p]) return;
    const auto province = provinces_[p];
    const auto& cities = province->cityList();
    std::shared_ptr<CityModel> city;
    if (!cities.empty()) {
        const long c = picker.selectedRowInComponent(1);
        if (c < 0 || c >= static_cast<long>(cities.size()) || !cities[c]) return;
        city = cities[c];
    } else {
        // A province without cities can still be saved; an empty model stands in for the city, so
        // the save below needs no separate path.
        city = CityModel::create();
    }
    panel.disMiss();
    requestSaveUserInfoWithProvinceModelAndCityModel(province, city);
}

void MyDetailedInformationViewController::requestSaveUserInfoWithProvinceModelAndCityModel(
    const std::shared_ptr<ProvinceModel>& province, const std::shared_ptr<CityModel>& city) {
    if (!province) return;
    // A null city is accepted and yields empty strings; a null province ends the call above.
    const std::string cityCode = city ? textOrEmpty(city->areaCode()) : "";
    const std::string cityName = city ? textOrEmpty(city->areaName()) : "";
    auto params = EditUserParams::create();
    params->setType(3);
    params->setProvinceCode(province->provinceCode());
    params->setProvinceName(province->provinceName());
    params->setCityCode(cityCode);
    params->setCityName(cityName);
    // The row text is fixed before sending, so the reply shows the region that was saved and not
    // the picker's later position.
    const std::string shown = province->provinceName() + " " + cityName;
    std::weak_ptr<ProfileScreen> weak = sharedAs<ProfileScreen>();
    const auto ip = selectedIndexPath_;
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params, nullptr,
        [weak, ip, shown](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            if (ip) {
                // The row's data changes first; the reload then draws the cell from it.
                self->setRowDetail(*ip, shown);
                self->tableView()->reloadRowsAtIndexPathsWithRowAnimation({*ip}, ui::TableViewRowAnimation::None);
            }
            self->showLaterInView(self->regionAndSexSuccessDelay(), message, false);
        },
        [weak](const std::string& message) {
            if (auto self = weak.lock(); self && self->isViewLoaded() && !message.empty())
                BaseHelper::showProgressHudInViewText(self->view(), message);
        });
}

// --- Tablet pop-overs ----------------------------------------------------------------------

const std::shared_ptr<KVRPopViewController>& MyDetailedInformationViewController::infoPopViewController() {
    // One content controller serves all the pop-overs, which is why its title and items are set
    // anew on every showing.
    if (!infoPopViewController_) {
        infoPopViewController_ = KVRPopViewController::create();
        infoPopViewController_->setDelegate(sharedAs<ProfileScreen>());
    }
    return infoPopViewController_;
}

void MyDetailedInformationViewController::showPopoverForType(std::int64_t type, const ui::IndexPath& ip) {
    auto popover = ui::PopoverController::initWithContentViewController(infoPopViewController());
    popover->setBackgroundColor(ui::Color::whiteColor());
    // Remembered because the selection callback reports only an index, which means something
    // different for each type.
    infornationType_ = type;
    std::vector<std::string> items;
    if (type == 0) {
        // Keeping the pop-over in a member holds on to it while it is shown and lets the selection
        // callback find and dismiss it.
        picPopover_ = popover;
        popover->setPopoverContentSize({200, 99});
        infoPopViewController()->setTitleStr(std::nullopt);
        items = {"拍照", "从相册选择"};
    } else if (type == 5) {
        sexPopover_ = popover;
        popover->setPopoverContentSize({220, 149});
        infoPopViewController()->setTitleStr(std::string("性别修改"));
        items = {"男", "女"};
    } else {
        gradePopover_ = popover;
        popover->setPopoverContentSize({220, 360});
        infoPopViewController()->setTitleStr(std::string("选择年级"));
        // A null grade becomes an empty line instead of being skipped, because the chosen index is
        // used directly on gradeDataList_.
        for (const auto& grade : gradeDataList_) items.push_back(grade ? grade->name().value_or("") : "");
    }
    infoPopViewController()->setDataSource(items);
    // The row's rectangle is in the table's coordinates and is converted to those of the view the
    // pop-over is presented in; otherwise a scrolled table would put the arrow in the wrong place.
    ui::Rect anchor = tableView()->rectForRowAtIndexPath(ip);
    anchor = tableView()->convertRectToView(anchor, view().get());
    popover->presentPopoverFromRectInViewPermittedArrowDirectionsAnimated(anchor, view(), ui::PopoverArrowDirectionUp,
                                                                         true);
}

void MyDetailedInformationViewController::didSelectRowAtIndexPopViewController(long index, KVRPopViewController&) {
    // Closes whichever pop-over is open before acting, since the choice may present a screen of
    // its own. Members left from earlier showings fail the visibility test.
    for (const auto& popover : {picPopover_, sexPopover_, gradePopover_})
        if (popover && popover->isPopoverVisible()) popover->dismissPopoverAnimated(true);
    switch (infornationType_) {
        case 0:
            if (index == 0) openCamera();
            else openAlbum();
            break;
        case 5:
            // Maps the list position to the value that is saved: index 0, "男", becomes 1, and
            // index 1, "女", becomes 2.
            requestSaveUserInfoWithSex(index == 0 ? 1 : 2);
            break;
        case 8:
            // The grade list can be replaced by a reply while the pop-over is open, so the index
            // is checked against its present size.
            if (index >= 0 && index < static_cast<long>(gradeDataList_.size()))
                selectedLearnStagesWithGradeModelSelectedInfoType(gradeDataList_[index], 1);
            break;
        default:
            break;
    }
}

}  // namespace kvr
