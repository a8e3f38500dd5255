#include "Platform/Foundation/Locale.h"

#include <unicode/locid.h>

#include <mutex>

namespace pf {

namespace {
std::mutex& localeMutex() {
    static std::mutex m;
    return m;
}
std::string& localeOverride() {
    static std::string id;
    return id;
}
}  // namespace

std::string Locale::deviceLocaleId() {
    {
        std::lock_guard<std::mutex> lock(localeMutex());
        if (!localeOverride().empty()) return localeOverride();
    }
    static const std::string system = [] {
        std::string id = icu::Locale::getDefault().getName();
        // The POSIX "C" locale carries no language; treat it as US English.
        if (id.empty() || id == "c" || id == "en_US_POSIX") id = "en_US";
        return id;
    }();
    return system;
}

void Locale::setDeviceLocaleId(const std::string& localeId) {
    std::lock_guard<std::mutex> lock(localeMutex());
    localeOverride() = localeId;
}

std::string Locale::resolve(const std::string& localeId) { return localeId.empty() ? deviceLocaleId() : localeId; }

std::string Locale::languageCode(const std::string& localeId) {
    icu::Locale locale(resolve(localeId).c_str());
    return locale.getLanguage();
}

std::string Locale::countryCode(const std::string& localeId) {
    icu::Locale locale(resolve(localeId).c_str());
    return locale.getCountry();
}

std::string Locale::preferredLanguage() {
    icu::Locale locale(deviceLocaleId().c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::string tag = locale.toLanguageTag<std::string>(status);
    if (U_FAILURE(status) || tag.empty()) return "en";
    return tag;
}

LocaleScope::LocaleScope(const std::string& localeId) {
    {
        std::lock_guard<std::mutex> lock(localeMutex());
        previous_ = localeOverride();
    }
    Locale::setDeviceLocaleId(localeId);
}

LocaleScope::~LocaleScope() { Locale::setDeviceLocaleId(previous_); }

}  // namespace pf
