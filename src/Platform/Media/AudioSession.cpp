#include "Platform/Media/AudioSession.h"

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"

namespace pf {

AudioSession::AudioSession() { reset(); }

AudioSession& AudioSession::sharedInstance() {
    static AudioSession* session = new AudioSession();
    return *session;
}

std::vector<AudioSessionPort> AudioSession::currentRouteOutputs() const { return outputs_; }

void AudioSession::setCurrentRouteOutputsReason(std::vector<AudioSessionPort> outputs, std::uint64_t reason) {
    outputs_ = std::move(outputs);
    NotificationCenter::defaultCenter().postNotificationName(kAudioSessionRouteChangeNotification, {},
                                                             {{kAudioSessionRouteChangeReasonKey, reason}});
}

bool AudioSession::canRequestRecordPermission() const { return canRequest_; }
void AudioSession::setCanRequestRecordPermission(bool can) { canRequest_ = can; }

void AudioSession::requestRecordPermission(std::function<void(bool granted)> answer) {
    Permissions::request(PermissionKind::Microphone, [answer = std::move(answer)](bool granted) {
        if (answer) dispatchAsyncGlobal([answer, granted] { answer(granted); });
    });
}

void AudioSession::reset() {
    outputs_ = {{kAudioSessionPortBuiltInSpeaker, "Speaker"}};
    canRequest_ = true;
}

}  // namespace pf
