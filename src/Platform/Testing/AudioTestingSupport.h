#pragma once
// Sound for tests: a 16-bit mono PCM WAV of a given length and rate, whose header may
// promise more samples than it holds (a cut download), and how loud samples are.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::testing {

inline std::vector<std::uint8_t> pcmWav(std::size_t samples, int rate = 48000, std::size_t claimedSamples = 0) {
    if (claimedSamples == 0) claimedSamples = samples;
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    const auto dataBytes = static_cast<std::uint32_t>(claimedSamples * 2);
    tag("RIFF");
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * 2), 4);
    put(2, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    // A quiet saw, so the data is not all zero.
    for (std::size_t i = 0; i < samples; ++i) put(static_cast<std::uint32_t>((i % 100) * 100), 2);
    return out;
}

// The RMS level of samples [from, to) as a share of full scale (0 for none; `to` is cut to
// what there is).
inline double rmsLevel(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    to = std::min(to, samples.size());
    if (from >= to) return 0;
    double sum = 0;
    for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(samples[i]) * samples[i];
    return std::sqrt(sum / static_cast<double>(to - from)) / 32768.0;
}

}  // namespace pf::testing
