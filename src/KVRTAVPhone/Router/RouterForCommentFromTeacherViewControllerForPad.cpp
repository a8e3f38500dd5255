/*
 * Reads a course id from the route and shows the lesson's appraisals as a form sheet over the
 * calling screen.
 */
#include "KVRTAVPhone/Router/RouterForCommentFromTeacherViewControllerForPad.h"

#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/CommentFromTeacherViewControllerForPad.h"

namespace kvr {

// An empty "courseId" ends the action before a screen is made, as there would be no lesson to
// show.
void RouterForCommentFromTeacherViewControllerForPad::navigationToViewControllerAction() {
    const std::string courseId = stringValue(parameters(), "courseId");
    if (courseId.empty()) return;
    auto screen = CommentFromTeacherViewControllerForPad::create();
    screen->setCourseId(courseId);
    AppraisalFormSheet::presentFromViewController(selfViewController(), screen);
}

}  // namespace kvr
