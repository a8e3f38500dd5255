/*
 * Fills two name-keyed tables at start-up and gives the route classes a shared way to show a
 * screen. One table, in ScreenClassRegistry, maps a screen class name to its parent's name and,
 * for some classes, a factory; the other, in BaseRoute, maps a target name to code that builds a
 * route object from the request's parameters. A route made this way reads its parameters in
 * navigationToViewControllerAction, prepares a screen and, in many cases, hands it to
 * pushFromCaller. Both tables have to be filled by registerAll before a name can be resolved.
 */
#include "KVRTAVPhone/Router/KVRRoutes.h"

#include "Base/Routing/BaseRoute.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "CourseCalendar/Classes/ViewControllers/CourseCalendarListViewController.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListContainerViewController.h"
#include "HomeWork/BaseHomeWorkViewController.h"
#include "HomeWork/Check/HomeWorkCheckViewController.h"
#include "HomeWork/Compose/UploadAnswerViewController.h"
#include "HomeWork/Detail/HomeworkDetailViewController.h"
#include "KVRTAVPhone/Router/RouterForAppraiseStudentViewControllerForPad.h"
#include "KVRTAVPhone/Router/RouterForAppraiseTeacherViewControllerForPad.h"
#include "KVRTAVPhone/Router/RouterForAppraiseTeacherViewControllerForPhone.h"
#include "KVRTAVPhone/Router/RouterForChooseSchoolViewControllerFor_iPhone.h"
#include "KVRTAVPhone/Router/RouterForCommentFromTeacherViewControllerForPad.h"
#include "KVRTAVPhone/Router/RouterForCourseCalendarListViewController.h"
#include "KVRTAVPhone/Router/RouterForCoursePlayerViewController.h"
#include "KVRTAVPhone/Router/RouterForCourseViewController.h"
#include "KVRTAVPhone/Router/RouterForCourseViewController_iPhone.h"
#include "KVRTAVPhone/Router/RouterForHomeWorkCheckViewController.h"
#include "KVRTAVPhone/Router/RouterForHomeworkDetailViewController.h"
#include "KVRTAVPhone/Router/RouterForLectureNotesHelper.h"
#include "KVRTAVPhone/Router/RouterForUploadAnswerViewController.h"
#include "KVRTAVPhone/Router/RouterForMyDetailedInformationViewController.h"
#include "KVRTAVPhone/Router/RouterForReserveCourseViewController.h"
#include "KVRTAVPhone/Router/RouterForSearchSchoolViewControllerFor_iPhone.h"
#include "KVRTAVPhone/Router/RouterForSelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "KVRTAVPhone/Router/RouterForSelectedSchoolViewController.h"
#include "KVRTAVPhone/Router/RouterForSketchDetailViewController.h"
#include "KVRTAVPhone/Router/RouterForSketchDetailViewControllerForPad.h"
#include "KVRTAVPhone/Router/RouterForUploadVideoManagerViewController.h"
#include "Platform/UI/NavigationController.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "TAVCourse/Booking/ReserveCourseViewController.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVCourse/PackageDetail/SketchDetailViewController.h"
#include "TAVCourse/PackageDetail/SketchDetailViewControllerForPad.h"
#include "TAVLoginPhone/ChooseSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/ForgotPasswordViewControllerFor_iPhone.h"
#include "TAVLoginPhone/RegisterViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SearchSchoolViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedGradeOrAreaViewControllerFor_iPhone.h"
#include "TAVLoginPhone/SelectedSchoolViewController.h"
#include "TAVLoginPhone/SetupPasswordViewControllerFor_iPhone.h"
#include "TAVUCenter/UploadManager/UploadVideoManagerViewController.h"
#include "UserInformation/MyDetailedInformationViewController.h"
#include "TAVUCenter/UCenterScreens.h"
#include "TAVUCenter/Replay/AllCoursePlayBackScreens.h"

