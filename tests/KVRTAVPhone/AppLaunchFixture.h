#pragma once
// The app launched against an in-process sandbox: a fresh home, the platform clients
// stopped, and the roots the window takes recorded by class name as they are set.

#include <string>
#include <vector>

#include "BaseDatas/SandboxClientFixture.h"
#include "Base/Screens/BaseTabBarViewController.h"
#include "Base/Screens/BaseViewController.h"
#include "Base/Routing/ScreenClassRegistry.h"
#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/GTMessagePushHelper.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "BaseDatas/Module/SysReportModuleData.h"
#include "BaseDatas/Helper/DataDefault.h"
#include "KVRTAVPhone/AppDelegate.h"
#include "KVRTAVPhone/KVRAppLaunch.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Services/CrashReportService.h"
#include "Platform/Services/HotPatchService.h"
#include "Platform/Services/PushService.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Panels/Guides/LeaderView.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr::testing {

class AppLaunchFixture : public SandboxClientFixture {
protected:
    void SetUp() override {
        SandboxClientFixture::SetUp();
        // The device is on Wi-Fi (logs go up over Wi-Fi or 4G only), whatever network the
        // machine running the test has: its tests may run with loopback alone.
        pf::Device::setDataNetworkType(pf::DataNetworkType::WiFi);
        pf::Permissions::reset();
        pf::PushService::reset();
        pf::HotPatchService::reset();
        pf::CrashReportService::reset();
        ui::Application::shared().reset();
        // A launch starts with no keyboard up: a keyboard a previous test left up would
        // stand over the new window (it is drawn).
        pf::testing::resetTextInput();
        // The device id of the report server belongs to the home, which is new.
        SysReportModuleData::sharedSysReportModuleData()->resetCachedGUID();
        roots_.clear();
        previousHook_ = ui::Window::rootViewControllerHook();
        ui::Window::setRootViewControllerHook([this](ui::Window& w) {
            roots_.push_back(rootName(w.rootViewController()));
            if (previousHook_) previousHook_(w);
        });
    }

    void TearDown() override {
        LogService::sharedLogService()->stopUploadLogTimer();
        ui::Window::setRootViewControllerHook(previousHook_);
        delegate_.reset();
        ui::Application::shared().reset();
        ui::configureScreenForDevice(ui::ShellDevice::Phone);
        SandboxClientFixture::TearDown();
    }

    // The launch opens the databases itself.
    void openDatabases() override {}

    static std::string installKey() { return "isAlreadyInstall_V" + RVDeviceHelper::appVersion(); }
    // Not the first launch of this version: the guide was swiped through, and the course
    // home's homework guide was seen on the home then.
    static void markInstalled() {
        DataDefault::setBoolForKeyIsPrivate(true, installKey(), false);
        for (const char* guide : {"kStudentHomeworkLeader", "kTeacherHomeworkLeader"})
            LeaderView::initWithKeyAndDataSource(guide, {})->markVisitedLeader();
    }

    // Signs the account in and stores it as the sign-in screen does, then closes the
    // session again, so the launch finds it on disk.
    void storeSignedIn(const std::string& account) {
        SandboxClientFixture::openDatabases();
        auto user = signIn(account);
        ASSERT_TRUE(user);
        UserModuleData::sharedUserModuleData()->saveLoginUserToDisk({user});
        UserModuleData::sharedUserModuleData()->saveSelectedUserToDisk(user);
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        VNTGlobal::sharedVNTGlobal()->setUsers({});
    }

    void launch() {
        delegate_ = KVRAppLaunch::launch();
        pf::testing::drainMain();
    }

    // "Nav(Screen)" for a navigation root, the class name otherwise, "-" for none.
    static std::string rootName(const std::shared_ptr<ui::ViewController>& root) {
        if (!root) return "-";
        if (auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root))
            return "Nav(" + (nav->viewControllers().empty() ? std::string() :
                             ScreenClassRegistry::classNameOf(*nav->viewControllers().front())) + ")";
        return ScreenClassRegistry::classNameOf(*root);
    }

    std::string currentRoot() const {
        return delegate_ && delegate_->window() ? rootName(delegate_->window()->rootViewController()) : "-";
    }

    std::shared_ptr<ui::TabBarController> tabs() const {
        return delegate_ && delegate_->window()
                   ? std::dynamic_pointer_cast<ui::TabBarController>(delegate_->window()->rootViewController())
                   : nullptr;
    }

    std::shared_ptr<AppDelegate> delegate_;
    std::vector<std::string> roots_;
    std::function<void(ui::Window&)> previousHook_;
};

}  // namespace kvr::testing
