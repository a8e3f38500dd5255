#include "TAVUCenter/Replay/AllCoursePlayBackScreens.h"

#include "Base/Routing/ScreenClassRegistry.h"
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPad.h"
#include "TAVUCenter/Replay/AllCoursePlayBackViewControllerPhone.h"

namespace kvr {

void AllCoursePlayBackScreens::registerClasses() {
    ScreenClassRegistry::registerClass("AllCoursePlayBackViewControllerPhone", "BaseViewController",
                                       [] { return AllCoursePlayBackViewControllerPhone::create(); });
    ScreenClassRegistry::registerClass("AllCoursePlayBackViewControllerPad", "BaseViewController",
                                       [] { return AllCoursePlayBackViewControllerPad::create(); });
}

}  // namespace kvr
