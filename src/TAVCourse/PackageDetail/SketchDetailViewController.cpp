/*
 * Drives the phone's table: one members row, one progress row and, when there are lessons, a third
 * section with a row for each. Cells are dequeued or created, then filled from the screen's
 * current package and lesson list. Row heights come from static functions of the cell classes
 * rather than from the cells themselves, so a cell's layout and its height function have to change
 * together. The two free functions take the base screen as a parameter, which lets the tablet
 * screen share them. A press on the contact button reaches this screen as the cell's delegate and
 * leads through a confirmation to the phone call.
 */
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"

#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "PublicUIClass/Dialogs/KVRAlertButtonItem.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "RVUtils/NSCategory/NSStringCategory.h"
#include "RVUtils/RVStaticHelper.h"
#include "TAVCourse/PackageDetail/SketchDetailProgressCell.h"
#include "TAVCourse/PackageDetail/CourseSessionHeaderView.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

// Selection style and delegate are set only when the cell is created, while the package is set on
// each call, because a reused cell may still show earlier values. The cast gives null both for an
// empty reuse queue and for a cell of another type, and either way a new cell is made.
ui::TableViewCellPtr sketchDetailMemberCellFor(ui::TableView& tableView, BaseSketchDetailViewController& screen) {
    auto cell = std::dynamic_pointer_cast<SketchDetailMemberCell>(tableView.dequeueReusableCellWithIdentifier("memberCell"));
    if (!cell) {
        cell = SketchDetailMemberCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "memberCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        // The member cell keeps its delegate as a weak pointer, so this link does not make the
        // cell an owner of the screen.
        cell->setDelegate(screen.sharedAs<BaseSketchDetailViewController>());
    }
    cell->setCellValue(screen.sketchModel());
    return cell;
}

ui::TableViewCellPtr sketchDetailLessonCellFor(ui::TableView& tableView, BaseSketchDetailViewController& screen,
                                               long row) {
    auto cell = std::dynamic_pointer_cast<SketchDetailCouserCell>(tableView.dequeueReusableCellWithIdentifier("courseCell"));
    if (!cell) {
        cell = SketchDetailCouserCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "courseCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setDelegate(screen.sharedAs<BaseSketchDetailViewController>());
    }
    const auto& lessons = screen.dataSources();
    // The row is cast to an unsigned index only once it is known not to be negative. With 5
    // lessons, rows 0 to 4 are filled; for any other row the cell is returned without a new value.
    if (row >= 0 && static_cast<std::size_t>(row) < lessons.size())
        cell->setCellIndexAndValue(row, lessons[static_cast<std::size_t>(row)]);
    return cell;
}

void SketchDetailViewController::viewDidLoad() {
    BaseSketchDetailViewController::viewDidLoad();
    setTitle("课程详情");
}

// This test and the row count both read dataSources_, so a third section has at least one row.
// After the list changes the table must be reloaded for the two to stay in step with what it
// shows.
long SketchDetailViewController::numberOfSectionsInTableView(ui::TableView&) { return dataSources_.empty() ? 2 : 3; }

long SketchDetailViewController::tableViewNumberOfRowsInSection(ui::TableView&, long section) {
    return section == 2 ? static_cast<long>(dataSources_.size()) : 1;
}

ui::TableViewCellPtr SketchDetailViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return sketchDetailMemberCellFor(tableView, *this);
    if (indexPath.section == 1) {
        auto cell =
            std::dynamic_pointer_cast<SketchDetailProgressCell>(tableView.dequeueReusableCellWithIdentifier("progressCell"));
        if (!cell) {
            cell = SketchDetailProgressCell::initWithStyleReuseIdentifier(ui::TableViewCellStyle::Default, "progressCell");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
        cell->setCellValue(sketchModel_);
        return cell;
    }
    // Any section other than 0 and 1 is treated as the lesson list.
    return sketchDetailLessonCellFor(tableView, *this, indexPath.row);
}

std::optional<ui::Float> SketchDetailViewController::tableViewHeightForRowAtIndexPath(ui::TableView& tableView,
                                                                                      const ui::IndexPath& indexPath) {
    if (indexPath.section == 0) return SketchDetailMemberCell::getCellHeight();
    if (indexPath.section == 1) return SketchDetailProgressCell::getCellHeight();
    // A row without a lesson, or a lesson without a title, is measured with an empty title instead
    // of being dereferenced.
    auto lesson = lessonAt(indexPath.row);
    return SketchDetailCouserCell::getCellHeightWidth(lesson ? lesson->title().value_or("") : std::string(),
                                                      tableView.bounds().size.width);
}

std::optional<ui::Float> SketchDetailViewController::tableViewEstimatedHeightForRowAtIndexPath(
    ui::TableView& tableView, const ui::IndexPath& indexPath) {
    // The first two sections have heights that need no lesson, so their estimate is the exact
    // value. A lesson's height depends on its title and the table's width, so 80 stands in until
    // the row is really measured.
    if (indexPath.section < 2) return tableViewHeightForRowAtIndexPath(tableView, indexPath);
    return 80;
}

std::optional<ui::Float> SketchDetailViewController::tableViewHeightForHeaderInSection(ui::TableView&, long section) {
    return section == 2 ? 45 : 20;
}

std::optional<ui::Float> SketchDetailViewController::tableViewHeightForFooterInSection(ui::TableView&, long section) {
    switch (section) {
        case 0: return 1;
        case 1: return 20;
        default: return 10;
    }
}

std::shared_ptr<ui::View> SketchDetailViewController::tableViewViewForHeaderInSection(ui::TableView& tableView,
                                                                                    long section) {
    // Sections 0 and 1 get a blank view, which leaves only the 20 high gap set by the header
    // height method.
    if (section != 2) return ui::View::create();
    auto header = CourseSessionHeaderView::initWithFrame(ui::Rect(0, 0, tableView.bounds().size.width, 35));
    header->setBackgroundColor(ui::Color::whiteColor());
    header->titleLb()->setText("课程列表");
    return header;
}

std::shared_ptr<ui::View> SketchDetailViewController::tableViewViewForFooterInSection(ui::TableView&, long section) {
    auto footer = ui::View::create();
    if (section == 2) footer->setBackgroundColor(ui::Color::whiteColor());
    return footer;
}

void SketchDetailViewController::courseMemberCellBtnClicked(ui::Button&) {
    // A missing package and a missing number both become an empty string, so the single test below
    // covers both and no dialog appears.
    const std::string phone = sketchModel_ ? sketchModel_->assistantPhone().value_or("") : std::string();
    if (NSStringCategory::isNullOrEmpty(phone)) return;
    // The number is captured by value because the action can run after this method has returned.
    // The call therefore goes to the number the dialog showed, even if the package is replaced
    // meanwhile.
    auto call = KVRAlertButtonItem::itemWithLabelAction("确定", [phone] {
        // Only a plain number becomes a call address: nothing the server sends can add a
        // scheme, a path or parameters to it.
        if (RVStaticHelper::isValidateTelNumber(phone)) ui::Application::shared().openURL("tel://" + phone);
    });
    // The message shows the number as received. It is validated only on confirmation, and one that
    // does not pass opens nothing.
    showAlert(KVRAlertView::initWithTitleMessageCancelButtonItemOtherButtonItems(std::string("呼叫辅导员"), phone,
                                                                                std::string("取消"), {call}));
}

}  // namespace kvr
