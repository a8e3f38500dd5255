#pragma once
// Writes sound into a file: AAC in MPEG-4, or 16-bit linear PCM in a Core Audio Format file
// (a path ending in ".caf": FFmpeg writes no AAC into that container). The file is written
// aside first and renamed into place, so a half-written one is never seen.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace pf {

struct AudioFileFormat {
    int sampleRate = 44100;
    int channels = 1;
    std::int64_t bitRate = 64000;  // AAC only
    bool indexFirst = false;       // the MPEG-4 index before the sound, for streaming
};

// Fills `frames` interleaved frames (-1..1), `done` frames into the file.
using AudioFill = std::function<void(float* interleaved, std::size_t frames, std::int64_t done)>;

// `totalFrames` frames from `fill`; false with the reason in `error`.
bool writeAudioFile(const std::string& path, const AudioFileFormat& format, std::int64_t totalFrames,
                    const AudioFill& fill, std::string* error);

}  // namespace pf
