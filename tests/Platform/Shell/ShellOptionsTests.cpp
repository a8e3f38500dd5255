/*
 * Checks how the shell's command line becomes a device and a headless flag, how large the window
 * is drawn on a given desktop, and what choosing a device does to the process-wide screen and
 * idiom. Each test runs a table of cases through one function.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Device.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/UI/Screen.h"

using ui::ShellDevice;

// Phone and a visible window are the defaults. Options the parser doesn't know, such as "--home
// h", are no error, so the same arguments can serve other readers too.
TEST(ShellOptionsTest, ReadsDeviceAndHeadlessAndPassesOverTheRest) {
    struct Case {
        std::vector<std::string> args;
        ShellDevice device;
        bool headless;
    };
    const Case cases[] = {
        {{}, ShellDevice::Phone, false},
        {{"--home", "h", "--device", "pad"}, ShellDevice::Pad, false},
        {{"--device=phone-large", "--headless"}, ShellDevice::PhoneLarge, true},
        // The later one wins, as with any repeated option.
        {{"--device", "pad", "--device", "phone"}, ShellDevice::Phone, false},
    };
    for (const auto& c : cases) {
        std::string error;
        auto options = ui::parseShellOptions(c.args, &error);
        ASSERT_TRUE(options) << error;
        EXPECT_EQ(options->device, c.device);
        EXPECT_EQ(options->headless, c.headless);
    }
}

TEST(ShellOptionsTest, RefusesUnknownOrMissingDevice) {
    for (std::vector<std::string> args : {std::vector<std::string>{"--device", "watch"},
                                          std::vector<std::string>{"--device"},
                                          std::vector<std::string>{"--device="}}) {
        std::string error;
        EXPECT_FALSE(ui::parseShellOptions(args, &error));
        // The message has to name the valid devices, not just reject the value; finding
        // "phone-large" in it stands for that list.
        EXPECT_NE(error.find("phone-large"), std::string::npos) << error;
    }
}

TEST(ShellOptionsTest, WindowScaleIsTheLargestQuarterStepThatFits) {
    struct Case {
        ui::Size points, desktop;
        ui::Float scale;
    };
    // The height is not used to the last pixel. At 2x the turned phone would be 1334 by 750,
    // inside 1366 by 768, yet 1.75 is expected: 18 spare pixels are too few, while the 64 left by
    // 960 of 1024 or 736 of 800 are enough. The width may be filled exactly.
    const Case cases[] = {
        {{375, 667}, {3840, 2160}, 2},      // never above 2
        {{375, 667}, {1920, 1080}, 1.5},    // 2x is 1334 high
        {{1024, 768}, {1280, 1024}, 1.25},  // exactly the width
        {{667, 375}, {1366, 768}, 1.75},    // a turned phone on a small laptop
        {{414, 736}, {1280, 800}, 1},
        {{1024, 768}, {200, 150}, 0.25},    // nothing fits: the smallest
    };
    for (const auto& c : cases) {
        // Comparing for equality is sound here because quarter steps are exact in binary floating
        // point.
        EXPECT_EQ(ui::chooseWindowScale(c.points, c.desktop), c.scale)
            << c.points.width << "x" << c.points.height << " on " << c.desktop.width << "x" << c.desktop.height;
    }
}

TEST(ShellOptionsTest, DeviceSetsTheScreen) {
    struct Case {
        ShellDevice device;
        ui::Size size;
        ui::UserInterfaceIdiom idiom;
        pf::DeviceIdiom deviceIdiom;
    };
    // The pad comes first and each case differs in size from the one before, so a value left over
    // from the previous device would fail.
    const Case cases[] = {
        {ShellDevice::Pad, {1024, 768}, ui::UserInterfaceIdiom::Pad, pf::DeviceIdiom::Pad},
        {ShellDevice::PhoneLarge, {414, 736}, ui::UserInterfaceIdiom::Phone, pf::DeviceIdiom::Phone},
        {ShellDevice::Phone, {375, 667}, ui::UserInterfaceIdiom::Phone, pf::DeviceIdiom::Phone},
    };
    for (const auto& c : cases) {
        ui::configureScreenForDevice(c.device);
        EXPECT_EQ(ui::Screen::mainScreen().bounds().size, c.size);
        EXPECT_EQ(ui::Screen::mainScreen().idiom(), c.idiom);
        EXPECT_EQ(pf::Device::idiom(), c.deviceIdiom);
    }
    // The idiom belongs to the whole process, so the override is dropped before other tests run.
    pf::Device::resetOverrides();
}
