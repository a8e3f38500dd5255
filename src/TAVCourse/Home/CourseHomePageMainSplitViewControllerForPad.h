#pragma once
// The tablet's course home: the pad home page in the master column and, beside it, one
// detail stack at a time (the logo page, a package, the calendar, the booking form or a
// banner's page). The package and calendar stacks are kept, so going back to them finds
// them as the user left them.

#include <map>
#include <memory>
#include <string>

#include "Base/Screens/BaseSplitViewController.h"
#include "TAVCourse/Home/CourseHomePageMainViewControllerForPad.h"

namespace kvr {

class BaseNavigationController;

class CourseHomePageMainSplitViewControllerForPad : public BaseSplitViewController,
                                                    public CourseHomePageMainViewControllerForPadDeleage {
public:
    static constexpr const char* kSketchDetailNavigationKey = "SketchDetailNavigationController";
    static constexpr const char* kCalendarNavigationKey = "CalendarModuleNavigationController";

    static std::shared_ptr<CourseHomePageMainSplitViewControllerForPad> create() {
        return ui::make<CourseHomePageMainSplitViewControllerForPad>();
    }

    KVR_CLASS_NAME(CourseHomePageMainSplitViewControllerForPad)

    void viewDidLoad() override;

    // A new stack whose only page is a new logo page.
    std::shared_ptr<BaseNavigationController> defaultDetailNavigationController();
    std::map<std::string, std::shared_ptr<BaseNavigationController>>& navigationControllerDictionary() {
        return navigationControllerDictionary_;
    }
    const std::shared_ptr<BaseNavigationController>& masterNavigationController() const {
        return masterNavigationController_;
    }
    std::shared_ptr<CourseHomePageMainViewControllerForPad> homePage() const;
    // The detail stack shown now.
    std::shared_ptr<BaseNavigationController> detailNavigationController() const;

    void handleCourseListSwitchWithSketchTAVModel(const std::shared_ptr<SketchTAVModel>& sketch);

    void adBannerClicked(const std::shared_ptr<AdBannersDataModel>& banner) override;
    void reserveBtnClickedAtRecentCourseListCourseAppointmentStatusYes(ui::Button& button, bool booked) override;
    void navigationToCalendarModule() override;
    void didReserveBtnAtAllSketchListWithModelCourseAppointmentStatusYes(const std::shared_ptr<SketchTAVModel>& model,
                                                                        bool booked) override;
    void didSelectRowAtRecentCourseListWithModel(const std::shared_ptr<CourseTAVModel>& model) override;
    void didSelectRowAtAllSketchListWithModel(const std::shared_ptr<SketchTAVModel>& model) override;
    void didPushActivityBannerView() override;

protected:
    CourseHomePageMainSplitViewControllerForPad() = default;

private:
    void showDetail(const std::shared_ptr<BaseNavigationController>& detail);
    // Opens the package's detail page by route from `from`, or hands the package to the
    // detail page already on the stack.
    void openSketchDetail(const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<SketchTAVModel>& sketch,
                          bool reuse);
    void showBookingForm();

    std::map<std::string, std::shared_ptr<BaseNavigationController>> navigationControllerDictionary_;
    std::shared_ptr<BaseNavigationController> masterNavigationController_;
};

}  // namespace kvr
