// The chat input bar and bubbles of both classrooms, the keyboards and the mute lines.
#include "TAVCourse/ViewControllers/CourseViewControllerCore.h"

namespace kvr {

void CourseViewControllerCore::initChatView() {}
void CourseViewControllerCore::initInputToolView() {}
void CourseViewControllerCore::registrationKeyBoardNotice() {}
void CourseViewControllerCore::removeKeyBoardNotice() {}
void CourseViewControllerCore::hideFaceKeyboard() {}
void CourseViewControllerCore::hideKeyBoard() {}

}  // namespace kvr
