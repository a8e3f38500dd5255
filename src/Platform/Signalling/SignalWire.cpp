#include <limits>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Json.h"
#include "Platform/Signalling/SignalClient.h"

namespace pf {

namespace {

constexpr std::size_t kSignalWireMaxMembers = 10000;

bool wireName(const nlohmann::json& frame, const char* key, std::string& out) {
    auto text = Json::textAt(frame, key);
    if (!text || text->size() > SignalWire::kMaxNameBytes) return false;
    out = std::move(*text);
    return true;
}

template <typename T>
bool wireInteger(const nlohmann::json& value, T& out) {
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(v);
        return true;
    }
    if (value.is_number_integer()) {
        auto v = value.get<std::int64_t>();
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

template <typename T>
bool wireField(const nlohmann::json& frame, const char* key, T& out) {
    const nlohmann::json* value = Json::find(frame, key);
    return value && wireInteger(*value, out);
}

}  // namespace

SignalWire::Outcome SignalWire::deliver(std::string_view text, const SignalEvents& events, std::uint32_t* loginUid,
                                        int* logoutReason) {
    auto parsed = Json::parse(text, nullptr, kMaxDepth);
    if (!parsed || !parsed->is_object()) return Outcome::Ignored;
    const nlohmann::json& frame = *parsed;
    const std::string ev = Json::textAt(frame, "ev").value_or("");
    std::string channel, account, body, id;
    std::uint32_t uid = 0;
    int code = 0;
    std::int32_t count = 0;

    if (ev == "loginOk") {
        if (!wireField(frame, "uid", uid)) return Outcome::Ignored;
        if (loginUid) *loginUid = uid;
        if (events.onLoginSuccess) events.onLoginSuccess(uid, -1);
        return Outcome::LoggedIn;
    }
    if (ev == "loginFail") {
        if (!wireField(frame, "code", code)) return Outcome::Ignored;
        if (events.onLoginFailed) events.onLoginFailed(code);
        return Outcome::LoggedOut;
    }
    if (ev == "logout") {
        if (!wireField(frame, "reason", code)) return Outcome::Ignored;
        if (logoutReason) *logoutReason = code;
        if (events.onLogout) events.onLogout(code);
        return Outcome::LoggedOut;
    }
    if (ev == "joined") {
        if (!wireName(frame, "channel", channel)) return Outcome::Ignored;
        if (events.onChannelJoined) events.onChannelJoined(channel);
    } else if (ev == "joinFail") {
        if (!wireName(frame, "channel", channel) || !wireField(frame, "code", code)) return Outcome::Ignored;
        if (events.onChannelJoinFailed) events.onChannelJoinFailed(channel, code);
    } else if (ev == "memberJoined" || ev == "memberLeft") {
        if (!wireName(frame, "account", account) || !wireField(frame, "uid", uid)) return Outcome::Ignored;
        const auto& handler = ev == "memberJoined" ? events.onChannelUserJoined : events.onChannelUserLeaved;
        if (handler) handler(account, uid);
    } else if (ev == "members") {
        const nlohmann::json* accounts = Json::find(frame, "accounts");
        const nlohmann::json* uids = Json::find(frame, "uids");
        if (!accounts || !uids || !accounts->is_array() || !uids->is_array() || accounts->size() != uids->size() ||
            accounts->size() > kSignalWireMaxMembers)
            return Outcome::Ignored;
        std::vector<std::string> names;
        std::vector<std::uint32_t> numbers;
        for (std::size_t i = 0; i < accounts->size(); ++i) {
            const auto& name = (*accounts)[i];
            if (!name.is_string() || name.get_ref<const std::string&>().size() > kMaxNameBytes ||
                !wireInteger((*uids)[i], uid))
                return Outcome::Ignored;
            names.push_back(name.get<std::string>());
            numbers.push_back(uid);
        }
        if (events.onChannelUserList) events.onChannelUserList(names, numbers);
    } else if (ev == "attrs") {
        auto attributes = Json::textAt(frame, "json");
        if (!wireName(frame, "account", account) || !attributes || attributes->size() > kMaxAttrsJsonBytes)
            return Outcome::Ignored;
        if (events.onUserAttrAllResult) events.onUserAttrAllResult(account, *attributes);
    } else if (ev == "count") {
        if (!wireName(frame, "channel", channel) || !wireField(frame, "code", code) || !wireField(frame, "count", count))
            return Outcome::Ignored;
        if (events.onChannelQueryUserNumResult) events.onChannelQueryUserNumResult(channel, code, count);
    } else if (ev == "sent") {
        if (!wireName(frame, "msgId", id)) return Outcome::Ignored;
        if (events.onMessageSendSuccess) events.onMessageSendSuccess(id);
    } else if (ev == "sendFail") {
        if (!wireName(frame, "msgId", id) || !wireField(frame, "code", code)) return Outcome::Ignored;
        if (events.onMessageSendError) events.onMessageSendError(id, code);
    } else if (ev == "channelMsg" || ev == "peerMsg") {
        // The sender is the relay's stamp "from"; nothing else in the frame names it.
        auto message = Json::textAt(frame, "text");
        if (!wireName(frame, "from", account) || account.empty() || !wireField(frame, "uid", uid) || !message)
            return Outcome::Ignored;
        if (ev == "channelMsg") {
            if (!wireName(frame, "channel", channel)) return Outcome::Ignored;
            if (events.onMessageChannelReceive) events.onMessageChannelReceive(channel, account, uid, *message);
        } else if (events.onMessageInstantReceive) {
            events.onMessageInstantReceive(account, uid, *message);
        }
    } else {
        return Outcome::Ignored;
    }
    return Outcome::Event;
}

}  // namespace pf
