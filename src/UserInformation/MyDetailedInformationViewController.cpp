/*
 * Shows the signed-in user's profile as a grouped table and saves the edits made there. The rows
 * are cached models grouped in sections by role; the table callbacks read them through one
 * bounds-checked lookup, and edits change those same models in place. A tap records its index path
 * before opening an editor or chooser, and the sex, grade and school saves later use that path to
 * find the row to update. Saved changes also arrive as a notification whose number selects the row
 * to redraw, so the fixed index paths here must match the section layouts.
 */
#include "UserInformation/MyDetailedInformationViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "Base/Routing/RouteHelper.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/EditUserParams.h"
#include "BaseDatas/Model/GradeModel.h"
#include "BaseDatas/Model/ProvinceModel.h"
#include "BaseDatas/Model/SchoolModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/ImageView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Screen.h"
#include "RVUtils/NSCategory/NSObjectRVPerformBlockAfterDelay.h"
#include "TAVLoginPhone/ChooseCurrentSchoolViewController.h"
#include "UserInformation/Cells/CardRowBackground.h"
#include "UserInformation/Cells/DetailedInformationCell.h"
#include "UserInformation/Editors/ChangeNickNameViewController.h"
#include "UserInformation/Editors/ChangePhoneViewController.h"
#include "UserInformation/Editors/ChangeQQViewController.h"

