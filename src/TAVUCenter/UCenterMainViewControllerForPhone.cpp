/*
 * Shows the user's own tab as a grouped table: a profile header, a study-progress row for anyone
 * but a teacher, then menu rows that depend on role and level. The menu is built once on demand
 * and kept in dataSource_ until updateDataSource drops it, which happens when the user-detail
 * request ends. Row titles serve as keys for the progress section, the red points and the screen
 * to open, so they must match across those methods. Progress and appointment status are requested
 * again on each appearance and kept apart from the menu.
 */
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "RVUtils/RVStaticHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVDatas/Model/StudyProgressModel.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "TAVDatas/Module/TAVUserModuleData.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/Cells/InformationMainCell.h"

namespace kvr {

namespace {
// Each kind of row has its own identifier, so the queue hands back the cell class that the casts
// in the cell method expect.
constexpr const char* kUCenterHeaderCellId = "UCenterHeaderCell";
constexpr const char* kUCenterProgressCellId = "UCenterProgressCell";
constexpr const char* kUCenterMenuCellId = "UCenterMenuCell";
}  // namespace

// Prefers the nickname and treats an empty one as missing, then falls back to the name, then to an
// empty string. The null-or-empty check also guards the dereference of the optional nickname.
std::string UCenterMainViewControllerForPhone::displayName() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!user) return "";
    if (!NSStringCategory::isNullOrEmpty(user->nickname())) return *user->nickname();
    return user->name().value_or("");
}

// The header entry reuses the menu struct, with the display name as title and the portrait address
// as url. A teacher gets three sections of 1, 2 and 3 rows; everyone else gets four, of 1, 1, 2 or
// 3, and 3 rows. Section 1 therefore means uploads and homework for a teacher but study progress
// for others, which is why sectionIsProgress checks the title as well as the index.
std::vector<UCenterSection> UCenterMainViewControllerForPhone::menuForCurrentUser() {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    UCenterEntry header{"", displayName(), user ? user->headImg().value_or("") : ""};
    const UCenterSection service = {{"UCenter_Icon_FeedBack", "客服与反馈", ""},
                                    {"UCenter_Icon_DeviceTest", "设备检测", ""},
                                    {"UCenter_Icon_Setting", "设置", ""}};
    if (global->getIsTeacher())
        return {{header},
                {{"UCenter_Icon_UploadManager", "上传管理", ""}, {"UCenter_Icon_Homework", "我的作业", ""}},
                service};
    UCenterSection lessons = {{"UCenter_Icon_downloadCourse", "我的离线课程", ""},
                              {"UCenter_Icon_Homework", "我的作业", ""}};
    // The third lesson row appears only when the user's level allows searching all courses.
    if (UserLevelHelper::isCanDoWithFunctionName("LevelForSearchAllCourse"))
        lessons.push_back({"coursePlayBackIcon", "全部课程回放", ""});
    return {{header}, {{"UCenter_Icon_downloadCourse", "总学习进度", ""}}, lessons, service};
}

// Builds the menu on first use. The name, portrait and level rows stay as they were at that moment
// until updateDataSource resets the cache, which also ends the life of references taken from here.
const std::vector<UCenterSection>& UCenterMainViewControllerForPhone::dataSource() {
    if (!dataSource_) dataSource_ = menuForCurrentUser();
    return *dataSource_;
}

// Never returns null: a fresh model stands in until the first reply, so the progress cell and the
// phone button need no check of their own.
const std::shared_ptr<StudyProgressModel>& UCenterMainViewControllerForPhone::progressModel() {
    if (!progressModel_) progressModel_ = StudyProgressModel::create();
    return progressModel_;
}

// Creates the table on first use and returns the same one afterwards. It reads view() for the
// height, so the first call has to come when the view may be loaded.
const std::shared_ptr<ui::TableView>& UCenterMainViewControllerForPhone::tableView() {
    if (!tableView_) {
        const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
        tableView_ = ui::TableView::create({0, 0, W, view()->frame().size.height}, ui::TableViewStyle::Grouped);
        tableView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        tableView_->setSeparatorColor(ui::Color::fromHex("dddddd"));
        tableView_->setDelegate(sharedAs<UCenterMainViewControllerForPhone>());
        tableView_->setDataSource(sharedAs<UCenterMainViewControllerForPhone>());
        BaseHelper::setExtraCellLineHidden(tableView_);
    }
    return tableView_;
}

