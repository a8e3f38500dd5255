#pragma once
// The push-notification client: the device is addressed by one alias and a list of
// topic tags. Nothing leaves the device; the calls are recorded so the developer and
// tests can read what would have been sent. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace pf {

struct PushCall {
    enum class Kind { BindAlias, UnbindAlias, SetTags, DeviceToken, Resume, Receipt, Feedback };
    Kind kind = Kind::BindAlias;
    std::string alias;              // BindAlias, UnbindAlias
    std::string sequenceNum;        // BindAlias, UnbindAlias: labels the service's answer
    std::vector<std::string> tags;  // SetTags
    std::string deviceToken;        // DeviceToken
    std::string taskId, messageId;  // Feedback
    int feedbackAction = 0;         // Feedback
};

// What the client tells the app; every operation is called on the main thread.
class PushServiceDelegate {
public:
    virtual ~PushServiceDelegate() = default;
    virtual void pushServiceDidRegisterClient(const std::string& clientId) { (void)clientId; }
    // A silent message: the payload's bytes as they came (not checked), the service's
    // task and message ids, and whether it had waited on the server while offline.
    virtual void pushServiceDidReceivePayloadData(const std::vector<std::uint8_t>& payload, const std::string& taskId,
                                                  const std::string& messageId, bool offLine,
                                                  const std::string& appId) {
        (void)payload, (void)taskId, (void)messageId, (void)offLine, (void)appId;
    }
};

class PushService {
public:
    static constexpr std::size_t kMaxRecordedCalls = 1000;

    PushService() = delete;

    static void startWithAppIdAppKeyAppSecret(const std::string& appId, const std::string& appKey,
                                              const std::string& appSecret);
    static bool isStarted();
    // The same, with the delegate that hears the client's events (held weakly).
    static void startWithAppIdAppKeyAppSecretDelegate(const std::string& appId, const std::string& appKey,
                                                      const std::string& appSecret,
                                                      const std::shared_ptr<PushServiceDelegate>& delegate);

    // The device token the platform gave (lower-case hexadecimal).
    static void registerDeviceToken(const std::string& token);
    static std::string deviceToken();
    // Background fetch: the client picks up what waits for it.
    static void resume();
    // The platform handed a remote notification's user information to the app.
    static void handleRemoteNotification(const std::string& userInfoJson);
    // The app's report that it dealt with a silent message.
    static void sendFeedbackMessageTaskIdMsgId(int action, const std::string& taskId, const std::string& messageId);

    // The test and developer injector: delivers a silent message to the delegate on the
    // main queue, as the service's connection would. False while not started or without
    // a delegate.
    static bool injectPayload(const std::vector<std::uint8_t>& payload, const std::string& taskId,
                              const std::string& messageId, bool offLine = false);

    static void bindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum);
    static void unbindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum);
    // Replaces the device's whole tag list; false for a list the service refuses
    // (an empty tag).
    static bool setTags(const std::vector<std::string>& tags);

    // The aliases bound now, in binding order, and the device's tag list.
    static std::vector<std::string> boundAliases();
    static std::vector<std::string> tags();

    static std::vector<PushCall> recordedCalls();
    // Forgets the calls, the bound aliases, the tags, the token and the delegate, and
    // leaves the client stopped.
    static void reset();
};

}  // namespace pf
