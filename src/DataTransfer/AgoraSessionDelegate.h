#pragma once
// What the media session tells its owner, the classroom. Each operation is optional: an
// owner that does not override one misses that event.

#include <cstdint>
#include <string>

namespace kvr {

class AgoraSessionDelegate {
public:
    virtual ~AgoraSessionDelegate() = default;
    virtual void sessionDidJoinSuccess() {}
    virtual void sessionDidJoinFail() {}
    virtual void sessionDidJoinedOfUidElapsed(std::uint64_t /*uid*/, std::int64_t /*elapsed*/) {}
    virtual void sessionDidOfflineOfUidReason(std::uint64_t /*uid*/, std::uint64_t /*reason*/) {}
    virtual void sessionDidRejoinChannelWithUidElapsed(const std::string& /*channel*/, std::uint64_t /*uid*/,
                                                       std::int64_t /*elapsed*/) {}
    virtual void sessionConnectionDidLost() {}
    virtual void sessionDidOccurError(std::int64_t /*code*/) {}
    virtual void sessionIsNotAllowSpeakWithStatus(bool /*muted*/) {}
    virtual void sessionChannelKeyOutOfDate() {}
    virtual void seesionMicroPhoneDeny() {}
    virtual void sessionRecieveFirstLocalVideoFrame() {}
    virtual void sessionRecieveFirstRemoteVideoFrameByUid(std::int64_t /*uid*/) {}
    virtual void sessionRecieveVideoMutedByUid(bool /*muted*/, std::int64_t /*uid*/) {}
};

}  // namespace kvr
