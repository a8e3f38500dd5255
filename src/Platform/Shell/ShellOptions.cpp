/*
 * Turns command-line arguments into a device, a headless flag and links, and turns a device into
 * screen settings and a window scale. Parsing touches nothing outside its result and `error`,
 * while configureScreenForDevice writes the shared main screen and the device idiom. The window
 * scale is worked out from the sizes passed in alone.
 */
#include "Platform/Shell/ShellOptions.h"

#include <cmath>

#include "Platform/Foundation/Device.h"
#include "Platform/UI/Screen.h"

namespace ui {

namespace {

constexpr Float kMaxScale = 2;
// A quarter is exact in binary, so repeated subtraction from 2 lands on each step without drift.
constexpr Float kScaleStep = 0.25;
// What the desktop's title bar and frame take above the usable area's height.
constexpr Float kDecorationPixels = 40;

std::optional<ShellDevice> deviceNamed(const std::string& name) {
    if (name == "phone") return ShellDevice::Phone;
    if (name == "phone-large") return ShellDevice::PhoneLarge;
    if (name == "pad") return ShellDevice::Pad;
    return std::nullopt;
}

}  // namespace

std::optional<ShellOptions> parseShellOptions(const std::vector<std::string>& args, std::string* error) {
    ShellOptions options;
    auto fail = [&](std::string why) -> std::optional<ShellOptions> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    static const std::string kDevice = "--device";
    static const std::string kOpenURL = "--open-url";
    auto takeURL = [&](const std::string& url) {
        if (url.empty() || url.size() > kMaxOpenURLLength) return false;
        // Read as unsigned so that UTF-8 bytes from 0x80 up do not turn negative and count as
        // control characters.
        for (unsigned char c : url)
            if (c < 0x20 || c == 0x7f) return false;
        options.openURLs.push_back(url);
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        // The match needs the whole name or the name and "=", so "--open-urls" is passed over.
        if (arg == kOpenURL || arg.rfind(kOpenURL + "=", 0) == 0) {
            const bool inline_ = arg != kOpenURL;
            if (!inline_ && i + 1 >= args.size()) return fail("--open-url needs a link");
            // The separate form consumes the next argument whatever it looks like, even one that
            // starts with "--".
            if (!takeURL(inline_ ? arg.substr(kOpenURL.size() + 1) : args[++i]))
                return fail("--open-url takes one link of at most 4096 characters, without control characters");
            continue;
        }
        if (arg == kDevice) {
            if (i + 1 >= args.size()) return fail("--device needs a value: phone, phone-large or pad");
            value = args[++i];
        } else if (arg.rfind(kDevice + "=", 0) == 0) {
            value = arg.substr(kDevice.size() + 1);
        } else if (arg == "--headless") {
            options.headless = true;
        }
        // Only "--device" sets a value. "--device=" gives an empty one, which fails below as
        // unknown; when the option is repeated, the last device wins.
        if (!value) continue;
        auto device = deviceNamed(*value);
        if (!device) return fail("unknown device \"" + *value + "\": phone, phone-large or pad");
        options.device = *device;
    }
    return options;
}

Size screenSizeForDevice(ShellDevice device) {
    switch (device) {
        case ShellDevice::PhoneLarge: return {414, 736};
        case ShellDevice::Pad: return {1024, 768};
        case ShellDevice::Phone: break;
    }
    return {375, 667};
}

void configureScreenForDevice(ShellDevice device) {
    auto& screen = Screen::mainScreen();
    if (device == ShellDevice::Pad) {
        screen.configureAsPad();
        pf::Device::setIdiom(pf::DeviceIdiom::Pad);
        return;
    }
    screen.configureAsPhone();
    if (device == ShellDevice::PhoneLarge) {
        // Comes after configureAsPhone so that the large phone's size and scale are the ones that
        // stay.
        screen.setBounds({{0, 0}, screenSizeForDevice(device)});
        screen.setScale(3);
    }
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
}

Float chooseWindowScale(Size screenPoints, Size usablePixels) {
    Float height = usablePixels.height - kDecorationPixels;
    // Stops above the smallest step, which is returned below without a test of its fit.
    for (Float scale = kMaxScale; scale > kScaleStep; scale -= kScaleStep) {
        if (std::ceil(screenPoints.width * scale) <= usablePixels.width && std::ceil(screenPoints.height * scale) <= height)
            return scale;
    }
    return kScaleStep;
}

}  // namespace ui
