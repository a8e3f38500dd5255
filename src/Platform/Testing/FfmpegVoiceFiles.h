#pragma once
// Voice files as Debian's ffmpeg command line writes them (a tone), and MPEG-4 ones with
// their sample table damaged in place: the entries of a table box, found by its name after
// the movie box's, rewritten as a case asks. The rest of the file stays as ffmpeg wrote it.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Testing/Testing.h"

namespace pf::testing {

// `output` names the codec and container after the input, e.g. "-c:a aac" or "-f adts".
// Empty, with ffmpeg's words in `why`, when it cannot make the file. `silent`: silence
// instead of the tone (what a muted lesson records, the thinnest file a codec writes).
inline std::vector<std::uint8_t> ffmpegVoice(const std::string& path, const std::string& output, double seconds,
                                             int rate, int channels, std::string* why, bool silent = false) {
    const std::string source = silent ? "anullsrc=sample_rate=" : "sine=frequency=440:sample_rate=";
    return ffmpegMakes("-f lavfi -i " + source + std::to_string(rate) + " -t " + std::to_string(seconds) + " -ac " +
                           std::to_string(channels) + " " + output,
                       path, why);
}

inline std::uint32_t readBig32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 | std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}
inline void writeBig32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Rewrites the 32-bit entries of table `box` ("stsz" sample sizes, "stco" chunk offsets)
// from the `fromShare` of them on: each becomes `entry(old)`. False when the file has no
// such table (or its sizes are one fixed value).
inline bool editSampleTable(std::vector<std::uint8_t>& file, const std::string& box, double fromShare,
                            const std::function<std::uint32_t(std::uint32_t)>& entry) {
    const std::string bytes(file.begin(), file.end());
    const std::size_t movie = bytes.find("moov");
    const std::size_t tag = movie == std::string::npos ? movie : bytes.find(box, movie);
    if (tag == std::string::npos) return false;
    // After the name: version and flags, then (sizes only) the one size all samples share.
    std::size_t countAt = tag + 4 + 4;
    if (box == "stsz") {
        if (countAt + 4 > file.size() || readBig32(file, countAt) != 0) return false;
        countAt += 4;
    }
    if (countAt + 4 > file.size()) return false;
    const std::uint32_t count = readBig32(file, countAt);
    if (countAt + 4 + 4 * std::size_t{count} > file.size()) return false;
    for (auto i = static_cast<std::uint32_t>(fromShare * count); i < count; ++i) {
        const std::size_t at = countAt + 4 + 4 * std::size_t{i};
        writeBig32(file, at, entry(readBig32(file, at)));
    }
    return true;
}

}  // namespace pf::testing
