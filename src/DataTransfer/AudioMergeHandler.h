#pragma once
// Joins audio files into one, in list order, over our own reader and writer of PCM
// WAV files (no platform audio library here): every input's header is checked, inputs
// that hold no audio or whose format differs from the first one's are skipped, and the
// completion hears whether the output was written and which inputs were skipped.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct AudioMergeStatus {
    bool exported = false;
    // Inputs left out: no readable audio, or another format than the first input's.
    std::vector<std::string> skippedPaths;
    // Why nothing was written; empty when exported.
    std::string error;
};

class AudioMergeHandler {
public:
    // Decoded linear PCM, interleaved, little-endian as in the file.
    struct Asset {
        std::uint16_t channels = 0;
        std::uint32_t sampleRate = 0;
        std::uint16_t bitsPerSample = 0;
        std::vector<std::uint8_t> samples;
        std::uint32_t blockAlign() const { return std::uint32_t(channels) * (bitsPerSample / 8u); }
        double duration() const;
        bool sameFormat(const Asset& other) const {
            return channels == other.channels && sampleRate == other.sampleRate && bitsPerSample == other.bitsPerSample;
        }
    };

    AudioMergeHandler() = delete;

    // Calls start at once; merges on a background queue; completion on the main queue.
    // A file already at the output path is left alone and the merge reports failure.
    static void audioMergeAndDataPathsStartCompletionFileOutPath(const std::vector<std::string>& paths,
                                                                 std::function<void()> start,
                                                                 std::function<void(const AudioMergeStatus&)> completion,
                                                                 const std::string& outPath);
    // The audio of a WAV file; none when it holds no PCM audio a checked header describes.
    static std::optional<Asset> getAVAssetWithPath(const std::string& path);
    static std::optional<Asset> assetWithData(const std::string& bytes);
    // The WAV file of an asset.
    static std::vector<std::uint8_t> wavDataWithAsset(const Asset& asset);
    // "12345678902.aac" and "12345678903.aac" in the documents folder.
    static std::vector<std::string> localAudioPaths();
};

}  // namespace kvr
