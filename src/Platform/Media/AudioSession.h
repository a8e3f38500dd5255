#pragma once
// The device's audio session: the current output route, route-change notifications and
// the record permission. The stand-in's route is set by the shell or a test, which posts
// the route-change notification as the device does.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pf {

inline constexpr const char* kAudioSessionRouteChangeNotification = "AVAudioSessionRouteChangeNotification";
// userInfo key of the change's reason (std::uint64_t).
inline constexpr const char* kAudioSessionRouteChangeReasonKey = "AVAudioSessionRouteChangeReasonKey";
inline constexpr std::uint64_t kAudioSessionRouteChangeNewDeviceAvailable = 1;
inline constexpr std::uint64_t kAudioSessionRouteChangeOldDeviceUnavailable = 2;
inline constexpr std::uint64_t kAudioSessionRouteChangeCategoryChange = 3;

inline constexpr const char* kAudioSessionPortHeadphones = "Headphones";
inline constexpr const char* kAudioSessionPortBuiltInSpeaker = "Speaker";
inline constexpr const char* kAudioSessionPortBuiltInReceiver = "Receiver";
inline constexpr const char* kAudioSessionPortBluetoothHFP = "BluetoothHFP";

inline constexpr const char* kAudioSessionCategoryPlayAndRecord = "AVAudioSessionCategoryPlayAndRecord";

struct AudioSessionPort {
    std::string portType;
    std::string portName;
};

class AudioSession {
public:
    static AudioSession& sharedInstance();

    std::vector<AudioSessionPort> currentRouteOutputs() const;
    // Changes the route and posts the route-change notification with `reason`.
    void setCurrentRouteOutputsReason(std::vector<AudioSessionPort> outputs, std::uint64_t reason);

    // Whether the session can ask for the record permission (true unless set).
    bool canRequestRecordPermission() const;
    void setCanRequestRecordPermission(bool can);
    // Asks for the microphone; the answer arrives on a background thread.
    void requestRecordPermission(std::function<void(bool granted)> answer);

    // The category, activation and loudspeaker override the app asks for; the stand-in
    // keeps them (an empty category is refused).
    bool setCategoryError(const std::string& category, std::string* error);
    const std::string& category() const { return category_; }
    bool setActiveError(bool active, std::string* error);
    bool isActive() const { return active_; }
    bool overrideOutputAudioPortSpeakerError(bool speaker, std::string* error);
    bool outputOverriddenToSpeaker() const { return speakerOverride_; }

    // The hardware output volume (0..1): setting it, as the volume keys do, sets the
    // players' volume and tells every listener, on the caller's thread.
    float outputVolume() const;
    void setOutputVolume(float volume);
    std::uint64_t addOutputVolumeListener(std::function<void()> listener);
    void removeOutputVolumeListener(std::uint64_t token);

    // The built-in speaker, able to ask, no category, override or listeners.
    void reset();

private:
    AudioSession();
    std::vector<AudioSessionPort> outputs_;
    bool canRequest_ = true;
    std::string category_;
    bool active_ = false;
    bool speakerOverride_ = false;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> volumeListeners_;
    std::uint64_t nextListener_ = 1;
};

}  // namespace pf
