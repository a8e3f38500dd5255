/*
 * Pushes a newly created booking form from the calling screen; without a navigation controller
 * there, nothing is shown.
 */
#include "KVRTAVPhone/Router/RouterForReserveCourseViewController.h"

#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/Booking/ReserveCourseViewController.h"

namespace kvr {

void RouterForReserveCourseViewController::navigationToViewControllerAction() {
    KVRRoutes::pushFromCaller(*this, ReserveCourseViewController::create());
}

}  // namespace kvr
