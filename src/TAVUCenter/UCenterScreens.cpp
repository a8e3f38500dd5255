/*
 * Fills ScreenClassRegistry with the screens listed below, so that one can be built from its class
 * name held as a string. Each entry gives that name, the name of a parent class and a factory. No
 * screen is constructed during registration; the factory does that when the registry calls it. A
 * name has to be registered before a lookup by that name can find its factory here.
 */
#include "TAVUCenter/UCenterScreens.h"

#include "Base/Routing/ScreenClassRegistry.h"
#include "Messages/Feedback/FeedBackViewController.h"
#include "TAVUCenter/DeviceTest/DeviceTestViewController.h"
#include "TAVUCenter/Pad/MyDetailedInformationViewController_iPad.h"
#include "TAVUCenter/Pad/UCenterMainViewControllerForPad.h"
#include "TAVUCenter/Settings/AboutOrbiViewController.h"
#include "TAVUCenter/Settings/AccountManagerViewController.h"
#include "TAVUCenter/Settings/ClearCacheViewController.h"
#include "TAVUCenter/Settings/PermissionViewController.h"
#include "TAVUCenter/Settings/StudentSettingViewController.h"
#include "TAVUCenter/UCenterMainViewControllerForPhone.h"
#include "UserInformation/Account/BlindPhoneNumberViewController.h"
#include "UserInformation/Account/ChangePasswordViewController.h"

namespace kvr {

namespace {
// Works for a type with a static create() that needs no arguments and returns something
// convertible to the factory's result; any other type fails to compile at its entry below.
template <class Screen>
ScreenClassRegistry::Factory ucenterFactory() {
    // The lambda captures nothing, so the registry can keep it and call it long after registration
    // has returned. A call runs create() again.
    return [] { return Screen::create(); };
}
}  // namespace

void UCenterScreens::registerClasses() {
    // The strings are not tied to the template argument by the compiler. Renaming a class without
    // its string still builds, and the screen then stays reachable under the old name alone, so
    // change the two together.
    ScreenClassRegistry::registerClass("UCenterMainViewControllerForPhone", "BaseViewController",
                                       ucenterFactory<UCenterMainViewControllerForPhone>());
    ScreenClassRegistry::registerClass("UCenterMainViewControllerForPad", "BaseSplitViewController",
                                       ucenterFactory<UCenterMainViewControllerForPad>());
    ScreenClassRegistry::registerClass("StudentSettingViewController", "BaseViewController",
                                       ucenterFactory<StudentSettingViewController>());
    ScreenClassRegistry::registerClass("AccountManagerViewController", "BaseViewController",
                                       ucenterFactory<AccountManagerViewController>());
    ScreenClassRegistry::registerClass("ClearCacheViewController", "BaseViewController",
                                       ucenterFactory<ClearCacheViewController>());
    ScreenClassRegistry::registerClass("PermissionViewController", "BaseViewController",
                                       ucenterFactory<PermissionViewController>());
    ScreenClassRegistry::registerClass("AboutOrbiViewController", "BaseViewController",
                                       ucenterFactory<AboutOrbiViewController>());
    ScreenClassRegistry::registerClass("IntroductionWebViewController", "BaseWebViewController",
                                       ucenterFactory<IntroductionWebViewController>());
    ScreenClassRegistry::registerClass("ChangePasswordViewController", "BaseViewController",
                                       ucenterFactory<ChangePasswordViewController>());
    ScreenClassRegistry::registerClass("BlindPhoneNumberViewController", "BaseViewController",
                                       ucenterFactory<BlindPhoneNumberViewController>());
    ScreenClassRegistry::registerClass("SettingPasswordViewController", "BaseViewController",
                                       ucenterFactory<SettingPasswordViewController>());
    ScreenClassRegistry::registerClass("DeviceTestViewController", "BaseViewController",
                                       ucenterFactory<DeviceTestViewController>());
    // The parent string here names a specific screen class instead of one of the Base classes the
    // other entries use.
    ScreenClassRegistry::registerClass("MyDetailedInformationViewController_iPad", "MyDetailedInformationViewController",
                                       ucenterFactory<MyDetailedInformationViewController_iPad>());
    ScreenClassRegistry::registerClass("FeedBackViewController", "BaseViewController",
                                       ucenterFactory<FeedBackViewController>());
}

}  // namespace kvr
