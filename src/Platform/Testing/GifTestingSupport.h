#pragma once
// Writes GIF files in memory for tests of picture decoding: frames of palette indexes with
// their graphic control blocks, placed anywhere on the logical screen.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace pf::testing {

struct GifFrameSpec {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> indexes;  // width x height, row by row
    // The graphic control block; none is written when delay is absent.
    std::optional<int> delayHundredths;
    int disposal = 0;      // 0 unspecified, 1 keep, 2 background, 3 previous
    int transparent = -1;  // palette index, or -1
    bool interlaced = false;
};

// The palette has at most 256 entries of RGB; the screen takes the palette as global map.
std::vector<std::uint8_t> makeGIF(int screenWidth, int screenHeight,
                                  const std::vector<std::array<std::uint8_t, 3>>& palette,
                                  const std::vector<GifFrameSpec>& frames);

}  // namespace pf::testing
