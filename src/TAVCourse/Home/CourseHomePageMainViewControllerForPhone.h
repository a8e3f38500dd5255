#pragma once
// The root screen of the "我的课程" tab on a phone: the course home, opening every target
// on its own navigation stack or by route.

#include <memory>

#include "TAVCourse/Home/BaseCourseHomePageMainViewController.h"

namespace kvr {

class CourseHomePageMainViewControllerForPhone : public BaseCourseHomePageMainViewController {
public:
    static std::shared_ptr<CourseHomePageMainViewControllerForPhone> create() {
        return ui::make<CourseHomePageMainViewControllerForPhone>();
    }

    KVR_CLASS_NAME(CourseHomePageMainViewControllerForPhone)

    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& tableView, long section) override;
    void navigationToCalendarModule() override;
    void navigationToADWebView(const std::shared_ptr<AdBannersDataModel>& item) override;
    void reserveBtnClicked(ui::Button& button) override;
    void previewCourseCellReserveBtnClicked(PreviewCourseCell& cell, ui::Button& button) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
    void recentCourseCellCoursewareEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override;
    void recentCourseCellClassroomEntryBtnClicked(RecentCourseCell& cell, ui::Button& button) override;
    void loadCommonNotice() override;

protected:
    CourseHomePageMainViewControllerForPhone() = default;
};

}  // namespace kvr
