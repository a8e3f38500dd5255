#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"

#include <zlib.h>

#include "Platform/Foundation/Gzip.h"

using pf::Gzip;
using Bytes = std::vector<std::uint8_t>;
using pf::testing::bytesOf;

namespace {

Bytes zlibStream(const Bytes& plain) {
    uLongf size = compressBound(plain.size());
    Bytes out(size);
    compress(out.data(), &size, plain.data(), plain.size());
    out.resize(size);
    return out;
}
}  // namespace

TEST(Gzip, RoundTripWritesAGzipStream) {
    for (const std::string& text : {std::string(), std::string("hello"), std::string(100000, 'x')}) {
        auto stream = Gzip::compress(bytesOf(text));
        ASSERT_TRUE(stream);
        ASSERT_GE(stream->size(), 18u);
        EXPECT_TRUE(Gzip::hasGzipMagic(stream->data(), stream->size()));
        EXPECT_EQ((*stream)[2], 8);  // deflate
        EXPECT_EQ(Gzip::decompress(*stream), bytesOf(text));
    }
    // zlib-wrapped streams are read too.
    EXPECT_EQ(Gzip::decompress(zlibStream(bytesOf("zlib header"))), bytesOf("zlib header"));
}

TEST(Gzip, OutputCap) {
    const Bytes plain(1u << 16, 'a');
    auto stream = Gzip::compress(plain);
    ASSERT_TRUE(stream);
    EXPECT_EQ(Gzip::decompress(*stream, plain.size()), plain);  // exactly at the cap
    EXPECT_EQ(Gzip::decompress(*stream, plain.size() - 1), std::nullopt);

    // A small stream that inflates past the default cap (4 MiB) is refused.
    auto bomb = Gzip::compress(Bytes((4u << 20) + 1, 0));
    ASSERT_TRUE(bomb);
    EXPECT_LT(bomb->size(), 10000u);
    EXPECT_EQ(Gzip::decompress(*bomb), std::nullopt);
    EXPECT_EQ(Gzip::decompress(*bomb, 5u << 20)->size(), (4u << 20) + 1);
}

TEST(Gzip, DamagedOrIncompleteStreams) {
    auto stream = *Gzip::compress(bytesOf("some text to compress, some text to compress"));
    EXPECT_EQ(Gzip::decompress(Bytes(stream.begin(), stream.end() - 4)), std::nullopt);  // trailer cut
    EXPECT_EQ(Gzip::decompress(Bytes(stream.begin(), stream.begin() + 10)), std::nullopt);
    Bytes badCrc = stream;
    badCrc[badCrc.size() - 6] ^= 0xFF;
    EXPECT_EQ(Gzip::decompress(badCrc), std::nullopt);
    EXPECT_EQ(Gzip::decompress(Bytes{0x1F, 0x8B}), std::nullopt);
    EXPECT_EQ(Gzip::decompress(bytesOf("plain")), std::nullopt);
    EXPECT_EQ(Gzip::decompress(Bytes{}), std::nullopt);
}

TEST(Gzip, Crc32IncrementalMatchesOneCall) {
    EXPECT_EQ(Gzip::crc32("123456789", 9), 0xCBF43926u);
    Bytes data(100003);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i * 31 + 7);
    pf::Crc32 crc;
    for (std::size_t at = 0; at < data.size(); at += 8192) crc.update(data.data() + at, std::min<std::size_t>(8192, data.size() - at));
    EXPECT_EQ(crc.value(), Gzip::crc32(data.data(), data.size()));
    crc.reset();
    EXPECT_EQ(crc.value(), 0u);
}
