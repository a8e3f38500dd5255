/*
 * Shows the user's roles, the account security rows and any third-party binding as table sections,
 * and carries out a role switch. loadData rebuilds the rows, the titles and the list of users from
 * VNTGlobal; row i of the first section belongs to userRoles_[i], and the switch depends on that
 * match. A tap on a role signs in again with that user's stored data, then makes it the current
 * user, stops the uploads, renews the signalling session and returns to the first tab.
 * Notifications about a bound phone or edited profile rebuild the rows while the screen lives.
 */
#include "TAVUCenter/Settings/AccountManagerViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "Base/Images/UIImageViewCategory.h"
#include "BaseDatas/Helper/SignalLoginFront.h"
#include "BaseDatas/Helper/UserManagerHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/Bind3rdInfoModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Choosers/SelectRolesView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "TAVUCenter/Cells/ChangeAccountCell.h"
#include "TAVUCenter/Settings/SettingsCardBackground.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr {

namespace {
constexpr const char* kAccountRoleCellId = "accountRoleCell";
constexpr const char* kAccountInfoCellId = "accountInfoCell";

// Returns a reference to one function shared by the whole program, so that setUploadQueuesStopper
// can replace it and the role switch picks up the replacement.
std::function<void()>& uploadQueuesStopper() {
    // The previous role's recording and replay-file uploads stop, and both queues empty.
    static std::function<void()> stopper = [] {
        FileUploadManager::shareFileUploadManager().stopUpload();
        KVRVideoUploadManager::shareVideoUploadManager()->cancel();
    };
    return stopper;
}

// A missing user and a missing phone both become an empty string, so callers only have to test
// empty().
std::string phoneOf(const std::shared_ptr<UserModel>& user) { return user ? user->phone().value_or("") : ""; }
}  // namespace

// Applies to every instance of this screen. An empty function is allowed and means that a switch
// stops no uploads, as the callers test it before the call.
void AccountManagerViewController::setUploadQueuesStopper(std::function<void()> stopper) {
    uploadQueuesStopper() = std::move(stopper);
}

// The sign-in's role chooser names the roles the same way.
std::string AccountManagerViewController::rolesNameWithRolesType(std::uint64_t role) {
    return SelectRolesView::rolesNameWithRolesType(role);
}

void AccountManagerViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    setTitle("账号管理");
    registNotification();
}

void AccountManagerViewController::loadData() {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto current = global->userModel();
    const bool pad = isPadDevice();
    // Cleared together, because they are read by the same section and row numbers; leaving one of
    // them filled would pair rows with the wrong title or user.
    sectionArray_.clear();
    sectionTitles_.clear();
    userRoles_.clear();
    std::vector<DetailedInformationCellModelPtr> roles;
    for (const auto& user : global->users()) {
        // On phones, users with role 1 are left out. A skipped user goes into neither list: with
        // roles 1, 2 and 3 a phone shows two rows, and userRoles_[0] is the user with role 2.
        if (!user || (!pad && user->role() == 1)) continue;
        auto row = DetailedInformationCellModel::create();
        row->title = user->name().value_or("");
        row->detailText = user->schoolName().value_or("");
        row->iconURL = user->headImg().value_or("");
        row->extText = rolesNameWithRolesType(user->role());
        // The same person can appear once per school, so the id alone does not mark the current
        // row. The has_value() test is needed because two missing school codes would compare as
        // equal.
        row->isSelected = current && user->getUserId() == current->getUserId() && user->schoolCode().has_value() &&
                          user->schoolCode() == current->schoolCode();
        roles.push_back(row);
        // Added in the same pass as its row, which keeps both lists in step.
        userRoles_.push_back(user);
    }
    sectionArray_.push_back(roles);
    sectionTitles_.push_back("角色切换");

    const std::string phone = phoneOf(current);
    const auto third = current ? current->thirdModel() : nullptr;
    // Only a binding with an open id counts; a third-party model without one is treated as no
    // binding.
    const bool social = third && !NSStringCategory::isNullOrEmpty(third->openId());
    std::vector<DetailedInformationCellModelPtr> security;
    // With no phone the row shows the prompt to bind one and passes 1 as its last value, otherwise
    // the number and 0. That matches the tap handler, which opens the binding screen only while
    // the phone is empty.
    security.push_back(DetailedInformationCellModel::settingRow("账号", phone.empty() ? "绑定手机号" : phone,
                                                                phone.empty() ? 1 : 0));
    // Left out only for a third-party account without a phone. When present it is row 1, and the
    // tap handler relies on that position.
    if (!social || !phone.empty()) security.push_back(DetailedInformationCellModel::settingRow("修改密码"));
    sectionArray_.push_back(security);
    sectionTitles_.push_back("账号安全");

    if (social) {
        static const char* const kNames[] = {"", "微信", "QQ", "微博"};
        const auto type = third->type();
        // The type is checked before it is used as an index: 2 picks the third entry, while 0 or 4
        // gives an empty title.
        auto row = DetailedInformationCellModel::settingRow(type >= 1 && type <= 3 ? kNames[type] : "", "已绑定", 0);
        row->infornationType = 16;
        // This section exists only with a binding, so it has to come last; the tap and cell code
        // address the first two by fixed numbers.
        sectionArray_.push_back({row});
        sectionTitles_.push_back("第三方绑定");
    }
}

