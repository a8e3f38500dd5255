/*
 * Takes a lesson object from the route, gives it to a new phone appraisal screen with the comment
 * flag, and pushes that on the caller's stack.
 */
#include "KVRTAVPhone/Router/RouterForAppraiseTeacherViewControllerForPhone.h"

#include "BaseDatas/Model/MyCourseModel.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"

namespace kvr {

// The key is "model" here, not the tablet's "courseModel"; a missing lesson ends the action before
// a screen is made.
void RouterForAppraiseTeacherViewControllerForPhone::navigationToViewControllerAction() {
    auto model = objectValue<MyCourseModel>(parameters(), "model");
    if (!model) return;
    auto screen = AppraiseTeacherViewControllerForPhone::create();
    screen->setModel(model);
    screen->setHasComment(boolValue(parameters(), "hasComment"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
