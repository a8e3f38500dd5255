#pragma once
// Locales by ICU id ("zh_CN", "en_US"). The device locale is a process setting so
// tests can pin it.

#include <string>

namespace pf {

class Locale {
public:
    // The device locale (the system's own unless set).
    static std::string deviceLocaleId();
    // "" restores the system's locale.
    static void setDeviceLocaleId(const std::string& localeId);
    // Resolves "" to the device locale.
    static std::string resolve(const std::string& localeId);
    // The language part: "zh" of "zh_Hans_CN".
    static std::string languageCode(const std::string& localeId = "");
    // The region part: "CN" of "zh_Hans_CN"; "" when none.
    static std::string countryCode(const std::string& localeId = "");
    // Preferred languages of the device, first the device's ("zh-Hans-CN" style).
    static std::string preferredLanguage();
};

class LocaleScope {
public:
    explicit LocaleScope(const std::string& localeId);
    ~LocaleScope();
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    std::string previous_;
};

}  // namespace pf