void AccountManagerViewController::createViews() {
    const bool pad = isPadDevice();
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    const ui::Float H = view()->frame().size.height - 64;
    tableView_ = SettingsCardBackground::makeTable(H);
    // Replaces the frame from makeTable. On a tablet with a detail column of 700, the table starts
    // at 30 and is 640 wide, which leaves 30 points on each side.
    tableView_->setFrame(pad ? ui::Rect{30, 0, BaseSplitViewController::detailColumnWidth() - 60, H} : ui::Rect{0, 0, W, H});
    tableView_->setDelegate(sharedAs<AccountManagerViewController>());
    tableView_->setDataSource(sharedAs<AccountManagerViewController>());
    BaseHelper::setExtraCellLineHidden(tableView_);
    view()->addSubview(tableView_);
}

void AccountManagerViewController::registNotification() {
    auto& center = pf::NotificationCenter::defaultCenter();
    std::weak_ptr<AccountManagerViewController> weak = sharedAs<AccountManagerViewController>();
    // Watched only if no phone is bound when the screen loads, since the binding screen cannot be
    // opened from here otherwise.
    if (phoneOf(VNTGlobal::sharedVNTGlobal()->userModel()).empty())
        center.addObserver(this, kBindingPhoneNotification, [weak](const pf::Notification&) {
            if (auto self = weak.lock()) self->bindingPhone();
        });
    // The notification centre keeps these closures, so they hold the screen weakly; this serves as
    // the key by which dealloc removes them.
    center.addObserver(this, UserModuleData::kEditUserInfoSuccessNotification, [weak](const pf::Notification&) {
        if (auto self = weak.lock()) self->loadData();
    });
}

