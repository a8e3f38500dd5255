/*
 * Converts between bytes and Base64 text with one encoder and two decoders. The encoder takes the
 * alphabet as a string, and the decoders look characters up in 256-entry tables built from the
 * same strings at compile time, so both directions agree. The public strict calls differ just in
 * the table and flags they pass to a shared decoder, whereas the tolerant one has its own loop
 * that skips what it does not know.
 */
#include "Platform/Foundation/Base64.h"

#include <array>

namespace pf {

namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// The markers are negative because symbols have the values 0 to 63; a single "v < 0" test then
// catches whatever is not a symbol.
constexpr std::int8_t kInvalid = -1;
constexpr std::int8_t kPad = -2;
constexpr std::int8_t kSpace = -3;

using Table = std::array<std::int8_t, 256>;

constexpr Table makeTable(const char* alphabet) {
    Table t{};
    // Zero is the value of "A", so slots must be marked invalid explicitly rather than left
    // zeroed.
    for (auto& v : t) v = kInvalid;
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    t[static_cast<unsigned char>('=')] = kPad;
    for (unsigned char c : {' ', '\t', '\r', '\n', '\v', '\f'}) t[c] = kSpace;
    return t;
}

constexpr Table kStandardTable = makeTable(kStandard);
constexpr Table kUrlSafeTable = makeTable(kUrlSafe);

std::string encodeWith(const char* alphabet, const void* data, std::size_t size, bool pad,
                       std::size_t lineLength) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    std::string out;
    // Four symbols for each started group of three bytes: 10 bytes need 12 / 3 * 4 = 16. The
    // second term makes room for line breaks.
    out.reserve((size + 2) / 3 * 4 + (lineLength ? size / lineLength + 2 : 0));
    std::size_t column = 0;
    // Breaks fall between groups, never inside one. With a lineLength of 10 the column goes 4, 8,
    // 12, and the break comes after 12 symbols.
    auto groupDone = [&] {
        if (lineLength == 0) return;
        column += 4;
        if (column >= lineLength) {
            out.push_back('\n');
            column = 0;
        }
    };
    std::size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        // Three bytes form 24 bits, read back as four 6-bit values: "Man" is 0x4D616E, which
        // splits into 19, 22, 5, 46 and gives "TWFu".
        const std::uint32_t v = (std::uint32_t(p[i]) << 16) | (std::uint32_t(p[i + 1]) << 8) | p[i + 2];
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        out.push_back(alphabet[(v >> 6) & 63]);
        out.push_back(alphabet[v & 63]);
        groupDone();
    }
    const std::size_t rest = size - i;
    if (rest > 0) {
        // Missing bytes count as zero bits: "M" gives 19 and 16, so "TQ==", and "Ma" gives 19, 22,
        // 4, so "TWE=".
        std::uint32_t v = std::uint32_t(p[i]) << 16;
        if (rest == 2) v |= std::uint32_t(p[i + 1]) << 8;
        out.push_back(alphabet[(v >> 18) & 63]);
        out.push_back(alphabet[(v >> 12) & 63]);
        if (rest == 2) out.push_back(alphabet[(v >> 6) & 63]);
        if (pad) out.append(rest == 1 ? "==" : "=");
        groupDone();
    }
    return out;
}

