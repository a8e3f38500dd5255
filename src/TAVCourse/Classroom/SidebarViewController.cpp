/*
 * Runs a side bar in which each item is a table section with one row, and the role of the
 * signed-in user decides which sections are people and which are tools. The static helpers turn a
 * role and the number of items into positions and heights, and the table callbacks use them on
 * each build. The reload methods write a change to the item first and then to the cell if there is
 * one, so a cell built later gets the same look. Tool icons are the exception: they are switched
 * on the cell only.
 */
#include "TAVCourse/Classroom/SidebarViewController.h"

#include "BaseDatas/Helper/VNTGlobal.h"
#include "Platform/UI/Color.h"
#include "TAVCourse/Classroom/SidebarTableViewCell.h"
#include "TAVCourse/Classroom/SidebarToolTableViewCell.h"
#include "TAVCourse/Classroom/SidebarItem.h"

namespace kvr {

namespace {

// signedInRole returns these codes, or 2 for a parent and 0 when nothing matches; as viewer roles,
// both of those fall into the last branch of the helpers below.
constexpr long kSidebarTeacherRole = 1;
constexpr long kSidebarAssistantRole = 3;
constexpr long kSidebarStudentRole = 4;

}  // namespace

// --- Row model ---

long SidebarViewController::rowIndexForMemberRoleViewerRoleCount(long memberRole, long viewerRole, long n) {
    // Row 2 is the assistant's, whoever is looking. With six items a teacher has the own row at 3
    // and a student at 1; with five items a student has the teacher at 1 and the own row at 3.
    // Other viewers have the teacher last, at 5 of six items.
    if (memberRole == kSidebarAssistantRole) return 2;
    const bool teacher = memberRole == kSidebarTeacherRole;
    if (viewerRole == kSidebarTeacherRole) return teacher ? n - 3 : 1;
    if (viewerRole == kSidebarStudentRole) return teacher ? 1 : n - 2;
    return teacher ? n - 1 : 1;
}

long SidebarViewController::ownRowIndexForViewerRoleCount(long viewerRole, long n) {
    // Must agree with rowIndexForMemberRoleViewerRoleCount, which gives a teacher or a student the
    // same row for the own role. Other viewers get the assistant's row.
    if (viewerRole == kSidebarTeacherRole) return n - 3;
    if (viewerRole == kSidebarStudentRole) return n - 2;
    return 2;
}

bool SidebarViewController::isToolSectionForViewerRoleCount(long section, long viewerRole, long n) {
    if (viewerRole == kSidebarStudentRole) return section == n - 1;
    if (viewerRole == kSidebarTeacherRole) return section == n - 1 || section == n - 2;
    // With six items this leaves sections 3 and 4 as tools, between the assistant's row and the
    // teacher's row at 5.
    return !(section == 0 || section == 1 || section == 2 || section == n - 1);
}

double SidebarViewController::headerHeightForSectionViewerRole(long section, long viewerRole) {
    // Heights are indexed from the top while tool positions count from the end, so these tables
    // line up with six items for a teacher and five for a student. A teacher's gaps add up to
    // 221.01 points and the rows to 4 x 75 + 2 x 24 = 348; the table does not scroll, so the sum
    // has to fit the view.
    static const double teacher[] = {0.01, 40, 58, 68, 15, 40};
    static const double student[] = {0.01, 40, 90, 100, 15};
    static const double others[] = {0.01, 40, 74, 15, 40, 84};
    if (section < 0) return 0.01;
    if (viewerRole == kSidebarTeacherRole) return section < 6 ? teacher[section] : 0.01;
    if (viewerRole == kSidebarStudentRole) return section < 5 ? student[section] : 0.01;
    return section < 6 ? others[section] : 84;
}

long SidebarViewController::signedInRole() {
    auto global = VNTGlobal::sharedVNTGlobal();
    // The first match wins, so a user flagged as both teacher and student counts as a teacher.
    if (global->getIsTeacher()) return kSidebarTeacherRole;
    if (global->getIsStudent()) return kSidebarStudentRole;
    if (global->getIsAssiant()) return kSidebarAssistantRole;
    return global->getIsParent() ? 2 : 0;
}

// --- View ---

const std::shared_ptr<ui::TableView>& SidebarViewController::itemsTableView() {
    if (!itemsTableView_) {
        itemsTableView_ = ui::TableView::create(isViewLoaded() ? view()->bounds() : ui::Rect{});
        itemsTableView_->setBackgroundColor(ui::Color::clear());
        itemsTableView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
        itemsTableView_->setScrollEnabled(false);
        auto self = sharedAs<SidebarViewController>();
        itemsTableView_->setDataSource(self);
        itemsTableView_->setDelegate(self);
    }
    return itemsTableView_;
}

void SidebarViewController::viewDidLoad() {
    view()->setBackgroundColor(ui::Color::clear());
    view()->addSubview(itemsTableView());
}

void SidebarViewController::viewDidLayoutSubviews() { itemsTableView()->setFrame(view()->bounds()); }

void SidebarViewController::setItems(std::vector<std::shared_ptr<SidebarItem>> items) {
    items_ = std::move(items);
    itemsTableView()->reloadData();
}

// --- Table ---

long SidebarViewController::numberOfSectionsInTableView(ui::TableView&) { return static_cast<long>(items_.size()); }

long SidebarViewController::tableViewNumberOfRowsInSection(ui::TableView&, long) { return 1; }

ui::TableViewCellPtr SidebarViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                           const ui::IndexPath& indexPath) {
    const long section = indexPath.section;
    const long n = static_cast<long>(items_.size());
    const auto& item = items_.at(static_cast<std::size_t>(section));
    const long role = signedInRole();
    // The cell class follows from the position, not from the item's content, so the order of the
    // list has to match the role.
    if (isToolSectionForViewerRoleCount(section, role, n)) {
        auto cell = std::dynamic_pointer_cast<SidebarToolTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(kSidebarToolCellId));
        if (!cell) cell = SidebarToolTableViewCell::create(ui::TableViewCellStyle::Default, kSidebarToolCellId);
        cell->setItem(item);
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<SidebarTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kSidebarPersonCellId));
    if (!cell) cell = SidebarTableViewCell::create(ui::TableViewCellStyle::Default, kSidebarPersonCellId);
    const auto& state = item->rowState();
    // An address applied later through reloadAvatarImgWithImgUrlAtIndex wins over the item's own
    // avatar.
    const std::string avatar = state.avatarUrl.value_or(item->avatarUrl());
    if (section == 0) {
        cell->setCloseImg(item->avatarPicture());
    } else if (section == 2) {
        cell->setAssitantAvatarImg(avatar);
        // Until setAssitantVisable has been called, teachers and students do not see the
        // assistant's row and other viewers do.
        cell->setIsVisable(state.assistantVisible.value_or(!(role == kSidebarTeacherRole || role == kSidebarStudentRole)));
    } else {
        cell->setAvatarImage(avatar);
        cell->setIsSpeaker(state.speaking.value_or(true));
    }
    cell->setDesc(item->desc());
    // The microphone and the covers come after setIsVisable, which would otherwise overwrite their
    // hidden flags.
    cell->setSpeakerVisable(state.speakerVisible.value_or(false));
    if (section == 2 && state.speaking) cell->setIsSpeaker(*state.speaking);
    applyCovers(*cell, state);
    return cell;
}

