/*
 * Keeps one process-wide record of permission answers behind a single mutex. A kind with no entry
 * reads as NotDetermined, and a request turns that into a lasting status taken from the preset
 * answer. Later requests for the kind only report the status it has, until it is set back to
 * undetermined or the state is reset. Results go out through the main queue.
 */
#include "Platform/Foundation/Permissions.h"

#include <map>
#include <mutex>

#include "Platform/Foundation/DispatchQueue.h"

namespace pf {

namespace {

struct PermissionState {
    std::map<PermissionKind, PermissionStatus> status;
    std::map<PermissionKind, bool> answer;
    std::map<PermissionKind, int> prompts;
    unsigned notificationTypes = NotificationTypeNone;
    bool locationEnabled = true;
};

std::mutex& stateMutex() {
    static std::mutex m;
    return m;
}
// Call only with stateMutex() held, and drop the reference before the lock goes.
PermissionState& state() {
    static PermissionState s;
    return s;
}

}  // namespace

PermissionStatus Permissions::status(PermissionKind kind) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto it = state().status.find(kind);
    return it == state().status.end() ? PermissionStatus::NotDetermined : it->second;
}

void Permissions::setStatus(PermissionKind kind, PermissionStatus status) {
    std::lock_guard<std::mutex> lock(stateMutex());
    state().status[kind] = status;
}

void Permissions::setAnswerOnRequest(PermissionKind kind, bool granted) {
    std::lock_guard<std::mutex> lock(stateMutex());
    state().answer[kind] = granted;
}

void Permissions::request(PermissionKind kind, std::function<void(bool granted)> callback) {
    bool granted = false;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        PermissionState& s = state();
        auto it = s.status.find(kind);
        PermissionStatus current = it == s.status.end() ? PermissionStatus::NotDetermined : it->second;
        // Only an undetermined kind prompts: two requests in a row raise the count by 1, not 2.
        if (current == PermissionStatus::NotDetermined) {
            ++s.prompts[kind];
            auto answer = s.answer.find(kind);
            bool yes = answer == s.answer.end() ? true : answer->second;
            current = yes ? PermissionStatus::Authorized : PermissionStatus::Denied;
            s.status[kind] = current;
            // A grant sets the mask to 1 | 2 | 4 = 7; a refusal leaves it as it was, and so does
            // setStatus.
            if (kind == PermissionKind::Notifications && yes) {
                s.notificationTypes = NotificationTypeBadge | NotificationTypeSound | NotificationTypeAlert;
            }
        }
        granted = current == PermissionStatus::Authorized;
    }
    if (!callback) return;
    // Queued after the lock is released, with the result copied in: the callback may call
    // Permissions again, and the mutex is not recursive.
    dispatchAsyncMain([callback = std::move(callback), granted] { callback(granted); });
}

int Permissions::promptCount(PermissionKind kind) {
    std::lock_guard<std::mutex> lock(stateMutex());
    auto it = state().prompts.find(kind);
    return it == state().prompts.end() ? 0 : it->second;
}

unsigned Permissions::notificationTypes() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return state().notificationTypes;
}

void Permissions::setNotificationTypes(unsigned types) {
    std::lock_guard<std::mutex> lock(stateMutex());
    state().notificationTypes = types;
}

bool Permissions::locationServicesEnabled() {
    std::lock_guard<std::mutex> lock(stateMutex());
    return state().locationEnabled;
}

void Permissions::setLocationServicesEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(stateMutex());
    state().locationEnabled = enabled;
}

// Preset answers and prompt counts go too.
void Permissions::reset() {
    std::lock_guard<std::mutex> lock(stateMutex());
    state() = PermissionState{};
}

}  // namespace pf
