#include "Platform/Foundation/DateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <map>
#include <tuple>

#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

namespace pf {

namespace {

using Key = std::tuple<std::string, std::string, std::string>;

// ICU formatters are costly to build and not thread-safe: keep a few per thread.
icu::SimpleDateFormat* formatterFor(const std::string& pattern, const std::string& zoneId, const std::string& localeId) {
    thread_local std::map<Key, std::unique_ptr<icu::SimpleDateFormat>> cache;
    Key key{pattern, TimeZone::resolve(zoneId), Locale::resolve(localeId)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    if (cache.size() > 64) cache.clear();

    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern),
                                                             icu::Locale(std::get<2>(key).c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(std::get<1>(key))));
    formatter->setLenient(false);
    auto* raw = formatter.get();
    cache.emplace(std::move(key), std::move(formatter));
    return raw;
}

}  // namespace

std::string DateFormatter::format(const Date& date, const std::string& pattern, const std::string& timeZoneId,
                                  const std::string& localeId) {
    auto* formatter = formatterFor(pattern, timeZoneId, localeId);
    if (!formatter) return "";
    icu::UnicodeString out;
    formatter->format(static_cast<UDate>(date.timeIntervalSince1970 * 1000.0), out);
    std::string text;
    out.toUTF8String(text);
    return text;
}

std::optional<Date> DateFormatter::parse(const std::string& text, const std::string& pattern,
                                         const std::string& timeZoneId, const std::string& localeId) {
    if (text.empty() || pattern.empty()) return std::nullopt;
    auto* formatter = formatterFor(pattern, timeZoneId, localeId);
    if (!formatter) return std::nullopt;
    icu::UnicodeString input = icu::UnicodeString::fromUTF8(text);
    icu::ParsePosition position(0);
    UDate ms = formatter->parse(input, position);
    if (position.getErrorIndex() >= 0 || position.getIndex() != input.length()) return std::nullopt;
    return Date{ms / 1000.0};
}

std::string DateFormatter::dateFormatFromTemplate(const std::string& skeleton, const std::string& localeId) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(icu::Locale(Locale::resolve(localeId).c_str()), status));
    if (U_FAILURE(status) || !generator) return "";
    icu::UnicodeString pattern = generator->getBestPattern(icu::UnicodeString::fromUTF8(skeleton), status);
    if (U_FAILURE(status)) return "";
    std::string out;
    pattern.toUTF8String(out);
    return out;
}

std::shared_ptr<DateFormatter> DateFormatter::create(const std::string& pattern, const std::string& timeZoneId,
                                                     const std::string& localeId) {
    auto formatter = std::make_shared<DateFormatter>();
    formatter->dateFormat_ = pattern;
    formatter->timeZoneId_ = timeZoneId;
    formatter->localeId_ = localeId;
    return formatter;
}

}  // namespace pf
