#pragma once
// The device's audio session: the current output route, route-change notifications and
// the record permission. The stand-in's route is set by the shell or a test, which posts
// the route-change notification as the device does.

#include <cstdint>
#include <functional>
#include <string>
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

    // The built-in speaker, able to ask.
    void reset();

private:
    AudioSession();
    std::vector<AudioSessionPort> outputs_;
    bool canRequest_ = true;
};

}  // namespace pf
