#pragma once
// Shared small helpers: the stable device identifier, new identifiers, validators,
// plain user-defaults access and two run-once throttles kept in user defaults.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "Platform/UI/AttributedString.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Geometry.h"

namespace kvr {

struct RVStaticHelper {
    // Kept in the secure store under this service name.
    static constexpr const char* kUDIDService = "cn.brel.app.uuid";
    // User-defaults key prefix of both throttles.
    static constexpr const char* kInvokeOncePrefix = "com.marloph.invokeOnceOverTimeWithSeconds_";

    static std::string getUDID();
    static std::string appleIFV();
    static std::string randomUUID();
    // Adds an item (account = key) holding the text; an existing item is kept.
    static void setValueForKeyInService(const std::string& value, const std::string& key, const std::string& service);
    static std::string getAppVersion();

    static std::uint32_t stringToHex(const std::string& text);
    static bool isValidateTelNumber(const std::string& text);
    // The "tel://" address to dial for a number a server handed over: every "-" is dropped
    // and what is left must pass isValidateTelNumber; nullopt otherwise (a plus or a space
    // included), so that nothing but the number as written ever reaches the address.
    static std::optional<std::string> telURLOfNumber(const std::string& number);
    static bool isValidEmail(const std::string& text);
    static bool isValidateHttp(const std::string& text);
    // Empty once spaces and tabs are trimmed (line ends count as content).
    static bool isEmpty(const std::string& text);

    // JSON null when absent.
    static nlohmann::json userDefaultWithKey(const std::string& key);
    static void saveValueWithDefaultKey(const nlohmann::json& value, const std::string& key);

    // Runs `block` when the previous call for `key` lies more than `seconds` back (or
    // there was none); every call renews the stored time.
    static void invokeOnceOverWithKeyTimeWithSecondsBlock(const std::string& key, std::int32_t seconds,
                                                         const std::function<void()>& block);
    // Runs `block` on the first call of each calendar day (device time zone).
    static void invokeEveryDayWithKeyBlock(const std::string& key, const std::function<void()>& block);
    static void clearInvokeOnceOverWithKey(const std::string& key);

    // Forgets the identifier cached for this process (as a new launch would).
    static void resetCachedUDID();

    // Text measuring and screen facts.
    static ui::Float heightOfTextFontLineBreakModeWidth(const std::string& text, const ui::FontPtr& font,
                                                        ui::LineBreakMode mode, ui::Float width);
    static ui::Float widthOfTextFontLineBreakModeHeight(const std::string& text, const ui::FontPtr& font,
                                                        ui::LineBreakMode mode, ui::Float height);
    static ui::Size winSize();
    static ui::Point screenCenter();
    // Ends editing in the key window, so the keyboard goes down.
    static void hideKeyboard();
};

}  // namespace kvr
