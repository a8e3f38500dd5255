#pragma once
// What the user has let the app use. The stand-in keeps the answers as process
// settings; tests set them, and set what the "user" answers when asked.

#include <functional>

namespace pf {

enum class PermissionKind { Camera, PhotoAlbum, Microphone, Notifications, Location };

enum class PermissionStatus { NotDetermined, Restricted, Denied, Authorized };

enum NotificationType : unsigned {
    NotificationTypeNone = 0,
    NotificationTypeBadge = 1u << 0,
    NotificationTypeSound = 1u << 1,
    NotificationTypeAlert = 1u << 2,
};

class Permissions {
public:
    static PermissionStatus status(PermissionKind kind);
    static void setStatus(PermissionKind kind, PermissionStatus status);

    // The answer the user gives to the next prompt of `kind` (granted unless set).
    static void setAnswerOnRequest(PermissionKind kind, bool granted);
    // Asks for `kind`. Not yet asked: the user's answer becomes the status. The
    // callback receives whether the kind is authorised, on the main queue.
    static void request(PermissionKind kind, std::function<void(bool granted)> callback);
    // How many prompts were shown (tests).
    static int promptCount(PermissionKind kind);

    // Notification types the user allows (a NotificationType mask).
    static unsigned notificationTypes();
    static void setNotificationTypes(unsigned types);

    // Location services switched on for the whole device.
    static bool locationServicesEnabled();
    static void setLocationServicesEnabled(bool enabled);

    // Back to the first-launch state: nothing asked, no notification types, location on.
    static void reset();
};

}  // namespace pf
