#include "KVRTAVPhone/KVRAppLaunch.h"

#include "Base/ScreenClassRegistry.h"
#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/PublicView/KVRWebViewBridge.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

std::shared_ptr<AppDelegate> KVRAppLaunch::launch() {
    // Before the process entry, as the route class's load does.
    TAVScheduleModuleData::installSharedCourseHooks();
    KVRRoutes::registerAll();
    KVRWebViewBridge::install();
    auto delegate = AppDelegate::create();
    auto& application = ui::Application::shared();
    delegate->applicationDidFinishLaunchingWithOptions(application);
    delegate->applicationDidBecomeActive(application);
    return delegate;
}

bool KVRAppLaunch::showsSignInRoot(const AppDelegate& delegate) {
    auto window = delegate.window();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window ? window->rootViewController() : nullptr);
    auto top = nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : nullptr;
    return top && ScreenClassRegistry::classNameOf(*top) == "LoginViewControllerFor_iPhone";
}

}  // namespace kvr