namespace kvr {

namespace {

constexpr const char* kProfileCellId = "cell";

// The type number travels with the row, so tap handling and cell styling can recognise a row
// wherever a role's layout puts it. These numbers are separate from the save types in
// EditUserParams: a school row is type 3 here but is saved as type 7.
DetailedInformationCellModelPtr profileRow(const std::string& title, std::int64_t type, const std::string& detail,
                                           std::int64_t accessory, bool editable = true) {
    auto row = DetailedInformationCellModel::create();
    row->title = title;
    row->infornationType = type;
    row->detailText = detail;
    row->accessoryType = accessory;
    row->editable = editable;
    return row;
}

// The space is added even when a part is missing, so a user with neither name yields a single
// space, not an empty string.
std::string regionText(const UserModel& user) {
    return user.provinceName().value_or("") + " " + user.areaName().value_or("");
}

// Turns a comma-separated list into a slash-separated one, so "a,b" becomes "a/b"; only the ASCII
// comma is replaced.
std::string replaceCommas(std::string text) {
    std::string out;
    for (char c : text) out += c == ',' ? '/' : c;
    return out;
}

bool profileLargePhone() {
    const auto& screen = ui::Screen::mainScreen();
    const ui::Size size = screen.bounds().size;
    // Taking the longer side makes the test independent of rotation.
    const ui::Float longer = std::max(size.width, size.height);
    // A 667-point screen counts as large only when its native scale is below its logical scale,
    // which sets a large phone with a zoomed display apart from an ordinary 667-point one.
    return longer == 736 || (longer == 667 && screen.nativeScale() < screen.scale());
}

}  // namespace

// Codes other than 1 and 2 give an empty string, so an unset sex shows as a blank detail.
std::string MyDetailedInformationViewController::sexText(std::int64_t sex) {
    return sex == 1 ? "男" : sex == 2 ? "女" : "";
}

// The second number is tried only when the first is empty. A first number of the wrong length, say
// 8 characters, gives the placeholder at once without looking at the second.
std::string MyDetailedInformationViewController::contactPhoneText() {
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    if (!user) return "未填写";
    std::string number = user->mobile().value_or("");
    if (number.empty()) number = user->phone().value_or("");
    return pf::Text::length(number) == 11 ? number : "未填写";
}

// Each role gets its own three sections, and other methods address these rows by fixed position:
// refrefshPerionInfo, contactPhoneIndexPath and the footer of section 2. Adding or moving a row
// here means changing those positions too. With no user the result has no sections, so the table
// is empty.
MyDetailedInformationViewController::Sections MyDetailedInformationViewController::rowsForCurrentUser(
    bool assistantAsTeacher) {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    if (!user) return {};
    auto avatar = profileRow("头像", 0, "", 1);
    avatar->iconURL = user->headImg().value_or("");
    avatar->cellRightViewStyle = 1;
    auto nickname = profileRow("昵称", 1, user->nickname().value_or(""), 1);
    auto sex = profileRow("性别", 5, sexText(user->sex()), 1);
    auto region = profileRow("地区", 2, regionText(*user), 1);
    auto phone = profileRow("联系手机号", 6, contactPhoneText(), 1);
    auto qq = profileRow("QQ号", 7, user->qq().value_or(""), 1);
    // The student test comes first, so a student never reaches the later layouts. Missing grade or
    // school shows a prompt to choose one.
    if (global->getIsStudent())
        return {{avatar, nickname, sex},
                {profileRow("年级", 8, user->gradeName().value_or("请选择"), 1, false),
                 profileRow("学校", 3, user->schoolName().value_or("请选择"), 1, false), region},
                {phone, qq}};
    // Outside the student layout the school row has no accessory, and a missing name shows as a
    // space in place of the prompt.
    auto school = profileRow("学校", 3, user->schoolName().value_or(" "), 0, false);
    // An assistant gets the teacher rows only when the caller asks for it; otherwise the assistant
    // falls through to the general layout below, which has no sex row.
    if (global->getIsTeacher() || (assistantAsTeacher && global->getIsAssiant()))
        return {{avatar, nickname},
                {school, region, profileRow("真实姓名", 4, user->name().value_or(""), 0, false), sex, phone},
                {profileRow("教授阶段", 8, user->teaGrades().value_or(""), 0, false),
                 profileRow("科目", 9, user->teaSubjects().value_or(""), 0),
                 profileRow("教材版本", 10, replaceCommas(user->teaTextbooks().value_or("")), 0)}};
    return {{avatar, nickname}, {school, region}, {phone, qq}};
}

// Rows are built on first use and kept, so text changed in place survives table reloads. The
// returned reference is valid only until dataSource_ is reset, which save type 9 does.
const MyDetailedInformationViewController::Sections& MyDetailedInformationViewController::dataSource() {
    if (!dataSource_) dataSource_ = buildRows();
    return *dataSource_;
}

// Returns the shared model itself, not a copy, so writing to it changes what the next reload
// shows. Casting the sizes to signed long lets negative indexes be compared properly, and any path
// outside the sections gives null, which callers must check.
DetailedInformationCellModelPtr MyDetailedInformationViewController::cellModelWithIndexPath(const ui::IndexPath& ip) {
    const auto& rows = dataSource();
    if (ip.section < 0 || ip.section >= static_cast<long>(rows.size()) || ip.row < 0 ||
        ip.row >= static_cast<long>(rows[ip.section].size()))
        return nullptr;
    return rows[ip.section][ip.row];
}

// The table is created on first call, and sharedAs needs the controller to be owned by a shared
// pointer already, so this must not run from a constructor.
const std::shared_ptr<ui::TableView>& MyDetailedInformationViewController::tableView() {
    if (!tableView_) {
        const bool pad = isPadDevice();
        const ui::Size screen = ui::Screen::mainScreen().bounds().size;
        // On the tablet the cards keep the 30-point margins of the other panes on both sides.
        tableView_ = ui::TableView::create(pad ? ui::Rect{30, 0, BaseSplitViewController::detailColumnWidth() - 60, screen.height - 64}
                                               : ui::Rect{0, 0, screen.width, screen.height - 64},
                                           ui::TableViewStyle::Grouped);
        tableView_->setShowsVerticalScrollIndicator(false);
        tableView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
        tableView_->setSeparatorColor(ui::Color::fromHex("dddddd"));
        if (pad) tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        tableView_->setDataSource(sharedAs<MyDetailedInformationViewController>());
        tableView_->setDelegate(sharedAs<MyDetailedInformationViewController>());
    }
    return tableView_;
}

void MyDetailedInformationViewController::viewDidLoad() {
    BaseViewController::viewDidLoad();
    // Both lists start empty, and the province list is refilled when its request answers.
    provinces_.clear();
    gradeDataList_.clear();
    if (isPadDevice()) {
        navItemIsLeftAndNavTextAndViewBlockAndAction(true, "", [](ui::Button& b) { b.setHidden(true); }, [] {});
        requestUserDetailInfo();
        requestGradeInformation();
        if (VNTGlobal::sharedVNTGlobal()->getIsStudent()) {
            // The notification centre keeps the closure, so it holds a weak pointer; a strong one
            // would keep this screen alive for as long as it was registered.
            std::weak_ptr<MyDetailedInformationViewController> weakSelf =
                sharedAs<MyDetailedInformationViewController>();
            pf::NotificationCenter::defaultCenter().addObserver(
                this, kSelectSchoolNotification, [weakSelf](const pf::Notification& n) {
                    auto self = weakSelf.lock();
                    if (!self) return;
                    // A notification carrying no school is ignored.
                    if (auto school = n.objectAs<std::shared_ptr<SchoolModel>>(nullptr)) self->selectedSchool(school);
                });
        }
    }
    // The tablet's pane is titled like every other pane.
    setTitle("个人信息");
    view()->addSubview(tableView());
    requestProvinceWithAreaCode();
    auto& center = pf::NotificationCenter::defaultCenter();
    // Removing any earlier registration first means a repeated load leaves one observer, so a save
    // is not handled twice.
    center.removeObserver(this, UserModuleData::kEditUserInfoSuccessNotification);
    std::weak_ptr<MyDetailedInformationViewController> weak = sharedAs<MyDetailedInformationViewController>();
    center.addObserver(this, UserModuleData::kEditUserInfoSuccessNotification, [weak](const pf::Notification& n) {
        if (auto self = weak.lock()) self->refrefshPerionInfo(n.objectAs<std::int64_t>(0));
    });
}

void MyDetailedInformationViewController::dealloc() {
    // Observers are registered under the raw this pointer, so all of them have to go before the
    // object does.
    pf::NotificationCenter::defaultCenter().removeObserver(this);
    BaseViewController::dealloc();
}

// Matches the layouts in rowsForCurrentUser: the phone is the fifth row of a teacher's second
// section and the first row of the last section for students and general users. An assistant shown
// with teacher rows has a different row at the second position, so callers check the row type as
// well.
std::optional<ui::IndexPath> MyDetailedInformationViewController::contactPhoneIndexPath() {
    if (VNTGlobal::sharedVNTGlobal()->getIsTeacher()) return ui::IndexPath{1, 4};
    return ui::IndexPath{2, 0};
}

bool MyDetailedInformationViewController::greysContactPlaceholder() const {
    auto global = VNTGlobal::sharedVNTGlobal();
    return global->getIsStudent() || global->getIsTeacher();
}

void MyDetailedInformationViewController::viewWillAppear(bool animated) {
    BaseViewController::viewWillAppear(animated);
    // Only the phone row is read again from the user model here; the other cached rows keep their
    // text. The type check stops the number from being written over another row when the layout
    // differs.
    if (auto ip = contactPhoneIndexPath())
        if (auto row = cellModelWithIndexPath(*ip); row && row->infornationType == 6) row->detailText = contactPhoneText();
    tableView()->reloadData();
}

void MyDetailedInformationViewController::popViewController() {
    // The destination is named by a string, so renaming that screen would not be caught at build
    // time.
    popToViewControllerNameActionBlock("UCenterMainViewControllerForPhone", [](const auto&) {});
}

void MyDetailedInformationViewController::requestProvinceWithAreaCode() {
    std::weak_ptr<MyDetailedInformationViewController> weak = sharedAs<MyDetailedInformationViewController>();
    // A failed request is dropped silently and leaves provinces_ as it was.
    CommonalityModuleData::sharedCommonalityModuleData()->requestAllProvinceStartSuccessFailure(
        nullptr,
        [weak](const std::vector<std::shared_ptr<ProvinceModel>>& provinces) {
            if (auto self = weak.lock()) self->provinces_ = provinces;
        },
        [](const std::string&) {});
}

// Brings one cached row up to date with the user model after a save, then redraws just that row.
// The switch picks the position and the new text by save type and role.
void MyDetailedInformationViewController::refrefshPerionInfo(std::int64_t saveType) {
    auto global = VNTGlobal::sharedVNTGlobal();
    auto user = global->userModel();
    // Without cached rows there is nothing to patch, since the next read of dataSource builds them
    // anew.
    if (!user || !dataSource_) return;
    const bool student = global->getIsStudent(), teacher = global->getIsTeacher();
    std::optional<ui::IndexPath> ip;
    std::string detail;
    switch (saveType) {
        case 1:
            ip = ui::IndexPath{0, 0};
            // The avatar row changes its image address and has no text, which is why type 1 is
            // left out of the text update further down.
            if (auto row = cellModelWithIndexPath(*ip)) row->iconURL = user->headImg().value_or("");
            break;
        case 2:
            ip = ui::IndexPath{0, 1};
            detail = user->nickname().value_or("");
            break;
        case 3:
            // Students have grade and school ahead of the region, so it sits at row 2; in the
            // other layouts only the school precedes it, so it sits at row 1.
            ip = ui::IndexPath{1, student ? 2 : 1};
            detail = regionText(*user);
            break;
        case 4:
            // A user who is neither student nor teacher gets no path here and falls to the
            // first-row redraw below.
            if (student) ip = ui::IndexPath{0, 2};
            else if (teacher) ip = ui::IndexPath{1, 3};
            detail = sexText(user->sex());
            break;
        case 9:
            // This type throws away all cached rows, so the full reload rebuilds every section
            // instead of patching one row.
            dataSource_.reset();
            tableView()->reloadData();
            return;
        case 10:
            if (teacher) {
                ip = ui::IndexPath{1, 2};
                detail = user->name().value_or("");
            }
            break;
        default:
            break;
    }
    // Types without a matching row, such as a real name saved for a non-teacher, redraw the first
    // row only.
    if (!ip) {
        tableView()->reloadRowsAtIndexPathsWithRowAnimation({{0, 0}}, ui::TableViewRowAnimation::None);
        return;
    }
    if (saveType != 1)
        if (auto row = cellModelWithIndexPath(*ip)) row->detailText = detail;
    tableView()->reloadRowsAtIndexPathsWithRowAnimation({*ip}, ui::TableViewRowAnimation::None);
}

long MyDetailedInformationViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(dataSource().size());
}

long MyDetailedInformationViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section >= 0 && section < static_cast<long>(dataSource().size())
               ? static_cast<long>(dataSource()[section].size())
               : 0;
}

ui::TableViewCellPtr MyDetailedInformationViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                        const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    auto cell =
        std::dynamic_pointer_cast<DetailedInformationCell>(tableView.dequeueReusableCellWithIdentifier(kProfileCellId));
    // The selection style is set once at creation because it depends on the device, not on the
    // row, so reused cells keep it.
    if (!cell) {
        cell = DetailedInformationCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kProfileCellId);
        if (pad) cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    }
    auto row = cellModelWithIndexPath(ip);
    if (!row) return cell;
    cell->bindModel(*row);
    // The placeholder is recognised by its length of three characters, while a real number has
    // passed the 11-character test in contactPhoneText. Changing the placeholder to another length
    // would lose the lighter grey.
    const bool greyPlaceholder =
        row->infornationType == 6 && pf::Text::length(row->detailText) == 3 && greysContactPlaceholder();
    // The colour is set for both outcomes because a reused cell may still carry the grey of the
    // row it showed before.
    cell->detailLabel()->setTextColor(greyPlaceholder ? ui::Color::fromHex("bbbbbb") : ui::Color::fromHex("888888"));
    const ui::Float E = cell->titleLabel()->frame().maxX() + 10;
    // The tablet's table already stands 30 points inside the column.
    const ui::Float M = pad ? 30 : profileLargePhone() ? 35 : 30;
    const ui::Float width = tableView.frame().size.width;
    auto frame = cell->detailLabel()->frame();
    frame.origin.x = E;
    // The detail label fills the space between the title and the right margin. On an ordinary
    // phone 375 points wide with the title ending at 100, E is 110 and M is 30, giving 235 with an
    // accessory and 252 without.
    frame.size.width = row->accessoryType ? width - E - M - (pad ? 10 : 0) : width - E - M + 10 + (pad ? 0 : 7);
    cell->detailLabel()->setFrame(frame);
    return cell;
}

