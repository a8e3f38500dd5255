#include "TAVUCenter/Pad/MyDetailedInformationViewController_iPad.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "TAVDatas/Module/TAVUserModuleData.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr {

namespace {

constexpr const char* kProgressCellId = "progressCell";

bool padProfileStaff() {
    auto global = VNTGlobal::sharedVNTGlobal();
    return global->getIsTeacher() || global->getIsAssiant();
}

}  // namespace

MyDetailedInformationViewController::Sections MyDetailedInformationViewController_iPad::rowsForCurrentUserWithProgress() {
    Sections rows = rowsForCurrentUser(true);
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (user && user->role() == 4) {
        auto progress = DetailedInformationCellModel::create();
        progress->title = "学习进度";
        progress->infornationType = kProgressType;
        progress->accessoryType = 1;
        rows.insert(rows.begin(), {progress});
    }
    return rows;
}

const std::shared_ptr<StudyProgressModel>& MyDetailedInformationViewController_iPad::progressModel() {
    if (!progressModel_) progressModel_ = StudyProgressModel::create();
    return progressModel_;
}

void MyDetailedInformationViewController_iPad::viewWillAppear(bool animated) {
    // Unlike the phone screen, neither the contact row nor the table is refreshed here.
    BaseViewController::viewWillAppear(animated);
    requestStudyProgress();
    requestUserIsAppointment();
}

void MyDetailedInformationViewController_iPad::requestStudyProgress() {
    std::weak_ptr<MyDetailedInformationViewController_iPad> weak = sharedAs<MyDetailedInformationViewController_iPad>();
    TAVUserModuleData::sharedTAVUserModuleData()->requestStudyProgressStartSuccessFailure(
        nullptr,
        [weak](const std::shared_ptr<StudyProgressModel>& progress) {
            auto self = weak.lock();
            if (!self || !progress) return;
            self->progressModel_ = progress;
            if (VNTGlobal::sharedVNTGlobal()->getIsStudent())
                self->tableView()->reloadSectionsWithRowAnimation({0}, ui::TableViewRowAnimation::None);
        },
        [](const std::string&) {});
}

void MyDetailedInformationViewController_iPad::requestUserIsAppointment() {
    std::weak_ptr<MyDetailedInformationViewController_iPad> weak = sharedAs<MyDetailedInformationViewController_iPad>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestUserIsAppointmentStartSuccessFailure(
        nullptr,
        [weak](const nlohmann::json& value) {
            if (auto self = weak.lock())
                self->courseAppointmentStatusYes_ =
                    NSDictionaryCategory::getBoolValueWithKey(nlohmann::json{{"v", value}}, "v");
        },
        [](const std::string&) {});
}

void MyDetailedInformationViewController_iPad::progressViewButtonClicked(ui::Button& button) {
    if (button.tag() == 1) {
        if (courseAppointmentStatusYes_) {
            BaseHelper::showProgressHudWithText("你已预约，正在排课");
            return;
        }
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            sharedAs<MyDetailedInformationViewController_iPad>(), "ReserveCourseViewController", [](RouteParameters&) {});
        return;
    }
    const std::string phone = progressModel()->assistantPhone();
    if (NSStringCategory::isNullOrEmpty(phone)) return;
    auto ok = KVRAlertButtonItem::itemWithLabel("确定");
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        std::string("温馨提示"), "该设备不支持拨打电话，您可以使用手机拨打 " + phone, ok);
    alert->setCancelBtnTextColor(ThemeColorHelper::currentThemeColor());
    alert->show();
}

void MyDetailedInformationViewController_iPad::pushToSelectSchoolView() {
    const std::string gradeId = pendingGradeId();
    RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
        sharedAs<MyDetailedInformationViewController_iPad>(), "SelectedSchoolViewController",
        [gradeId](RouteParameters& p) {
            p["isPerfect"] = true;
            if (!gradeId.empty()) p["gradeId"] = gradeId;
        });
}

