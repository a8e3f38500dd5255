/*
 * Runs the settings screen as a table whose contents live in sectionArray_. loadData rebuilds that
 * list, refreshfPersonInfo patches its first row in place, and the table callbacks read from it.
 * Row titles double as keys: the cell code looks for the cache row by title, and a tap picks its
 * target screen the same way, so a changed title has to change in each of these places. The
 * sign-out button sits in the last group's footer and leads through a confirmation, an alert on a
 * tablet and an action sheet on a phone, to logoutSequence.
 */
#include "TAVUCenter/Settings/StudentSettingViewController.h"

#include <cstdio>

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVUCenter/Settings/AboutOrbiViewController.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/Settings/PermissionViewController.h"
#include "TAVUCenter/Settings/SettingsCardBackground.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr {

namespace {
// One identifier serves every row, so a cell can move from any row to any other and must be fully
// set up on each use.
constexpr const char* kSettingCellId = "settingcell";
}  // namespace

std::string aboutProductName() { return DataConfig::isTAVProject() ? "Kivora1对1" : "Kivora"; }

// Divides by 1024 * 1024 and rounds to one decimal: 1572864 bytes give "1.5MB", 0 gives "0.0MB",
// and 50000 bytes also round down to "0.0MB". The buffer holds the longest result, since even the
// largest 64-bit count has only 13 digits before the point.
std::string StudentSettingViewController::cacheSizeText(std::int64_t bytes) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1fMB", static_cast<double>(bytes) / 1048576.0);
    return text;
}

void StudentSettingViewController::viewDidLoad() {
    // Set ahead of the base call so that the text is there for any loadData run from then on. The
    // same string is the row's title and what a tap is compared with.
    aboutTitle_ = "关于" + aboutProductName();
    BaseViewController::viewDidLoad();
    auto& center = pf::NotificationCenter::defaultCenter();
    // The observers hold the screen weakly, so a registration does not keep it alive, and a
    // notification that comes after it is gone does nothing.
    std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
    auto refresh = [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->refreshfPersonInfo();
    };
    // Removing this observer's entry before adding it keeps one handler per name here even if
    // viewDidLoad runs again.
    center.removeObserver(this, UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification);
    center.addObserver(this, UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification, refresh);
    center.removeObserver(this, UserModuleData::kEditUserInfoSuccessNotification);
    center.addObserver(this, UserModuleData::kEditUserInfoSuccessNotification, refresh);
    setTitle("设置");
    // On a tablet the left bar item is an empty, hidden button with an action that does nothing,
    // so no back control shows there.
    if (isPadDevice())
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& b) { b.setHidden(true); }, [] {});
}

// Rebuilding on each appearance brings the name and the cache size up to date after a return from
// a pushed screen.
void StudentSettingViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    loadData();
}

// Replaces the whole list. Other methods rely on its shape: refreshfPersonInfo expects the account
// row at section 0, row 0, and the footer height expects the last group at index 2. A missing user
// or name leaves the account detail empty.
void StudentSettingViewController::loadData() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    sectionArray_ = {
        {DetailedInformationCellModel::settingRow("账号管理", user ? user->name().value_or("") : "")},
        {DetailedInformationCellModel::settingRow("权限设置"), DetailedInformationCellModel::settingRow("清除缓存")},
        {DetailedInformationCellModel::settingRow(aboutTitle_)}};
    // The list can be filled before createViews has made the table; the table then reads it on its
    // first load.
    if (tableView_) tableView_->reloadData();
}

// Changes only the account row's detail text and leaves the other models as they are. The
// emptiness checks cover a notification that arrives before loadData has filled the list.
void StudentSettingViewController::refreshfPersonInfo() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!sectionArray_.empty() && !sectionArray_[0].empty())
        sectionArray_[0][0]->detailText = user ? user->name().value_or("") : "";
    if (tableView_) tableView_->reloadData();
}

void StudentSettingViewController::createViews() {
    tableView_ = SettingsCardBackground::makeTable(view()->frame().size.height);
    tableView_->setDelegate(sharedAs<StudentSettingViewController>());
    tableView_->setDataSource(sharedAs<StudentSettingViewController>());
    view()->addSubview(tableView_);
}

// Both notifications end in loadData, whose table reload makes the cache row measure its size
// again. This is how a clearing announced by another screen reaches this one.
void StudentSettingViewController::createEvents() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
    auto reload = [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->loadData();
    };
    center.addObserver(this, kClearCacheNotification, reload);
    center.addObserver(this, UserModuleData::kEditUserInfoSuccessNotification, reload);
}

// Observers are registered under the raw this pointer, so all of them are dropped here before the
// object goes away.
void StudentSettingViewController::dealloc() {
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

long StudentSettingViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray_.size());
}

long StudentSettingViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return SettingsCardBackground::rowsInSection(sectionArray_, section);
}

ui::TableViewCellPtr StudentSettingViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    auto cell = SettingsCardBackground::settingCell(tableView, kSettingCellId);
    // at() throws on a bad index path instead of reading past the list. The reference points into
    // sectionArray_, so it is used only within this call and not captured by the callback below.
    const auto& model = sectionArray_.at(ip.section).at(ip.row);
    // A reused cell drops the size still being measured for the row it showed before.
    const long rowTag = 1 + ip.section * 100 + ip.row;
    // Section 1, row 1 gives 1 + 100 + 1 = 102. Tags stay unique while a group has fewer than 100
    // rows, and the leading 1 keeps them from being 0.
    cell->setTag(rowTag);
    cell->titleLabel()->setText(model->title);
    cell->iconImgView()->setHidden(true);
    cell->detailLabel()->setHidden(false);
    if (pad) cell->arrowImgView()->setHidden(false);
    // Has to follow the title text, because the detail label starts where the title ends. The
    // right margin is 70 on a tablet, 35 on a large phone and 30 on other phones.
    SettingsCardBackground::fitDetailLabel(tableView, *cell,
                                           pad ? 70 : SettingsCardBackground::isLargePhone() ? 35 : 30);
    // Every row but the cache row shows the text stored in its model; the cache size is worked out
    // while the cell is built.
    if (model->title != "清除缓存") {
        cell->detailLabel()->setText(model->detailText);
        return cell;
    }
    // For a student the size is the image cache alone, which is read at once. Other roles also
    // count the replay files that can be deleted, and that figure comes through a callback.
    if (VNTGlobal::sharedVNTGlobal()->getIsStudent()) {
        cell->detailLabel()->setText(cacheSizeText(static_cast<std::int64_t>(ui::ImageCache::sharedImageCache().getSize())));
        return cell;
    }
    // Held weakly, so a measurement still running does not keep a discarded cell alive.
    std::weak_ptr<DetailedInformationCell> weakCell = cell;
    PlaybackFileModule::getCanDeleteFilesSizeCompleteBlock([weakCell, rowTag](std::int64_t replayBytes) {
        const auto total = replayBytes + static_cast<std::int64_t>(ui::ImageCache::sharedImageCache().getSize());
        // The label is touched only on the main queue. The tag is compared there too, right before
        // the write, so a cell that was given another row in the meantime keeps its own text.
        pf::DispatchQueue::main()->async([weakCell, total, rowTag] {
            auto c = weakCell.lock();
            if (c && c->tag() == rowTag) c->detailLabel()->setText(cacheSizeText(total));
        });
    });
    return cell;
}

std::optional<ui::Float> StudentSettingViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return isPadDevice() ? 48.0 : 44.0;
}

std::optional<ui::Float> StudentSettingViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                      long section) {
    return section == 0 ? 15.0 : 20.0;
}

std::optional<ui::Float> StudentSettingViewController::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                      long section) {
    // The last group's 120 pt make room for the 110 pt sign-out view. The literal 2 must follow
    // the number of groups in loadData, as the footer view finds the last group by the list's
    // size. The other footers use a tiny height because a UIKit-style grouped table replaces 0
    // with its default.
    return section == 2 ? 120.0 : 0.000001;
}

// Only the last group has a footer view. It is built anew on each request, with the button from y
// 44 to 90 inside the 110 pt view.
std::shared_ptr<ui::View> StudentSettingViewController::tableViewViewForFooterInSection(ui::TableView& tableView,
                                                                                     long section) {
    if (section != static_cast<long>(sectionArray_.size()) - 1) return nullptr;
    const bool pad = isPadDevice();
    const ui::Float W = tableView.frame().size.width;
    auto footer = ui::View::create({0, 0, W, 110});
    footer->setBackgroundColor(tableView.backgroundColor());
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame({0, 44, W, 46});
    button->setBackgroundColor(ui::Color::whiteColor());
    button->setTitleForState("退出登录", ui::ControlStateNormal);
    button->titleLabel()->setFont(ui::Font::systemFontOfSize(16));
    button->setTitleColorForState(pad ? ThemeColorHelper::barTitleTextColor() : ThemeColorHelper::baseBlackTitleTextColor(),
                                  ui::ControlStateNormal);
    const ui::Color grey = ui::Color::white(0.8);
    if (pad) {
        button->layer()->setCornerRadius(4);
        button->layer()->setBorderWidth(0.5);
        button->layer()->setBorderColor(grey);
    } else {
        // The phone button has no border, only a line at its top and one at its bottom edge, 46
        // being the button's height.
        for (ui::Float y : {ui::Float(0), ui::Float(46)}) {
            auto line = BaseHelper::drawOnePointLineWithOriginWidth(ui::Point(0, y), W);
            line->setBackgroundColor(grey);
            // Pins the top line to y 0 whatever origin the helper gave it, and keeps the helper's
            // thickness.
            if (y == 0) line->setFrame({0, 0, W, line->frame().size.height});
            button->addSubview(line);
        }
    }
    // The screen owns the table, which holds the footer and its button, so a strong capture here
    // would form a cycle.
    std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
    button->addTargetActionForControlEvents(
        [weak](ui::Control&) {
            if (auto self = weak.lock()) self->logoutAction();
        },
        ui::ControlEventTouchUpInside);
    button->setTag(1001);
    footer->addSubview(button);
    return footer;
}

void StudentSettingViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::TableViewCell& cell,
                                                                            const ui::IndexPath& indexPath) {
    SettingsCardBackground::applyToCell(tableView, cell, indexPath);
}

// Finds the target by the row's title. A row that sets no target, such as the cache row for anyone
// but a teacher, pushes nothing.
void StudentSettingViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPathAnimated(ip, false);
    const std::string title = sectionArray_.at(ip.section).at(ip.row)->title;
    std::shared_ptr<ui::ViewController> next;
    if (title == "账号管理") {
        next = AccountManagerViewController::create();
    } else if (title == "权限设置") {
        next = PermissionViewController::create();
    } else if (title == "清除缓存") {
        if (VNTGlobal::sharedVNTGlobal()->getIsTeacher()) {
            next = ClearCacheViewController::create();
        } else {
            auto& cache = ui::ImageCache::sharedImageCache();
            std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
            // Disk clearing reports back later, so the table is reloaded twice: now, after the
            // memory cache is emptied, and again when the disk is done, which gives the final
            // size. The success message does not wait for the disk.
            cache.clearDisk([weak] {
                if (auto self = weak.lock()) self->tableView_->reloadData();
            });
            cache.clearMemory();
            tableView_->reloadData();
            BaseHelper::showProgressHudWithText("清除缓存成功");
        }
    } else if (title == aboutTitle_) {
        next = AboutOrbiViewController::create();
    }
    if (next && navigationController()) navigationController()->pushViewControllerAnimated(next, true);
}

// Asks before signing out. The tablet alert calls logoutSequence from its confirm button; the
// phone sheet reports to actionSheetClickedButtonAtIndex.
void StudentSettingViewController::logoutAction() {
    if (isPadDevice()) {
        std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
        auto confirm = KVRAlertButtonItem::itemWithLabelAction("确定", [weak] {
            if (auto self = weak.lock()) self->logoutSequence();
        });
        auto alert = KVRAlertView::initWithMessageCancelButtonItemOtherButtonItems(
            "确定退出登录", KVRAlertButtonItem::itemWithLabel("取消"), {confirm});
        alert->setMsgTextFont(ui::Font::systemFontOfSize(17));
        alert->setCancelBtnTextColor(ui::Color::rgb255(228, 126, 17));
        alert->setShowWidth(300);
        alert->setBtnsTextFont(ui::Font::systemFontOfSize(17));
        alert->show();
        return;
    }
    // Kept in a member because the delegate method compares the reporting sheet with it.
    logoutSheet_ = KVRActionSheetView::initWithTitleDelegateCancelButtonTitleDestructiveButtonTitleOtherButtonTitles(
        std::nullopt, sharedAs<StudentSettingViewController>(), "取消", std::string("退出登录"), {});
    logoutSheet_->setListTextColor(ThemeColorHelper::baseRedTitleTextColor());
    logoutSheet_->show();
}

// Index 1 is the sign-out entry; any other index leaves the user signed in.
void StudentSettingViewController::actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet, std::int64_t index) {
    // The only sheet this screen shows is the sign-out confirmation.
    if (&sheet != logoutSheet_.get() || index != 1) return;
    logoutSequence();
}

// Tells the server first, then signs out locally whether the request succeeded or failed, so a
// user without a connection can still leave the account.
void StudentSettingViewController::logoutSequence() {
    std::weak_ptr<StudentSettingViewController> weak = sharedAs<StudentSettingViewController>();
    BaseHelper::showProgressHudInViewShowLoadingCanHide(view(), true, false);
    auto done = [weak] {
        // Only hiding the progress view depends on the screen still existing; the local sign-out
        // on the next line runs either way.
        if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
        SignalLoginFront::shared()->logoutWithUserAndSuccessFailed(nullptr, [] {}, nullptr);
    };
    UserModuleData::sharedUserModuleData()->requestLogoutSuccessFailure([done](const std::string&) { done(); },
                                                                        [done](const std::string&) { done(); });
}

}  // namespace kvr
