#pragma once
// A fixture over the sandbox's relay whose lesson sessions sign in with the relay's own key
// for their user.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Signalling/SignalRelayFixture.h"
#include "SessionFixture.h"

namespace sessiontest {

class KeyedRelayTest : public signaltest::SignalRelayTest {
protected:
    // A session in lesson "CR1004" signed in as `user` (`username` at the relay), its key
    // the relay's; its clients come from `makeClient`, plain WebSocket clients when none.
    std::shared_ptr<kvr::DorezAzaZoridad> keyedSession(
        const std::string& username, std::shared_ptr<kvr::UserModel> user,
        std::function<std::shared_ptr<pf::SignalClient>()> makeClient = nullptr) {
        if (!makeClient) makeClient = [this] { return pf::makeWebSocketSignalClient(clientOptions()); };
        return relaySession(
            std::move(makeClient), user, signaltest::kRelayAppId, "CR1004",
            [this, username, user](const std::string& account, std::int64_t,
                                   std::function<void(std::optional<std::string>)> done) {
                done(signalKey(username, *user->uid(), account, -1, "CR1004"));
            });
    }
};

}  // namespace sessiontest
