#pragma once
// Checks that screens make before using the location, microphone or notifications.

namespace kvr {

class RVPermissionHelper {
public:
    // Not yet asked counts as allowed.
    static bool isOpenPositionPermissions();
    // Asks for the microphone when not yet asked (the prompt's answer arrives later);
    // false only when the user has already refused.
    static bool isOpenMicPermissions();
    // Any notification type (badge, sound or alert) allowed.
    static bool isAllowedNotification();
};

}  // namespace kvr
