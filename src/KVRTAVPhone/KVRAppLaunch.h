#pragma once
// What the platform does to start the app: registers the routes and the shared course
// hooks, makes the application delegate, runs its launch and makes it active. The process
// entry, the tests and the start-up benchmark all start the app through here.

#include <memory>

namespace kvr {

class AppDelegate;

class KVRAppLaunch {
public:
    KVRAppLaunch() = delete;

    // The delegate, launched and active (the application holds it as its delegate).
    static std::shared_ptr<AppDelegate> launch();
    // Loads, on worker threads, what the first screens need besides their fonts (the
    // locale's calendar data, the guide's picture, the stored items), while the main
    // thread opens the stores and builds the screen. The main thread gets the same results
    // either way; it only waits less.
    static void warmUpInBackground();
    // Has the calling (main) thread's text context built on a worker, with the system face
    // at the sizes the guide and the sign-in screen set their texts in. Call it as early
    // as the process knows it will show screens.
    static void prepareFirstScreenFonts();
    // Whether the window's root is the sign-in screen (inside its navigation screen).
    static bool showsSignInRoot(const AppDelegate& delegate);
};

}  // namespace kvr
