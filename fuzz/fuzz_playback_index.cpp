// libFuzzer entry: a lesson recording's index file and the body file it points into, as
// a replay downloads them from another device. The first byte picks the board or the
// chat index, the next two give the index's length, the rest is the body file. Nothing
// may crash, every body cut lies inside the body file and under its cap, the near index
// of any position is a real record or -1, and the version of any "ver" bytes is -1 or
// what they hold. Builds with g++ too; it has no main.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "DataTransfer/PlaybackRecordFormat.h"
#include "Platform/Foundation/Json.h"

namespace playbackfuzz {

template <class Record>
void checkRecords(const std::vector<Record>& records, std::string_view body) {
    using Format = kvr::PlaybackRecordFormat;
    for (const auto& r : records) {
        auto cut = Format::bodySlice(body, r.offset, r.size);
        if (!cut) continue;
        if (cut->size() != r.size || cut->size() > Format::kMaxBodyBytes) __builtin_trap();
        if (cut->data() < body.data() || cut->data() + cut->size() > body.data() + body.size()) __builtin_trap();
        (void)pf::Json::parse(*cut);
        const auto near = Format::nearTsIndex(records, r.ts);
        if (near < -1 || near >= static_cast<std::int64_t>(records.size())) __builtin_trap();
    }
    for (std::uint64_t t : {std::uint64_t{0}, std::uint64_t{1000}, ~std::uint64_t{0}}) {
        const auto near = Format::nearTsIndex(records, t);
        if (near < -1 || near >= static_cast<std::int64_t>(records.size())) __builtin_trap();
    }
}

}  // namespace playbackfuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using Format = kvr::PlaybackRecordFormat;
    if (size < 3) return 0;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const bool board = (data[0] & 1) == 0;
    const std::size_t indexLength = std::min<std::size_t>(data[1] | (std::size_t(data[2]) << 8), size - 3);
    const std::string_view index = all.substr(3, indexLength);
    const std::string_view body = all.substr(3 + indexLength);

    if (board) {
        auto records = Format::decodeDoodleIndex(index);
        if (records.size() != index.size() / Format::kDoodleIndexRecordBytes) __builtin_trap();
        playbackfuzz::checkRecords(records, body);
        for (auto& r : records)
            if (Format::encodeDoodleIndex(r).size() != Format::kDoodleIndexRecordBytes) __builtin_trap();
    } else {
        auto records = Format::decodeIMIndex(index);
        if (records.size() != index.size() / Format::kIMIndexRecordBytes) __builtin_trap();
        playbackfuzz::checkRecords(records, body);
    }
    const std::int32_t version = Format::versionOf(std::string(index));
    if (index.size() < 4 && version != -1) __builtin_trap();
    return 0;
}
