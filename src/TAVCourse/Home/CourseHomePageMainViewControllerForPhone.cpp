/*
 * Answers taps in the phone's course list by opening the target straight from this page, with no
 * delegate in between. Shared routes lead to the calendar, booking form, package detail, notes and
 * classroom, while a banner's page is pushed on this page's own navigation stack. Booking taps
 * first pass the booked check, and no row stays selected, because each opened page covers the
 * list.
 */
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPhone.h"

#include "Base/Web/BaseWebViewController.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Panels/Notices/BannersComboViewHelper.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Home/CourseHomeHandOver.h"
#include "TAVDatas/Model/SketchTAVModel.h"

namespace kvr {

std::shared_ptr<ui::View> CourseHomePageMainViewControllerForPhone::tableViewViewForHeaderInSection(
    ui::TableView& tableView, long section) {
    return CourseHomeHandOver::sectionHeader(section, tableView.frame().width(), view()->backgroundColor().value_or(ui::Color::clear()), false);
}

void CourseHomePageMainViewControllerForPhone::navigationToCalendarModule() {
    // The route starts from this page itself, as there is no detail column to fill on a phone.
    CourseHomeHandOver::openCalendar(sharedController());
}

void CourseHomePageMainViewControllerForPhone::navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& item) {
    if (!item) return;
    const std::string link = CourseHomeHandOver::bannerLink(*item);
    // An empty link means the banner has no web address, so the tap ends before a web screen is
    // built.
    if (link.empty()) return;
    // The web screen talks to the page's bridge only for the service's own hosts.
    auto web = BaseWebViewController::create();
    web->setUrlString(link);
    // Without a navigation stack the new web screen is simply released and the tap has no effect.
    if (auto nav = navigationController()) nav->pushViewControllerAnimated(web, true);
}

void CourseHomePageMainViewControllerForPhone::reserveBtnClicked(ui::Button&) {
    // The check shows the toast itself and returns true, so nothing more is needed here for an
    // account that has booked.
    if (CourseHomeHandOver::refuseBookingWhenBooked(courseAppointmentStatusYes())) return;
    CourseHomeHandOver::openBooking(sharedController());
}

// Leads to the same form as the other booking button; the cell's package is not passed on.
void CourseHomePageMainViewControllerForPhone::previewCourseCellReserveBtnClicked(PreviewCourseCell&, ui::Button&) {
    if (CourseHomeHandOver::refuseBookingWhenBooked(courseAppointmentStatusYes())) return;
    CourseHomeHandOver::openBooking(sharedController());
}

void CourseHomePageMainViewControllerForPhone::tableViewDidSelectRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& indexPath) {
    // Comes before the checks, so a row that opens nothing loses its highlight too, and without
    // animation.
    tableView.deselectRowAtIndexPathAnimated(indexPath, false);
    // Section 0 holds the lessons, which act through their own buttons; only package rows go on.
    if (indexPath.section != 1) return;
    const auto row = static_cast<std::size_t>(indexPath.row);
    // With three packages, rows 0 to 2 pass and 3 is refused; a negative row becomes a huge
    // unsigned value and is refused as well.
    if (row >= allSketchList().size()) return;
    auto sketch = allSketchList()[row];
    // Packages that are not of a kind with a detail page end here, after the deselection.
    if (!sketch || !CourseHomeHandOver::opensDetail(*sketch)) return;
    CourseHomeHandOver::openSketchDetail(sharedController(), sketch);
}

void CourseHomePageMainViewControllerForPhone::recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell,
                                                                                         ui::Button&) {
    // The last argument asks for the phone's form of the notes screen.
    if (cell.model()) CourseHomeHandOver::openLectureNotes(sharedController(), cell.model(), false);
}

void CourseHomePageMainViewControllerForPhone::recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell,
                                                                                        ui::Button&) {
    // The row has already refused a classroom that is not open yet.
    if (cell.model()) CourseHomeHandOver::openClassroom(sharedController(), cell.model(), false);
}

void CourseHomePageMainViewControllerForPhone::loadCommonNotice() {
    // The flag is cleared before the notice helper is called, so it is already down while the
    // notice is being put up.
    setIsLoadCommonNotice(false);
    BannersComboViewHelper::sharedBannersComboViewHelper().alertNoticViewWithTargetVC(sharedController());
}

}  // namespace kvr
