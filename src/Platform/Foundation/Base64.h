#pragma once
// Base64 (RFC 4648): standard and URL-safe alphabets, a strict and a tolerant decoder.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pf {

struct Base64 {
    using Bytes = std::vector<std::uint8_t>;

    // Standard alphabet ("+", "/"), "=" padded, no line breaks.
    static std::string encode(const void* data, std::size_t size);
    static std::string encode(const Bytes& data) { return encode(data.data(), data.size()); }
    static std::string encode(std::string_view text) { return encode(text.data(), text.size()); }
    // Standard encoding with a "\n" after each group of four symbols that brings the
    // running count to `lineLength` or beyond (after the last group too); 0: no breaks.
    static std::string encodeWithLineLength(const void* data, std::size_t size, std::size_t lineLength);

    // Strict standard decoding: white space is skipped, padding is required, any other
    // character outside the alphabet (or misplaced "=") gives no result.
    static std::optional<Bytes> decode(std::string_view text);
    static std::optional<std::string> decodeToString(std::string_view text);

    // URL-safe alphabet ("-", "_"). Encoding pads only when asked; decoding accepts
    // text with or without padding and fails on characters outside the alphabet.
    static std::string encodeUrlSafe(const void* data, std::size_t size, bool pad = false);
    static std::string encodeUrlSafe(const Bytes& data, bool pad = false) {
        return encodeUrlSafe(data.data(), data.size(), pad);
    }
    static std::optional<Bytes> decodeUrlSafe(std::string_view text);

    // Tolerant decoding: bytes outside the standard alphabet are skipped, "=" ends the
    // text (yielding the partial group), an incomplete group at the end is dropped.
    // Text that is not ASCII gives an empty buffer.
    static Bytes decodeTolerant(std::string_view text);
};

}  // namespace pf
