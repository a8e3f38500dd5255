/*
 * Keeps a recency list and a hash index into it in step under one mutex. A hit or an insert moves
 * the entry to the front, and an insert of a new key into a full cache drops the entry at the
 * back.
 */
#include "Platform/UI/TextMeasureCache.h"

namespace ui {

std::optional<TextMeasure> TextMeasureCache::find(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = index_.find(key);
    if (it == index_.end()) return std::nullopt;
    // Splicing relinks the node without copying it, so the iterators held in the index stay valid.
    order_.splice(order_.begin(), order_, it->second);
    return it->second->second;
}

void TextMeasureCache::insert(const std::string& key, const TextMeasure& measure) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (capacity_ == 0) return;
    auto it = index_.find(key);
    if (it != index_.end()) {
        it->second->second = measure;
        order_.splice(order_.begin(), order_, it->second);
        return;
    }
    if (order_.size() >= capacity_) {
        // The index entry goes first, because its key is read from the list node that pop_back
        // destroys.
        index_.erase(order_.back().first);
        order_.pop_back();
    }
    order_.emplace_front(key, measure);
    index_.emplace(order_.front().first, order_.begin());
}

void TextMeasureCache::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    index_.clear();
    order_.clear();
}

std::size_t TextMeasureCache::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return order_.size();
}

TextMeasureCache& TextMeasureCache::shared() {
    // A chat list of a couple of thousand rows stays measured.
    static auto* cache = new TextMeasureCache(4096);
    return *cache;
}

}  // namespace ui
