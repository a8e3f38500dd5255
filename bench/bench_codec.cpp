// links: RVUtils PlatformFoundation
// Codec hot paths: Base64, MD5, the gzip frame of a live-lesson stroke command, and crc32
// in read-sized chunks against zlib's single call.

#include <benchmark/benchmark.h>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Gzip.h"
#include "RVUtils/NSCategory/NSStringBase64.h"

namespace {

// A xorshift generator with a fixed seed: the same size gives the same bytes on every call, so
// runs can be compared. The seed must not be zero, because shifts and xors of zero stay zero. Just
// the low byte of each 32-bit state is kept.
std::vector<std::uint8_t> pseudoRandom(std::size_t size) {
    std::vector<std::uint8_t> out(size);
    std::uint32_t x = 2463534242u;
    for (auto& b : out) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<std::uint8_t>(x);
    }
    return out;
}

std::string strokeCommand() {
    nlohmann::json points = nlohmann::json::array();
    // Points are stored as text, {120.5, 300.25} for i = 0. x grows steadily while y starts over
    // every 17 points, so i = 17 gives {150.25, 300.25}. The last x is 468.75 and y peaks at
    // 340.25, so the six digits of %g lose nothing and the text fits the buffer.
    for (int i = 0; i < 200; ++i) {
        const double x = 120.5 + i * 1.75;
        const double y = 300.25 + (i % 17) * 2.5;
        char text[48];
        std::snprintf(text, sizeof text, "{%g, %g}", x, y);
        points.push_back(text);
    }
    nlohmann::json command = {
        {"ActionTypeKey", "data_name_action"},
        {"data",
         {{"pointsArr", points},
          {"color", "#E47F11"},
          {"lineWidth", 3},
          {"pageIndex", 2},
          {"drawType", 1},
          {"userId", "stu_10086_1"}}},
    };
    return command.dump();
}

void BM_Base64Encode(benchmark::State& state) {
    const auto data = pseudoRandom(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(pf::Base64::encode(data));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Base64Encode)->Arg(256)->Arg(64 << 10);

void BM_Base64Decode(benchmark::State& state) {
    // The argument is the size before encoding, while the rate below counts Base64 characters:
    // with standard padding, 256 bytes become 344.
    const std::string text = pf::Base64::encode(pseudoRandom(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(pf::Base64::decode(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Base64Decode)->Arg(256)->Arg(64 << 10);

void BM_Md5(benchmark::State& state) {
    const auto data = pseudoRandom(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(pf::Crypto::md5(data.data(), data.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
// With MD5's padding, 32 bytes still fit one 64-byte block, so that size shows the fixed cost of a
// call and 64 KiB the block loop.
BENCHMARK(BM_Md5)->Arg(32)->Arg(64 << 10);

void BM_GzipFrameEncode(benchmark::State& state) {
    const std::string command = strokeCommand();
    for (auto _ : state) {
        std::string frame = "gzip|" + kvr::NSStringBase64::gzip(command).value_or("");
        benchmark::DoNotOptimize(frame);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(command.size()));
}
BENCHMARK(BM_GzipFrameEncode);

void BM_GzipFrameDecode(benchmark::State& state) {
    const std::string command = strokeCommand();
    const std::string frame = "gzip|" + kvr::NSStringBase64::gzip(command).value_or("");
    for (auto _ : state) {
        // Dropping the five characters of "gzip|" copies the payload, and that copy is timed too.
        auto text = kvr::NSStringBase64::ungzip(frame.substr(5));
        // Lengths are compared, not contents. This also catches a failed encoding above, since its
        // empty payload cannot give back the command's length.
        if (!text || text->size() != command.size()) state.SkipWithError("round trip failed");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(command.size()));
}
BENCHMARK(BM_GzipFrameDecode);

// Exactly 8192 chunks of 8192 bytes. The chunk loop passes full chunks with no shorter last one,
// so the size must stay a multiple of 8192.
constexpr std::size_t kCrcBufferSize = 64u << 20;

const std::vector<std::uint8_t>& crcBuffer() {
    // Filled once, on first use, and shared by both CRC benchmarks. Each fetches it before its
    // loop, which keeps the filling out of the timing.
    static const auto buffer = pseudoRandom(kCrcBufferSize);
    return buffer;
}

// The way a file check reads: 8192-byte chunks through our incremental API.
void BM_Crc32Incremental8K(benchmark::State& state) {
    const auto& buffer = crcBuffer();
    for (auto _ : state) {
        pf::Crc32 crc;
        for (std::size_t at = 0; at < buffer.size(); at += 8192) crc.update(buffer.data() + at, 8192);
        benchmark::DoNotOptimize(crc.value());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCrcBufferSize));
}
BENCHMARK(BM_Crc32Incremental8K)->Unit(benchmark::kMillisecond);

// The reference: zlib over the whole buffer in one call.
void BM_Crc32ZlibOneCall(benchmark::State& state) {
    const auto& buffer = crcBuffer();
    for (auto _ : state) benchmark::DoNotOptimize(::crc32_z(0, buffer.data(), buffer.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kCrcBufferSize));
}
BENCHMARK(BM_Crc32ZlibOneCall)->Unit(benchmark::kMillisecond);

}  // namespace
