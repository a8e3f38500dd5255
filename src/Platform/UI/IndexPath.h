#pragma once
// A row (or item) in a section of a table or collection view.

#include <compare>

namespace ui {

struct IndexPath {
    long section = 0;
    long row = 0;

    static IndexPath indexPathForRowInSection(long row, long section) { return {section, row}; }
    static IndexPath indexPathForItemInSection(long item, long section) { return {section, item}; }
    // Collection views call the row an item.
    long item() const { return row; }

    auto operator<=>(const IndexPath&) const = default;
    bool operator==(const IndexPath&) const = default;
};

}  // namespace ui