void SidebarViewController::applyCovers(SidebarTableViewCell& cell, const SidebarItem::RowState& state) {
    using Covers = SidebarItem::RowState::Covers;
    switch (state.covers) {
        case Covers::Unset: break;
        case Covers::Both: cell.cellReloadMongoliaViewHidden(state.coversHidden); break;
        case Covers::Assistant: cell.cellReloadAssitantMongoliaViewHidden(state.coversHidden); break;
        case Covers::NoAssistant: cell.cellReloadNoAssitantMongoliaViewHidden(state.coversHidden); break;
    }
}

std::optional<ui::Float> SidebarViewController::tableViewHeightForRowAtIndexPath(ui::TableView&,
                                                                                 const ui::IndexPath& indexPath) {
    return isToolSectionForViewerRoleCount(indexPath.section, signedInRole(), static_cast<long>(items_.size())) ? 24
                                                                                                               : 75;
}

std::optional<ui::Float> SidebarViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return headerHeightForSectionViewerRole(section, signedInRole());
}

std::optional<ui::Float> SidebarViewController::tableViewHeightForFooterInSection(ui::TableView&, long) {
    return 0.01;
}

std::shared_ptr<ui::View> SidebarViewController::tableViewViewForHeaderInSection(ui::TableView&, long) {
    auto v = ui::View::create();
    v->setBackgroundColor(ui::Color::clear());
    return v;
}

std::shared_ptr<ui::View> SidebarViewController::tableViewViewForFooterInSection(ui::TableView& t, long s) {
    return tableViewViewForHeaderInSection(t, s);
}

void SidebarViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
    const long section = indexPath.section;
    if (section < 0 || section >= static_cast<long>(items_.size())) return;
    auto item = items_[static_cast<std::size_t>(section)];
    if (section == 0) {
        // The first row is a plain button: its action gets true on each tap and the selected state
        // is not touched.
        if (auto action = item->actionBlock()) action(true);
        return;
    }
    item->setIsSelected(!item->isSelected());
    if (auto action = item->actionBlock()) action(item->isSelected());
    if (!personCellAt(section)) return;
    // Counted after the action has run, since the action may have called setItems.
    const long n = static_cast<long>(items_.size());
    const long role = signedInRole();
    // Only a tap on the viewer's own row changes the speaking state here, and selected means
    // silent: the first tap on an unselected row reports true to the action and turns speaking
    // off.
    if ((role == kSidebarStudentRole && section == n - 2) || (role == kSidebarTeacherRole && section == n - 3))
        reloadMicroPhoneWithIsSpeakerAtIndex(!item->isSelected(), section);
}

// --- Cells on screen ---

ui::TableViewCellPtr SidebarViewController::cellAt(long index) {
    if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
    // The index is the section and the row is 0, since each item has its own section. A row off
    // screen may have no cell, so callers must accept null.
    return itemsTableView()->cellForRowAtIndexPath({index, 0});
}