void UCenterMainViewControllerForPhone::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->addSubview(tableView());
    // The frame set below is the view's bounds at this moment; the mask makes the table follow
    // later size changes.
    tableView()->setAutoresizingMask(ui::ViewAutoresizingFlexibleWidth | ui::ViewAutoresizingFlexibleHeight);
    tableView()->setFrame(view()->bounds());
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<UCenterMainViewControllerForPhone> weak = sharedAs<UCenterMainViewControllerForPhone>();
    // Registers a member function for a notification name, after removing any earlier registration
    // of this observer for that name, so a repeated viewDidLoad adds no second handler. The stored
    // callback holds the screen weakly.
    auto observe = [&](const char* name, void (UCenterMainViewControllerForPhone::*handler)()) {
        center.removeObserver(this, name);
        center.addObserver(this, name, [weak, handler](const pf::Notification&) {
            if (auto self = weak.lock()) ((*self).*handler)();
        });
    };
    observe(kChangeRoleSuccessNotification, &UCenterMainViewControllerForPhone::refreshfPersonInfo);
    observe(UserModuleData::kEditUserInfoSuccessNotification, &UCenterMainViewControllerForPhone::refreshfPersonInfo);
    // A plain reload is enough for these two, because the red points are read from the key-value
    // store while the cells are being built, not from the cached menu.
    observe(kOfflineCourseNotification, &UCenterMainViewControllerForPhone::reloadUI);
    observe(kHomeworkStateNotification, &UCenterMainViewControllerForPhone::reloadUI);
    requestUserDetailInfo();
}

// Both requests run on each appearance, so a booking or progress made on a pushed screen is picked
// up on return.
void UCenterMainViewControllerForPhone::viewWillAppear(bool animated) {
    requestStudyProgress();
    BaseViewController::viewWillAppear(animated);
    requestUserIsAppointment();
}

// Drops all registrations made under this pointer before the base class tears down.
void UCenterMainViewControllerForPhone::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

// Success and failure both rebuild the menu, so after a failed request it is made from whatever
// user model is held locally.
void UCenterMainViewControllerForPhone::requestUserDetailInfo() {
    std::weak_ptr<UCenterMainViewControllerForPhone> weak = sharedAs<UCenterMainViewControllerForPhone>();
    UserModuleData::sharedUserModuleData()->requestUserDetailInfoStartSuccessFailure(
        [] {},
        [weak](const auto&) {
            if (auto self = weak.lock()) self->updateDataSource();
        },
        [weak](const std::string&) {
            if (auto self = weak.lock()) self->updateDataSource();
        });
}

void UCenterMainViewControllerForPhone::requestStudyProgress() {
    std::weak_ptr<UCenterMainViewControllerForPhone> weak = sharedAs<UCenterMainViewControllerForPhone>();
    TAVUserModuleData::sharedTAVUserModuleData()->requestStudyProgressStartSuccessFailure(
        nullptr,
        [weak](const std::shared_ptr<StudyProgressModel>& progress) {
            auto self = weak.lock();
            // A missing model in the reply leaves the earlier figures on screen, as does a failed
            // request.
            if (!self || !progress) return;
            self->progressModel_ = progress;
            self->tableView()->reloadData();
        },
        [](const std::string&) {});
}

void UCenterMainViewControllerForPhone::requestUserIsAppointment() {
    // The reply keeps the screen until it has run.
    auto self = sharedAs<UCenterMainViewControllerForPhone>();
    TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestUserIsAppointmentStartSuccessFailure(
        nullptr,
        [self](const nlohmann::json& value) {
            // The helper reads a bool by key, so the bare reply is wrapped in a one-entry object:
            // true becomes {"v": true} and is read back under "v". A failed request leaves the
            // flag unchanged.
            self->courseAppointmentStatusYes_ =
                NSDictionaryCategory::getBoolValueWithKey(nlohmann::json{{"v", value}}, "v");
        },
        [](const std::string&) {});
}

// Redraws from the menu already built; use updateDataSource when the user's data has changed.
void UCenterMainViewControllerForPhone::reloadUI() { tableView()->reloadData(); }

// The reset must come before the reload, because the reload asks dataSource() for its sections and
// would otherwise be given the old menu.
void UCenterMainViewControllerForPhone::updateDataSource() {
    dataSource_.reset();
    tableView()->reloadData();
}

