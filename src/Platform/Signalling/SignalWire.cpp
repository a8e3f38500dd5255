#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "Platform/Foundation/Text.h"
#include "Platform/Signalling/SignalClient.h"

namespace pf {

namespace {

constexpr std::size_t kSignalWireMaxMembers = 10000;

// One member of the frame's top-level object, as far as the frame's fields need it: a
// text, an integer, an array of texts and integers, or something else (which every field
// refuses). The null marker counts as absent, as elsewhere in the client.
struct WireScalar {
    enum class Kind { Other, Text, Signed, Unsigned };
    Kind kind = Kind::Other;
    std::string text;
    std::int64_t sint = 0;
    std::uint64_t uint = 0;
};
struct WireMember {
    std::string name;
    bool null = false;
    bool isArray = false;  // of scalars only: anything nested in it makes an element Other
    WireScalar value;
    std::vector<WireScalar> elements;
};

// The relay's frame read once by the JSON library's reader, straight into the members:
// no tree, and each text is moved out of the reader as it was decoded.
class WireFrame final : public nlohmann::json_sax<nlohmann::json> {
public:
    bool read(std::string_view input) {
        try {
            return nlohmann::json::sax_parse(input.begin(), input.end(), this) && isObject_;
        } catch (const nlohmann::json::exception&) {
            return false;
        }
    }

    const WireMember* find(std::string_view name) const {
        for (const auto& member : members_)
            if (member.name == name) return member.null ? nullptr : &member;
        return nullptr;
    }
    const std::string* text(std::string_view name) const {
        const WireMember* member = find(name);
        return member && !member->isArray && member->value.kind == WireScalar::Kind::Text ? &member->value.text
                                                                                          : nullptr;
    }
    std::string* takeText(std::string_view name) { return const_cast<std::string*>(text(name)); }

