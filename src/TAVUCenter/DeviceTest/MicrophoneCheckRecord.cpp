/*
 * Keeps one recorder, one looping player and one tick timer working on the same file path.
 * beginRecord starts the recorder and the timer, stopRecord ends both, and playRecord then builds
 * the player from the finished file. stopPlayRecord ends the loop and deletes the recording.
 * Recorder and player are built on first use and kept; a failed build is not kept, so the next
 * call tries again.
 */
#include "TAVUCenter/DeviceTest/MicrophoneCheckRecord.h"

#include <cstdio>
#include <filesystem>

#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Timer.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/Media/AudioSession.h"

#define KVR_MIC_LOG(fmt, ...) std::fprintf(stderr, "%s[行号:%d] " fmt "\n", __func__, __LINE__, ##__VA_ARGS__)

namespace kvr {

std::shared_ptr<MicrophoneCheckRecord> MicrophoneCheckRecord::init() {
    // The private constructor rules out make_shared. The object must be owned by a shared_ptr from
    // the start because beginRecord calls shared_from_this.
    auto record = std::shared_ptr<MicrophoneCheckRecord>(new MicrophoneCheckRecord());
    std::error_code ec;
    // A file left at this path would pass audioPlayer()'s check and be played as the new
    // recording. The error_code overload keeps a missing file from throwing.
    std::filesystem::remove(record->getSavePath(), ec);
    record->setAudioSession();
    return record;
}

MicrophoneCheckRecord::~MicrophoneCheckRecord() {
    if (recorderTimer_) recorderTimer_->invalidate();
    if (audioPlayer_) audioPlayer_->invalidate();
}

void MicrophoneCheckRecord::setAudioSession() {
    auto& session = pf::AudioSession::sharedInstance();
    std::string error;
    if (!session.setCategoryError(pf::kAudioSessionCategoryPlayAndRecord, &error))
        KVR_MIC_LOG("categoryError - %s", error.c_str());
    session.setActiveError(true, nullptr);
    // Play-and-record on iOS sends sound to the quiet receiver by default, so without headphones
    // the output is forced to the speaker.
    if (!isHeadsetPluggedIn() && !session.overrideOutputAudioPortSpeakerError(true, &error))
        KVR_MIC_LOG("error doing outputaudioportoverride - %s", error.c_str());
}

bool MicrophoneCheckRecord::isHeadsetPluggedIn() {
    for (const auto& port : pf::AudioSession::sharedInstance().currentRouteOutputs())
        if (port.portType == pf::kAudioSessionPortHeadphones) return true;
    return false;
}

std::string MicrophoneCheckRecord::getSavePath() const {
    const std::string path = (std::filesystem::path(pf::AppFolders::documents()) / kFileName).string();
    KVR_MIC_LOG("FilePath:%s", path.c_str());
    return path;
}

pf::AudioRecorderSettings MicrophoneCheckRecord::getAudioSetting() {
    pf::AudioRecorderSettings settings;
    settings.formatID = "aac";
    settings.sampleRate = 44100.0;
    settings.numberOfChannels = 2;
    settings.linearPCMBitDepth = 16;
    settings.linearPCMIsFloat = true;
    settings.encoderAudioQuality = 96;
    return settings;
}

std::shared_ptr<pf::AudioRecorder> MicrophoneCheckRecord::audioRecorder() {
    if (!audioRecorder_) {
        std::string error;
        auto recorder = pf::AudioRecorder::initWithURLSettingsError(getSavePath(), getAudioSetting(), &error);
        if (!recorder) {
            KVR_MIC_LOG("AVAudioRecorder init error：%s", error.c_str());
            return nullptr;
        }
        // Passed as a weak pointer because this object owns the recorder; a strong one would let
        // the two keep each other alive.
        recorder->setDelegate(weak_from_this());
        audioRecorder_ = recorder;
    }
    return audioRecorder_;
}

std::shared_ptr<pf::AudioPlayer> MicrophoneCheckRecord::audioPlayer() {
    if (!audioPlayer_) {
        const std::string path = getSavePath();
        std::error_code ec;
        // False for a missing file and also when the query itself fails, so both end in a null
        // player.
        if (!std::filesystem::is_regular_file(path, ec)) {
            KVR_MIC_LOG("AVAudioPlayer init error：%s", "no recording");
            return nullptr;
        }
        auto player = pf::AudioPlayer::playerWithPathOrUrl(path);
        // Over and over until stopped.
        std::weak_ptr<pf::AudioPlayer> weak = player;
        // The player stores this handler, so a strong capture would make it own itself. Playing
        // resumes in the seek's completion, once the position is back at zero.
        player->setDidPlayToEnd([weak] {
            if (auto p = weak.lock()) p->seekToTime(pf::MediaTime::seconds(0), [weak](bool) {
                if (auto again = weak.lock()) again->play();
            });
        });
        audioPlayer_ = player;
    }
    return audioPlayer_;
}

bool MicrophoneCheckRecord::isPlaying() const { return audioPlayer_ && audioPlayer_->rate() != 0; }

void MicrophoneCheckRecord::beginRecord() {
    auto recorder = audioRecorder();
    if (recorder && recorder->isRecording()) return;
    interval_ = 0;
    if (recorder) recorder->record();
    // A strong capture keeps the object alive while the timer runs, so the destructor cannot be
    // relied on to end it: stopRecord does, at the latest on the sixtieth tick.
    auto self = shared_from_this();
    // The timer holds the recorder until it is stopped.
    recorderTimer_ = pf::Timer::scheduledTimerWithTimeInterval(1.0, true, [self](pf::Timer&) { self->recorderTimer(); });
}

void MicrophoneCheckRecord::recorderTimer() {
    ++interval_;
    KVR_MIC_LOG("录音时间: %d", static_cast<int>(interval_));
    // Equality is enough: the count starts at 0 in beginRecord and grows by one a tick, and
    // stopRecord ends the ticks at 60.
    if (interval_ == kMaximumSeconds) stopRecord();
}

void MicrophoneCheckRecord::stopRecord() {
    if (audioRecorder_) audioRecorder_->stop();
    if (recorderTimer_) recorderTimer_->invalidate();
    recorderTimer_.reset();
}

void MicrophoneCheckRecord::playRecord() {
    auto player = audioPlayer();
    if (player && player->rate() == 0) player->play();
}

void MicrophoneCheckRecord::stopPlayRecord() {
    // With nothing playing, the file is left in place as well; the next init() removes it.
    if (!isPlaying()) return;
    audioPlayer_->pause();
    audioPlayer_->invalidate();
    if (audioRecorder_) audioRecorder_->deleteRecording();
}

void MicrophoneCheckRecord::audioRecorderDidFinishRecordingSuccessfully(pf::AudioRecorder&, bool) {
    KVR_MIC_LOG("FinishRecor!");
}

}  // namespace kvr
