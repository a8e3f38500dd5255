/*
 * Keeps the push client's state behind one mutex and logs the calls made to it as PushCall
 * entries. Public functions lock for themselves, while the record helper relies on its caller
 * holding the lock. Only injectPayload depends on the client being started and having a delegate;
 * binding, tagging and reporting are logged before a start as well. A payload takes the one path
 * outwards: its target is copied under the lock, then the delivery is given to runOnMain with the
 * lock released.
 */
#include "Platform/Services/PushService.h"

#include <algorithm>
#include <mutex>

#include "Platform/Foundation/RunLoop.h"

namespace pf {

namespace {

struct State {
    std::mutex mutex;
    bool started = false;
    std::vector<std::string> aliases;
    std::vector<std::string> tags;
    std::vector<PushCall> calls;
    std::string appId;
    std::string deviceToken;
    std::weak_ptr<PushServiceDelegate> delegate;
};

State& state() {
    static State s;
    return s;
}

// The caller must hold the mutex; locking again here would deadlock, as std::mutex is not
// recursive. When the log is full the oldest entry goes first, so call 1001 pushes out call 1 and
// the order stays oldest to newest.
void record(State& s, PushCall call) {
    if (s.calls.size() >= PushService::kMaxRecordedCalls) s.calls.erase(s.calls.begin());
    s.calls.push_back(std::move(call));
}

PushCall callOf(PushCall::Kind kind, const std::string& alias, const std::string& sequenceNum,
              const std::vector<std::string>& tags = {}) {
    PushCall call;
    call.kind = kind;
    call.alias = alias;
    call.sequenceNum = sequenceNum;
    call.tags = tags;
    return call;
}

}  // namespace

// Starting is not logged. This form leaves an app id and delegate from an earlier start in place.
void PushService::startWithAppIdAppKeyAppSecret(const std::string&, const std::string&, const std::string&) {
    // The credentials identify the app to the vendor; the stand-in keeps none of them.
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.started = true;
}

void PushService::startWithAppIdAppKeyAppSecretDelegate(const std::string& appId, const std::string& appKey,
                                                        const std::string& appSecret,
                                                        const std::shared_ptr<PushServiceDelegate>& delegate) {
    // Called before the lock below is taken, because it locks the same mutex itself.
    startWithAppIdAppKeyAppSecret(appId, appKey, appSecret);
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.appId = appId;  // the public id travels with each message, as the service's does
    // The caller has to keep the delegate alive. A null one is accepted here, but injectPayload
    // then returns false.
    s.delegate = delegate;
}

void PushService::registerDeviceToken(const std::string& token) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The newest token replaces the last, and a repeated registration of the same token is logged
    // again.
    s.deviceToken = token;
    PushCall call;
    call.kind = PushCall::Kind::DeviceToken;
    call.deviceToken = token;
    record(s, std::move(call));
}

std::string PushService::deviceToken() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.deviceToken;
}

void PushService::resume() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    PushCall call;
    call.kind = PushCall::Kind::Resume;
    record(s, std::move(call));
}

void PushService::handleRemoteNotification(const std::string&) {
    // The receipt is all the service learns; the content stays with the app.
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    PushCall call;
    call.kind = PushCall::Kind::Receipt;
    record(s, std::move(call));
}

void PushService::sendFeedbackMessageTaskIdMsgId(int action, const std::string& taskId, const std::string& messageId) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    PushCall call;
    call.kind = PushCall::Kind::Feedback;
    call.feedbackAction = action;
    call.taskId = taskId;
    call.messageId = messageId;
    record(s, std::move(call));
}

bool PushService::injectPayload(const std::vector<std::uint8_t>& payload, const std::string& taskId,
                                const std::string& messageId, bool offLine) {
    // These copies outlive the locked block, so runOnMain is called without the mutex. A delegate
    // may then call back into this class without deadlocking, even if the task were run straight
    // away.
    std::weak_ptr<PushServiceDelegate> target;
    std::string appId;
    {
        auto& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        // expired() is also true for a delegate that was never set, so this one test covers both
        // cases.
        if (!s.started || s.delegate.expired()) return false;
        target = s.delegate;
        appId = s.appId;
    }
    // Everything is captured by value, since the caller's references may be gone when the task
    // runs. The weak pointer is locked again there: if the delegate died in between, the message
    // is dropped although true was returned.
    runOnMain([target, payload, taskId, messageId, offLine, appId] {
        if (auto delegate = target.lock())
            delegate->pushServiceDidReceivePayloadData(payload, taskId, messageId, offLine, appId);
    });
    return true;
}

bool PushService::isStarted() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.started;
}

void PushService::bindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An empty or already bound alias leaves the list alone but is still logged: binding a, b, a
    // gives the list a, b and three calls.
    if (!alias.empty() && std::find(s.aliases.begin(), s.aliases.end(), alias) == s.aliases.end())
        s.aliases.push_back(alias);
    record(s, callOf(PushCall::Kind::BindAlias, alias, sequenceNum));
}

void PushService::unbindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // An alias that is not bound changes nothing here, and the call is logged all the same.
    s.aliases.erase(std::remove(s.aliases.begin(), s.aliases.end(), alias), s.aliases.end());
    record(s, callOf(PushCall::Kind::UnbindAlias, alias, sequenceNum));
}

bool PushService::setTags(const std::vector<std::string>& tags) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Logged before the check, so a refused list can be read back too. With one empty tag in it,
    // such as "a" and "", the old tags stay whole. An empty list passes the check and clears the
    // tags.
    record(s, callOf(PushCall::Kind::SetTags, "", "", tags));
    if (std::any_of(tags.begin(), tags.end(), [](const std::string& t) { return t.empty(); })) return false;
    s.tags = tags;
    return true;
}

std::vector<std::string> PushService::boundAliases() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.aliases;
}

std::vector<std::string> PushService::tags() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.tags;
}

std::vector<PushCall> PushService::recordedCalls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Returns a copy made under the lock, so the caller can walk it while other threads go on
    // logging.
    return s.calls;
}

// A delivery already handed to runOnMain holds its own weak pointer and app id, so it can still
// reach a living delegate after this.
void PushService::reset() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.aliases.clear();
    s.tags.clear();
    s.calls.clear();
    s.started = false;
    s.appId.clear();
    s.deviceToken.clear();
    s.delegate.reset();
}

}  // namespace pf