// The index test comes first, so at(1) is reached for section 1 only, which both menus have. A
// teacher's section 1 starts with the upload row and gives false.
bool UCenterMainViewControllerForPhone::sectionIsProgress(long section) {
    return section == 1 && !dataSource().at(1).empty() && dataSource()[1].front().title == "总学习进度";
}

long UCenterMainViewControllerForPhone::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource().size());
}

long UCenterMainViewControllerForPhone::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // Checked before the unchecked indexing below; a section outside the menu has no rows.
    if (section < 0 || section >= static_cast<long>(dataSource().size())) return 0;
    if (sectionIsProgress(section)) return 1;
    return static_cast<long>(dataSource()[section].size());
}

ui::TableViewCellPtr UCenterMainViewControllerForPhone::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& ip) {
    // Progress uses its single entry whatever the row; other sections index by row, and at()
    // throws if the path does not fit the menu. The reference is valid only while dataSource_ is
    // not reset.
    const auto& entry = dataSource().at(ip.section).at(ip.section == 1 && sectionIsProgress(1) ? 0 : ip.row);
    if (ip.section == 0) {
        auto cell = std::dynamic_pointer_cast<ChangeAccountCell>(
            tableView.dequeueReusableCellWithIdentifier(kUCenterHeaderCellId));
        if (!cell) {
            cell = ChangeAccountCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                   kUCenterHeaderCellId);
            cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        }
        // A user without a portrait address yields an empty string here, and the default head
        // image serves as placeholder.
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
            cell->headImageView(), BaseHelper::getThumImageUrlWithType(entry.url, 0).value_or(""),
            BaseHelper::themeImageWithImageName("person_head"));
        cell->nameLabel()->setText(entry.title);
        // This tab shows only the portrait and the name, so the cell's role and school labels are
        // hidden or emptied.
        cell->roleLabel()->setHidden(true);
        cell->schoolLabel()->setText("");
        cell->setNeedsLayout();
        return cell;
    }
    if (sectionIsProgress(ip.section)) {
        auto cell = std::dynamic_pointer_cast<StudyProgressCell>(
            tableView.dequeueReusableCellWithIdentifier(kUCenterProgressCellId));
        if (!cell) {
            cell = StudyProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default,
                                                                   kUCenterProgressCellId);
            // Tapping the progress row itself does nothing, so it shows no highlight; its buttons
            // report through the delegate.
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        cell->setDelegate(sharedAs<UCenterMainViewControllerForPhone>());
        cell->setProgressCellValue(progressModel());
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<InformationMainCell>(tableView.dequeueReusableCellWithIdentifier(kUCenterMenuCellId));
    if (!cell) {
        cell = InformationMainCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kUCenterMenuCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    }
    cell->imgView()->setImage(BaseHelper::themeImageWithImageName(entry.icon));
    cell->titleLabel()->setText(entry.title);
    // Starts as false and is applied to every menu row, so a reused cell loses the point of the
    // row it showed before. The offline flag is stored under the same key as its notification
    // name, while homework has a key of its own.
    bool red = false;
    if (entry.title == "我的离线课程") red = KeyValueService::getBoolWithKey(kOfflineCourseNotification);
    else if (entry.title == "我的作业") red = KeyValueService::getBoolWithKey(kHomeworkRedPointKey);
    cell->redIconView()->setHidden(!red);
    // The row is sized for the tablet's side menu; this tab spans the whole screen, so the
    // point goes left of the disclosure indicator at the table's own width.
    auto point = cell->redIconView()->frame();
    // Only x changes; y and size stay as the cell laid them out. On a table 390 pt wide at scale 3
    // this gives 390 - (30 + 12) = 348, and at 375 pt and scale 2 it gives 337.
    point.origin.x = tableView.bounds().size.width - (30 + 4 * ui::Screen::mainScreen().scale());
    cell->redIconView()->setFrame(point);
    return cell;
}

std::optional<ui::Float> UCenterMainViewControllerForPhone::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                          const ui::IndexPath& ip) {
    if (ip.section == 0) return 70.0;
    if (sectionIsProgress(ip.section)) return StudyProgressCell::getContentCellHeight();
    return InformationMainCell::heightForRowAtIndexPath();
}

std::optional<ui::Float> UCenterMainViewControllerForPhone::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& ip) {
    // Estimates equal the real heights, so the content size does not shift as rows come into view.
    return tableViewHeightForRowAtIndexPath(tableView, ip);
}

std::optional<ui::Float> UCenterMainViewControllerForPhone::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 15.0;
}

