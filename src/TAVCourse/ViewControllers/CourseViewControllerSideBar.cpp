// The tablet's left column: the side bar with the role's rows, the class-state button and
// the clock label, and what the rows do.
#include "TAVCourse/ViewControllers/CourseViewController.h"

#include "TAVCourse/Views/SidebarViewController.h"

namespace kvr {

std::shared_ptr<SidebarViewController> CourseViewController::sidebar() { return sidebar_; }

void CourseViewController::initLeftItem() {}

}  // namespace kvr
