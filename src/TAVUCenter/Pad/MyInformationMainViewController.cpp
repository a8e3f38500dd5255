#include "TAVUCenter/Pad/MyInformationMainViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/KeyValueService.h"
#include "BaseDatas/Helper/UserLevelHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "PublicUIClass/Shapes/RealLineView.h"
#include "TAVDatas/Module/TAVHomeWorkModuleData.h"
#include "TAVUCenter/Cells/InformationMainCell.h"
#include "TAVUCenter/Cells/PersonalHeaderView.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"

namespace kvr {

namespace {
constexpr const char* kSideMenuCellId = "sideMenuCell";
const UCenterSection& sideMenuServiceRows() {
    static const UCenterSection rows = {{"UCenter_Icon_FeedBack", "客服与反馈", ""},
                                        {"UCenter_Icon_DeviceTest", "设备检测", ""},
                                        {"UCenter_Icon_Setting", "设置", ""}};
    return rows;
}
bool isHomeworkTitle(const std::string& title) { return title == "我的作业" || title == "作业检查"; }
}  // namespace

std::vector<UCenterSection> MyInformationMainViewController::menuForCurrentRole() {
    auto global = VNTGlobal::sharedVNTGlobal();
    if (global->getIsTeacher())
        return {{{"UCenter_Icon_UploadManager", "上传管理", ""}, {"UCenter_Icon_Homework", "作业检查", ""}},
                sideMenuServiceRows()};
    if (global->getIsAssiant()) return {{{"UCenter_Icon_Homework", "作业检查", ""}}, sideMenuServiceRows()};
    UCenterSection lessons = {{"UCenter_Icon_downloadCourse", "我的离线课程", ""},
                              {"UCenter_Icon_Homework", "我的作业", ""}};
    if (global->getIsStudent() && UserLevelHelper::isCanDoWithFunctionName("LevelForSearchAllCourse"))
        lessons.push_back({"coursePlayBackIcon", "全部课程回放", ""});
    return {lessons, sideMenuServiceRows()};
}

const std::vector<UCenterSection>& MyInformationMainViewController::dataSource() {
    if (!dataSource_) dataSource_ = menuForCurrentRole();
    return *dataSource_;
}

const std::shared_ptr<PersonalHeaderView>& MyInformationMainViewController::headerView() {
    if (!headerView_) {
        headerView_ = PersonalHeaderView::initWithFrame({0, 0, 330, 125});
        std::weak_ptr<MyInformationMainViewController> weak = sharedAs<MyInformationMainViewController>();
        headerView_->addTargetActionForControlEvents(
            [weak](ui::Control&) {
                if (auto self = weak.lock()) self->headerViewClicked();
            },
            ui::ControlEventTouchUpInside);
    }
    return headerView_;
}

const std::shared_ptr<ui::TableView>& MyInformationMainViewController::tableView() {
    if (!tableView_) {
        tableView_ = ui::TableView::create({15, 0, 330, view()->frame().size.height}, ui::TableViewStyle::Grouped);
        tableView_->setBackgroundColor(ui::Color::whiteColor());
        tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView_->setDelegate(sharedAs<MyInformationMainViewController>());
        tableView_->setDataSource(sharedAs<MyInformationMainViewController>());
        tableView_->setTableHeaderView(headerView());
    }
    return tableView_;
}

void MyInformationMainViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    view()->setBackgroundColor(ui::Color::whiteColor());
    view()->addSubview(tableView());
    refreshPersonInfo();
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<MyInformationMainViewController> weak = sharedAs<MyInformationMainViewController>();
    auto on = [&](const char* name, std::function<void(MyInformationMainViewController&, const pf::Notification&)> f) {
        center.addObserver(this, name, [weak, f](const pf::Notification& n) {
            if (auto self = weak.lock()) f(*self, n);
        });
    };
    on(UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification,
       [](auto& self, const auto&) { self.refreshPersonInfo(); });
    on(kFeedbackSuccessNotification, [](auto& self, const auto&) { self.headerViewClicked(); });
    on(UserModuleData::kEditUserInfoSuccessNotification, [](auto& self, const pf::Notification& n) {
        self.updateUI(n.objectAs<std::int64_t>(0));
    });
    on(ClearCacheViewController::kManagerCacheNotification, [](auto& self, const auto&) { self.selectedManageCache(); });
    on(UCenterMainViewControllerForPhone::kOfflineCourseNotification,
       [](auto& self, const auto&) { self.handleOfflineCourseNotification(); });
    on(UCenterMainViewControllerForPhone::kHomeworkStateNotification,
       [](auto& self, const auto&) { self.handleOfflineCourseNotification(); });
}

