// The device's own recording is a RIFF file: its 32-bit sizes must stay true however long
// the lesson, or a player refuses the whole file.
#include <gtest/gtest.h>

#include "Platform/Media/UdpMediaEngine.h"

TEST(MediaWavWriter, TheHeaderStaysTrueFromAnEmptyFileToPastFourGigabytes) {
    using W = pf::MediaWavWriter;
    const struct {
        std::uint64_t samples;
        std::uint64_t dataBytes;
    } cases[] = {
        {0, 0},
        {48000, 96000},
        {3ull * 3600 * 48000, 3ull * 3600 * 48000 * 2},  // a lesson of three hours
        {W::kMaxDataBytes / 2, W::kMaxDataBytes},
        {W::kMaxDataBytes / 2 + 1, W::kMaxDataBytes},
        {13ull * 3600 * 48000, W::kMaxDataBytes},  // past what 32 bits can tell
        {~0ull / 4, W::kMaxDataBytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.samples);
        const std::uint64_t data = W::dataBytesFor(c.samples);
        EXPECT_EQ(data, c.dataBytes);
        EXPECT_EQ(data % 2, 0u) << "whole samples";
        EXPECT_LE(36 + data, 0xffffffffull) << "the RIFF size fits its field";
    }
}
