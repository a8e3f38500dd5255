#pragma once
// Base64 and JSON bytes of byte buffers.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace kvr {

struct NSDataBase64Additions {
    using Bytes = std::vector<std::uint8_t>;

    // The tolerant decoder: characters outside the alphabet are skipped, "=" ends the
    // text; text that is not ASCII gives an empty buffer.
    static Bytes dataWithBase64EncodedString(const std::string& text);
    static Bytes initWithBase64EncodedString(const std::string& text);

    // Standard Base64; with a non-zero line length a "\n" follows each group of four
    // that brings the line to that length or beyond (the text may end with one).
    static std::string base64EncodingWithLineLength(const Bytes& data, std::size_t lineLength);
    static std::string base64Encoding(const Bytes& data);

    // Pretty-printed JSON bytes; none for an object without entries (or no object).
    static std::optional<Bytes> serializationDataWithDic(const nlohmann::json& dict);
    // The object or array the bytes hold; none for no bytes or bytes that are not JSON.
    static std::optional<nlohmann::json> deserializeDicWithData(const std::optional<Bytes>& data);
};

}  // namespace kvr
