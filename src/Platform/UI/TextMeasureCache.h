#pragma once
// Sizes of laid-out texts by what decides them, so that a text measured again is not laid
// out again. Bounded (the least recently used goes first) and safe from any thread.

#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/UI/Geometry.h"

namespace ui {

struct TextMeasure {
    Size used;
    Float firstBaseline = 0;  // of the first visible line; 0 without lines
    std::size_t lines = 0, total = 0;
    bool truncated = false;
};

class TextMeasureCache {
public:
    explicit TextMeasureCache(std::size_t capacity) : capacity_(capacity) {}

    std::optional<TextMeasure> find(const std::string& key);
    void insert(const std::string& key, const TextMeasure& measure);
    void clear();
    std::size_t size() const;

    // The one every text layout uses.
    static TextMeasureCache& shared();

private:
    using Entry = std::pair<std::string, TextMeasure>;
    mutable std::mutex mutex_;
    std::size_t capacity_;
    std::list<Entry> order_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace ui