std::optional<ui::Float> UCenterMainViewControllerForPhone::tableViewHeightForFooterInSection(ui::TableView&, long) {
    // A tiny value in place of 0, which a UIKit-style grouped table would replace with its default
    // footer height.
    return 0.000001;
}

// The header opens the profile screen, the progress row ignores taps, and the remaining rows go by
// title through openRowWithTitle.
void UCenterMainViewControllerForPhone::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                        const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPathAnimated(ip, false);
    if (ip.section == 0) {
        RouteHelper::navigationToVCWithSelfTargetNameNavigationType(sharedAs<UCenterMainViewControllerForPhone>(),
                                                                    "MyDetailedInformationViewController", 1);
        return;
    }
    if (sectionIsProgress(ip.section)) return;
    // A tap whose path no longer fits the current menu is dropped before the unchecked indexing.
    if (ip.section >= static_cast<long>(dataSource().size()) ||
        ip.row >= static_cast<long>(dataSource()[ip.section].size()))
        return;
    openRowWithTitle(dataSource()[ip.section][ip.row].title);
}

// Maps a row title to the name of the screen class that the route helper opens. A title without a
// branch leaves the target empty and nothing happens, so a new menu row needs its branch here.
void UCenterMainViewControllerForPhone::openRowWithTitle(const std::string& title) {
    std::string target;
    if (title == "我的离线课程") {
        target = "MyCourseDownloadListContainerViewController";
    } else if (title == "我的作业") {
        // The flag is cleared before the notification goes out, because reloadUI answers it by
        // reading the flag again; in the other order the red point could be drawn once more.
        KeyValueService::saveWithKeyBoolVal(kHomeworkRedPointKey, false);
        pf::NotificationCenter::defaultCenter().postNotificationName(kHomeworkStateNotification, false);
        target = "BaseHomeWorkViewController";
    } else if (title == "全部课程回放") {
        target = "AllCoursePlayBackViewControllerPhone";
    } else if (title == "客服与反馈") {
        target = "FeedBackViewController";
    } else if (title == "设备检测") {
        target = "DeviceTestViewController";
    } else if (title == "设置") {
        target = "StudentSettingViewController";
    } else if (title == "上传管理") {
        target = "UploadVideoManagerViewController";
    }
    if (!target.empty())
        RouteHelper::navigationToVCWithSelfTargetNameNavigationType(sharedAs<UCenterMainViewControllerForPhone>(),
                                                                    target, 1);
}

// Tag 1 is the button for reserving a course; any other tag leads to the phone call.
void UCenterMainViewControllerForPhone::progressViewButtonClicked(ui::Button& button) {
    if (button.tag() == 1) {
        // Uses the answer of the last appointment request: a user already waiting for a schedule
        // gets a message instead of the reservation screen.
        if (courseAppointmentStatusYes_) {
            BaseHelper::showProgressHudWithText("你已预约，正在排课");
            return;
        }
        RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(
            sharedAs<UCenterMainViewControllerForPhone>(), "ReserveCourseViewController", [](RouteParameters&) {});
        return;
    }
    const std::string phone = progressModel()->assistantPhone();
    // Without a number the tap has no effect and no alert is shown.
    if (NSStringCategory::isNullOrEmpty(phone)) return;
    // The level only chooses the wording, tutor or course consultant; the number is the same field
    // in both cases.
    const char* format = UserLevelHelper::isCanDoWithFunctionName("LevelForCanCloseADBanner") ? "即将为您拨打辅导员电话"
                                                                                               : "即将为您拨打课程顾问电话";
    // The number dialled is the model's at the moment of the tap.
    auto self = sharedAs<UCenterMainViewControllerForPhone>();
    // The button's action holds the screen strongly, so its progress model is still there if the
    // user confirms late; the screen is let go when the action is released.
    auto call = KVRAlertButtonItem::itemWithLabelAction("呼叫", [self] {
        // Only a phone number is dialled, whatever the server sent.
        if (auto url = RVStaticHelper::telURLOfNumber(self->progressModel()->assistantPhone()))
            ui::Application::shared().openURL(*url);
        else
            BaseHelper::showProgressHudWithText("无效的电话号码");
    });
    // The number is appended to the chosen sentence, so the user sees it before deciding; the call
    // button is the only way on to dialling.
    auto alert = KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(
        "购买课时", std::string(format) + phone, KVRAlertButtonItem::itemWithLabel("取消"), {call});
    alert->show();
}

}  // namespace kvr