void MyInformationMainViewController::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

void MyInformationMainViewController::markHomeworkOpened() {
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->setHomeworkMenuIsSelected(true);
    KeyValueService::saveWithKeyBoolVal(UCenterMainViewControllerForPhone::kHomeworkRedPointKey, false);
    pf::NotificationCenter::defaultCenter().postNotificationName(
        UCenterMainViewControllerForPhone::kHomeworkStateNotification, false);
}

void MyInformationMainViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    if (isSelectedHomeworkd_) markHomeworkOpened();
    if (VNTGlobal::sharedVNTGlobal()->getIsStudent() &&
        UserLevelHelper::isCanDoWithFunctionName("LevelForSearchAllCourse")) {
        dataSource_ = std::vector<UCenterSection>{{{"UCenter_Icon_downloadCourse", "我的离线课程", ""},
                                                   {"UCenter_Icon_Homework", "我的作业", ""},
                                                   {"coursePlayBackIcon", "全部课程回放", ""}},
                                                  sideMenuServiceRows()};
        tableView()->reloadData();
    }
}

void MyInformationMainViewController::viewWillDisappear(bool animated) {
    BaseViewController::viewWillDisappear(animated);
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->setHomeworkMenuIsSelected(false);
}

void MyInformationMainViewController::fillHeader(bool avatar, bool name) {
    if (avatar) {
        auto user = VNTGlobal::sharedVNTGlobal()->userModel();
        UIImageViewCategory::setCornerImageWithURLStrPlaceholderImage(
            headerView()->imgView(),
            BaseHelper::getThumImageUrlWithType(user ? user->headImg() : std::nullopt, 0).value_or(""),
            BaseHelper::themeImageWithImageName("person_head"));
    }
    if (name) headerView()->nameLabel()->setText(UCenterMainViewControllerForPhone::displayName());
}

void MyInformationMainViewController::refreshPersonInfo() {
    fillHeader(true, true);
    dataSource_.reset();
    tableView()->reloadData();
}

void MyInformationMainViewController::updateUI(std::int64_t field) {
    if (field == 1) fillHeader(true, false);
    else if (field == 2) fillHeader(false, true);
}

void MyInformationMainViewController::selectedManageCache() {
    const auto& rows = dataSource();
    for (long s = 0; s < static_cast<long>(rows.size()); ++s)
        for (long r = 0; r < static_cast<long>(rows[s].size()); ++r)
            if (rows[s][r].title == "上传管理") {
                const ui::IndexPath ip{s, r};
                selectedIndexPath_ = ip;  // kept marked through the menu's reloads
                isSelectedHomeworkd_ = false;
                TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->setHomeworkMenuIsSelected(false);
                tableView()->selectRowAtIndexPathAnimatedScrollPosition(ip, true, ui::TableViewScrollPosition::None);
                if (auto d = delegate()) d->tableViewDidSelectRowAtIndexPathData(*tableView(), ip, "上传管理");
                return;
            }
}

void MyInformationMainViewController::handleOfflineCourseNotification() { tableView()->reloadData(); }

