#include "TAVCourse/Replay/CoursePlayerViewController.h"

namespace kvr {

std::shared_ptr<CoursePlayerViewController> CoursePlayerViewController::initWithCourseIsOfflinePlay(
    const std::string& courseId, bool isOfflinePlay) {
    auto screen = ui::make<CoursePlayerViewController>();
    screen->courseId_ = courseId;
    screen->isOfflinePlay_ = isOfflinePlay;
    return screen;
}

}  // namespace kvr