std::optional<ui::Float> MyDetailedInformationViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                            const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    auto row = cellModelWithIndexPath(ip);
    if (!row) return 44.0;
    if (row->cellRightViewStyle == 1) return 60.0;
    // The tablet's table is 60 points narrower than its column, so adding them back makes the
    // later subtractions work from the full column width.
    const ui::Float W = tableView.frame().size.width + (pad ? 60 : 0);
    // On a 375-point phone this measures the text at 315 points with an accessory and at 240
    // without.
    const ui::Float textWidth = row->accessoryType ? W - 10 - (pad ? 110 : 50) : W - 100 - (pad ? 110 : 50) + 15;
    const ui::Float h = BaseHelper::getSizeWithStringFontContentWidthContentHight(
                            row->detailText, ui::Font::systemFontOfSize(17), textWidth, 100000)
                            .height +
                        20;
    return std::max<ui::Float>(h, pad ? 48 : 44);
}

std::optional<ui::Float> MyDetailedInformationViewController::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView&, const ui::IndexPath&) {
    return isPadDevice() ? 48.0 : 44.0;
}

std::optional<ui::Float> MyDetailedInformationViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                             long section) {
    const bool pad = isPadDevice();
    // The tablet's cards have rounded corners: the first one keeps the gap of the others
    // below the bar, so its top corners show whole.
    if (section == 0) return pad ? 30.0 : 15.0;
    return pad ? 30.0 : 20.0;
}

