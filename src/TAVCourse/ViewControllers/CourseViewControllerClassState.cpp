// The tablet's class-state orders, the teacher's start and finish, the end-of-lesson and
// ready panels.
#include "TAVCourse/ViewControllers/CourseViewController.h"

namespace kvr {

void CourseViewController::initReadyTime() {}
void CourseViewController::initEndView() {}

}  // namespace kvr
