// The phone's own chat lines and the announcement button on the board.
#include "TAVCourse/ViewControllers/CourseViewController_iPhone.h"

namespace kvr {

void CourseViewController_iPhone::initAnnounceBtn() {}
void CourseViewController_iPhone::insertChatMessage(const std::shared_ptr<CourseChat>&) {}

}  // namespace kvr