void MyDetailedInformationViewController_iPad::refrefshPerionInfo(std::int64_t saveType) {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    if (!user || !cachedRows()) return;
    const bool student = global->getIsStudent(), staff = padProfileStaff();
    const long basic = student ? 1 : 0, school = student ? 2 : 1;
    std::optional<ui::IndexPath> ip;
    std::string detail;
    switch (saveType) {
        case 1:
            if (auto row = cellModelWithIndexPath({basic, 0})) row->iconURL = user->headImg().value_or("");
            tableView()->reloadRowsAtIndexPathsWithRowAnimation({{basic, 0}}, ui::TableViewRowAnimation::None);
            return;
        case 2:
            ip = ui::IndexPath{basic, 1};
            detail = user->nickname().value_or("");
            break;
        case 3:
            ip = ui::IndexPath{school, student ? 2 : 1};
            detail = user->provinceName().value_or("") + " " + user->areaName().value_or("");
            break;
        case 4:
            if (student) ip = ui::IndexPath{basic, 2};
            else if (staff) ip = ui::IndexPath{school, 3};
            detail = sexText(user->sex());
            break;
        case 9:
            cachedRows().reset();
            tableView()->reloadData();
            return;
        case 10:
            if (staff) {
                ip = ui::IndexPath{school, 2};
                detail = user->name().value_or("");
            }
            break;
        default:
            break;
    }
    if (!ip) {
        tableView()->reloadRowsAtIndexPathsWithRowAnimation({{0, 0}}, ui::TableViewRowAnimation::None);
        return;
    }
    if (auto row = cellModelWithIndexPath(*ip)) row->detailText = detail;
    tableView()->reloadRowsAtIndexPathsWithRowAnimation({*ip}, ui::TableViewRowAnimation::None);
}

ui::TableViewCellPtr MyDetailedInformationViewController_iPad::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                             const ui::IndexPath& ip) {
    auto row = cellModelWithIndexPath(ip);
    if (!row || row->infornationType != kProgressType)
        return MyDetailedInformationViewController::tableViewCellForRowAtIndexPath(tableView, ip);
    auto cell = std::dynamic_pointer_cast<StudyProgressCell>(tableView.dequeueReusableCellWithIdentifier(kProgressCellId));
    if (!cell) {
        cell = StudyProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Value1, kProgressCellId);
        cell->setDelegate(sharedAs<MyDetailedInformationViewController_iPad>());
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    cell->setProgressCellValue(progressModel());
    return cell;
}

std::optional<ui::Float> MyDetailedInformationViewController_iPad::tableViewHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& ip) {
    if (auto row = cellModelWithIndexPath(ip); row && row->infornationType == kProgressType)
        return StudyProgressCell::getContentCellHeight();
    return MyDetailedInformationViewController::tableViewHeightForRowAtIndexPath(tableView, ip);
}

std::optional<ui::Float> MyDetailedInformationViewController_iPad::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& ip) {
    if (auto row = cellModelWithIndexPath(ip); row && row->infornationType == kProgressType)
        return StudyProgressCell::getContentCellHeight();
    return MyDetailedInformationViewController::tableViewEstimatedHeightForRowAtIndexPath(tableView, ip);
}

long MyDetailedInformationViewController_iPad::footerSection() const {
    auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsTeacher()) return 2;
    if (global->getIsStudent()) return 3;
    return -1;
}

std::optional<ui::Float> MyDetailedInformationViewController_iPad::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                                  long section) {
    return section == footerSection() ? 50.0 : 0.000001;
}

std::shared_ptr<ui::View> MyDetailedInformationViewController_iPad::tableViewViewForFooterInSection(
    ui::TableView& tableView, long section) {
    if (section != footerSection()) return nullptr;
    const ui::Float W = tableView.frame().size.width;
    const ui::Float x = isPadDevice() ? 44 : 15;
    auto footer = ui::View::create({0, 0, W, 50});
    auto label = ui::Label::create({x, 10, W - 2 * x, 40});
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::fromHex("888888"));
    label->setText(VNTGlobal::sharedVNTGlobal()->getIsTeacher() ? "如以上资料有误，请联系客服修改。" : "");
    label->sizeToFit();
    footer->addSubview(label);
    return footer;
}

void MyDetailedInformationViewController_iPad::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& ip) {
    auto row = cellModelWithIndexPath(ip);
    if (row && row->infornationType == kProgressType) {
        tableView.deselectRowAtIndexPathAnimated(ip, true);
        setSelectedIndexPath(ip);
        return;  // only the cell's buttons act
    }
    if (row && row->infornationType == 8 && !isPadDevice() && VNTGlobal::sharedVNTGlobal()->getIsStudent()) {
        tableView.deselectRowAtIndexPathAnimated(ip, true);
        setSelectedIndexPath(ip);
        // The route makes this screen the list's delegate.
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            sharedAs<MyDetailedInformationViewController_iPad>(), "SelectedGradeOrAreaViewControllerFor_iPhone",
            [](RouteParameters& p) { p["selectedInfoType"] = std::int64_t(1); });
        return;
    }
    MyDetailedInformationViewController::tableViewDidSelectRowAtIndexPath(tableView, ip);
}

void MyDetailedInformationViewController_iPad::showAvatarProgress(bool shown) {
    if (shown) BaseHelper::showProgressLoadingInView(view());
    else BaseHelper::hideProgressHudInView(view());
}

bool MyDetailedInformationViewController_iPad::greysContactPlaceholder() const {
    return VNTGlobal::sharedVNTGlobal()->getIsStudent() || padProfileStaff();
}

}  // namespace kvr
