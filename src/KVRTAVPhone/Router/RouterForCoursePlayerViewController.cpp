/*
 * Builds the replay screen from a course id and an offline flag, and presents it over the caller
 * instead of pushing it.
 */
#include "KVRTAVPhone/Router/RouterForCoursePlayerViewController.h"

#include "Platform/UI/ViewController.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"

namespace kvr {

void RouterForCoursePlayerViewController::navigationToViewControllerAction() {
    auto screen = CoursePlayerViewController::initWithCourseIsOfflinePlay(stringValue(parameters(), "courseId"),
                                                                          boolValue(parameters(), "isOfflinePlay"));
    // Presenting needs only a calling screen, not a navigation controller; without a caller the
    // player is not shown.
    if (selfViewController()) selfViewController()->presentViewControllerAnimatedCompletion(screen, true);
}

}  // namespace kvr
