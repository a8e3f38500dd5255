#pragma once
// Base of the table-access classes: class operations only, no state.

#include <optional>
#include <string>

namespace kvr {

class DataAdapter {
public:
    DataAdapter() = delete;
    // Empties the adapter's table; the base has no table.
    static void cleanTableData() {}

protected:
    // Absent, empty, or only white space and line ends.
    static bool isNullOrEmpty(const std::optional<std::string>& text);
};

}  // namespace kvr
