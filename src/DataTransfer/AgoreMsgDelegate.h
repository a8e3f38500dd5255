/*
 * A listener base class whose operations cover login, channel membership, messages and connection
 * state. Implementers derive from it and override just what they need, since none of the
 * operations is pure. Success and failure arrive as separate calls, with the channel name or
 * message id passed along where there is one, so that a listener can match an answer to its
 * request.
 */
#pragma once
// What the open classroom hears from the signalling session. Every operation is
// optional: the default body does nothing. All calls come on the main queue.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kvr {

class ParticipantModel;

class AgoreMsgDelegate {
public:
    using Members = std::vector<std::shared_ptr<ParticipantModel>>;
    virtual ~AgoreMsgDelegate() = default;

    // Mark overrides with the override keyword. As nothing here is pure, a slightly different
    // signature, such as std::uint32_t for this uid, compiles as a new function and the empty
    // default runs instead.
    virtual void msgLoginSuccess(std::int32_t uid) { (void)uid; }
    virtual void msgLoginFail(std::uint32_t code) { (void)code; }
    virtual void msgChannelJoinedSuccess(const std::string& channel) { (void)channel; }
    virtual void msgChannelJoinFailedAndFailedCode(const std::string& channel, std::uint32_t code) {
        (void)channel, (void)code;
    }
    virtual void msgChannelUserJoinedWithUser(const std::shared_ptr<ParticipantModel>& user) { (void)user; }
    virtual void msgChannelUserListUsers(const std::vector<std::string>& accounts) { (void)accounts; }
    // The list comes by const reference, so copy it to keep it past the call; the copy shares the
    // ParticipantModel objects rather than cloning them.
    virtual void msgChannelUserJoinedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) {
        (void)user, (void)users;
    }
    virtual void msgChannelUserLeavedAndUsers(const std::shared_ptr<ParticipantModel>& user, const Members& users) {
        (void)user, (void)users;
    }
    virtual void msgFindTeacherNameSecuess() {}
    virtual void msgChannelQueryUserNumResultAndStatusCodeAndResult(const std::string& channel, std::uint32_t code,
                                                                    std::int32_t count) {
        (void)channel, (void)code, (void)count;
    }
    virtual void msgMessageSendSuccess(const std::string& messageId) { (void)messageId; }
    virtual void msgMessageSendErrorAndStatusCode(const std::string& messageId, std::uint32_t code) {
        (void)messageId, (void)code;
    }
    virtual void msgMessageChannelReceiveAndAccountAndUidAndContent(const std::string& channel,
                                                                    const std::string& account, std::uint32_t uid,
                                                                    const std::string& content) {
        (void)channel, (void)account, (void)uid, (void)content;
    }
    virtual void msgReconnecting() {}
    virtual void msgReconnected() {}
    virtual void msgLogoutReasonByReconnectFailed() {}
};

}  // namespace kvr
