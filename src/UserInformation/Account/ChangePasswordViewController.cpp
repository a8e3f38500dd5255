/*
 * Shows three secure text fields in a two-section table, checks what was typed and asks the server
 * to change the password. loadData() supplies the sections, the cells are all made when the table
 * first asks for a row, and fieldCell() maps a section and row to a cell for both display and
 * submission. submitPassword() stops at the first problem checkPasswords() reports. Its callbacks
 * hold the screen weakly, so an answer is still handled after the screen has gone.
 */
#include "UserInformation/Account/ChangePasswordViewController.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Screens/BaseSplitViewController.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TapGestureRecognizer.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "PublicUIClass/TextInput/ClearButtonTextField.h"
#include "UserInformation/Cells/CardRowBackground.h"
#include "UserInformation/Cells/TextfieldCell.h"

namespace kvr {

namespace {
constexpr const char* kPasswordCellId = "accountcell";
// The order is that of cells_: current, new, repeated. fieldCell() relies on the same order.
const char* const kPasswordPlaceholders[3] = {"当前密码", "密码长度6位至18位", "再次输入新密码"};
}  // namespace

// The order of the checks decides which message is shown when several fail. With current "abcdef",
// new "abcdef" and repeat "abcdeg", the mismatch is reported and not the reuse of the old
// password. The current password is only checked for being empty here, since its correctness is
// for the server to judge.
std::string ChangePasswordViewController::checkPasswords(const std::string& current, const std::string& fresh,
                                                         const std::string& repeat) {
    if (current.empty()) return "请输入原密码";
    if (fresh.empty()) return "请输入新密码";
    // Both limits are inclusive: 5 is refused, 6 and 18 pass, 19 is refused. An empty text has
    // already returned above with its own message.
    if (pf::Text::length(fresh) < 6) return "密码长度不能小于6位";
    // A paste or a set text passes the per-keystroke cap; the limit holds here.
    if (pf::Text::length(fresh) > 18) return "密码长度不能超过18位";
    if (repeat.empty()) return "请输入确认密码";
    if (fresh != repeat) return "两次输入的密码不一致";
    if (fresh == current) return "新密码不能与旧密码一致";
    return "";
}

void ChangePasswordViewController::loadData() {
    // One row, then two. fieldCell() has this shape built into its index, so a row added or moved
    // here needs a change there and in the placeholders.
    sectionArray_ = {{DetailedInformationCellModel::settingRow("当前密码", "", 0)},
                     {DetailedInformationCellModel::settingRow("新的密码", "", 0),
                      DetailedInformationCellModel::settingRow("重复密码", "", 0)}};
}

void ChangePasswordViewController::createViews() {
    const bool pad = isPadDevice();
    const ui::Float W = ui::Screen::mainScreen().bounds().size.width;
    const ui::Float H = view()->frame().size.height;
    // On a pad the table is inset by 30 on each side of the detail column: a column 700 wide gives
    // a table 640 wide at x = 30. On a phone it spans the screen.
    tableView_ = ui::TableView::create(pad ? ui::Rect{30, 0, BaseSplitViewController::detailColumnWidth() - 60, H} : ui::Rect{0, 0, W, H},
                                       ui::TableViewStyle::Grouped);
    tableView_->setBackgroundColor(ThemeColorHelper::baseBackgroundColor());
    tableView_->setSeparatorColor(ui::Color::fromHex("dddddd"));
    if (pad) tableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    BaseHelper::setExtraCellLineHidden(tableView_);
    tableView_->setDataSource(sharedAs<ChangePasswordViewController>());
    tableView_->setDelegate(sharedAs<ChangePasswordViewController>());
    view()->addSubview(tableView_);
    setTitle("修改密码");
    // The bar button and the tap recognizer both outlive this method. A strong pointer in the
    // recognizer's closure would make the screen's own view keep the screen alive.
    std::weak_ptr<ChangePasswordViewController> weak = sharedAs<ChangePasswordViewController>();
    navItemIsLeftAndNavTextAndViewBlockAndAction(
        false, "完成",
        [](ui::Button& b) { b.setTitleColorForState(ThemeColorHelper::barTitleTextColor(), ui::ControlStateNormal); },
        [weak] {
            if (auto self = weak.lock()) self->submitPassword();
        });
    view()->setUserInteractionEnabled(true);
    // A tap on the view ends editing, which puts the keyboard away.
    view()->addGestureRecognizer(ui::TapGestureRecognizer::create([weak](ui::GestureRecognizer&) {
        if (auto self = weak.lock()) self->view()->endEditing(true);
    }));
}

std::shared_ptr<TextfieldCell> ChangePasswordViewController::fieldCell(long section, long row) const {
    // Section 0 has a single row, so its row number is ignored: (0,0) gives 0, (1,0) gives 1 and
    // (1,1) gives 2. The result is null for an index past the end, and for any field before the
    // cells have been made.
    const std::size_t index = section == 0 ? 0 : 1 + static_cast<std::size_t>(row);
    return index < cells_.size() ? cells_[index] : nullptr;
}

long ChangePasswordViewController::numberOfSectionsInTableView(ui::TableView&) {
    return static_cast<long>(sectionArray_.size());
}

long ChangePasswordViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    // The range is tested before the array is indexed, so an unknown section has no rows.
    return section >= 0 && section < static_cast<long>(sectionArray_.size())
               ? static_cast<long>(sectionArray_[section].size())
               : 0;
}