void AccountManagerViewController::dealloc() {
    // Both observers were added under this same pointer, so one call removes them before the
    // object goes away.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

void AccountManagerViewController::bindingPhone() {
    // The rows are rebuilt before the table reads them. The phone comes from VNTGlobal's user,
    // which must already hold the new number when the notification is posted.
    loadData();
    tableView_->reloadData();
}

// Draws the existing rows again; changed user data shows only after loadData has rebuilt them.
void AccountManagerViewController::reloadTableAfterBlindPhoneNumSuccess() { tableView_->reloadData(); }

// Marks the tapped role, signs in as its user and completes the switch in the success callback. On
// failure the current user stays as it was and the marks are put back.
void AccountManagerViewController::chanageAccountWithIndexPath(const ui::IndexPath& ip) {
    // The index is checked against the rows and the users, because both are read with it below.
    if (sectionArray_.empty() || ip.row < 0 || ip.row >= static_cast<long>(sectionArray_[0].size()) ||
        ip.row >= static_cast<long>(userRoles_.size()))
        return;
    auto& rows = sectionArray_[0];
    // The role in use is already marked, so tapping it sends no request.
    if (rows[ip.row]->isSelected) return;
    // The marks as they were: a failed switch puts them back, also when none was marked.
    std::vector<bool> previous;
    for (const auto& row : rows) previous.push_back(row->isSelected);
    for (long i = 0; i < static_cast<long>(rows.size()); ++i) rows[i]->isSelected = i == ip.row;
    BaseHelper::showProgressHudDetailsLabelShowLoadingCanHide("", "正在切换角色", true, false);
    // An own shared pointer keeps this user for the callbacks, even if loadData rebuilds
    // userRoles_ while the request is running.
    auto record = userRoles_[ip.row];
    std::weak_ptr<AccountManagerViewController> weak = sharedAs<AccountManagerViewController>();
    // The stored validToken goes where a password would, so the user is not asked for one. A
    // missing uid or token is sent as an empty string.
    UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleStartSuccessFailure(
        record->uid().value_or(""), record->validToken().value_or(""), static_cast<std::int64_t>(record->role()),
        [] {},
        [weak, record](const std::string& token) {
            // The new token is set first, so that both the current user and the copy saved to disk
            // carry it.
            record->setAccess_token(token);
            VNTGlobal::sharedVNTGlobal()->setUserModel(record);
            UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(record);
            UserManagerHelper::sharedUserManagerHelper()->changeUserRole();
            auto signalling = SignalLoginFront::shared();
            auto& center = pf::NotificationCenter::defaultCenter();
            // May be null if the screen was closed in the meantime. The switch is still completed,
            // as the new user is already in force; only the way back to the main page is skipped.
            auto self = weak.lock();
            if (signalling->isOnline()) {
                // The new user signs in from the logout's success callback, so the old session has
                // ended before the next begins.
                signalling->logoutWithUserAndSuccessFailed(
                    nullptr, [record] { SignalLoginFront::shared()->loginWithUserAndSuccessFailed(record, nullptr, nullptr); },
                    nullptr);
                // The first pair of brackets fetches the function, the second runs it; the test
                // covers a stopper that was set to empty.
                if (uploadQueuesStopper()) uploadQueuesStopper()();
                BaseHelper::hideProgressHud();
                center.postNotificationName(UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification);
                if (self) self->backToMainPage();
                center.postNotificationName(kRefreshDropDownNotification);
                center.postNotificationName(kLoadCommonNoticeNotification);
            } else {
                // Offline signalling or not, the previous role's uploads end with it.
                if (uploadQueuesStopper()) uploadQueuesStopper()();
                BaseHelper::hideProgressHud();
                // There is no session to close here, so the sign-in starts directly.
                signalling->loginWithUserAndSuccessFailed(record, nullptr, nullptr);
                center.postNotificationName(UCenterMainViewControllerForPhone::kChangeRoleSuccessNotification);
                center.postNotificationName(kLoadCommonNoticeNotification);
                if (self) self->backToMainPage();
            }
        },
        [weak, previous](const std::string&) {
            // The loading display is hidden before the message is shown; the other way round,
            // hiding could take the message away too.
            BaseHelper::hideProgressHud();
            BaseHelper::showProgressHudWithText("切换角色失败，请重新登录");
            auto self = weak.lock();
            if (!self || self->sectionArray_.empty()) return;
            auto& rows = self->sectionArray_[0];
            // Restored by position. If the list has grown since, rows past the saved marks are
            // left unmarked: saved marks of true and false over three rows give true, false,
            // false.
            for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->isSelected = i < previous.size() && previous[i];
            self->tableView_->reloadData();
        });
}

// Pops to the root first and changes the tab in the completion. Neither block refers to this
// screen, because the pop may release it before the second block runs.
void AccountManagerViewController::backToMainPage() {
    std::weak_ptr<ui::NavigationController> nav = navigationController();
    ui::View::animateWithDurationAnimationsCompletion(
        0.05,
        [nav] {
            if (auto n = nav.lock()) n->popToRootViewControllerAnimated(false);
        },
        [](bool) {
            // Looked up again when the animation ends. Without a key window, or with a root that
            // is not a tab bar controller, the selected tab stays as it is.
            auto window = ui::Application::shared().keyWindow();
            if (!window) return;
            if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(window->rootViewController()))
                tabs->setSelectedIndex(0);
        });
}

long AccountManagerViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray_.size());
}

long AccountManagerViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return SettingsCardBackground::rowsInSection(sectionArray_, section);
}

ui::TableViewCellPtr AccountManagerViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    const auto& model = sectionArray_.at(ip.section).at(ip.row);
    // Roles have their own cell class and reuse id, so a role cell is never handed out for a
    // security row.
    if (ip.section == 0) {
        auto cell =
            std::dynamic_pointer_cast<ChangeAccountCell>(tableView.dequeueReusableCellWithIdentifier(kAccountRoleCellId));
        if (!cell)
            cell = ChangeAccountCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kAccountRoleCellId);
        cell->nameLabel()->setText(model->title);
        UIImageViewCategory::setImageWithURLStrPlaceholderImage(cell->headImageView(), model->iconURL,
                                                                BaseHelper::themeImageWithImageName("person_head"));
        cell->setIsSelected(model->isSelected);
        cell->roleLabel()->setText(model->extText);
        // A row without a matching user falls back to role 0, which takes the second colour. Roles
        // 1 and 3 share the first one.
        const auto role = ip.row < static_cast<long>(userRoles_.size()) ? userRoles_[ip.row]->role() : 0;
        cell->roleLabel()->setBackgroundColor(role == 1 || role == 3 ? ui::Color::rgb255(154, 164, 213)
                                                                     : ui::Color::rgb255(254, 179, 79));
        cell->schoolLabel()->setText(model->detailText);
        cell->setIsComplete(true);
        return cell;
    }
    auto cell =
        std::dynamic_pointer_cast<DetailedInformationCell>(tableView.dequeueReusableCellWithIdentifier(kAccountInfoCellId));
    if (!cell) {
        // Positions are set only for a new cell, as a reused one keeps its frames. Text, colour
        // and arrow depend on the row and are set below each time.
        cell = DetailedInformationCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Subtitle, kAccountInfoCellId);
        auto title = cell->titleLabel()->frame();
        title.origin.x = pad ? 20 : 15;
        cell->titleLabel()->setFrame(title);
        if (pad) {
            auto arrow = cell->arrowImgView()->frame();
            // In a table 640 wide the arrow starts at 610.
            arrow.origin.x = tableView.frame().size.width - 30;
            cell->arrowImgView()->setFrame(arrow);
        }
    }
    cell->titleLabel()->setText(model->title);
    cell->detailLabel()->setText(model->detailText);
    cell->iconImgView()->setHidden(true);
    cell->detailLabel()->setHidden(false);
    // Tablets draw the arrow with the cell's own image, phones with the system accessory. Both
    // states are written explicitly, because a reused cell still shows those of its last row.
    if (pad) {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->arrowImgView()->setHidden(model->accessoryType == 0);
    } else {
        cell->setAccessoryType(model->accessoryType ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                    : ui::TableViewCellAccessoryType::None);
    }
    ui::Float margin = pad ? 60 : SettingsCardBackground::isLargePhone() ? 30 : 25;
    // A row without an arrow gives 10 points back to the text: the margin becomes 50 on a tablet,
    // 20 on a large phone and 15 on a smaller one.
    if (model->accessoryType == 0) margin -= 10;
    SettingsCardBackground::fitDetailLabel(tableView, *cell, margin);
    cell->detailLabel()->setFont(ui::Font::systemFontOfSize(pad ? 16 : 15));
    cell->detailLabel()->setTextColor(ui::Color::fromHex("888888"));
    // The account text is grey unless it is 11 long, so the binding prompt looks like a hint and a
    // full mobile number does not. This has to follow the general colour above, which would
    // otherwise overwrite it.
    if (ip.section == 1 && ip.row == 0 && pf::Text::length(model->detailText) != 11) {
        const int grey = pad ? 204 : 187;
        cell->detailLabel()->setTextColor(ui::Color::rgb255(grey, grey, grey));
    }
    return cell;
}

