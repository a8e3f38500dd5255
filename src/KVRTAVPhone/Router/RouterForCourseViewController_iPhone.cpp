/*
 * Turns a listed lesson into the classroom's own course model, adds the invite code and pushes the
 * phone classroom from the caller.
 */
#include "KVRTAVPhone/Router/RouterForCourseViewController_iPhone.h"

#include "BaseDatas/Model/MyCourseModel.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "TAVCourse/Classroom/CourseViewController_iPhone.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

void RouterForCourseViewController_iPhone::navigationToViewControllerAction() {
    auto listed = objectValue<CourseTAVModel>(parameters(), "model");
    // The null test comes first, so a missing lesson gives false without being dereferenced. A
    // status of 2 gives true, 0 gives false.
    const bool hasComment = listed && listed->evaluateStatus() != 0;
    auto screen = CourseViewController_iPhone::initWithCourseAndHasComment(MyCourseModel::initWithCourseTAVModel(listed),
                                                                           hasComment);
    screen->setInviteCode(stringValue(parameters(), "inviteCode"));
    KVRRoutes::pushFromCaller(*this, screen);
}

}  // namespace kvr
