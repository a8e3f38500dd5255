/*
 * Turns lesson index records and the version number into little-endian bytes and back, and reads
 * or shortens the files that hold them. The encoders and decoders share one byte helper pair, so
 * field order and widths must match on both sides. An index record carries the offset and size of
 * a body, which bodySlice cuts from bytes already in memory and readRange fetches from disk.
 * Nothing here keeps state between calls, and bad input comes back as an empty result, -1 or
 * false.
 */
#include "DataTransfer/PlaybackRecordFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <system_error>
#include <filesystem>

namespace kvr {

namespace {

// Lowest byte first whatever the machine's byte order: 0x0102 with width 2 is stored as 02 01.
// Bits above the width are dropped.
void recordFormatPut(PlaybackRecordFormat::Bytes& out, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Does no bounds check, so the caller must make sure that at + width lies within the bytes.
std::uint64_t recordFormatGet(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value |= static_cast<std::uint64_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
    return value;
}

}  // namespace

// The fields fill 28 bytes with no padding: ts at 0, offset at 8, size at 16, pageId at 24,
// cmdType at 26. decodeDoodleIndex reads these same positions, so change both together.
PlaybackRecordFormat::Bytes PlaybackRecordFormat::encodeDoodleIndex(const PlaybackDoodleIndexRecord& record) {
    Bytes out;
    out.reserve(kDoodleIndexRecordBytes);
    recordFormatPut(out, record.ts, 8);
    recordFormatPut(out, record.offset, 8);
    recordFormatPut(out, record.size, 8);
    recordFormatPut(out, record.pageId, 2);
    recordFormatPut(out, record.cmdType, 2);
    return out;
}

PlaybackRecordFormat::Bytes PlaybackRecordFormat::encodeIMIndex(const PlaybackIMIndexRecord& record) {
    Bytes out;
    out.reserve(kIMIndexRecordBytes);
    recordFormatPut(out, record.ts, 8);
    recordFormatPut(out, record.offset, 8);
    recordFormatPut(out, record.size, 8);
    return out;
}

// An oversized file gives no records, just as an empty one does. A partly written last record is
// ignored: with 28-byte records, 60 bytes give two records and the last 4 bytes are skipped.
std::vector<PlaybackDoodleIndexRecord> PlaybackRecordFormat::decodeDoodleIndex(std::string_view bytes) {
    std::vector<PlaybackDoodleIndexRecord> records;
    if (bytes.size() > kMaxIndexFileBytes) return records;
    records.reserve(bytes.size() / kDoodleIndexRecordBytes);
    for (std::size_t at = 0; at + kDoodleIndexRecordBytes <= bytes.size(); at += kDoodleIndexRecordBytes) {
        PlaybackDoodleIndexRecord r;
        r.ts = recordFormatGet(bytes, at, 8);
        r.offset = recordFormatGet(bytes, at + 8, 8);
        r.size = recordFormatGet(bytes, at + 16, 8);
        r.pageId = static_cast<std::uint16_t>(recordFormatGet(bytes, at + 24, 2));
        r.cmdType = static_cast<std::uint16_t>(recordFormatGet(bytes, at + 26, 2));
        records.push_back(r);
    }
    return records;
}

std::vector<PlaybackIMIndexRecord> PlaybackRecordFormat::decodeIMIndex(std::string_view bytes) {
    std::vector<PlaybackIMIndexRecord> records;
    if (bytes.size() > kMaxIndexFileBytes) return records;
    records.reserve(bytes.size() / kIMIndexRecordBytes);
    for (std::size_t at = 0; at + kIMIndexRecordBytes <= bytes.size(); at += kIMIndexRecordBytes)
        records.push_back({recordFormatGet(bytes, at, 8), recordFormatGet(bytes, at + 8, 8),
                           recordFormatGet(bytes, at + 16, 8)});
    return records;
}

// The view points into the caller's bytes and must not outlive them. In a 100-byte file, offset 90
// with size 20 is refused because only 10 bytes remain.
std::optional<std::string_view> PlaybackRecordFormat::bodySlice(std::string_view file, std::uint64_t offset,
                                                                std::uint64_t size) {
    // Subtraction, not offset + size: the sum of two hostile numbers may wrap.
    if (size > kMaxBodyBytes || offset > file.size() || size > file.size() - offset) return std::nullopt;
    return file.substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

PlaybackRecordFormat::Bytes PlaybackRecordFormat::encodeVersion(std::int32_t version) {
    Bytes out;
    recordFormatPut(out, static_cast<std::uint32_t>(version), 4);
    return out;
}

// A missing file or one under 4 bytes gives -1; bytes after the fourth are ignored.
std::int32_t PlaybackRecordFormat::versionOf(const std::optional<std::string>& file) {
    if (!file || file->size() < 4) return -1;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(recordFormatGet(*file, 0, 4)));
}

bool PlaybackRecordFormat::isPlainFile(const std::string& path) {
    std::error_code ec;
    // A link in a lesson's folder may point anywhere: only the folder's own files count.
    return !path.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}

// A file larger than the cap gives none, not its first part.
std::optional<std::string> PlaybackRecordFormat::readFile(const std::string& path, std::uint64_t cap) {
    if (path.empty()) return std::nullopt;
    if (!isPlainFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string out;
    char buffer[64 * 1024];
    // Read to the end rather than trusting a size taken before: the file may grow meanwhile.
    while (in) {
        in.read(buffer, sizeof buffer);
        const auto got = static_cast<std::uint64_t>(in.gcount());
        if (out.size() + got > cap) return std::nullopt;
        // The last read usually comes up short and ends the loop, yet its bytes still count, so
        // they are appended before the stream is tested again.
        out.append(buffer, static_cast<std::size_t>(got));
    }
    if (in.bad()) return std::nullopt;
    return out;
}

std::optional<std::string> PlaybackRecordFormat::readRange(const std::string& path, std::uint64_t offset,
                                                           std::uint64_t size, std::uint64_t cap) {
    if (path.empty() || size > cap || offset > static_cast<std::uint64_t>(INT64_MAX) - size) return std::nullopt;
    // O_NOFOLLOW refuses a link as the last path component, and O_NONBLOCK keeps the open from
    // waiting on a pipe. The type and size are then checked on the open descriptor, so they
    // describe the very file being read.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    std::optional<std::string> out;
    // The range must lie inside a plain file as it stands now: a range past its end is a
    // record whose body was never written.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && offset + size <= static_cast<std::uint64_t>(st.st_size)) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        std::size_t got = 0;
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. If
        // the file shrinks meanwhile, the count stays short and the result is none, never a
        // partial body.
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(offset + got));
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (got == bytes.size()) out = std::move(bytes);
    }
    ::close(fd);
    return out;
}

// Only ever shortens: a file already at or below the size is left alone and counts as success,
// since ftruncate would pad it with zeros. A missing file is not created and gives false.
bool PlaybackRecordFormat::cutPlainFile(const std::string& path, std::uint64_t size) {
    if (path.empty()) return false;
    int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok && static_cast<std::uint64_t>(st.st_size) > size) ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace kvr
