/*
 * Parses WAV files into raw PCM frames, appends those that share the first usable input's format
 * and writes the result as one WAV file. Each path goes through getAVAssetWithPath and
 * assetWithData, and the joined samples through wavDataWithAsset. An unusable input is recorded in
 * the status and does not stop the merge. The background block owns copies of the paths and output
 * path and the moved completion, so nothing of the caller's has to outlive the call.
 */
#include "DataTransfer/AudioMergeHandler.h"

#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>

#include "DataTransfer/PlaybackRecordFormat.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {

// An input is read whole; an hour of 48 kHz stereo 16-bit audio is about 660 MiB.
constexpr std::uint64_t kAudioMergeMaxInputBytes = 1ull << 30;
// The RIFF sizes are 32-bit.
constexpr std::uint64_t kAudioMergeMaxDataBytes = std::numeric_limits<std::uint32_t>::max() - 36u;

// Reads little-endian: bytes 44 AC 00 00 give 44100. The cast through uint8_t stops a signed char
// such as 0xAC from spreading its sign bit over the upper bytes. The index is not checked, so the
// caller must ensure that four bytes remain.
std::uint32_t audioMergeU32(const std::string& b, std::size_t at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t audioMergeU16(const std::string& b, std::size_t at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
// Writes the low bytes of the value, least significant first; bits above the given width are
// dropped silently.
void audioMergePut(std::vector<std::uint8_t>& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}
// Copies exactly four characters without the terminator, so the tag must have at least four.
void audioMergeTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

// Integer division counts whole frames only: 192000 bytes of 16-bit stereo make 48000 frames,
// which is 1.0 second at 48 kHz. The guard covers a default Asset, whose block size and rate are
// zero.
double AudioMergeHandler::Asset::duration() const {
    const std::uint32_t block = blockAlign();
    if (block == 0 || sampleRate == 0) return 0;
    return double(samples.size() / block) / double(sampleRate);
}

std::optional<AudioMergeHandler::Asset> AudioMergeHandler::assetWithData(const std::string& b) {
    // The size check comes first so that both tags lie inside the data. The RIFF size field itself
    // is not consulted; chunks are bounded by the real length.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return std::nullopt;
    std::optional<Asset> format;
    std::size_t at = 12;
    // The position never exceeds the length, so this unsigned subtraction cannot wrap.
    while (b.size() - at >= 8) {
        const std::string id = b.substr(at, 4);
        const std::uint64_t size = audioMergeU32(b, at + 4);
        const std::size_t body = at + 8;
        // Compares with the bytes left instead of adding size to body, which could overflow where
        // size_t is 32 bits.
        if (size > b.size() - body) return std::nullopt;  // a chunk past the end of the file
        if (id == "fmt ") {
            if (size < 16) return std::nullopt;
            std::uint16_t tag = audioMergeU16(b, body);
            // The extensible form names its sub-format in the first two bytes of a GUID.
            if (tag == 0xFFFE && size >= 40) tag = audioMergeU16(b, body + 24);
            Asset a;
            a.channels = audioMergeU16(b, body + 2);
            a.sampleRate = audioMergeU32(b, body + 4);
            const std::uint32_t byteRate = audioMergeU32(b, body + 8);
            const std::uint16_t blockAlign = audioMergeU16(b, body + 12);
            a.bitsPerSample = audioMergeU16(b, body + 14);
            const bool bitsOk = a.bitsPerSample == 8 || a.bitsPerSample == 16 || a.bitsPerSample == 24 ||
                                a.bitsPerSample == 32;
            // The fields must agree with each other: 16-bit stereo at 48 kHz needs a block of 4
            // and a byte rate of 192000. Passing also means the block size is at least 1, which
            // the later modulo relies on. An extensible header under 40 bytes keeps tag 0xFFFE and
            // is refused here.
            if (tag != 1 || a.channels == 0 || a.channels > 16 || a.sampleRate == 0 || a.sampleRate > 768000 ||
                !bitsOk || blockAlign != a.blockAlign() || std::uint64_t(byteRate) != std::uint64_t(a.sampleRate) * blockAlign)
                return std::nullopt;
            format = a;
        } else if (id == "data") {
            // Samples mean nothing without a format, so a data chunk ahead of the fmt chunk
            // refuses the file.
            if (!format) return std::nullopt;
            // A partial frame at the end is not audio.
            const std::uint64_t whole = size - size % format->blockAlign();
            // With a block of 4, a chunk of 1003 bytes keeps 1000, while one of 3 bytes keeps none
            // and the file is refused.
            if (whole == 0) return std::nullopt;
            format->samples.assign(b.begin() + std::ptrdiff_t(body), b.begin() + std::ptrdiff_t(body + whole));
            // The first data chunk ends the parse; chunks after it are not read.
            return format;
        }
        // Chunks are padded to an even length, and the size field leaves the pad out: a 5-byte
        // body at 20 puts the next chunk at 26.
        const std::uint64_t next = std::uint64_t(body) + size + (size & 1);
        if (next >= b.size()) break;
        at = std::size_t(next);
    }
    return std::nullopt;
}

std::optional<AudioMergeHandler::Asset> AudioMergeHandler::getAVAssetWithPath(const std::string& path) {
    // A read failure and a parse failure both come back as nullopt, so the merge skips either in
    // the same way.
    auto bytes = PlaybackRecordFormat::readFile(path, kAudioMergeMaxInputBytes);
    if (!bytes) return std::nullopt;
    return assetWithData(*bytes);
}

std::vector<std::uint8_t> AudioMergeHandler::wavDataWithAsset(const Asset& asset) {
    std::vector<std::uint8_t> out;
    out.reserve(44 + asset.samples.size());
    const std::uint64_t data = asset.samples.size();
    audioMergeTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field, hence 36 rather than 44, and includes
    // the pad byte. Three data bytes give 40 here, 3 in the data chunk and a file of 48.
    audioMergePut(out, 36 + data + (data & 1), 4);
    audioMergeTag(out, "WAVE");
    audioMergeTag(out, "fmt ");
    audioMergePut(out, 16, 4);
    // Tag 1 is plain PCM, so an input with an extensible header is also written in the plain form.
    audioMergePut(out, 1, 2);
    audioMergePut(out, asset.channels, 2);
    audioMergePut(out, asset.sampleRate, 4);
    audioMergePut(out, std::uint64_t(asset.sampleRate) * asset.blockAlign(), 4);
    audioMergePut(out, asset.blockAlign(), 2);
    audioMergePut(out, asset.bitsPerSample, 2);
    audioMergeTag(out, "data");
    audioMergePut(out, data, 4);
    out.insert(out.end(), asset.samples.begin(), asset.samples.end());
    if (data & 1) out.push_back(0);
    return out;
}

std::vector<std::string> AudioMergeHandler::localAudioPaths() {
    const std::string documents = pf::AppFolders::documents();
    return {pf::FileManager::appendingPathComponent(documents, "12345678902.aac"),
            pf::FileManager::appendingPathComponent(documents, "12345678903.aac")};
}

void AudioMergeHandler::audioMergeAndDataPathsStartCompletionFileOutPath(
    const std::vector<std::string>& paths, std::function<void()> start,
    std::function<void(const AudioMergeStatus&)> completion, const std::string& outPath) {
    // Runs synchronously on the caller's thread, before any work is queued.
    if (start) start();
    const pf::TimeInterval began = pf::Clock::monotonic();
    pf::dispatchAsyncGlobal([paths, completion = std::move(completion), outPath, began]() mutable {
        AudioMergeStatus status;
        std::optional<Asset> merged;
        for (const auto& path : paths) {
            auto asset = getAVAssetWithPath(path);
            // The first usable asset sets the format. Later ones must match it and fit in the
            // space left, so a mono, stereo, mono list skips the second and still joins the third.
            // A path listed twice is added twice.
            const bool fits = asset && (!merged || (merged->sameFormat(*asset) &&
                                                    asset->samples.size() <= kAudioMergeMaxDataBytes - merged->samples.size()));
            if (!fits) {
                status.skippedPaths.push_back(path);
                continue;
            }
            if (!merged)
                merged = std::move(asset);
            else
                merged->samples.insert(merged->samples.end(), asset->samples.begin(), asset->samples.end());
        }
        // An empty list, or one with every input skipped, ends here before the output path is
        // looked at. Each failing branch leaves a non-empty error, with a fallback text if the
        // writer gives none.
        if (!merged)
            status.error = "no audio";
        else if (outPath.empty() || pf::FileManager::fileExistsAtPath(outPath))
            status.error = "output exists";
        else if (!pf::FileManager::writeAtomically(outPath, wavDataWithAsset(*merged), -1, &status.error))
            status.error = status.error.empty() ? "write failed" : status.error;
        else
            status.exported = true;

        if (status.exported)
            std::fprintf(stderr, "视频片段合并成功,耗时:%.2f\n", pf::Clock::monotonic() - began);
        else
            std::fprintf(stderr, "视频片段合并错误\n");
        // This comes after the log lines because it moves the status away. The block is mutable so
        // that the completion can be moved rather than copied.
        if (completion)
            pf::dispatchAsyncMain([completion = std::move(completion), status = std::move(status)] { completion(status); });
    });
}

}  // namespace kvr
