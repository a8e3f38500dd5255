#pragma once
// The user centre's screens, registered by class name for routes and the tablet stacks.

namespace kvr {

struct UCenterScreens {
    static void registerClasses();
};

}  // namespace kvr
