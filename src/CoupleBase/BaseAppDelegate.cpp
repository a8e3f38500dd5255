/*
 * Turns platform and push-client callbacks into calls on two overridable hooks, and keeps the push
 * client informed of the device token, fetches and deliveries. Tapped or delivered notifications
 * carry their message as JSON text inside the user information, while silent messages arrive as
 * raw bytes; both go through the same parser before a hook sees them. Completion handlers run
 * last, after the hook has returned. Message syncing is separate: it chains a local read, a server
 * request, a store and an unread-count notification.
 */
#include "CoupleBase/BaseAppDelegate.h"

#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "BaseDatas/Model/MessageModel.h"
#include "BaseDatas/Model/MessageParam.h"
#include "BaseDatas/Module/MessageModuleData.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Hex.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Foundation/Text.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

// A payload larger than this is no message of the service's.
constexpr std::size_t kBaseAppDelegateMaxPayload = 64 * 1024;

// Parses only the leading number, so "10.3.1" gives 10.3 and text without one gives 0, which
// selects the older branch below. Comparing numbers matters: as strings, "9.3" would sort after
// "10".
double systemVersionNumber() { return std::strtod(pf::Device::systemVersion().c_str(), nullptr); }

}  // namespace

bool BaseAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application&) { return true; }

void BaseAppDelegate::registerGTUserNotification() {
    const double version = systemVersionNumber();
    const unsigned types = pf::NotificationTypeBadge | pf::NotificationTypeSound | pf::NotificationTypeAlert;
    if (version >= 10) {
        pf::Permissions::request(pf::PermissionKind::Notifications, [](bool granted) {
            if (granted) {
                pf::Permissions::setNotificationTypes(types);
                std::printf("request authorization succeeded!\n");
            }
        });
    } else {
        pf::Permissions::setNotificationTypes(types);
    }
    // Set as soon as registration has been asked for, without waiting for the user's answer, so
    // true does not mean that permission was granted.
    registeredForRemote_ = true;
}

void BaseAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    const std::vector<std::uint8_t>& token) {
    pf::PushService::registerDeviceToken(pf::Hex::encode(token.data(), token.size()));
}

void BaseAppDelegate::applicationDidFailToRegisterForRemoteNotificationsWithError(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "failed to get token,error:%s\n", error.c_str());
}

void BaseAppDelegate::applicationPerformFetchWithCompletionHandler(const FetchCompletion& completion) {
    pf::PushService::resume();
    if (completion) completion(FetchResult::NewData);
}

void BaseAppDelegate::userNotificationCenterWillPresentNotification(
    const std::function<void(unsigned options)>& completion) {
    if (completion) completion(kPresentBadgeSoundAlert);
}

std::optional<nlohmann::json> BaseAppDelegate::parsePayloadText(const std::string& text) {
    // The cheap checks come before parsing. The limit is in bytes and inclusive: 65536 bytes pass,
    // 65537 do not.
    if (text.empty() || text.size() > kBaseAppDelegateMaxPayload || !pf::Text::isValidUTF8(text)) return std::nullopt;
    auto parsed = NSDictionaryCategory::DeserializeWithJsonString(text);
    // Valid JSON such as [1] or 5 is refused too, because the hooks are promised an object.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

// The "payload" entry must be a string holding JSON: {"payload":"{\"a\":1}"} hands {"a":1} to the
// hook, whereas a nested object under that key is ignored. Anything unusable is dropped silently.
void BaseAppDelegate::handleTappedOrDelivered(const nlohmann::json& userInfo) {
    if (!userInfo.is_object()) return;
    auto it = userInfo.find("payload");
    if (it == userInfo.end() || !it->is_string()) return;
    if (auto payload = parsePayloadText(it->get<std::string>())) remoteNotificationHandler(*payload);
}

void BaseAppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(
    const nlohmann::json& userInfo, const FetchCompletion& completion) {
    handleTappedOrDelivered(userInfo);
    // The push client gets the whole user information, even when its payload was dropped above; a
    // non-object is replaced by an empty one.
    pf::PushService::handleRemoteNotification(userInfo.is_object() ? userInfo.dump() : std::string("{}"));
    if (completion) completion(FetchResult::NewData);
}

void BaseAppDelegate::userNotificationCenterDidReceiveNotificationResponse(const nlohmann::json& userInfo,
                                                                           const std::function<void()>& completion) {
    handleTappedOrDelivered(userInfo);
    if (completion) completion();
}

void BaseAppDelegate::pushServiceDidRegisterClient(const std::string&) {
    std::printf("push client registered\n");
}

void BaseAppDelegate::pushServiceDidReceivePayloadData(const std::vector<std::uint8_t>& payload,
                                                       const std::string& taskId, const std::string& messageId,
                                                       bool offLine, const std::string&) {
    if (auto parsed = parsePayloadText(std::string(payload.begin(), payload.end())))
        transparentMsgHanderOffLine(*parsed, offLine);
    // Feedback is sent for unparsable payloads as well, and only after the hook returns.
    pf::PushService::sendFeedbackMessageTaskIdMsgId(kPushFeedbackAction, taskId, messageId);
}

void BaseAppDelegate::requestMessage() {
    // None of the callbacks capture this object, so a late reply does not depend on its lifetime.
    MessageModuleData::getLoacalMessageWithDateSendIdSuccess(
        std::nullopt, std::nullopt, [](const std::vector<std::shared_ptr<MessageModel>>& stored) {
            auto param = MessageParam::create();
            param->setPullType(1);
            param->setSize(100);
            // The first stored message supplies the starting point; with nothing stored, dt stays
            // unset.
            if (!stored.empty() && stored.front() && stored.front()->ts()) param->setDt(stored.front()->ts());
            MessageModuleData::sharedMessageModuleData()->requestMessageWithParam(
                param, nullptr,
                [](const std::vector<std::shared_ptr<MessageModel>>& list) {
                    if (!list.empty()) MessageModuleData::batchInserMessageList(list);
                    // Posted even for an empty reply, with the count read after the insert call. A
                    // failed request posts nothing.
                    pf::NotificationCenter::defaultCenter().postNotificationName(
                        MessageModuleData::kMessageRedPointChangeNotification,
                        MessageModuleData::getMessageUnReadCount());
                },
                [](const std::string& message) {
                    std::fprintf(stderr, "requestMessage[行号:%d] %s\n", __LINE__, message.c_str());
                });
        });
}

}  // namespace kvr