    bool null() override {
        if (current_ && depth_ == 1) current_->null = true;
        else other();
        return begun_;
    }
    bool boolean(bool) override { return other(); }
    bool number_integer(number_integer_t value) override {
        if (WireScalar* s = slot()) {
            s->kind = WireScalar::Kind::Signed;
            s->sint = value;
        }
        return begun_;
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (WireScalar* s = slot()) {
            s->kind = WireScalar::Kind::Unsigned;
            s->uint = value;
        }
        return begun_;
    }
    bool number_float(number_float_t, const string_t&) override { return other(); }
    bool binary(binary_t&) override { return other(); }
    bool string(string_t& value) override {
        if (WireScalar* s = slot()) {
            s->kind = WireScalar::Kind::Text;
            s->text = std::move(value);
        }
        return begun_;
    }
    bool start_object(std::size_t) override { return open(true); }
    bool start_array(std::size_t) override { return open(false); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool key(string_t& name) override {
        if (depth_ != 1) return true;
        // The last of a name wins, as in a parsed object.
        current_ = nullptr;
        for (auto& member : members_)
            if (member.name == name) current_ = &member;
        if (!current_) {
            members_.emplace_back();
            current_ = &members_.back();
            current_->name = std::move(name);
        }
        current_->null = false;
        current_->isArray = false;
        current_->value = {};
        current_->elements.clear();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

private:
    std::vector<WireMember> members_;
    WireMember* current_ = nullptr;
    int depth_ = 0;
    bool begun_ = false, isObject_ = false;

    // Where a scalar read now goes: the current member's value (depth 1) or a new element
    // of its array (depth 2); nowhere deeper.
    WireScalar* slot() {
        if (!current_) return nullptr;
        if (depth_ == 1) return current_->isArray ? nullptr : &current_->value;
        if (depth_ == 2 && current_->isArray && current_->elements.size() <= kSignalWireMaxMembers)
            return &current_->elements.emplace_back();
        return nullptr;
    }
    // A value no field takes (a new slot is Other already).
    bool other() {
        slot();
        return begun_;
    }
    bool open(bool object) {
        if (!begun_) {
            begun_ = true;
            isObject_ = object;
        } else if (current_ && depth_ == 1) {
            current_->isArray = !object;
        } else if (depth_ == 2) {
            other();  // a container inside the array: an element no field takes
        }
        return ++depth_ <= SignalWire::kMaxDepth;
    }
    bool close() {
        --depth_;
        return true;
    }
};

template <typename T>
bool wireInteger(const WireScalar& value, T& out) {
    if (value.kind == WireScalar::Kind::Unsigned) {
        if (value.uint > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return false;
        out = static_cast<T>(value.uint);
        return true;
    }
    if (value.kind == WireScalar::Kind::Signed) {
        const std::int64_t v = value.sint;
        if (v < static_cast<std::int64_t>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max())))
            return false;
        out = static_cast<T>(v);
        return true;
    }
    return false;
}

template <typename T>
bool wireField(const WireFrame& frame, const char* key, T& out) {
    const WireMember* member = frame.find(key);
    return member && !member->isArray && wireInteger(member->value, out);
}

// A name of at most kMaxNameBytes, moved out of the frame.
bool wireName(WireFrame& frame, const char* key, std::string& out) {
    std::string* text = frame.takeText(key);
    if (!text || text->size() > SignalWire::kMaxNameBytes) return false;
    out = std::move(*text);
    return true;
}

}  // namespace

SignalWire::Outcome SignalWire::deliver(std::string_view text, const SignalEvents& events, std::uint32_t* loginUid,
                                        int* logoutReason) {
    WireFrame frame;
    std::string_view fields, rest;
    const bool split = splitMessageFrame(text, fields, rest) && frame.read(fields);
    if (!split) {
        // All of it JSON (line breaks may stand between its tokens).
        frame = WireFrame();
        if (!frame.read(text)) return Outcome::Ignored;
        rest = {};
    }
    const std::string* evText = frame.text("ev");
    const std::string_view ev = evText ? std::string_view(*evText) : std::string_view();
    const bool message = ev == "channelMsg" || ev == "peerMsg";
    // After the first line only a message's text, or the blanks that may end any JSON.
    const bool restBlank = onlyBlanks(rest);
    if (!message && !restBlank) return Outcome::Ignored;
    std::string channel, account, id;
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
        const WireMember* accounts = frame.find("accounts");
        const WireMember* uids = frame.find("uids");
        if (!accounts || !uids || !accounts->isArray || !uids->isArray ||
            accounts->elements.size() != uids->elements.size() || accounts->elements.size() > kSignalWireMaxMembers)
            return Outcome::Ignored;
        std::vector<std::string> names;
        std::vector<std::uint32_t> numbers;
        names.reserve(accounts->elements.size());
        numbers.reserve(accounts->elements.size());
        for (std::size_t i = 0; i < accounts->elements.size(); ++i) {
            const auto& name = accounts->elements[i];
            if (name.kind != WireScalar::Kind::Text || name.text.size() > kMaxNameBytes ||
                !wireInteger(uids->elements[i], uid))
                return Outcome::Ignored;
            names.push_back(name.text);
            numbers.push_back(uid);
        }
        if (events.onChannelUserList) events.onChannelUserList(names, numbers);
    } else if (ev == "attrs") {
        const std::string* attributes = frame.text("json");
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
    } else if (message) {
        // The sender is the relay's stamp "from"; nothing else in the frame names it. The
        // text is what follows the first line, or a "text" member of a frame all of JSON
        // (never both), and UTF-8 either way.
        const WireMember* inJson = frame.find("text");
        const std::string* member = frame.text("text");
        std::string raw;
        if (split && !inJson) {
            if (!Text::isValidUTF8(rest)) return Outcome::Ignored;
            raw.assign(rest);
            member = &raw;
        } else if (split && !restBlank) {
            return Outcome::Ignored;
        }
        if (!wireName(frame, "from", account) || account.empty() || !wireField(frame, "uid", uid) || !member)
            return Outcome::Ignored;
        if (ev == "channelMsg") {
            if (!wireName(frame, "channel", channel)) return Outcome::Ignored;
            if (events.onMessageChannelReceive) events.onMessageChannelReceive(channel, account, uid, *member);
        } else if (events.onMessageInstantReceive) {
            events.onMessageInstantReceive(account, uid, *member);
        }
    } else {
        return Outcome::Ignored;
    }
    return Outcome::Event;
}

}  // namespace pf
