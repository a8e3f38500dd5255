/*
 * Takes a lesson object from the route, gives it to a new tablet appraisal screen with the comment
 * flag, and shows that as a form sheet.
 */
#include "KVRTAVPhone/Router/RouterForAppraiseTeacherViewControllerForPad.h"

#include "BaseDatas/Model/MyCourseModel.h"
#include "TAVCourse/Appraisal/AppraisalFormSheet.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPad.h"

namespace kvr {

// The lesson is expected under "courseModel", whereas the phone's route reads "model"; without it
// nothing is shown.
void RouterForAppraiseTeacherViewControllerForPad::navigationToViewControllerAction() {
    auto model = objectValue<MyCourseModel>(parameters(), "courseModel");
    if (!model) return;
    auto screen = AppraiseTeacherViewControllerForPad::create();
    screen->setCourseModel(model);
    screen->setHasComment(boolValue(parameters(), "hasComment"));
    AppraisalFormSheet::presentFromViewController(selfViewController(), screen);
}

}  // namespace kvr
