#include "PublicUIClass/Lists/NSStringPinyin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

constexpr char16_t kFirstHan = 0x4E00;
constexpr char16_t kLastHan = 0x9FA6;

// Initials found through the transliterator, filled as characters are first asked for;
// 0 means not looked up yet.
std::array<std::atomic<char>, kLastHan - kFirstHan + 1>& initialsTable() {
    static std::array<std::atomic<char>, kLastHan - kFirstHan + 1> table{};
    return table;
}

// The characters of the range the transliterator has no reading for (units of measure
// read as their Chinese prefix, and a few rare ones), with the initial of their reading:
// the pinyin collation's where it has them, the reading of their sound otherwise.
constexpr std::pair<char16_t, char> kUntransliterated[] = {
    {0x5159, 'S'},  // 兙 shíkè, decagram
    {0x5161, 'B'},  // 兡 bǎikè, hectogram
    {0x55E7, 'J'},  // 嗧 jiālún, gallon
    {0x685B, 'L'},  // 桛 lòng, a reel
    {0x70EA, 'G'},  // 烪 guān
    {0x74E7, 'S'},  // 瓧 shíwǎ
    {0x74F0, 'F'},  // 瓰 fēnwǎ
    {0x74F1, 'M'},  // 瓱 máowǎ
    {0x74FC, 'L'},  // 瓼 lǐ
    {0x7505, 'L'},  // 甅 líwǎ
    {0x9FA6, 'C'},  // 龦 cháng
};

char initialFromTransliterator(char16_t unit) {
    std::string latin = pf::Text::pinyin(pf::Text::fromUTF16(std::u16string_view(&unit, 1)));
    for (char c : latin) {
        if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return c;
        if (c != ' ') break;
    }
    for (const auto& [known, initial] : kUntransliterated)
        if (known == unit) return initial;
    return '#';
}

int compareUnits(const std::u16string& a, const std::u16string& b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        auto ka = static_cast<signed char>(NSStringPinyin::letterForCodeUnit(a[i]));
        auto kb = static_cast<signed char>(NSStringPinyin::letterForCodeUnit(b[i]));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

char NSStringPinyin::letterForCodeUnit(char16_t c) {
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')) return static_cast<char>(c);
    if (c < kFirstHan || c > kLastHan) return '#';
    auto& slot = initialsTable()[c - kFirstHan];
    char known = slot.load(std::memory_order_relaxed);
    if (known != 0) return known;
    char found = initialFromTransliterator(c);
    slot.store(found, std::memory_order_relaxed);
    return found;
}

char NSStringPinyin::letterPinyinAtIndex(std::string_view text, std::size_t index) {
    std::u16string units = pf::Text::toUTF16(text);
    if (index >= units.size()) return '#';
    return letterForCodeUnit(units[index]);
}

char NSStringPinyin::firstLetter(std::string_view text) { return letterPinyinAtIndex(text, 0); }

int NSStringPinyin::pinyinCompareTo(std::string_view a, std::string_view b) {
    return compareUnits(pf::Text::toUTF16(a), pf::Text::toUTF16(b));
}

std::vector<std::pair<char, std::vector<std::string>>> NSStringPinyin::groupedByFirstLetter(
    const std::vector<std::string>& texts) {
    // Convert once; the sort compares each text many times.
    std::vector<std::pair<std::u16string, const std::string*>> keyed;
    keyed.reserve(texts.size());
    for (const auto& text : texts) keyed.emplace_back(pf::Text::toUTF16(text), &text);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return compareUnits(x.first, y.first) < 0; });

    std::vector<std::pair<char, std::vector<std::string>>> groups;
    for (const auto& [units, text] : keyed) {
        char key = units.empty() ? '#' : letterForCodeUnit(units[0]);
        if (groups.empty() || groups.back().first != key) groups.emplace_back(key, std::vector<std::string>{});
        groups.back().second.push_back(*text);
    }
    return groups;
}

}  // namespace kvr