void MyInformationMainViewController::headerViewClicked() {
    if (selectedIndexPath_) tableView()->deselectRowAtIndexPathAnimated(*selectedIndexPath_, true);
    selectedIndexPath_.reset();  // the profile is shown: no row stays marked through a reload
    isSelectedHomeworkd_ = false;
    TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->setHomeworkMenuIsSelected(false);
    if (auto d = delegate()) d->tableViewDidSelectHeaderViewData(*tableView(), *headerView());
}

long MyInformationMainViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource().size());
}

long MyInformationMainViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(dataSource().size())
               ? static_cast<long>(dataSource()[section].size())
               : 0;
}

ui::TableViewCellPtr MyInformationMainViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                    const ui::IndexPath& ip) {
    auto cell =
        std::dynamic_pointer_cast<InformationMainCell>(tableView.dequeueReusableCellWithIdentifier(kSideMenuCellId));
    if (!cell) {
        cell = InformationMainCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kSideMenuCellId);
        cell->layer()->setCornerRadius(5);
        cell->setClipsToBounds(true);
        auto selected = ui::View::create(cell->bounds());
        selected->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        cell->setSelectedBackgroundView(selected);
    }
    const auto& entry = dataSource().at(ip.section).at(ip.row);
    cell->imgView()->setImage(BaseHelper::themeImageWithImageName(entry.icon));
    cell->titleLabel()->setText(entry.title);
    bool red = false;
    if (entry.title == "我的离线课程")
        red = KeyValueService::getBoolWithKey(UCenterMainViewControllerForPhone::kOfflineCourseNotification);
    else if (isHomeworkTitle(entry.title))
        red = !TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->homeworkMenuIsSelected() &&
              KeyValueService::getBoolWithKey(UCenterMainViewControllerForPhone::kHomeworkRedPointKey);
    cell->redIconView()->setHidden(!red);
    if (selectedIndexPath_ && selectedIndexPath_->section == ip.section && selectedIndexPath_->row == ip.row)
        tableView.selectRowAtIndexPathAnimatedScrollPosition(ip, true, ui::TableViewScrollPosition::None);
    return cell;
}

std::optional<ui::Float> MyInformationMainViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                        const ui::IndexPath&) {
    return InformationMainCell::heightForRowAtIndexPath();
}

std::optional<ui::Float> MyInformationMainViewController::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return InformationMainCell::heightForRowAtIndexPath();
}

std::optional<ui::Float> MyInformationMainViewController::tableViewHeightForHeaderInSection(ui::TableView&, long) {
    return 0.000001;
}

std::optional<ui::Float> MyInformationMainViewController::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                         long section) {
    return section + 1 < static_cast<long>(dataSource().size()) ? 40.0 : 0.000001;
}

std::shared_ptr<ui::View> MyInformationMainViewController::tableViewViewForFooterInSection(ui::TableView& tableView,
                                                                                        long section) {
    if (section + 1 >= static_cast<long>(dataSource().size())) return nullptr;
    const ui::Float W = tableView.frame().size.width;
    auto gap = ui::View::create({0, 0, W, 40});
    gap->setBackgroundColor(ui::Color::whiteColor());
    gap->addSubview(RealLineView::initWithFrameLineColor({20, 19.5, W - 40, 0.5}, ui::Color::fromHex("dddddd")));
    return gap;
}

void MyInformationMainViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                      const ui::IndexPath& ip) {
    if (ip.section >= static_cast<long>(dataSource().size()) ||
        ip.row >= static_cast<long>(dataSource()[ip.section].size()))
        return;
    const std::string title = dataSource()[ip.section][ip.row].title;
    // Marked first: opening homework reloads the menu, which marks the row kept here.
    selectedIndexPath_ = ip;
    if (isHomeworkTitle(title)) {
        isSelectedHomeworkd_ = true;
        markHomeworkOpened();
    } else {
        isSelectedHomeworkd_ = false;
        TAVHomeWorkModuleData::sharedTAVHomeWorkModuleData()->setHomeworkMenuIsSelected(false);
    }
    if (auto d = delegate()) d->tableViewDidSelectRowAtIndexPathData(tableView, ip, title);
}

}  // namespace kvr
