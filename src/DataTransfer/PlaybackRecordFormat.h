#pragma once
// The bytes of a lesson recording: the board index (28-byte records), the chat index
// (24-byte records), the bodies they point into and the version file. Little-endian, no
// header, no padding. Files come from other devices (downloaded replays), so every read
// is bounded: index and body files over their caps read as missing, and a record whose
// body range lies outside its body file, or is larger than one command may be, gives no
// body.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvr {

struct PlaybackDoodleIndexRecord {
    std::uint64_t ts = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    std::uint16_t pageId = 0;
    std::uint16_t cmdType = 0;
};

struct PlaybackIMIndexRecord {
    std::uint64_t ts = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

struct PlaybackRecordFormat {
    using Bytes = std::vector<std::uint8_t>;

    static constexpr std::size_t kDoodleIndexRecordBytes = 28;
    static constexpr std::size_t kIMIndexRecordBytes = 24;
    static constexpr std::int32_t kVersion = 2;
    static constexpr std::int32_t kMinReadableVersion = 2;
    static constexpr std::int32_t kMaxReadableVersion = 99;
    // One body is one command envelope or chat line; those are capped at 4 MiB on the wire.
    static constexpr std::uint64_t kMaxBodyBytes = 4u << 20;
    // A long lesson's files stay far below these.
    static constexpr std::uint64_t kMaxIndexFileBytes = 64u << 20;
    static constexpr std::uint64_t kMaxBodyFileBytes = 512u << 20;

    static Bytes encodeDoodleIndex(const PlaybackDoodleIndexRecord& record);
    static Bytes encodeIMIndex(const PlaybackIMIndexRecord& record);
    // Whole records from offset 0; a partial record at the end is ignored.
    static std::vector<PlaybackDoodleIndexRecord> decodeDoodleIndex(std::string_view bytes);
    static std::vector<PlaybackIMIndexRecord> decodeIMIndex(std::string_view bytes);

    // `size` bytes at `offset` of the body file; none when the range is not inside it
    // or is over kMaxBodyBytes.
    static std::optional<std::string_view> bodySlice(std::string_view file, std::uint64_t offset,
                                                     std::uint64_t size);

    static Bytes encodeVersion(std::int32_t version);
    // The version a "ver" file holds; -1 for a missing file or one shorter than 4 bytes.
    static std::int32_t versionOf(const std::optional<std::string>& file);
    static bool isReadableVersion(std::int32_t version) {
        return version >= kMinReadableVersion && version <= kMaxReadableVersion;
    }

    // A file of the folder's own: not missing, not a directory, not a link.
    static bool isPlainFile(const std::string& path);
    // A whole file of at most `cap` bytes; none when it is missing, unreadable, larger or
    // not a plain file (a directory or a link).
    static std::optional<std::string> readFile(const std::string& path, std::uint64_t cap);

    // `size` bytes at `offset` of a plain file (not a link); none when the range is not
    // all inside it or is over `cap`. A replay reads page bodies so, never a whole file.
    static std::optional<std::string> readRange(const std::string& path, std::uint64_t offset, std::uint64_t size,
                                                std::uint64_t cap);

    // Cuts a plain file (not a link) longer than `size` back to it; false when it is not
    // one or the cut failed.
    static bool cutPlainFile(const std::string& path, std::uint64_t size);
    // The bytes of the whole records at the start of an index of `size` bytes.
    static std::uint64_t wholeRecordsSize(std::uint64_t size, std::size_t recordBytes) {
        return size - size % recordBytes;
    }

    // The records a replay plays, in time order: one at a negative time (another device's
    // broken clock) is dropped, and one out of order is moved to its time, so a single bad
    // record cannot mislead the search over all the others. Records of one time keep
    // their order.
    template <class Record>
    static std::vector<Record> orderedByTime(std::vector<Record> records) {
        std::erase_if(records, [](const Record& r) { return static_cast<std::int64_t>(r.ts) < 0; });
        std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.ts < b.ts; });
        return records;
    }

    // The index of the newest record at or before t in records ordered by ts (one with ts
    // equal to t when the search meets it), -1 when every record is later, the last index
    // when t is past the end; -1 for no records. ts and t compare as signed numbers.
    template <class Record>
    static std::int64_t nearTsIndex(const std::vector<Record>& records, std::uint64_t t) {
        if (records.empty()) return -1;
        const auto at = [&](std::int64_t i) { return static_cast<std::int64_t>(records[static_cast<std::size_t>(i)].ts); };
        const auto target = static_cast<std::int64_t>(t);
        std::int64_t low = 0, high = static_cast<std::int64_t>(records.size()) - 1;
        if (target == at(low)) return low;
        if (target == at(high)) return high;
        if (target < at(0)) return -1;
        std::int64_t mid = 0;
        while (true) {
            mid = low + (high - low + 1) / 2;
            if (low >= high) break;
            if (at(mid) == target) return mid;
            if (at(mid) < target)
                low = mid;
            else
                high = mid - 1;
        }
        return mid;
    }
};

}  // namespace kvr