// Shared by the strict decoders. `padRequired`: the symbol count (with "=") must be a
// multiple of four; otherwise "=" is optional but still only allowed at the end.
std::optional<Base64::Bytes> decodeWith(const Table& table, std::string_view text, bool padRequired,
                                        bool skipSpace) {
    Base64::Bytes out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t acc = 0;
    int count = 0;       // symbols in the current group
    int pads = 0;        // "=" seen
    for (unsigned char c : text) {
        const std::int8_t v = table[c];
        // When spaces are not skipped, their negative marker fails the test for symbols below.
        if (v == kSpace && skipSpace) continue;
        // Just counted here; whether the number fits is settled after the loop, once the size of
        // the last group is known.
        if (v == kPad) {
            ++pads;
            continue;
        }
        if (v < 0) return std::nullopt;
        if (pads > 0) return std::nullopt;  // data after padding
        acc = (acc << 6) | std::uint32_t(v);
        if (++count == 4) {
            out.push_back(std::uint8_t(acc >> 16));
            out.push_back(std::uint8_t(acc >> 8));
            out.push_back(std::uint8_t(acc));
            acc = 0;
            count = 0;
        }
    }
    // One symbol holds 6 bits, too few for a byte.
    if (count == 1) return std::nullopt;
    // With padding required, "TQ==" passes (2 + 2), while "TQ", "TQ=" and "TWFu=" fail. In the
    // optional case "TQ" passes too, but any "=" present must still complete the group.
    if (padRequired) {
        if (count == 0 && pads != 0) return std::nullopt;
        if (count != 0 && count + pads != 4) return std::nullopt;
    } else if (pads > 0 && (count == 0 || count + pads != 4)) {
        return std::nullopt;
    }
    // Two symbols hold 12 bits, of which the top 8 are data: "TQ" is 1232, and 1232 >> 4 is 77,
    // "M". Three hold 18 bits, giving two bytes and 2 spare bits.
    if (count == 2) {
        out.push_back(std::uint8_t(acc >> 4));
    } else if (count == 3) {
        out.push_back(std::uint8_t(acc >> 10));
        out.push_back(std::uint8_t(acc >> 2));
    }
    return out;
}

}  // namespace

std::string Base64::encode(const void* data, std::size_t size) {
    return encodeWith(kStandard, data, size, true, 0);
}

std::string Base64::encodeWithLineLength(const void* data, std::size_t size, std::size_t lineLength) {
    return encodeWith(kStandard, data, size, true, lineLength);
}

std::optional<Base64::Bytes> Base64::decode(std::string_view text) {
    return decodeWith(kStandardTable, text, true, true);
}

std::optional<std::string> Base64::decodeToString(std::string_view text) {
    auto bytes = decode(text);
    // Empty text is valid and gives an empty string, so callers must test the optional and not the
    // length.
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::string Base64::encodeUrlSafe(const void* data, std::size_t size, bool pad) {
    return encodeWith(kUrlSafe, data, size, pad, 0);
}

std::optional<Base64::Bytes> Base64::decodeUrlSafe(std::string_view text) {
    return decodeWith(kUrlSafeTable, text, false, false);
}

Base64::Bytes Base64::decodeTolerant(std::string_view text) {
    Bytes out;
    // A separate pass, because a non-ASCII byte at the very end must still void the whole result.
    for (unsigned char c : text)
        if (c >= 0x80) return out;
    out.reserve(text.size() / 4 * 3 + 3);
    std::uint32_t acc = 0;
    int count = 0;
    for (unsigned char c : text) {
        const std::int8_t v = kStandardTable[c];
        // Must come before the "v < 0" test, which would otherwise skip "=" like any unknown
        // character.
        if (v == kPad) {
            // A lone value before "=" carries less than a byte: it yields nothing.
            if (count == 2) {
                out.push_back(std::uint8_t(acc >> 4));
            } else if (count == 3) {
                out.push_back(std::uint8_t(acc >> 10));
                out.push_back(std::uint8_t(acc >> 2));
            }
            return out;
        }
        if (v < 0) continue;
        acc = (acc << 6) | std::uint32_t(v);
        if (++count == 4) {
            out.push_back(std::uint8_t(acc >> 16));
            out.push_back(std::uint8_t(acc >> 8));
            out.push_back(std::uint8_t(acc));
            acc = 0;
            count = 0;
        }
    }
    // Symbols left in acc are dropped: "TQ" gives nothing here, though "TQ==" gives "M".
    return out;
}

}  // namespace pf
