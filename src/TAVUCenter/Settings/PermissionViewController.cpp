/*
 * Shows one row with the current notification permission and, when it is off, a hint below it. The
 * permission is not stored in the row model: the cell and the footer each query it while being
 * drawn, so reloading the table is all that is needed to refresh both. The reload happens whenever
 * the view appears, which requires createViews to have run first.
 */
#include "TAVUCenter/Settings/PermissionViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/Device.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "TAVUCenter/Settings/SettingsCardBackground.h"
#include "UserInformation/Cells/DetailedInformationCell.h"

namespace kvr {

namespace {
constexpr const char* kPermissionCellId = "settingcell";
}

// Turns a callback into a return value. The callback writes to a local by reference, so it has to
// run before the helper returns; if it is not called at all, the answer is false.
bool PermissionViewController::notificationsAllowed() {
    bool allowed = false;
    BaseHelper::isEnablePermisionWithTypeWithRusltBlock(4, [&allowed](bool on) { allowed = on; });
    return allowed;
}

std::string PermissionViewController::footerText() {
    if (notificationsAllowed()) return "";
    // The device's model name is placed in the sentence, so a model of "iPhone" gives
    // "请在iPhone的“设置” -> “通知”，进行修改".
    return "请在" + pf::Device::model() + "的“设置” -> “通知”，进行修改";
}

void PermissionViewController::loadData() {
    auto row = DetailedInformationCellModel::settingRow("新消息通知", "", 0);
    // One section holding one row; the detail text stays empty because the cell fills it from the
    // live permission.
    sectionArray_ = {{row}};
}

void PermissionViewController::createViews() {
    tableView_ = SettingsCardBackground::makeTable(view()->frame().size.height);
    tableView_->setSeparatorColor(ui::Color::fromHex("dddddd"));
    tableView_->setDelegate(sharedAs<PermissionViewController>());
    tableView_->setDataSource(sharedAs<PermissionViewController>());
    view()->addSubview(tableView_);
    setTitle("权限设置");
}

void PermissionViewController::viewDidAppear(bool animated) {
    BaseViewController::viewDidAppear(animated);
    // Redraws the cell and the footer together, so the on/off text and the hint reflect a
    // permission changed while another screen was in front.
    tableView_->reloadData();
}

long PermissionViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray_.size());
}

long PermissionViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return SettingsCardBackground::rowsInSection(sectionArray_, section);
}

ui::TableViewCellPtr PermissionViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& ip) {
    const bool pad = isPadDevice();
    auto cell = std::dynamic_pointer_cast<DetailedInformationCell>(
        tableView.dequeueReusableCellWithIdentifier(kPermissionCellId));
    // Setup that stays the same for the life of a cell is done only on creation; a reused cell
    // skips it and gets just its texts and detail frame renewed below.
    if (!cell) {
        cell = DetailedInformationCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Subtitle,
                                                                     kPermissionCellId);
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        auto title = cell->titleLabel()->frame();
        title.origin.x = pad ? 20 : 15;
        cell->titleLabel()->setFrame(title);
        if (pad) cell->arrowImgView()->setHidden(true);
    }
    cell->titleLabel()->setText(sectionArray_.at(ip.section).at(ip.row)->title);
    cell->iconImgView()->setHidden(true);
    cell->detailLabel()->setText(notificationsAllowed() ? "已开启" : "已关闭");
    // Has to follow the title's move above, because the detail label is placed from the title's
    // right edge. The right margin is 50 on a pad and 15 on a phone.
    SettingsCardBackground::fitDetailLabel(tableView, *cell, pad ? 50 : 15);
    return cell;
}

std::optional<ui::Float> PermissionViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath&) {
    return isPadDevice() ? 48.0 : 44.0;
}

std::optional<ui::Float> PermissionViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    if (section == 0) return isPadDevice() ? 20.0 : 15.0;
    return 30.0;
}

std::optional<ui::Float> PermissionViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    // Matches the height of the footer view built below; change both together.
    return 27.0;
}

std::shared_ptr<ui::View> PermissionViewController::tableViewViewForFooterInSection(ui::TableView& tableView, long) {
    const bool pad = isPadDevice();
    const ui::Float W = tableView.frame().size.width;
    auto footer = ui::View::create({0, 0, W, 27});
    footer->setBackgroundColor(tableView.backgroundColor());
    // On a pad the label spans 10 to 27 and ends exactly at the footer's edge; on a phone it spans
    // 8 to 25. With permission granted its text is empty, but the footer keeps its height, so the
    // layout does not jump.
    auto label = ui::Label::create({10, pad ? 10.0 : 8.0, W - 20, 17});
    label->setFont(ui::Font::systemFontOfSize(pad ? 15 : 13));
    label->setTextColor(ui::Color::rgb255(136, 136, 136));
    label->setText(footerText());
    footer->addSubview(label);
    return footer;
}

void PermissionViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& ip) {
    // The row leads nowhere, so a tap only clears the table's selection.
    tableView.deselectRowAtIndexPathAnimated(ip, false);
}

void PermissionViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                        ui::TableViewCell& cell,
                                                                        const ui::IndexPath& indexPath) {
    SettingsCardBackground::applyToCell(tableView, cell, indexPath);
}

}  // namespace kvr