std::shared_ptr<SidebarTableViewCell> SidebarViewController::personCellAt(long index) {
    // Also null for a tool row, because the cast fails; that keeps person updates off tool cells.
    return std::dynamic_pointer_cast<SidebarTableViewCell>(cellAt(index));
}

void SidebarViewController::setAssitantVisable(bool visible) {
    if (auto item = itemAt(2)) item->rowState().assistantVisible = visible;
    if (auto cell = personCellAt(2)) cell->setIsVisable(visible);
}

void SidebarViewController::reloadAvatarImgWithImgUrlAtIndex(const std::string& url, long index) {
    if (auto item = itemAt(index)) item->rowState().avatarUrl = url;
    auto cell = personCellAt(index);
    if (!cell) return;
    if (index == 2)
        cell->setAssitantAvatarImg(url);
    else
        cell->setAvatarImage(url);
}

void SidebarViewController::reloadMicroPhoneVisableAtIndex(bool visible, long index) {
    if (auto item = itemAt(index)) item->rowState().speakerVisible = visible;
    if (auto cell = personCellAt(index)) cell->setSpeakerVisable(visible);
    // The covers follow the microphone: visible true at index 2 shows the assistant's cover and
    // hides the larger one, while at another index it is the other way round. This replaces a
    // setting made through reloadMongoliaViewHiddenAtIndex.
    if (index == 2)
        reloadAssitantMongoliaViewHiddenAtIndex(!visible, index);
    else
        reloadNoAssitantMongoliaViewHiddenAtIndex(!visible, index);
}

void SidebarViewController::reloadMicroPhoneWithIsSpeakerAtIndex(bool speaking, long index) {
    if (auto item = itemAt(index)) item->rowState().speaking = speaking;
    if (auto cell = personCellAt(index)) cell->setIsSpeaker(speaking);
}

void SidebarViewController::reloadDescWithDescAtIndex(const std::string& desc, long index) {
    if (auto item = itemAt(index)) item->setDesc(desc);
    if (auto cell = personCellAt(index)) cell->setDesc(desc);
}

void SidebarViewController::reloadSelectToolImgAtIndexAndSelected(long index, bool selected) {
    // Only the picture changes here. The item keeps its own state, so a rebuilt cell shows the
    // icon for that state again.
    if (auto cell = std::dynamic_pointer_cast<SidebarToolTableViewCell>(cellAt(index)))
        cell->selectTooImageWithSelected(selected);
}

void SidebarViewController::reloadMongoliaViewHiddenAtIndex(bool hidden, long index) {
    setCovers(index, SidebarItem::RowState::Covers::Both, hidden);
    if (auto cell = personCellAt(index)) cell->cellReloadMongoliaViewHidden(hidden);
}

void SidebarViewController::reloadAssitantMongoliaViewHiddenAtIndex(bool hidden, long index) {
    setCovers(index, SidebarItem::RowState::Covers::Assistant, hidden);
    if (auto cell = personCellAt(index)) cell->cellReloadAssitantMongoliaViewHidden(hidden);
}

void SidebarViewController::reloadNoAssitantMongoliaViewHiddenAtIndex(bool hidden, long index) {
    setCovers(index, SidebarItem::RowState::Covers::NoAssistant, hidden);
    if (auto cell = personCellAt(index)) cell->cellReloadNoAssitantMongoliaViewHidden(hidden);
}

bool SidebarViewController::getIsSpeakerAtIndex(long index) {
    // The row's state, not its cell's: it holds while the row is off screen or rebuilt.
    auto item = itemAt(index);
    // A speaking flag can be stored for any valid index, so tool rows are ruled out by position.
    if (!item || isToolSectionForViewerRoleCount(index, signedInRole(), static_cast<long>(items_.size())))
        return false;
    if (item->rowState().speaking) return *item->rowState().speaking;
    auto cell = personCellAt(index);
    // With nothing recorded the cell decides, so a row without a cell counts as not speaking.
    return cell && cell->isSpeaker();
}

std::shared_ptr<SidebarItem> SidebarViewController::itemAt(long index) const {
    if (index < 0 || index >= static_cast<long>(items_.size())) return nullptr;
    return items_[static_cast<std::size_t>(index)];
}

void SidebarViewController::setCovers(long index, SidebarItem::RowState::Covers covers, bool hidden) {
    auto item = itemAt(index);
    if (!item) return;
    // One setting is kept per row, so the latest of the three cover calls is the one applied when
    // the cell is rebuilt.
    item->rowState().covers = covers;
    item->rowState().coversHidden = hidden;
}

// Setting a cell's speaking state to its current value starts the animation again for a speaking
// row. Rows without a cell or with a hidden microphone are skipped.
void SidebarViewController::reStartMicroAnimtion() {
    for (long i = 0; i < static_cast<long>(items_.size()); ++i)
        if (auto cell = personCellAt(i); cell && cell->speakerVisable()) cell->setIsSpeaker(cell->isSpeaker());
}

}  // namespace kvr