namespace kvr {

namespace {

// Binds a target name to one concrete route class. Route must derive from BaseRoute and have a
// constructor taking RouteParameters, otherwise the instantiation does not compile. The name is an
// ordinary string, so the compiler cannot notice when it differs from the one callers ask for.
template <class Route>
void registerRoute(const std::string& targetName) {
    // The lambda captures nothing: the route type is fixed by the template argument. The written
    // return type makes each instantiation yield a base pointer, whichever Route it builds.
    BaseRoute::registerRouteClass(targetName, [](const RouteParameters& parameters) -> std::unique_ptr<BaseRoute> {
        // A fresh route object is made for each call, so the parameters of one request are not
        // shared with the next.
        return std::make_unique<Route>(parameters);
    });
}

// Wraps a screen's static create() as a registry factory. It suits only screens that can be made
// without arguments; a screen that needs a lesson or a course id at construction is registered
// without a factory.
template <class Screen>
ScreenClassRegistry::Factory plainFactory() {
    // Nothing is built at registration time; create() runs when the factory is called, and each
    // call makes its own request for a screen.
    return [] { return Screen::create(); };
}

}  // namespace

// The work is done in two passes: first the screen classes, then the route classes. A new screen
// with its own route usually needs an entry in both, under the same name, for example
// "ReserveCourseViewController" in each pass. The name in the first pass serves class checks and
// factories, the one in the second picks the route.
void KVRRoutes::registerAll() {
    BaseRoute::load();

    // Screens made with a plain initialiser can also be opened by the generic route; the
    // others are only recognised by name.
    ScreenClassRegistry::registerClass("CourseViewController_iPhone", "BaseViewController");
    // No factory here, nor for the phone classroom above: their routes build them with
    // initWithCourseAndHasComment, which needs a lesson and a flag that a plain factory could not
    // supply.
    ScreenClassRegistry::registerClass("CourseViewController", "BaseViewController");
    // The player is likewise built from a course id and an offline flag, so it is registered by
    // name alone.
    ScreenClassRegistry::registerClass("CoursePlayerViewController", "BaseViewController");
    // An intermediate class for the two package detail screens below. Naming it as their parent
    // lets a check by class name treat the phone and tablet variants as one kind, so the three
    // names have to stay consistent.
    ScreenClassRegistry::registerClass("BaseSketchDetailViewController", "BaseViewController");
    ScreenClassRegistry::registerClass("SketchDetailViewController", "BaseSketchDetailViewController",
                                       plainFactory<SketchDetailViewController>());
    ScreenClassRegistry::registerClass("SketchDetailViewControllerForPad", "BaseSketchDetailViewController",
                                       plainFactory<SketchDetailViewControllerForPad>());
    ScreenClassRegistry::registerClass("ChooseSchoolViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<ChooseSchoolViewControllerFor_iPhone>());
    ScreenClassRegistry::registerClass("SearchSchoolViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<SearchSchoolViewControllerFor_iPhone>());
    ScreenClassRegistry::registerClass("SelectedSchoolViewController", "BaseViewController",
                                       plainFactory<SelectedSchoolViewController>());
    ScreenClassRegistry::registerClass("SelectedGradeOrAreaViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<SelectedGradeOrAreaViewControllerFor_iPhone>());
    // This screen and the register and set-up password screens that follow have a factory but no
    // registerRoute call below; within this function, the factory is the only means given for
    // making them.
    ScreenClassRegistry::registerClass("ForgotPasswordViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<ForgotPasswordViewControllerFor_iPhone>());
    ScreenClassRegistry::registerClass("RegisterViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<RegisterViewControllerFor_iPhone>());
    ScreenClassRegistry::registerClass("SetupPasswordViewControllerFor_iPhone", "BaseViewController",
                                       plainFactory<SetupPasswordViewControllerFor_iPhone>());
    ScreenClassRegistry::registerClass("MyDetailedInformationViewController", "BaseViewController",
                                       plainFactory<MyDetailedInformationViewController>());
    ScreenClassRegistry::registerClass("CourseCalendarListViewController", "BaseViewController",
                                       plainFactory<CourseCalendarListViewController>());
    ScreenClassRegistry::registerClass("ReserveCourseViewController", "BaseViewController",
                                       plainFactory<ReserveCourseViewController>());
    // Known by name only: it has neither a factory nor a route of its own in this function.
    ScreenClassRegistry::registerClass("ReserveCourseSuccessViewController", "BaseViewController");
    ScreenClassRegistry::registerClass("BaseHomeWorkViewController", "BaseViewController",
                                       plainFactory<BaseHomeWorkViewController>());
    ScreenClassRegistry::registerClass("HomeworkDetailViewController", "BaseViewController",
                                       plainFactory<HomeworkDetailViewController>());
    ScreenClassRegistry::registerClass("UploadAnswerViewController", "BaseViewController",
                                       plainFactory<UploadAnswerViewController>());
    ScreenClassRegistry::registerClass("HomeWorkCheckViewController", "BaseViewController",
                                       plainFactory<HomeWorkCheckViewController>());
    // The user centre adds its own screen classes, so their names are to be looked for there and
    // not in this list.
    UCenterScreens::registerClasses();
    ScreenClassRegistry::registerClass("UploadVideoManagerViewController", "BaseViewController",
                                       plainFactory<UploadVideoManagerViewController>());
    // The four appraisal screens have no factory because create() alone leaves them without their
    // lesson: the routes set a model or a course id before showing them.
    ScreenClassRegistry::registerClass("AppraiseTeacherViewControllerForPhone", "BaseViewController");
    ScreenClassRegistry::registerClass("AppraiseTeacherViewControllerForPad", "BaseViewController");
    ScreenClassRegistry::registerClass("AppraiseStudentViewControllerForPad", "BaseViewController");
    ScreenClassRegistry::registerClass("CommentFromTeacherViewControllerForPad", "BaseViewController");
    ScreenClassRegistry::registerClass("MyCourseDownloadListContainerViewController", "BaseViewController",
                                       plainFactory<MyCourseDownloadListContainerViewController>());
    // The playback screens are registered by their own class too, as with the user centre above.
    AllCoursePlayBackScreens::registerClasses();

    // Second pass: from here on names lead to route classes. These routes read named parameters
    // and set up the screen before showing it, which a bare factory cannot do.
    registerRoute<RouterForChooseSchoolViewControllerFor_iPhone>("ChooseSchoolViewControllerFor_iPhone");
    registerRoute<RouterForSearchSchoolViewControllerFor_iPhone>("SearchSchoolViewControllerFor_iPhone");
    registerRoute<RouterForSelectedSchoolViewController>("SelectedSchoolViewController");
    registerRoute<RouterForCourseViewController_iPhone>("CourseViewController_iPhone");
    registerRoute<RouterForCourseViewController>("CourseViewController");
    registerRoute<RouterForSketchDetailViewController>("SketchDetailViewController");
    registerRoute<RouterForSketchDetailViewControllerForPad>("SketchDetailViewControllerForPad");
    registerRoute<RouterForSelectedGradeOrAreaViewControllerFor_iPhone>("SelectedGradeOrAreaViewControllerFor_iPhone");
    registerRoute<RouterForCoursePlayerViewController>("CoursePlayerViewController");
    registerRoute<RouterForMyDetailedInformationViewController>("MyDetailedInformationViewController");
    registerRoute<RouterForCourseCalendarListViewController>("CourseCalendarListViewController");
    registerRoute<RouterForReserveCourseViewController>("ReserveCourseViewController");
    registerRoute<RouterForUploadVideoManagerViewController>("UploadVideoManagerViewController");
    registerRoute<RouterForHomeworkDetailViewController>("HomeworkDetailViewController");
    registerRoute<RouterForAppraiseTeacherViewControllerForPhone>("AppraiseTeacherViewControllerForPhone");
    registerRoute<RouterForAppraiseTeacherViewControllerForPad>("AppraiseTeacherViewControllerForPad");
    registerRoute<RouterForAppraiseStudentViewControllerForPad>("AppraiseStudentViewControllerForPad");
    registerRoute<RouterForCommentFromTeacherViewControllerForPad>("CommentFromTeacherViewControllerForPad");
    // The one target here that is not a screen. It has no matching registerClass call above, and
    // its route runs named operations instead of showing something.
    registerRoute<RouterForLectureNotesHelper>("LectureNotesHelper");
    registerRoute<RouterForUploadAnswerViewController>("UploadAnswerViewController");
    registerRoute<RouterForHomeWorkCheckViewController>("HomeWorkCheckViewController");
}

// The common last step of the pushing routes. The screen should be fully configured before this
// call, since it may be shown at once. Nothing is returned, so a route cannot tell a push from a
// call that did nothing.
void KVRRoutes::pushFromCaller(const BaseRoute& route, const std::shared_ptr<ui::ViewController>& screen) {
    // A route may have no calling screen, so that is tested before its navigation controller is
    // asked for; either one missing ends in a null nav.
    auto nav = route.selfViewController() ? route.selfViewController()->navigationController() : nullptr;
    // A null screen is ignored as well, so a route may pass on the result of create() without
    // testing it.
    if (nav && screen) nav->pushViewControllerAnimated(screen, true);
}

}  // namespace kvr
