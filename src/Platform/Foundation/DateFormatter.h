#pragma once
// Date texts through ICU patterns ("yyyy-MM-dd HH:mm:ss.SSS"). An empty zone id
// means the device zone, an empty locale id the device locale.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Date.h"

namespace pf {

class DateFormatter {
public:
    static std::string format(const Date& date, const std::string& pattern, const std::string& timeZoneId = "",
                              const std::string& localeId = "");
    // The whole text must match the pattern; nullopt otherwise.
    static std::optional<Date> parse(const std::string& text, const std::string& pattern,
                                     const std::string& timeZoneId = "", const std::string& localeId = "");

    // Builds the formatters of these patterns (device zone and locale) on a worker for the
    // calling thread, which takes each on its first use instead of building it: a use
    // while one is being built waits for it, one not yet begun builds its own. One
    // preparation at a time; a second call while one is open does nothing.
    static void prepareForThisThread(std::vector<std::string> patterns);

    // The locale's best pattern for a skeleton such as "j" (its hour pattern) or "MMMd".
    static std::string dateFormatFromTemplate(const std::string& skeleton, const std::string& localeId = "");

    // The object form, for code that keeps a formatter with its settings.
    static std::shared_ptr<DateFormatter> create(const std::string& pattern = "", const std::string& timeZoneId = "",
                                                 const std::string& localeId = "");

    const std::string& dateFormat() const { return dateFormat_; }
    void setDateFormat(const std::string& pattern) { dateFormat_ = pattern; }
    const std::string& timeZoneId() const { return timeZoneId_; }
    void setTimeZoneId(const std::string& zoneId) { timeZoneId_ = zoneId; }
    const std::string& localeId() const { return localeId_; }
    void setLocaleId(const std::string& localeId) { localeId_ = localeId; }

    std::string stringFromDate(const Date& date) const { return format(date, dateFormat_, timeZoneId_, localeId_); }
    std::optional<Date> dateFromString(const std::string& text) const {
        return parse(text, dateFormat_, timeZoneId_, localeId_);
    }

private:
    std::string dateFormat_;
    std::string timeZoneId_;
    std::string localeId_;
};

}  // namespace pf
