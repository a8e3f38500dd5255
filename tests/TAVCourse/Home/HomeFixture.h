/*
 * Gives the course home tests a fixed setting: a virtual clock, the Asia/Shanghai zone, a key
 * window sized for the chosen device and a user held in the shared VNTGlobal. SetUp saves the old
 * zone before changing it and makes the window; a test then picks a role and builds its pages.
 * TearDown lets pending work run, empties the window, clears the user and restores the zone, since
 * these outlive a single test.
 */
#pragma once
// The course home's rows and pages on a key window: the virtual clock in the service's
// zone, a chosen device, and a signed-in role without a server.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Base/Overlays/ProgressHUD.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
#include "Platform/Foundation/TimeZone.h"
#include "Platform/Shell/ShellOptions.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

namespace kvr::testing {

// Epoch seconds of a wall-clock time in UTC+8.
inline double homeLocalTime(int year, int month, int day, int hour = 0, int minute = 0) {
    // Days from civil (proleptic Gregorian).
    year -= month <= 2;
    // Years are counted from March, so a leap day falls at the year's end. The other branch rounds
    // down for negative years.
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yoe = year - era * 400;
    const long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 30 December 2026: era 5, yoe 26, doy 304 and doe 9800 give 730485 + 9800 - 719468 =
    // 20817 days since 1970.
    const long days = era * 146097 + doe - 719468;
    return static_cast<double>(days) * 86400 + hour * 3600 + minute * 60 - 8 * 3600;
}

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousZone_ = pf::TimeZone::deviceZoneId();
        pf::TimeZone::setDeviceZoneId("Asia/Shanghai");
        useDevice(ui::ShellDevice::Phone);
    }
    void TearDown() override {
        // Delayed work runs out here while the window and the user still exist.
        pf::testing::runFor(3);
        if (window) {
            ProgressHUD::hideHUDForViewAnimated(window, false);
            // The loop walks a copy, because removing a view changes the window's own list.
            for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        }
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::configureScreenForDevice(ui::ShellDevice::Phone);
        pf::TimeZone::setDeviceZoneId(previousZone_);
    }
    void useDevice(ui::ShellDevice device) {
        ui::configureScreenForDevice(device);
        // The window is made once, so a later change of device resizes the same one.
        if (!window) window = ui::Window::create();
        window->setFrame(ui::Screen::mainScreen().bounds());
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    // 1 teacher, 2 parent, 3 assistant, 4 student, 0 nobody.
    static void signInAs(std::uint64_t role) {
        if (role == 0) {
            VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
            return;
        }
        auto user = std::make_shared<UserModel>();
        user->setUid(std::to_string(role) + "0001");
        user->setRole(role);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    std::string toast() {
        // No HUD reads as an empty string, which is how tests check that no message came.
        auto hud = ProgressHUD::HUDForView(window);
        return hud ? hud->detailsLabelText() : "";
    }
    void clearToast() { ProgressHUD::hideHUDForViewAnimated(window, false); }

    // As a member, the clock is in force before SetUp and until after TearDown.
    pf::testing::VirtualClockScope clock{homeLocalTime(2026, 12, 30, 10)};
    std::shared_ptr<ui::Window> window;
    std::string previousZone_;
};

}  // namespace kvr::testing
