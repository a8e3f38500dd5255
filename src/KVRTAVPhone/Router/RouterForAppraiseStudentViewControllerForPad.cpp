/*
 * Reads a course id and a student id from the route, puts them on a new appraisal screen and shows
 * it as a form sheet over the caller.
 */
#include "KVRTAVPhone/Router/RouterForAppraiseStudentViewControllerForPad.h"

#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseStudentViewControllerForPad.h"

namespace kvr {

// An empty "courseId" ends the action before a screen is made. "targetUid" is not tested and is
// passed on even when empty.
void RouterForAppraiseStudentViewControllerForPad::navigationToViewControllerAction() {
    const std::string courseId = stringValue(parameters(), "courseId");
    if (courseId.empty()) return;
    auto screen = AppraiseStudentViewControllerForPad::create();
    screen->setCourseId(courseId);
    screen->setTargetUid(stringValue(parameters(), "targetUid"));
    AppraisalFormSheet::presentFromViewController(selfViewController(), screen);
}

}  // namespace kvr
