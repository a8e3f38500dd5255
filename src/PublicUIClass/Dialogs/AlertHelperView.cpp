#include "PublicUIClass/Dialogs/AlertHelperView.h"

#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/RVDeviceHelper.h"

namespace kvr {

bool AlertHelperView::showNotNotifyAlerView() {
    if (RVDeviceHelper::isRegisteredForRemoteNotifications()) return true;
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (!defaults.boolForKey(kNotFirstOpenKey)) {
        defaults.setBoolForKey(true, kNotFirstOpenKey);
        defaults.synchronize();
    }
    return false;
}

}  // namespace kvr
