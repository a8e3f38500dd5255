#pragma once
// The base of the application delegate: the window, notification permission and remote
// registration, the device token, background fetch, and the two kinds of push message
// (tapped notifications from the platform, silent messages from the push client), each
// parsed once and handed to a hook that the subclass fills. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Services/PushService.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Responder.h"

namespace ui {
class Window;
}

namespace kvr {

class BaseAppDelegate : public ui::Responder, public ui::ApplicationDelegate, public pf::PushServiceDelegate {
public:
    // What the platform answers a background fetch with.
    enum class FetchResult { NewData = 0, NoData = 1, Failed = 2 };
    using FetchCompletion = std::function<void(FetchResult)>;
    // The presentation options of a notification that arrives while the app is in front.
    static constexpr unsigned kPresentBadgeSoundAlert = 7;
    // The push client's feedback action for a silent message dealt with.
    static constexpr int kPushFeedbackAction = 90001;

    std::shared_ptr<ui::Window> window() const override { return window_; }
    void setWindow(std::shared_ptr<ui::Window> window) { window_ = std::move(window); }

    // Life cycle; the base's do nothing (and launching answers true).
    virtual bool applicationDidFinishLaunchingWithOptions(ui::Application& application);
    virtual void applicationWillResignActive(ui::Application&) {}
    virtual void applicationDidEnterBackground(ui::Application&) {}
    virtual void applicationWillEnterForeground(ui::Application&) {}
    virtual void applicationDidBecomeActive(ui::Application&) {}
    virtual void applicationWillTerminate(ui::Application&) {}

    // Asks for notification permission by the system's version and registers for
    // remote notifications.
    void registerGTUserNotification();
    bool isRegisteredForRemoteNotifications() const { return registeredForRemote_; }
    // The token's bytes become lower-case hexadecimal for the push client.
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(const std::vector<std::uint8_t>& token);
    void applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error);
    void applicationPerformFetchWithCompletionHandler(const FetchCompletion& completion);
    // A notification arriving while the app is in front: badge, sound and alert.
    void userNotificationCenterWillPresentNotification(const std::function<void(unsigned options)>& completion);

    // A remote notification handed to the running app; `userInfo` is its user information.
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(const nlohmann::json& userInfo,
                                                                       const FetchCompletion& completion);
    // The user tapped a notification.
    void userNotificationCenterDidReceiveNotificationResponse(const nlohmann::json& userInfo,
                                                              const std::function<void()>& completion);
    // The push client's events.
    void pushServiceDidRegisterClient(const std::string& clientId) override;
    void pushServiceDidReceivePayloadData(const std::vector<std::uint8_t>& payload, const std::string& taskId,
                                          const std::string& messageId, bool offLine,
                                          const std::string& appId) override;

    // Hooks, empty here; each gets a parsed JSON object.
    virtual void remoteNotificationHandler(const nlohmann::json& payload) { (void)payload; }
    virtual void transparentMsgHanderOffLine(const nlohmann::json& payload, bool offLine) {
        (void)payload, (void)offLine;
    }

    // Reads the newest stored message, asks the server for newer ones, stores them and
    // announces the unread count ("cn.brelo.kvr.messageRedPointChange").
    void requestMessage();

    // The object a payload text holds; none for an empty, non-UTF-8 or non-JSON text.
    static std::optional<nlohmann::json> parsePayloadText(const std::string& text);

protected:
    BaseAppDelegate() = default;

private:
    void handleTappedOrDelivered(const nlohmann::json& userInfo);

    std::shared_ptr<ui::Window> window_;
    bool registeredForRemote_ = false;
};

}  // namespace kvr
