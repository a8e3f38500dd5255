// libFuzzer entry: a frame as the signalling client receives it from the relay. Nothing
// may crash, and a delivered message always names the relay-stamped sender. Builds with
// g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Signalling/SignalClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view frame(reinterpret_cast<const char*>(data), size);
    std::size_t seen = 0;
    auto sender = [&](const std::string& account) {
        if (account.empty() || account.size() > pf::SignalWire::kMaxNameBytes) __builtin_trap();
        seen += account.size();
    };
    pf::SignalEvents events;
    events.onMessageChannelReceive = [&](const std::string& channel, const std::string& account, std::uint32_t,
                                         const std::string& text) {
        sender(account);
        seen += channel.size() + text.size();
    };
    events.onMessageInstantReceive = [&](const std::string& account, std::uint32_t, const std::string& text) {
        sender(account);
        seen += text.size();
    };
    events.onChannelUserList = [&](const std::vector<std::string>& accounts, const std::vector<std::uint32_t>& uids) {
        if (accounts.size() != uids.size()) __builtin_trap();
    };
    std::uint32_t uid = 0;
    int reason = 0;
    auto outcome = pf::SignalWire::deliver(frame, events, &uid, &reason);
    if (outcome == pf::SignalWire::Outcome::Ignored && seen != 0) __builtin_trap();
    return 0;
}
