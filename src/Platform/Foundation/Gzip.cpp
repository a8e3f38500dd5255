/*
 * Compresses and expands whole buffers in memory through zlib, and computes CRC-32 checksums. Both
 * directions run the same kind of loop: feed the next input chunk once the last is used up, make
 * room in the output, call zlib, and stop at the end of the stream. Every exit after a successful
 * init must release the zlib state, and output is handed back only for a stream that was
 * completed.
 */
#include "Platform/Foundation/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace pf {

namespace {

// zlib counts in uInt; larger buffers go through in chunks.
constexpr std::size_t kMaxChunk = UINT_MAX / 2;

}  // namespace

std::optional<Gzip::Bytes> Gzip::compress(const void* data, std::size_t size) {
    z_stream zs{};
    // 15 window bits + 16: write a gzip header and trailer instead of zlib's.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    Bytes out;
    // A first estimate only; the loop doubles the buffer when it fills up.
    out.resize(deflateBound(&zs, static_cast<uLong>(std::min(size, kMaxChunk))) + 32);
    const auto* in = static_cast<const Bytef*>(data);
    std::size_t consumed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0 && consumed < size) {
            const std::size_t chunk = std::min(size - consumed, kMaxChunk);
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = static_cast<uInt>(chunk);
            consumed += chunk;
        }
        std::size_t used = zs.total_out;
        if (used == out.size()) out.resize(out.size() * 2);
        // Recomputed on every round, because a resize may have moved the buffer.
        zs.next_out = out.data() + used;
        zs.avail_out = static_cast<uInt>(std::min(out.size() - used, kMaxChunk));
        // Z_FINISH may be given only once the last chunk has been handed over. Empty input gets it
        // at once and still yields a valid gzip stream. Z_BUF_ERROR only means no progress was
        // possible this time, so the loop goes on with more room.
        rc = deflate(&zs, consumed == size ? Z_FINISH : Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) {
            deflateEnd(&zs);
            return std::nullopt;
        }
    }
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

std::optional<Gzip::Bytes> Gzip::decompress(const void* data, std::size_t size, std::size_t maxOutput) {
    z_stream zs{};
    // 15 window bits + 32: accept a gzip or a zlib header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return std::nullopt;
    const auto* in = static_cast<const Bytef*>(data);
    std::size_t consumed = 0;
    Bytes out;
    // Starts at four times the input, at least 256 bytes and at most one past the cap: 100 bytes
    // with a cap of 1000 start at 400, then grow to 800 and 1001.
    out.resize(std::min<std::size_t>(std::max<std::size_t>(size * 4, 256), maxOutput + 1));
    std::size_t produced = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (zs.avail_in == 0) {
            if (consumed == size) break;  // input ended before the stream did
            const std::size_t chunk = std::min(size - consumed, kMaxChunk);
            zs.next_in = const_cast<Bytef*>(in + consumed);
            zs.avail_in = static_cast<uInt>(chunk);
            consumed += chunk;
        }
        if (produced == out.size()) {
            // One byte of room past the cap tells "exactly at the cap" from "beyond it".
            if (out.size() > maxOutput) break;
            out.resize(std::min(out.size() * 2, maxOutput + 1));
        }
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(std::min(out.size() - produced, kMaxChunk));
        const uInt before = zs.avail_out;
        rc = inflate(&zs, Z_NO_FLUSH);
        // The drop in avail_out is what this call wrote.
        produced += before - zs.avail_out;
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
    }
    inflateEnd(&zs);
    // Cut-off or damaged input never reaches Z_STREAM_END. With a cap of 1000, a stream of 1000
    // bytes passes and one of 1001 is refused.
    if (rc != Z_STREAM_END || produced > maxOutput) return std::nullopt;
    out.resize(produced);
    return out;
}

bool Gzip::hasGzipMagic(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    // The size is tested first, so a shorter buffer is not read.
    return size >= 2 && p[0] == 0x1F && p[1] == 0x8B;
}

std::uint32_t Gzip::crc32(const void* data, std::size_t size, std::uint32_t previous) {
    // Passing the last result as `previous` continues a checksum over split data, which
    // Crc32::update relies on. crc32_z takes a size_t length, so no chunking is needed.
    return static_cast<std::uint32_t>(::crc32_z(previous, static_cast<const Bytef*>(data), size));
}

void Crc32::update(const void* data, std::size_t size) { value_ = Gzip::crc32(data, size, value_); }

}  // namespace pf
