#pragma once
// Formatter factories: each call gives a new formatter in the device locale and zone.

#include <memory>
#include <string>

#include "Platform/Foundation/DateFormatter.h"

namespace kvr {

struct NSDateFormatterCategory {
    static std::shared_ptr<pf::DateFormatter> dateFormatter();
    static std::shared_ptr<pf::DateFormatter> dateFormatterWithFormat(const std::string& pattern);
    static std::shared_ptr<pf::DateFormatter> defaultDateFormatter();
};

}  // namespace kvr
