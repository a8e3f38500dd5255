// The phone's photo flow: the camera item of the side tools, the sheet, the pickers and
// the upload offered to the teacher.
#include "TAVCourse/ViewControllers/CourseViewController_iPhone.h"

namespace kvr {

void CourseViewController_iPhone::actionCamera(const std::shared_ptr<ui::Button>&) {}
void CourseViewController_iPhone::openCamera() {}
void CourseViewController_iPhone::openAlbum() {}
void CourseViewController_iPhone::actionChart(const std::shared_ptr<ui::Button>&) {}
void CourseViewController_iPhone::actionSheetClickedButtonAtIndex(KVRActionSheetView&, std::int64_t) {}

}  // namespace kvr
