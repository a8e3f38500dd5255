#include "RVUtils/NSCategory/NSDateFormatterCategory.h"

#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

namespace kvr {

std::shared_ptr<pf::DateFormatter> NSDateFormatterCategory::dateFormatter() {
    return pf::DateFormatter::create("", pf::TimeZone::deviceZoneId(), pf::Locale::deviceLocaleId());
}

std::shared_ptr<pf::DateFormatter> NSDateFormatterCategory::dateFormatterWithFormat(const std::string& pattern) {
    auto formatter = dateFormatter();
    formatter->setDateFormat(pattern);
    return formatter;
}

std::shared_ptr<pf::DateFormatter> NSDateFormatterCategory::defaultDateFormatter() {
    return dateFormatterWithFormat("yyyy-MM-dd HH:mm:ss");
}

}  // namespace kvr
