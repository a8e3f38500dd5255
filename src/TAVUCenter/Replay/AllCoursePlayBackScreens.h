#pragma once
// The all-course replay browsers, registered by class name: the phone user centre's row
// opens "AllCoursePlayBackViewControllerPhone" by route, the tablet user centre makes
// "AllCoursePlayBackViewControllerPad" as a stack root.

namespace kvr {

struct AllCoursePlayBackScreens {
    static void registerClasses();
};

}  // namespace kvr
