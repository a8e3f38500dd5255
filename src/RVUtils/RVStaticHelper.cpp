#include "RVUtils/RVStaticHelper.h"

#include <cctype>
#include <cstdio>
#include <limits>
#include <mutex>
#include <memory>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "Platform/UI/Application.h"
#include "Platform/UI/Window.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/Regex.h"
#include "Platform/Foundation/SecureStore.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "RVUtils/RVKeyChainStore.h"

namespace kvr {
namespace {

std::mutex& udidMutex() {
    static std::mutex m;
    return m;
}

std::string& udidCache() {
    static std::string udid;
    return udid;
}

bool matchesWhole(const char* pattern, const std::string& text) {
    static std::mutex m;
    static std::unordered_map<std::string, std::shared_ptr<pf::Regex>> compiled;
    std::shared_ptr<pf::Regex> re;
    {
        std::lock_guard<std::mutex> lock(m);
        auto& slot = compiled[pattern];
        if (!slot) slot = pf::Regex::create(pattern);
        re = slot;
    }
    return re && re->matchesEntirely(text);
}

std::string throttleKey(const std::string& key) { return std::string(RVStaticHelper::kInvokeOncePrefix) + key; }

}  // namespace

std::string RVStaticHelper::getUDID() {
    std::lock_guard<std::mutex> lock(udidMutex());
    std::string& cached = udidCache();
    if (!cached.empty()) return cached;
    std::string udid;
    if (auto stored = RVKeyChainStore::load(kUDIDService); stored && stored->is_string()) {
        udid = stored->get<std::string>();
    }
    if (pf::Text::isBlank(udid)) {
        udid = appleIFV();
        // A device without a vendor identifier still needs a stable id of its own.
        if (pf::Text::isBlank(udid)) udid = randomUUID();
        RVKeyChainStore::saveData(kUDIDService, nlohmann::json(udid));
    }
    cached = udid;
    return cached;
}

std::string RVStaticHelper::appleIFV() { return pf::Device::identifierForVendor(); }

std::string RVStaticHelper::randomUUID() { return pf::Crypto::randomUuidString(); }

void RVStaticHelper::setValueForKeyInService(const std::string& value, const std::string& key,
                                             const std::string& service) {
    std::vector<std::uint8_t> bytes(value.begin(), value.end());
    pf::SecureStore::shared().addItem(service, key, bytes);
}

std::string RVStaticHelper::getAppVersion() { return pf::Device::appVersion(); }

std::uint32_t RVStaticHelper::stringToHex(const std::string& text) {
    if (text.empty()) return 0;
    std::size_t i = 0;
    if (text.size() > 1 && text[0] == '#') i = 1;
    // Scanned like a hexadecimal scanner: leading white space, an optional 0x, then digits.
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
        i += 2;
    }
    std::uint64_t value = 0;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])); ++i) {
        char c = text[i];
        int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::tolower(c) - 'a' + 10);
        value = value * 16 + static_cast<std::uint64_t>(digit);
        if (value > std::numeric_limits<std::uint32_t>::max()) return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(value);
}

bool RVStaticHelper::isValidateTelNumber(const std::string& text) { return matchesWhole("[0-9]{1,20}", text); }

std::optional<std::string> RVStaticHelper::telURLOfNumber(const std::string& number) {
    // Only the dashes go: a plus or a space left in makes no number at all, so a number
    // is dialled as written or not at all, never as another one.
    std::string digits;
    for (char c : number)
        if (c != '-') digits += c;
    if (!isValidateTelNumber(digits)) return std::nullopt;
    return "tel://" + digits;
}

bool RVStaticHelper::isValidEmail(const std::string& text) {
    return matchesWhole("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}", text);
}

bool RVStaticHelper::isValidateHttp(const std::string& text) {
    if (text.empty()) return false;
    return matchesWhole("^http[s]?://.+", pf::Text::lowercase(text));
}

bool RVStaticHelper::isEmpty(const std::string& text) { return pf::Text::trimWhitespace(text).empty(); }

nlohmann::json RVStaticHelper::userDefaultWithKey(const std::string& key) {
    return pf::UserDefaults::standardUserDefaults().objectForKey(key);
}

void RVStaticHelper::saveValueWithDefaultKey(const nlohmann::json& value, const std::string& key) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setObjectForKey(value, key);
    defaults.synchronize();
}

void RVStaticHelper::invokeOnceOverWithKeyTimeWithSecondsBlock(const std::string& key, std::int32_t seconds,
                                                               const std::function<void()>& block) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const std::string k = throttleKey(key);
    const pf::Date now = pf::Date::now();
    nlohmann::json stored = defaults.objectForKey(k);
    // The date is kept as seconds since 1970. Anything else there (the day throttle's
    // text under the same key) counts as no previous call.
    bool run = true;
    if (stored.is_number()) {
        pf::Date last{stored.get<double>()};
        run = now.timeIntervalSinceDate(last) > static_cast<double>(seconds);
    }
    if (run && block) block();
    defaults.setObjectForKey(nlohmann::json(now.timeIntervalSince1970), k);
}

void RVStaticHelper::invokeEveryDayWithKeyBlock(const std::string& key, const std::function<void()>& block) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    const std::string k = throttleKey(key);
    const std::string today = pf::DateFormatter::format(pf::Date::now(), "yyyy-MM-dd");
    nlohmann::json stored = defaults.objectForKey(k);
    bool run = stored.is_null() ||
               (stored.is_string() && (pf::Text::isBlank(stored.get<std::string>()) || stored.get<std::string>() != today));
    if (run && block) block();
    defaults.setObjectForKey(nlohmann::json(today), k);
}

void RVStaticHelper::clearInvokeOnceOverWithKey(const std::string& key) {
    pf::UserDefaults::standardUserDefaults().removeObjectForKey(throttleKey(key));
}

void RVStaticHelper::resetCachedUDID() {
    std::lock_guard<std::mutex> lock(udidMutex());
    udidCache().clear();
}

}  // namespace kvr

#include "Platform/UI/Screen.h"
#include "Platform/UI/TextLayout.h"

namespace kvr {
namespace {
ui::Size measure(const std::string& text, const ui::FontPtr& font, ui::LineBreakMode mode, ui::Size box) {
    ui::TextAttributes attributes;
    attributes.font = font;
    ui::ParagraphStyle style;
    style.lineBreakMode = mode;
    attributes.paragraphStyle = style;
    return ui::TextLayout::boundingRectWithSizeOptionsAttributes(text, box, ui::StringDrawingUsesLineFragmentOrigin,
                                                                 attributes)
        .size;
}
}  // namespace

ui::Float RVStaticHelper::heightOfTextFontLineBreakModeWidth(const std::string& text, const ui::FontPtr& font,
                                                             ui::LineBreakMode mode, ui::Float width) {
    return measure(text, font, mode, {width, 9999}).height;
}

ui::Float RVStaticHelper::widthOfTextFontLineBreakModeHeight(const std::string& text, const ui::FontPtr& font,
                                                             ui::LineBreakMode mode, ui::Float height) {
    return measure(text, font, mode, {9999, height}).width;
}

ui::Size RVStaticHelper::winSize() { return ui::Screen::mainScreen().bounds().size; }

ui::Point RVStaticHelper::screenCenter() {
    ui::Size s = winSize();
    return {s.width / 2, s.height / 2};
}

void RVStaticHelper::hideKeyboard() {
    if (auto window = ui::Application::shared().keyWindow()) window->endEditing(true);
}

}  // namespace kvr