std::optional<ui::Float> MyDetailedInformationViewController::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                             long section) {
    // The tiny value stands for no footer; UIKit's grouped tables take a plain 0 as a request for
    // their default height.
    return section == 2 ? 50.0 : 0.000001;
}

std::shared_ptr<ui::View> MyDetailedInformationViewController::tableViewViewForFooterInSection(ui::TableView& tableView,
                                                                                            long section) {
    auto global = VNTGlobal::sharedVNTGlobal();
    if (section != 2 || !(global->getIsTeacher() || global->getIsStudent())) return nullptr;
    const ui::Float W = tableView.frame().size.width;
    const ui::Float x = isPadDevice() ? 44 : 15;
    auto footer = ui::View::create({0, 0, W, 40});
    // The label starts at its full width, 345 points in a 375-point table, so that with unlimited
    // lines sizeToFit wraps the text within the margins.
    auto label = ui::Label::create({x, 10, W - 2 * x, 40});
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFontOfSize(15));
    label->setTextColor(ui::Color::fromHex("888888"));
    label->setText(global->getIsTeacher() ? "如以上资料有误，请联系客服修改。" : "");
    label->sizeToFit();
    footer->addSubview(label);
    return footer;
}

void MyDetailedInformationViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                   ui::TableViewCell& cell,
                                                                                   const ui::IndexPath& indexPath) {
    CardRowBackground::applyToCell(tableView, cell, indexPath);
}

void MyDetailedInformationViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                          const ui::IndexPath& ip) {
    tableView.deselectRowAtIndexPathAnimated(ip, true);
    // The grade, school and sex saves read this path after a chooser has answered, so it must be
    // stored before either open call.
    selectedIndexPath_ = ip;
    auto row = cellModelWithIndexPath(ip);
    if (!row) return;
    switch (row->infornationType) {
        // Nickname, phone and QQ are typed into pushed editors; the remaining types go to the
        // chooser. The editable flag is not consulted here.
        case 1:
        case 6:
        case 7:
            openEditorForRow(row, ip);
            break;
        default:
            openChooserForRow(row, ip);
            break;
    }
}

