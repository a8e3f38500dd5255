#pragma once
// Warns a teacher when storage runs low (measured as BaseHelper::getFreeDiskSpace, free
// MB less a 200 MB reserve) and offers to clean the image cache.
//
// The alerts, the progress overlay, the toast and the image cache are reached through
// a presenter, so the widgets can be plugged in where they live; the defaults write a
// console line (alert, overlay, toast) or do nothing (cache).

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kvr {

struct FreespaceAlertButton {
    std::string title;
    bool isCancel = false;
    std::string colorHex;  // "" for the standard colour
    std::function<void()> action;
};

struct FreespaceAlert {
    int kind = 0;
    std::optional<std::string> title;
    std::string message;
    std::vector<FreespaceAlertButton> buttons;
    double width = 300;
};

struct FreespaceAlertPresenter {
    std::function<void(const FreespaceAlert& alert)> showAlert;
    // A spinner overlay the user cannot dismiss.
    std::function<void(const std::string& text)> showProgress;
    // Replaces the overlay.
    std::function<void(const std::string& text)> showToast;
    // Empties the disk part of the image cache; may return before it is done.
    std::function<void()> clearImageDiskCache;
};

class FreespaceAlertViewHelper {
public:
    FreespaceAlertViewHelper() = delete;

    static constexpr float kLowSpace = 400;
    static constexpr float kTooLittleSpace = 200;
    static constexpr const char* kClearCacheNotification = "cn.brelo.clearCache";
    static constexpr const char* kThemeColorHex = "e47f11";

    // Unset members keep their defaults.
    static void setPresenter(FreespaceAlertPresenter presenter);

    // Above 400 nothing; 200 to 400 kind 1; below 200 kind 2.
    static void checkFreeSpace();
    // Kinds 1, 2 and 3; any other shows nothing.
    static void showAlertViewType(int kind);
    static void cleanCache();
};

}  // namespace kvr
