#include "KVRTAVPhone/Router/RouterForReserveCourseViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/ViewControllers/CourseBooking/ReserveCourseViewController.h"

namespace kvr {

void RouterForReserveCourseViewController::navigationToViewControllerAction() {
    KVRRoutes::pushFromCaller(*this, ReserveCourseViewController::create());
}

}  // namespace kvr
