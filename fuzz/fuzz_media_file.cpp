// libFuzzer entry: a course video's bytes as the player opens them: the demuxer and
// decoders over a byte source, a few frames, a seek, a few frames more. Builds with g++
// too; it has no main.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Platform/Media/MediaFile.h"

namespace {

class FuzzMediaBytes final : public pf::MediaByteSource {
public:
    FuzzMediaBytes(const std::uint8_t* data, std::size_t size) : bytes_(data, data + size) {}
    std::int64_t readAt(std::uint64_t offset, std::uint8_t* out, std::size_t size) override {
        if (offset >= bytes_.size()) return 0;
        const std::size_t n = std::min<std::size_t>(size, bytes_.size() - static_cast<std::size_t>(offset));
        std::memcpy(out, bytes_.data() + offset, n);
        return static_cast<std::int64_t>(n);
    }
    std::int64_t length() override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::vector<std::uint8_t> bytes_;
};

// Decodes up to `steps` frames or chunks; every frame must be within the cap.
void fuzzMediaDecode(pf::MediaFileReader& reader, int steps) {
    pf::MediaVideoFrame frame;
    pf::MediaAudioChunk chunk;
    for (int i = 0; i < steps; ++i) {
        const auto step = reader.next(&frame, &chunk);
        if (step == pf::MediaFileReader::Step::Video) {
            const auto& b = *frame.bitmap;
            if (b.width <= 0 || b.height <= 0 ||
                static_cast<std::uint64_t>(b.width) * static_cast<std::uint64_t>(b.height) >
                    pf::MediaFileReader::maxFramePixels() ||
                b.pixels.size() != static_cast<std::size_t>(b.width) * static_cast<std::size_t>(b.height))
                __builtin_trap();
        } else if (step != pf::MediaFileReader::Step::Audio) {
            return;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto reader = pf::MediaFileReader::open(std::make_shared<FuzzMediaBytes>(data, size));
    if (!reader) return 0;
    fuzzMediaDecode(*reader, 40);
    if (reader->seek(reader->info().duration / 2)) fuzzMediaDecode(*reader, 20);
    return 0;
}
