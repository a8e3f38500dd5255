// The tablet's board tools, the board's feedback on the tool bar and the photo pages.
#include "TAVCourse/ViewControllers/CourseViewController.h"

namespace kvr {

void CourseViewController::tabBarClickBack() {}
void CourseViewController::courseCommonAlertViewActionLeft() {}
void CourseViewController::courseCommonAlertViewActionRight() {}
void CourseViewController::courseCommonAlertViewActionCloseWithResultPageId(const std::string&, std::int64_t) {}
void CourseViewController::courseCameraToolSelect(std::uint64_t) {}
void CourseViewController::courseCameraToolClose() {}

}  // namespace kvr