ui::TableViewCellPtr ChangePasswordViewController::tableViewCellForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& ip) {
    // All three cells are made together, whichever row is asked for first, so submitPassword() can
    // reach every field. The empty test keeps a table reload from replacing the fields and losing
    // the typed text.
    if (cells_.empty())
        for (int i = 0; i < 3; ++i) {
            auto cell = TextfieldCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, kPasswordCellId);
            // The delegate is what applies the 18-character cap while typing, to all three fields
            // alike.
            cell->textfield()->setDelegate(sharedAs<ChangePasswordViewController>());
            cell->textfield()->setSecureTextEntry(true);
            cell->textfield()->setPlaceholder(kPasswordPlaceholders[i]);
            cells_.push_back(cell);
        }
    auto cell = fieldCell(ip.section, ip.row);
    // The title is taken from the model on every request, while the placeholder was set once when
    // the cell was made.
    cell->titlelbl()->setText(sectionArray_.at(ip.section).at(ip.row)->title);
    return cell;
}

std::optional<ui::Float> ChangePasswordViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                     const ui::IndexPath&) {
    return 48.0;
}

std::optional<ui::Float> ChangePasswordViewController::tableViewHeightForHeaderInSection(ui::TableView&,
                                                                                      long section) {
    if (section == 0) return isPadDevice() ? 20.0 : 15.0;
    return 10.0;
}

std::optional<ui::Float> ChangePasswordViewController::tableViewHeightForFooterInSection(ui::TableView&,
                                                                                      long section) {
    if (section == 0) return isPadDevice() ? 20.0 : 10.0;
    // On a phone the last footer gets a height that is close to zero without being zero, so it
    // takes no visible space.
    return isPadDevice() ? 10.0 : 0.000001;
}

void ChangePasswordViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView& tableView,
                                                                            ui::TableViewCell& cell,
                                                                            const ui::IndexPath& indexPath) {
    CardRowBackground::applyToCell(tableView, cell, indexPath);
}

bool ChangePasswordViewController::textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField& textField,
                                                                                          ui::TextRange,
                                                                                          const std::string& string) {
    // The text is measured before the edit is applied. At 17 characters one more is accepted and
    // makes 18; at 18 further input is refused. An empty replacement is a deletion and passes at
    // any length.
    if (pf::Text::length(textField.text()) > 17 && !string.empty()) {
        BaseHelper::showProgressHudWithText("密码长度不能超过18位");
        return false;
    }
    return true;
}

void ChangePasswordViewController::submitPassword() {
    auto current = fieldCell(0, 0), fresh = fieldCell(1, 0), repeat = fieldCell(1, 1);
    // The cells are null until the table has asked for its first row; nothing is sent then.
    if (!current || !fresh || !repeat) return;
    const std::string problem =
        checkPasswords(current->textfield()->text(), fresh->textfield()->text(), repeat->textfield()->text());
    // Checked before editing ends, so a refused attempt leaves the keyboard up for a correction.
    if (!problem.empty()) {
        BaseHelper::showProgressHudOnKeyBorderWithText(problem);
        return;
    }
    view()->endEditing(true);
    auto user = VNTGlobal::sharedVNTGlobal()->userModel();
    std::weak_ptr<ChangePasswordViewController> weak = sharedAs<ChangePasswordViewController>();
    // With no user, or a user without a phone, the phone argument is an empty string and the
    // request is still made. The texts are read here, so later typing does not alter what is sent.
    UserModuleData::sharedUserModuleData()->requestEditPasswordWithPhonePasswordVerifyCodeStartSuccessFailure(
        user ? user->phone().value_or("") : "", current->textfield()->text(), fresh->textfield()->text(),
        [weak] {
            if (auto self = weak.lock()) BaseHelper::showProgressHudInViewShowLoadingCanHide(self->view(), true, false);
        },
        [weak](const std::string& alert) {
            // Only the progress display depends on the screen. The steps below run even if it has
            // been closed, because the password has already changed by then.
            if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
            // The old password is forgotten before the sign-in screen reads it, and the
            // account is signed out here as a sign-out does: its token is no longer good.
            auto users = UserModuleData::sharedUserModuleData();
            users->saveAccountNoPassword(std::nullopt, std::string());
            users->logoutLocalAccount();
            BaseHelper::showProgressHudWithText(alert);
        },
        [weak](const std::string& message) {
            // A failure leaves the account, the remembered password and the typed texts as they
            // were, so the user can try again.
            if (auto self = weak.lock()) BaseHelper::hideProgressHudInView(self->view());
            BaseHelper::showProgressHudWithText(message);
        });
}

}  // namespace kvr
