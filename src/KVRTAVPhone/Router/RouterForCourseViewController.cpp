#include "KVRTAVPhone/Router/RouterForCourseViewController.h"

#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/UI/ViewController.h"
#include "TAVCourse/Classroom/CourseViewController.h"
#include "TAVDatas/Model/CourseTAVModel.h"

namespace kvr {

void RouterForCourseViewController::navigationToViewControllerAction() {
    auto listed = objectValue<CourseTAVModel>(parameters(), "model");
    auto from = selfViewController();
    // Without a lesson or a caller there is nothing to enter and no one to present it.
    if (!listed || !from) return;
    const bool hasComment = listed->evaluateStatus() != 0;
    auto screen =
        CourseViewController::initWithCourseAndHasComment(MyCourseModel::initWithCourseTAVModel(listed), hasComment);
    screen->setAssistantOnline(boolValue(parameters(), "assistantOnline"));
    // The tablet classroom has no navigation controller: it is presented over the caller.
    from->presentViewControllerAnimatedCompletion(screen, true);
}

}  // namespace kvr