void MyDetailedInformationViewController::openEditorForRow(const DetailedInformationCellModelPtr& row,
                                                          const ui::IndexPath& ip) {
    std::weak_ptr<MyDetailedInformationViewController> weak = sharedAs<MyDetailedInformationViewController>();
    const bool phone = row->infornationType == 6;
    // The editor may outlive this screen, so the block holds a weak pointer and does nothing once
    // the screen is gone. It captures the index path by value, so a later tap cannot redirect the
    // result.
    auto finish = [weak, ip, phone](const std::string& text) {
        auto self = weak.lock();
        if (!self) return;
        self->setRowDetail(ip, text);
        // The phone label may still have the placeholder's lighter grey, and setRowDetail changes
        // only the text, so the normal colour is restored here.
        if (phone)
            if (auto cell = std::dynamic_pointer_cast<DetailedInformationCell>(self->tableView()->cellForRowAtIndexPath(ip)))
                cell->detailLabel()->setTextColor(ui::Color::fromHex("888888"));
    };
    std::shared_ptr<ui::ViewController> editor;
    if (row->infornationType == 1) {
        auto e = ChangeNickNameViewController::create();
        e->setNickName(row->detailText);
        e->setFinishBlock(finish);
        editor = e;
    } else if (phone) {
        auto e = ChangePhoneViewController::create();
        e->setPhone(row->detailText);
        e->setFinishBlock(finish);
        editor = e;
    } else {
        auto e = ChangeQQViewController::create();
        e->setQQNumber(row->detailText);
        e->setFinishBlock(finish);
        editor = e;
    }
    if (navigationController()) navigationController()->pushViewControllerAnimated(editor, true);
}

// The model is written first because the cell exists only while the row is visible; a row scrolled
// away picks up the text when it is next bound. The user model is not touched.
void MyDetailedInformationViewController::setRowDetail(const ui::IndexPath& ip, const std::string& text) {
    auto row = cellModelWithIndexPath(ip);
    if (!row) return;
    row->detailText = text;
    if (auto cell = std::dynamic_pointer_cast<DetailedInformationCell>(tableView()->cellForRowAtIndexPath(ip)))
        cell->detailLabel()->setText(text);
}

void MyDetailedInformationViewController::showLaterInView(double delay, const std::string& text, bool windowToast) {
    // The scheduled text keeps the screen until it has been shown.
    auto self = sharedAs<MyDetailedInformationViewController>();
    NSObjectRVPerformBlockAfterDelay::performBlockAfterDelay(
        self,
        [self, text, windowToast] {
            // The two branches treat empty text differently: the window variant passes it on,
            // while the view variant shows nothing.
            if (windowToast) BaseHelper::showProgressHudWithText(text);
            else if (!text.empty()) BaseHelper::showProgressHudInViewText(self->view(), text);
        },
        delay);
}

void MyDetailedInformationViewController::actionSheetClickedButtonAtIndex(KVRActionSheetView& sheet,
                                                                         std::int64_t index) {
    // The two sheets are told apart by which one answered.
    if (&sheet == avatarSheet_.get()) {
        if (index == 1) openCamera();
        else if (index == 2) openAlbum();
        return;
    }
    // Buttons 1 and 2 double as the sex codes that sexText understands, so the index is passed on
    // unchanged; any other button sends nothing.
    if (&sheet != sexSheet_.get() || (index != 1 && index != 2)) return;
    requestSaveUserInfoWithSex(index);
}

void MyDetailedInformationViewController::requestSaveUserInfoWithSex(std::int64_t sex) {
    auto params = EditUserParams::create();
    // This is the same number that refrefshPerionInfo handles as a sex change.
    params->setType(4);
    params->setSex(sex);
    std::weak_ptr<MyDetailedInformationViewController> weak = sharedAs<MyDetailedInformationViewController>();
    // Copied when the request starts, so tapping another row while it is running does not move the
    // result to the wrong row.
    const auto ip = selectedIndexPath_;
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params, nullptr,
        [weak, ip, sex](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            if (ip) self->setRowDetail(*ip, sex == 1 ? "男" : "女");
            self->showLaterInView(self->regionAndSexSuccessDelay(), message, false);
        },
        [weak](const std::string& message) {
            if (auto self = weak.lock(); self && !message.empty()) BaseHelper::showProgressHudInViewText(self->view(), message);
        });
}

