#include "Platform/Foundation/DateFormatter.h"

#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Locale.h"
#include "Platform/Foundation/TimeZone.h"

namespace pf {

namespace {

using FormatterKey = std::tuple<std::string, std::string, std::string>;

std::unique_ptr<icu::SimpleDateFormat> buildFormatter(const FormatterKey& key) {
    UErrorCode status = U_ZERO_ERROR;
    auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(std::get<0>(key)),
                                                             icu::Locale(std::get<2>(key).c_str()), status);
    if (U_FAILURE(status)) return nullptr;
    formatter->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(std::get<1>(key))));
    formatter->setLenient(false);
    return formatter;
}

// Formatters being built on a worker for one thread (the main thread, at launch). ICU
// formatters are not for concurrent use: each is handed over once built and then used by
// its owner only.
struct PreparedFormatters {
    std::mutex mutex;
    std::condition_variable built;
    std::thread::id owner;
    bool open = false;
    // Patterns of the device zone and locale, which the worker resolves too.
    std::deque<std::string> queued;       // not begun: the owner may take one over
    std::optional<std::string> building;  // on the worker now
    std::map<FormatterKey, std::unique_ptr<icu::SimpleDateFormat>> ready;

    static PreparedFormatters& shared() {
        static auto* prepared = new PreparedFormatters;  // outlives every thread
        return *prepared;
    }

    // The owner's prepared formatter of `key`, waited for while being built; null when
    // none was prepared (or it was queued only: the caller builds it).
    std::unique_ptr<icu::SimpleDateFormat> take(const FormatterKey& key) {
        std::unique_lock lock(mutex);
        if (!open || owner != std::this_thread::get_id()) return nullptr;
        built.wait(lock, [&] { return building != std::get<0>(key); });
        auto queuedAt = std::find(queued.begin(), queued.end(), std::get<0>(key));
        if (queuedAt != queued.end()) queued.erase(queuedAt);
        auto it = ready.find(key);
        if (it == ready.end()) return nullptr;
        auto formatter = std::move(it->second);
        ready.erase(it);
        return formatter;
    }

    void work() {
        std::unique_lock lock(mutex);
        while (!queued.empty()) {
            building = queued.front();
            queued.pop_front();
            lock.unlock();
            const FormatterKey key{*building, TimeZone::resolve(""), Locale::resolve("")};
            auto formatter = buildFormatter(key);
            if (formatter) {
                // The first format and parse build state of their own (the number parser).
                icu::UnicodeString text;
                formatter->format(0.0, text);
                icu::ParsePosition position(0);
                formatter->parse(text, position);
            }
            lock.lock();
            if (formatter) ready.emplace(key, std::move(formatter));
            building.reset();
            built.notify_all();
        }
    }
};

// ICU formatters are costly to build and not thread-safe: keep a few per thread.
icu::SimpleDateFormat* formatterFor(const std::string& pattern, const std::string& zoneId, const std::string& localeId) {
    thread_local std::map<FormatterKey, std::unique_ptr<icu::SimpleDateFormat>> cache;
    FormatterKey key{pattern, TimeZone::resolve(zoneId), Locale::resolve(localeId)};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    if (cache.size() > 64) cache.clear();

    auto formatter = PreparedFormatters::shared().take(key);
    if (!formatter) formatter = buildFormatter(key);
    if (!formatter) return nullptr;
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

void DateFormatter::prepareForThisThread(std::vector<std::string> patterns) {
    auto& prepared = PreparedFormatters::shared();
    {
        std::lock_guard lock(prepared.mutex);
        if (prepared.open) return;
        prepared.open = true;
        prepared.owner = std::this_thread::get_id();
        prepared.queued.assign(patterns.begin(), patterns.end());
    }
    DispatchQueue::global()->async([&prepared] { prepared.work(); });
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
