#pragma once
// One-letter index keys of texts and their order: ASCII letters and digits are their own
// key, a Han character of U+4E00..U+9FA6 the upper-case initial of its pinyin reading,
// anything else "#". Positions count UTF-16 code units.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kvr {

struct NSStringPinyin {
    // The key of the code unit at `index`; '#' past the end.
    static char letterPinyinAtIndex(std::string_view text, std::size_t index);
    static char firstLetter(std::string_view text);
    // -1, 0 or +1 by the keys position by position, then by length.
    static int pinyinCompareTo(std::string_view a, std::string_view b);

    // Texts grouped by their first key, groups in key order, each group sorted by
    // pinyinCompareTo (stable, so equal keys keep their given order).
    static std::vector<std::pair<char, std::vector<std::string>>> groupedByFirstLetter(
        const std::vector<std::string>& texts);

    // The key of one UTF-16 code unit.
    static char letterForCodeUnit(char16_t unit);
};

}  // namespace kvr
