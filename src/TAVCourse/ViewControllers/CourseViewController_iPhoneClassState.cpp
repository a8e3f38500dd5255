// The phone's class-state orders, its countdown badge and class-state button.
#include "TAVCourse/ViewControllers/CourseViewController_iPhone.h"

namespace kvr {

void CourseViewController_iPhone::initPowerButton() {}
void CourseViewController_iPhone::initCountDownView() {}

}  // namespace kvr
