#include "LessonVoiceRecording.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "Platform/Media/AudioFileWriter.h"
#include "Platform/Media/MediaCodecs.h"

namespace kvr::sandbox {

namespace {

constexpr std::size_t kVoiceRecordingMaxVoices = 64;
// How far past its arrival a frame's time stamp may place it: a sender's jitter buffer,
// not a stamp hours ahead that would have the track grow to its longest at once.
constexpr std::int64_t kVoiceRecordingMaxAheadSamples = 5 * LessonVoiceRecording::kSampleRate;
constexpr std::int64_t kVoiceRecordingMaxSamples =
    static_cast<std::int64_t>(LessonVoiceRecording::kMaxSeconds) * LessonVoiceRecording::kSampleRate;

}  // namespace

LessonVoiceRecording::LessonVoiceRecording(double originSeconds) : origin_(originSeconds) {}

LessonVoiceRecording::~LessonVoiceRecording() = default;

void LessonVoiceRecording::add(std::uint64_t voice, const std::uint8_t* data, std::size_t size,
                               std::uint32_t timestampMs, double arrivalSeconds) {
    auto found = voices_.find(voice);
    if (found == voices_.end()) {
        if (voices_.size() >= kVoiceRecordingMaxVoices) voices_.erase(voices_.begin());
        Voice v;
        v.decoder = pf::OpusVoiceDecoder::create(kSampleRate);
        if (!v.decoder) return;
        const double at = std::clamp(arrivalSeconds - origin_, 0.0, kMaxSeconds);
        v.base = static_cast<std::int64_t>(std::llround(at * kSampleRate)) -
                 static_cast<std::int64_t>(timestampMs) * kSampleRate / 1000;
        found = voices_.emplace(voice, std::move(v)).first;
    }
    const std::int64_t start = found->second.base + static_cast<std::int64_t>(timestampMs) * kSampleRate / 1000;
    const auto arrived = static_cast<std::int64_t>(
        std::llround(std::clamp(arrivalSeconds - origin_, 0.0, kMaxSeconds) * kSampleRate));
    if (start < 0 || start >= kVoiceRecordingMaxSamples || start > arrived + kVoiceRecordingMaxAheadSamples) return;
    const std::vector<std::int16_t> samples = found->second.decoder->decode(data, size);
    if (samples.empty()) return;
    const std::int64_t end = std::min<std::int64_t>(start + static_cast<std::int64_t>(samples.size()),
                                                    kVoiceRecordingMaxSamples);
    if (end > static_cast<std::int64_t>(mix_.size())) mix_.resize(static_cast<std::size_t>(end), 0);
    for (std::int64_t i = start; i < end; ++i) {
        const int sum = mix_[static_cast<std::size_t>(i)] + samples[static_cast<std::size_t>(i - start)];
        mix_[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(std::clamp(sum, -32768, 32767));
    }
}

void LessonVoiceRecording::extendTo(double wallSeconds) {
    const double at = std::clamp(wallSeconds - origin_, 0.0, kMaxSeconds);
    const auto end = static_cast<std::size_t>(std::llround(at * kSampleRate));
    if (end > mix_.size()) mix_.resize(end, 0);
}

double LessonVoiceRecording::seconds() const { return static_cast<double>(mix_.size()) / kSampleRate; }

bool LessonVoiceRecording::write(const Track& track, const std::string& path, std::string* error) {
    pf::AudioFileFormat format;
    format.sampleRate = kSampleRate;
    format.channels = 1;
    format.bitRate = 32000;
    // The index first, so the replay can stream the file from its start.
    format.indexFirst = true;
    const auto& samples = track.samples;
    return pf::writeAudioFile(path, format, static_cast<std::int64_t>(samples.size()),
                              [&](float* out, std::size_t frames, std::int64_t done) {
                                  for (std::size_t i = 0; i < frames; ++i)
                                      out[i] = samples[static_cast<std::size_t>(done) + i] / 32768.0f;
                              },
                              error);
}

}  // namespace kvr::sandbox
