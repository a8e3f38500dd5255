#pragma once
// The microphone check's recorder: records what the user reads aloud into
// "MicrophoneCheckRecord.caf" in the documents folder (at most 60 seconds, counted in
// one-second ticks), plays it back over and over until the user answers, then deletes
// it. It measures nothing; the user decides by ear. Main queue only.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/Media/AudioRecorder.h"

namespace pf {
class AudioPlayer;
class Timer;
}  // namespace pf

namespace kvr {

class MicrophoneCheckRecord : public pf::AudioRecorderDelegate,
                              public std::enable_shared_from_this<MicrophoneCheckRecord> {
public:
    static constexpr std::int64_t kMaximumSeconds = 60;
    static constexpr const char* kFileName = "MicrophoneCheckRecord.caf";

    // Removes the previous check's file, then sets the audio session.
    static std::shared_ptr<MicrophoneCheckRecord> init();
    ~MicrophoneCheckRecord() override;

    void setAudioSession();
    // Wired headphones among the current outputs (Bluetooth and the rest do not count).
    static bool isHeadsetPluggedIn();
    std::string getSavePath() const;
    static pf::AudioRecorderSettings getAudioSetting();

    // Made on first use; none (logged) when it cannot be made.
    std::shared_ptr<pf::AudioRecorder> audioRecorder();
    std::shared_ptr<pf::AudioPlayer> audioPlayer();

    void beginRecord();
    void recorderTimer();
    void stopRecord();
    void playRecord();
    void stopPlayRecord();
    void audioRecorderDidFinishRecordingSuccessfully(pf::AudioRecorder& recorder, bool successfully) override;

    std::int64_t interval() const { return interval_; }
    bool isPlaying() const;
    const std::shared_ptr<pf::Timer>& timer() const { return recorderTimer_; }

private:
    MicrophoneCheckRecord() = default;

    std::shared_ptr<pf::AudioRecorder> audioRecorder_;
    std::shared_ptr<pf::AudioPlayer> audioPlayer_;
    std::shared_ptr<pf::Timer> recorderTimer_;
    std::int64_t interval_ = 0;
};

}  // namespace kvr
