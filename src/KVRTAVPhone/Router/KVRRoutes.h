#pragma once
// The application's route classes and the screen classes routes make or recognise by
// name. Registered by code once at start-up: static initialisers in the static libraries
// would be dropped by the linker.

#include <memory>

namespace ui {
class ViewController;
}

namespace kvr {

class BaseRoute;

class KVRRoutes {
public:
    KVRRoutes() = delete;

    // Harmless to call again.
    static void registerAll();

    // Pushes `screen`, animated, on the navigation controller of the route's calling screen;
    // nothing when the caller has none.
    static void pushFromCaller(const BaseRoute& route, const std::shared_ptr<ui::ViewController>& screen);
};

}  // namespace kvr
