/*
 * Turns taps in the tablet's course list into delegate calls while keeping the stored selection in
 * step with the detail column. Actions that replace the detail page clear the selection first,
 * whereas taps that open nothing put it back. Lecture notes and the classroom bypass the delegate
 * and open from this page. For an assistant the classroom waits on a dialog, whose choice arrives
 * through alertViewChangeSelectValue before the confirm action reads it.
 */
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPad.h"

#include "Base/BaseHelper/BaseHelper.h"
#include "Base/Theme/ThemeColorHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomeHandOver.h"
#include "TAVDatas/Model/CourseTAVModel.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

std::shared_ptr<ui::View> CourseHomePageMainViewControllerForPad::tableViewViewForHeaderInSection(
    ui::TableView& tableView, long section) {
    return CourseHomeHandOver::sectionHeader(section, tableView.frame().width(),
                                             view()->backgroundColor().value_or(ui::Color::clear()), true);
}

// The table is told first, because the stored path is needed to name the row and is gone after the
// reset.
void CourseHomePageMainViewControllerForPad::clearSelection() {
    if (selectedIndexPath()) mainTableView()->deselectRowAtIndexPathAnimated(*selectedIndexPath(), true);
    setSelectedIndexPath(std::nullopt);
}

// Passes the stored path on even when it is empty, meaning no package is selected. Scroll position
// None leaves the list where the user has it.
void CourseHomePageMainViewControllerForPad::restoreSelection() {
    mainTableView()->selectRowAtIndexPathAnimatedScrollPosition(selectedIndexPath(), true,
                                                                ui::TableViewScrollPosition::None);
}

void CourseHomePageMainViewControllerForPad::navigationToCalendarModule() {
    clearSelection();
    if (auto d = delegate()) d->navigationToCalendarModule();
}

void CourseHomePageMainViewControllerForPad::navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& item) {
    // The link is tested before the selection is cleared, so a banner that opens nothing does not
    // cost the package its highlight.
    if (!item || CourseHomeHandOver::bannerLink(*item).empty()) return;
    clearSelection();
    if (auto d = delegate()) d->adBannerClicked(item);
}

void CourseHomePageMainViewControllerForPad::reserveBtnClicked(ui::Button& button) {
    // The refusal comes first for the same reason: a booked account sees the toast and keeps its
    // highlighted row. Past this point the account has not booked, hence the constant false below.
    if (CourseHomeHandOver::refuseBookingWhenBooked(courseAppointmentStatusYes())) return;
    clearSelection();
    if (auto d = delegate()) d->reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(button, false);
}

void CourseHomePageMainViewControllerForPad::previewCourseCellReserveBtnClicked(PreviewCourseCell& cell, ui::Button&) {
    if (CourseHomeHandOver::refuseBookingWhenBooked(courseAppointmentStatusYes())) return;
    clearSelection();
    if (auto d = delegate()) d->didReserveBtnAtAllSketchListWithModelCourseAppointmentStatusYes(cell.model(), false);
}

void CourseHomePageMainViewControllerForPad::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                              const ui::IndexPath& indexPath) {
    (void)tableView;
    if (indexPath.section == 0) {
        // A lesson row never moves the highlight off the package in the detail column.
        restoreSelection();
        return;
    }
    // A negative row turns into a huge unsigned number, so the one comparison below rejects both
    // ends of the range.
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= allSketchList().size()) return;
    auto sketch = allSketchList()[row];
    if (!sketch || !CourseHomeHandOver::opensDetail(*sketch)) {
        // The tap may already have moved the highlight to this row, so it is moved back to the
        // package still on show.
        restoreSelection();
        return;
    }
    // Stored before the delegate runs, so later taps that open nothing have this row to return to.
    setSelectedIndexPath(indexPath);
    mainTableView()->selectRowAtIndexPathAnimatedScrollPosition(indexPath, false, ui::TableViewScrollPosition::None);
    if (auto d = delegate()) d->didSelectRowAtAllSketchListWithModel(sketch);
}

void CourseHomePageMainViewControllerForPad::recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell,
                                                                                       ui::Button&) {
    if (!cell.model()) return;
    // Only 0 counts as not uploaded; any other status opens the notes, with true asking for the
    // tablet's form.
    if (cell.model()->coursewareStatus() == 0) {
        BaseHelper::showProgressHudWithText("老师还未上传讲义");
        return;
    }
    CourseHomeHandOver::openLectureNotes(sharedController(), cell.model(), true);
}

void CourseHomePageMainViewControllerForPad::recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell,
                                                                                      ui::Button&) {
    auto lesson = cell.model();
    if (!lesson) return;
    if (lesson->classroomStatus() == 0) {
        BaseHelper::showProgressHudWithText("教室将在课前30分钟开放");
        return;
    }
    // Users who are not assistants get no dialog and enter with the visibility flag false.
    if (!VNTGlobal::sharedVNTGlobal()->getIsAssiant()) {
        CourseHomeHandOver::openClassroom(sharedController(), lesson, false);
        return;
    }
    auto choose = [](const std::string& text) {
        return KVRFullAlertViewCheckItem::initWithTextAndIconNormalAndIconSelected(text, "choose_no_icon",
                                                                                   "choose_icon");
    };
    // This page holds the alert and the alert holds the button actions, so strong captures would
    // form a cycle. The lesson is captured by its own shared pointer and stays the tapped one even
    // if the cell is given another model meanwhile.
    std::weak_ptr<CourseHomePageMainViewControllerForPad> weak = sharedAs<CourseHomePageMainViewControllerForPad>();
    auto confirm = KVRFullAlertViewItem::initWithTextAndColorAndAction(
        "确定", ThemeColorHelper::currentThemeColor(), [weak, lesson] {
            auto self = weak.lock();
            if (!self) return;
            self->entryAlert_.reset();
            CourseHomeHandOver::openClassroom(self->sharedController(), lesson, self->assistantOnline_);
        });
    auto cancel = KVRFullAlertViewItem::initWithTextAndAction("取消", [weak] {
        if (auto self = weak.lock()) self->entryAlert_.reset();
    });
    entryAlert_ = KVRFullAlertView::initWithTextAndCheckItemsAndCancelItemAndOtherItems(
        "请选择是否隐身进入教室", std::vector<KVRFullAlertViewCheckItemPtr>{choose("是"), choose("否")}, cancel,
        {confirm});
    // Set before the alert is shown, so the first choice already reaches
    // alertViewChangeSelectValue.
    entryAlert_->setDelegate(std::static_pointer_cast<KVRFullAlertViewDelegate>(
        sharedAs<CourseHomePageMainViewControllerForPad>()));
    entryAlert_->show();
}

// The dialog asks whether to enter invisibly, so the meaning is reversed: item 0 (yes) gives false
// and item 1 (no) gives true. Reordering the check items would swap the two, and other values
// change nothing.
void CourseHomePageMainViewControllerForPad::alertViewChangeSelectValue(long value) {
    if (value == 0) assistantOnline_ = false;
    else if (value == 1) assistantOnline_ = true;
}

void CourseHomePageMainViewControllerForPad::loadCommonNotice() {
    // The flag is cleared whether or not a delegate is there; without one, no notice is shown.
    setIsLoadCommonNotice(false);
    if (auto d = delegate()) d->didPushActivityBannerView();
}

}  // namespace kvr