std::optional<ui::Float> AccountManagerViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath& ip) {
    if (ip.section == 0) return isPadDevice() ? 70.0 : 60.0;
    return 48.0;
}

// Used for both the header's height and its label's position, so the two cannot drift apart.
// Phones use 17 for every section; tablets use 20 for the second and 15 for the others.
ui::Float AccountManagerViewController::headerTopGap(long section) const {
    if (!isPadDevice()) return 17;
    return section == 1 ? 20 : 15;
}

std::optional<ui::Float> AccountManagerViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                      long section) {
    const bool pad = isPadDevice();
    // One title stands in for all when measuring, as each is a single line in the same font. With
    // a line of 17 points a phone header is 17 + 8 + 17 = 42 high.
    const ui::Float line = BaseHelper::sizeOfStringWithFont("角色切换", ui::Font::systemFontOfSize(pad ? 16 : 14)).height;
    return headerTopGap(section) + (pad ? 10 : 8) + line;
}

std::optional<ui::Float> AccountManagerViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    // Tiny but not zero, so the table gets an explicit height and no gap can be seen.
    return 0.000001;
}

std::shared_ptr<ui::View> AccountManagerViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                     long section) {
    const bool pad = isPadDevice();
    const ui::Float W = tableView.frame().size.width;
    // The height method returns a value on every path, so the optional is read without a test.
    auto header = ui::View::create({0, 0, W, *tableViewHeightForHeaderInSection(tableView, section)});
    header->setBackgroundColor(tableView.backgroundColor());
    auto font = ui::Font::systemFontOfSize(pad ? 16 : 14);
    const ui::Float x = pad ? 20 : 15;
    auto label = ui::Label::create(
        {x, headerTopGap(section), W - x, BaseHelper::sizeOfStringWithFont("角色切换", font).height});
    label->setFont(ui::Font::systemFontOfSize(pad ? 15 : 14));
    label->setTextColor(ui::Color::rgb255(136, 136, 136));
    // A section without a title gets an empty label, and the header keeps its height.
    label->setText(section < static_cast<long>(sectionTitles_.size()) ? sectionTitles_[section] : "");
    header->addSubview(label);
    return header;
}

void AccountManagerViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                   const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPathAnimated(ip, false);
    if (ip.section == 0) {
        chanageAccountWithIndexPath(ip);
        return;
    }
    // The third-party section only shows information, so taps on it end here.
    if (ip.section != 1) return;
    std::shared_ptr<ui::ViewController> next;
    if (ip.row == 0) {
        // A bound phone cannot be changed from this row; only an empty one leads on.
        if (!phoneOf(VNTGlobal::sharedVNTGlobal()->userModel()).empty()) return;
        // Both screens are made by their registered class names, so this code needs no header of
        // theirs. A name that yields no screen leaves next empty, and the push below is skipped.
        next = ScreenClassRegistry::makeInstance("BlindPhoneNumberViewController");
    } else {
        next = ScreenClassRegistry::makeInstance("ChangePasswordViewController");
    }
    if (next && navigationController()) navigationController()->pushViewControllerAnimated(next, true);
}

void AccountManagerViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::TableViewCell& cell,
                                                                            const ui::IndexPath& indexPath) {
    SettingsCardBackground::applyToCell(tableView, cell, indexPath);
}

}  // namespace kvr
