#pragma once
// What the process entry tells the window shell: which device to stand in for and whether
// to stay headless, and how big the desktop window comes out.

#include <optional>
#include <string>
#include <vector>

#include "Platform/UI/Geometry.h"

namespace ui {

enum class ShellDevice { Phone, PhoneLarge, Pad };

struct ShellOptions {
    ShellDevice device = ShellDevice::Phone;
    // No window even when a display is there.
    bool headless = false;
    // Links the app is opened with, as another app opens it (a payment's return link): the
    // entry hands each to the app once it has launched (ui::ExternalURL).
    std::vector<std::string> openURLs;
};

// The longest link "--open-url" takes.
constexpr std::size_t kMaxOpenURLLength = 4096;

// Reads "--device phone|phone-large|pad" (or "--device=pad"), "--headless" and
// "--open-url LINK" (or "--open-url=LINK", any number); other arguments belong to the
// entry and are passed over. Nullopt, with the reason in `error`, for a device name it
// does not know, a "--device" or "--open-url" without a value, or a link that is longer
// than kMaxOpenURLLength or holds control characters.
std::optional<ShellOptions> parseShellOptions(const std::vector<std::string>& args, std::string* error = nullptr);

// The screen in points (portrait), its scale and idiom, as the phone or pad reports them.
Size screenSizeForDevice(ShellDevice device);
// Sets ui::Screen and the device idiom to the device's.
void configureScreenForDevice(ShellDevice device);

// Pixels per point of the desktop window: the largest step of a quarter, at most 2, at
// which `screenPoints` fits into `usablePixels` (less room for the window's title bar);
// a quarter when nothing fits.
Float chooseWindowScale(Size screenPoints, Size usablePixels);

}  // namespace ui
