/*
 * Declares the tablet's course list and the delegate through which it drives the detail column.
 * The list overrides the shared page's tap handlers, runs its own checks, and passes on what
 * remains to a weakly held delegate. The classroom dialog reports back through the alert delegate
 * interface, which sets the flag used on entry.
 */
#pragma once
// The course home in the master column of the tablet's split view: it hands every action
// to its delegate, keeps the package shown in the detail column highlighted, and opens
// the classroom itself (assistants first choose whether to enter visibly).

#include <memory>

#include "PublicUIClass/Dialogs/KVRFullAlertView.h"
#include "TAVCourse/Home/BaseCourseHomePageMainViewController.h"

namespace kvr {

// Implemented by the screen that owns the detail column. The list calls these after its own
// checks: booking calls come only for accounts that have not booked, so `booked` arrives as false,
// and banner calls only for banners with a link.
class CourseHomePageMainViewControllerForPadDeleage {
public:
    virtual ~CourseHomePageMainViewControllerForPadDeleage() = default;
    virtual void adBannerClicked(const std::shared_ptr<AdBannersDataModel>& banner) = 0;
    virtual void reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(ui::Button& button, bool booked) = 0;
    virtual void navigationToCalendarModule() = 0;
    virtual void didReserveBtnAtAllSketchListWithModelCourseAppointmentStatusYes(
        const std::shared_ptr<SketchTAVModel>& model, bool booked) = 0;
    virtual void didSelectRowAtRecentCourseListWithModel(const std::shared_ptr<CourseTAVModel>& model) = 0;
    virtual void didSelectRowAtAllSketchListWithModel(const std::shared_ptr<SketchTAVModel>& model) = 0;
    virtual void didPushActivityBannerView() = 0;
};

class CourseHomePageMainViewControllerForPad : public BaseCourseHomePageMainViewController,
                                               public KVRFullAlertViewDelegate {
public:
    static std::shared_ptr<CourseHomePageMainViewControllerForPad> create() {
        return ui::make<CourseHomePageMainViewControllerForPad>();
    }

    KVR_CLASS_NAME(CourseHomePageMainViewControllerForPad)

    std::shared_ptr<CourseHomePageMainViewControllerForPadDeleage> delegate() const { return delegate_.lock(); }
    // Takes a weak pointer, so setting a delegate does not keep it alive; once it is gone, the
    // list's calls to it are skipped.
    void setDelegate(const std::weak_ptr<CourseHomePageMainViewControllerForPadDeleage>& delegate) {
        delegate_ = delegate;
    }
    bool assistantOnline() const { return assistantOnline_; }
    void setAssistantOnline(bool on) { assistantOnline_ = on; }
    // The invisible-entry choice while it is shown.
    const std::shared_ptr<KVRFullAlertView>& entryAlert() const { return entryAlert_; }

    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void navigationToCalendarModule() override;
    void navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& item) override;
    void reserveBtnClicked(ui::Button& button) override;
    void previewCourseCellReserveBtnClicked(PreviewCourseCell& cell, ui::Button& button) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override;
    void recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override;
    void loadCommonNotice() override;
    // The dialog's answer by item index: 0 enters invisibly, 1 visibly.
    void alertViewChangeSelectValue(long value) override;

protected:
    // Instances come from create() as shared pointers, which the dialog's weak captures and the
    // alert delegate rely on.
    CourseHomePageMainViewControllerForPad() = default;

private:
    // The detail column no longer shows the highlighted package.
    void clearSelection();
    // Highlights the stored row again after a tap that opened nothing.
    void restoreSelection();

    // Whether an assistant enters the classroom visibly. It is read when the dialog is confirmed;
    // other users enter with a plain false.
    bool assistantOnline_ = false;
    std::weak_ptr<CourseHomePageMainViewControllerForPadDeleage> delegate_;
    // Held from the moment the dialog is built until one of its two buttons is pressed, then
    // reset.
    std::shared_ptr<KVRFullAlertView> entryAlert_;
};

}  // namespace kvr
