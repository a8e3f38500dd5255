/*
 * Pushes a newly created course calendar from the calling screen; it reads no parameters, and
 * without a navigation controller nothing appears.
 */
#include "KVRTAVPhone/Router/RouterForCourseCalendarListViewController.h"

#include "CourseCalendar/Classes/ViewControllers/CourseCalendarListViewController.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"

namespace kvr {

void RouterForCourseCalendarListViewController::navigationToViewControllerAction() {
    KVRRoutes::pushFromCaller(*this, CourseCalendarListViewController::create());
}

}  // namespace kvr
