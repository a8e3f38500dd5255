/*
 * Keeps one process-wide record of audio route, category, activation and speaker override, which
 * callers set and read back. Two things pass through it: a volume change goes to MediaPlayer,
 * which holds the value, and then to the listeners, while a permission request goes to Permissions
 * and its answer returns on a global queue. No lock guards the fields.
 */
#include "Platform/Media/AudioSession.h"

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Permissions.h"
#include "Platform/Media/VideoPlayer.h"

namespace pf {

AudioSession::AudioSession() { reset(); }

AudioSession& AudioSession::sharedInstance() {
    // Allocated once and never deleted, so the session stays usable while other static objects are
    // destroyed at exit.
    static AudioSession* session = new AudioSession();
    return *session;
}

std::vector<AudioSessionPort> AudioSession::currentRouteOutputs() const { return outputs_; }

void AudioSession::setCurrentRouteOutputsReason(std::vector<AudioSessionPort> outputs, std::uint64_t reason) {
    // Stored before the post, so an observer that reads the route from its handler sees the new
    // outputs.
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

bool AudioSession::setCategoryError(const std::string& category, std::string* error) {
    if (category.empty()) {
        if (error) *error = "no category";
        return false;
    }
    category_ = category;
    return true;
}

bool AudioSession::setActiveError(bool active, std::string*) {
    active_ = active;
    return true;
}

bool AudioSession::overrideOutputAudioPortSpeakerError(bool speaker, std::string*) {
    speakerOverride_ = speaker;
    return true;
}

float AudioSession::outputVolume() const { return static_cast<float>(MediaPlayer::applicationVolume()); }

void AudioSession::setOutputVolume(float volume) {
    MediaPlayer::setApplicationVolume(volume);
    // Iterates over a copy, because a listener may add or remove listeners while it runs; one
    // removed midway is still called in this round.
    const auto listeners = volumeListeners_;
    for (const auto& [token, listener] : listeners)
        if (listener) listener();
}

std::uint64_t AudioSession::addOutputVolumeListener(std::function<void()> listener) {
    volumeListeners_.emplace_back(nextListener_, std::move(listener));
    return nextListener_++;
}

void AudioSession::removeOutputVolumeListener(std::uint64_t token) {
    std::erase_if(volumeListeners_, [token](const auto& entry) { return entry.first == token; });
}

// Leaves nextListener_ alone, so a token from before the reset can't match a later listener. The
// volume stays too, and no route change is posted.
void AudioSession::reset() {
    outputs_ = {{kAudioSessionPortBuiltInSpeaker, "Speaker"}};
    canRequest_ = true;
    category_.clear();
    active_ = false;
    speakerOverride_ = false;
    volumeListeners_.clear();
}

}  // namespace pf