// Collects the grade and school choices between saves. The first call seeds the grade fields from
// the user; later calls return the same object with earlier choices intact. The flag is set even
// without a user, so a user who appears later does not fill it.
MyDetailedInformationViewController::PendingChoice& MyDetailedInformationViewController::completeUserInfoParam() {
    if (!pending_.made) {
        auto user = VNTGlobal::sharedVNTGlobal()->userModel();
        pending_.made = true;
        if (user) {
            pending_.gradeId = user->gradeCode().value_or("");
            pending_.gradeName = user->gradeName().value_or("");
            pending_.sectionId = user->sectionId();
        }
    }
    return pending_;
}

void MyDetailedInformationViewController::selectedLearnStagesWithGradeModelSelectedInfoType(
    const std::shared_ptr<GradeModel>& grade, std::int64_t selectedInfoType) {
    // Only selection type 1 with a grade present leads to a save; other calls leave the pending
    // choice alone.
    if (selectedInfoType != 1 || !grade) return;
    auto& pending = completeUserInfoParam();
    pending.gradeName = grade->name().value_or("");
    pending.gradeId = std::to_string(grade->gradeId());
    pending.sectionId = grade->sectionId();
    requestSaveUserInfoWithGradeOrSchool();
}

void MyDetailedInformationViewController::fillSchoolsInformationWithSchoolModel(std::shared_ptr<SchoolModel> school) {
    // Passing null clears the remembered school and sends nothing.
    schoolModel_ = std::move(school);
    if (!schoolModel_) return;
    auto& pending = completeUserInfoParam();
    pending.schoolCode = schoolModel_->schoolCode();
    pending.schoolName = schoolModel_->schoolName();
    // The area and province are stored in the pending choice, but a school save sends only the
    // school's code and name.
    pending.city = schoolModel_->areaCode();
    pending.cityName = schoolModel_->areaName();
    pending.province = schoolModel_->provinceCode();
    pending.provinceName = schoolModel_->provinceName();
    requestSaveUserInfoWithGradeOrSchool();
}

// Saves either the school or the grade, decided by the type of the last tapped row and not by
// which method called. The selected path must therefore still point at the school row when a
// school is being saved; with no path or another row, the grade is sent.
void MyDetailedInformationViewController::requestSaveUserInfoWithGradeOrSchool() {
    const auto ip = selectedIndexPath_;
    auto row = ip ? cellModelWithIndexPath(*ip) : nullptr;
    const bool school = row && row->infornationType == 3;
    const auto& pending = completeUserInfoParam();
    auto params = EditUserParams::create();
    if (school) {
        params->setType(7);
        params->setSchoolCode(pending.schoolCode);
        params->setSchoolName(pending.schoolName);
    } else {
        params->setType(8);
        params->setGradeCode(pending.gradeId);
        params->setGradeName(pending.gradeName);
        params->setSectionId(pending.sectionId);
    }
    // Kept as a copy for the success block, since the pending choice can change before the answer
    // comes.
    const std::string shown = school ? (schoolModel_ ? schoolModel_->schoolName() : "") : pending.gradeName;
    const bool gradeRow = row && row->infornationType == 8;
    std::weak_ptr<MyDetailedInformationViewController> weak = sharedAs<MyDetailedInformationViewController>();
    UserModuleData::sharedUserModuleData()->requestSaveUserInfoStartSuccessFailure(
        params, nullptr,
        [weak, ip, shown, school, gradeRow](const std::string& message) {
            auto self = weak.lock();
            if (!self) return;
            // The grade text is written only into a grade row. When the grade branch ran because
            // of some other row or no selection, the save still goes out but no row is altered.
            if (ip && (school || gradeRow)) self->setRowDetail(*ip, shown);
            self->showLaterInView(1.0, message, true);
        },
        [](const std::string& message) { BaseHelper::showProgressHudWithText(message); });
}

}  // namespace kvr
