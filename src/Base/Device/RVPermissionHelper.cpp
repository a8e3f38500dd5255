#include "Base/Device/RVPermissionHelper.h"

#include <atomic>
#include <memory>

#include "Platform/Foundation/Permissions.h"

namespace kvr {

using pf::PermissionKind;
using pf::PermissionStatus;

bool RVPermissionHelper::isOpenPositionPermissions() {
    auto s = pf::Permissions::status(PermissionKind::Location);
    return s != PermissionStatus::Restricted && s != PermissionStatus::Denied;
}

bool RVPermissionHelper::isOpenMicPermissions() {
    // The stored answer starts as yes; a refusal already on record is the only answer
    // that can be there when the request call comes back.
    auto s = pf::Permissions::status(PermissionKind::Microphone);
    auto answer = std::make_shared<std::atomic<bool>>(s != PermissionStatus::Denied && s != PermissionStatus::Restricted);
    pf::Permissions::request(PermissionKind::Microphone, [answer](bool granted) { answer->store(granted); });
    return answer->load();
}

bool RVPermissionHelper::isAllowedNotification() { return pf::Permissions::notificationTypes() != 0; }

}  // namespace kvr
