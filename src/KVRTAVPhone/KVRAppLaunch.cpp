#include "KVRTAVPhone/KVRAppLaunch.h"

#include <thread>

#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/Model/BaseModel.h"
#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/Router/KVRRoutes.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Guides/FirstInstallPageView.h"
#include "PublicUIClass/Web/KVRWebViewBridge.h"
#include "TAVCourse/Replay/ReplayUploadHandOver.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr {

std::shared_ptr<AppDelegate> KVRAppLaunch::launch() {
    // Before the process entry, as the route class's load does.
    TAVScheduleModuleData::installSharedCourseHooks();
    KVRRoutes::registerAll();
    KVRWebViewBridge::install();
    ReplayUploadHandOver::install();
    auto delegate = AppDelegate::create();
    auto& application = ui::Application::shared();
    delegate->applicationDidFinishLaunchingWithOptions(application);
    delegate->applicationDidBecomeActive(application);
    return delegate;
}

void KVRAppLaunch::warmUpInBackground() {
    // The guide's pictures, when this launch shows it: the longest of these, so on a thread
    // of its own before the pool's threads are started.
    if (AppDelegate::showsFirstInstallGuide())
        std::thread([] {
            for (const auto& name : FirstInstallPageView::pageImageNames()) ui::Image::imageNamed(name);
        }).detach();
    // The main thread's date formatters: the day stamp the stored-account load writes
    // first, and the stored models' dates the first screens read.
    pf::DateFormatter::prepareForThisThread({"yyyy-MM-dd", BaseModel::dateFormat()});
    // The stored items, decrypted once while the stores open: the sign-in screen reads the
    // last account's from them.
    pf::DispatchQueue::global()->async([] { pf::SecureStore::shared().isReadable(); });
}

void KVRAppLaunch::prepareFirstScreenFonts() {
    // The font configuration is read, both face files opened and each size matched while
    // the main thread opens the stores; in the order the screens first ask for them (the
    // phone guide's enter button, the navigation bar's, then the forms').
    ui::Font::prepareContextForThisThread({{".SystemFont-Regular", 16},
                                           {".SystemFont-Regular", 17},
                                           {".SystemFont-Bold", 17},
                                           {".SystemFont-Regular", 15},
                                           {".SystemFont-Regular", 14},
                                           {".SystemFont-Regular", 13}});
}

bool KVRAppLaunch::showsSignInRoot(const AppDelegate& delegate) {
    auto window = delegate.window();
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(window ? window->rootViewController() : nullptr);
    auto top = nav && !nav->viewControllers().empty() ? nav->viewControllers().front() : nullptr;
    return top && ScreenClassRegistry::classNameOf(*top) == "LoginViewControllerFor_iPhone";
}

}  // namespace kvr
