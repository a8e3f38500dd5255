#pragma once
// gzip streams and crc32 over zlib.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace pf {

struct Gzip {
    using Bytes = std::vector<std::uint8_t>;

    // A gzip stream (RFC 1952) at zlib's default level, memory level 8, default strategy.
    static std::optional<Bytes> compress(const void* data, std::size_t size);
    static std::optional<Bytes> compress(const Bytes& data) { return compress(data.data(), data.size()); }

    // Inflates a gzip or zlib stream (the header is detected). No result when the stream
    // is damaged or incomplete, or when the output would exceed `maxOutput` bytes: input
    // from peers must not be able to blow up memory.
    static constexpr std::size_t kDefaultMaxOutput = 4u << 20;
    static std::optional<Bytes> decompress(const void* data, std::size_t size,
                                           std::size_t maxOutput = kDefaultMaxOutput);
    static std::optional<Bytes> decompress(const Bytes& data, std::size_t maxOutput = kDefaultMaxOutput) {
        return decompress(data.data(), data.size(), maxOutput);
    }

    static bool hasGzipMagic(const void* data, std::size_t size);

    // crc32 of one buffer, or continued from an earlier value.
    static std::uint32_t crc32(const void* data, std::size_t size, std::uint32_t previous = 0);
};

// Incremental crc32: feed the bytes in any number of chunks.
class Crc32 {
public:
    void update(const void* data, std::size_t size);
    std::uint32_t value() const { return value_; }
    void reset() { value_ = 0; }

private:
    std::uint32_t value_ = 0;
};

}  // namespace pf
