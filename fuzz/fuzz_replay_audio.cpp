// libFuzzer entry: a downloaded lesson's audio file as the replay's player opens it. The
// bytes are written to a file and decoded as the player does: opened, read in pieces,
// sought to a few places. Nothing may crash or hang, no read gives more than asked, and a
// seek lands on the asked sample. Builds with g++ too; it has no main.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Platform/Media/AudioFileDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("kvr-fuzz-replay-audio-" + std::to_string(::getpid()))).string();
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size > 0) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    auto decoder = pf::AudioFileDecoder::open(path);
    if (decoder) {
        std::vector<std::int16_t> samples;
        // At most a few seconds of sound, however long the file says it is.
        for (int i = 0; i < 16 && !decoder->atEnd(); ++i) {
            const std::size_t before = samples.size();
            if (decoder->read(samples, 9600) > 9600 || samples.size() - before > 9600) __builtin_trap();
        }
        for (std::int64_t at : {std::int64_t{0}, decoder->durationSamples() / 2, std::int64_t{48000}}) {
            if (decoder->seekToSample(at) && decoder->position() != (at < 0 ? 0 : at)) __builtin_trap();
            samples.clear();
            decoder->read(samples, 4800);
        }
    }
    std::remove(path.c_str());
    return 0;
}
