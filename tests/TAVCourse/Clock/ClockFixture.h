/*
 * Drives the lesson clock and the end-of-lesson panel by virtual time and logs their callbacks.
 * makeButton and makePanel give every view the same listener, so calls from several views land in
 * one list in the order they came. A test signs in a role, makes its views, lets time pass, then
 * compares the log. TearDown clears the views before the window, the user and the screen are
 * reset, because the board, the user and the screen are shared beyond one test.
 */
#pragma once
// The lesson clock, the end-of-lesson panel and the start views on the virtual clock and
// a key window, with a signed-in user of a chosen role and a listener that writes down
// what it hears.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "CourseHandle/DoodleMainManager.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Classroom/CourseEndedAlertView.h"
#include "TAVCourse/Classroom/CoursePowerButton.h"

namespace clocktest {

struct ClockListener : kvr::CoursePowerButtonDelegate, kvr::CourseEndedAlertViewDelegate {
    std::vector<std::string> heard;
    std::vector<std::int64_t> rest;
    std::vector<std::int32_t> nowSeconds;
    void powerButtonIsTimeToStart() override { heard.push_back("timeToStart"); }
    void powerButtonIsTimeToEnd() override { heard.push_back("timeToEnd"); }
    // The flag is part of the entry, so count("start(false)") finds a fresh start and
    // count("start") finds nothing.
    void powerButtonStart(bool reconnect) override { heard.push_back(reconnect ? "start(true)" : "start(false)"); }
    void powerButtonStop() override { heard.push_back("stop"); }
    void powerButtonStarted() override { heard.push_back("started"); }
    void powerButtonEnd() override { heard.push_back("end"); }
    void powerButtonLeave() override { heard.push_back("leave"); }
    void powerButtonShowClassTime() override { heard.push_back("showClassTime"); }
    void powerButtonShowEndClassTime() override { heard.push_back("showEndClassTime"); }
    void powerButtonClose(const std::string& text) override { heard.push_back("close:" + text); }
    void powerButtonNeedHideKeyboard() override { heard.push_back("hideKeyboard"); }
    // The value goes to rest and a marker to heard, which keeps the report's place among the
    // events. A two-second countdown leaves {1, 0} in rest.
    void powerButtonReturnRestTime(std::int64_t s) override {
        heard.push_back("rest");
        rest.push_back(s);
    }
    void courseEndedAlertViewActionLeft() override { heard.push_back("left"); }
    void courseEndedAlertViewActionRight() override { heard.push_back("right"); }
    void courseEndedAlertViewWillCloseInTenMinute() override { heard.push_back("tenMinutes"); }
    void courseEndedAlertViewIsTimeToClose() override { heard.push_back("timeToClose"); }
    // Signed, since a panel opened after its close time reports below zero: 1900 s past the end,
    // the first tick gives 1800 - 1900 - 1 = -101.
    void courseEndedAlertViewNowSecond(std::int32_t s) override {
        heard.push_back("now");
        nowSeconds.push_back(s);
    }
    long count(const std::string& what) const { return long(std::count(heard.begin(), heard.end(), what)); }
    // What was heard, the per-second reports left out.
    std::vector<std::string> events() const {
        std::vector<std::string> out;
        for (const auto& h : heard)
            if (h != "rest" && h != "now") out.push_back(h);
        return out;
    }
};

class ClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPad();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
        board_ = kvr::DoodleMainManager::shareDoodleMainManager();
        // The board manager is fetched, not created, so touch and class status left by an earlier
        // test are put back here.
        board_->setCanTouch(false);
        board_->setClassStatus(0);
        signInAs(1);
    }
    void TearDown() override {
        // Some tests clear a view themselves, so clear() has to bear a second call.
        for (auto& b : buttons_) b->clear();
        for (auto& p : panels_) p->clear();
        // Alerts dismissed by clear() leave the screen only as time runs, so this comes before the
        // window is emptied.
        pf::testing::runFor(1);
        // Iterates over a copy, because removing a view changes the window's own list.
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window_->subviews())) v->removeFromSuperview();
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::Screen::mainScreen().configureAsPhone();
    }
    // Sign in before makeButton: the button is 54 points high for role 1 and 20 for role 4.
    void signInAs(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        user->setUid(role == 1 ? "10001" : "40001");
        user->setRole(role);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }
    // Fixed at the moment of the call; negative values lie in the past. Passed as the server's
    // time, in(40) means a server 40 s ahead, so an end at in(1200) leaves 1200 + 1800 - 40 = 2960
    // s.
    static pf::Date in(double seconds) { return pf::Date::dateWithTimeIntervalSinceNow(seconds); }

    // A button configured as the classroom does, with a class-time label.
    std::shared_ptr<kvr::CoursePowerButton> makeButton(bool online = true) {
        auto button = kvr::CoursePowerButton::create();
        button->setDelegate(listener_);
        button->setRoomId("R1");
        button->setOneForOne(true);
        auto course = kvr::MyCourseModel::create();
        course->setCourseId("CR2001");
        // Each call replaces classTime_; a test with several buttons must copy the label before
        // making the next.
        classTime_ = kvr::CoursePowerButton::getTimeLabel();
        button->initConfWithCourseModelAndTimeLabel(course, classTime_);
        // While offline, a countdown that runs out holds its reminder until setIsOnline(true).
        if (online) button->setIsOnline(true);
        // This reference keeps the button alive, so a test of its destruction must empty buttons_
        // first.
        buttons_.push_back(button);
        return button;
    }
    std::shared_ptr<kvr::CourseEndedAlertView> makePanel() {
        auto panel = kvr::CourseEndedAlertView::create();
        panel->setDelegate(listener_);
        panels_.push_back(panel);
        return panel;
    }
    // Sends the action straight to the control, so even a button of a dismissed alert can be
    // pressed.
    static void press(const std::shared_ptr<ui::Button>& button) {
        button->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    // The alert's button with that title (cancel included).
    static std::shared_ptr<ui::Button> alertButton(const kvr::KVRAlertView& alert, const std::string& title) {
        if (alert.btnCancel() && alert.btnCancel()->currentTitle() == title) return alert.btnCancel();
        for (auto& b : alert.otherButtons())
            if (b->currentTitle() == title) return b;
        // press() dereferences its argument, so check for null where the title may be absent.
        return nullptr;
    }
    // Time passes without the main queue running, as while the application is suspended.
    static void suspendFor(double seconds) {
        pf::NotificationCenter::defaultCenter().postNotificationName(kvr::CoursePowerButton::kDidEnterBackgroundNotification);
        // Moves the clock without running timers; the counters catch up on the notification that
        // follows. A panel at 690 s reads 490 after 200 s, its ten-minute warning already given.
        pf::Clock::advance(seconds);
        pf::NotificationCenter::defaultCenter().postNotificationName(kvr::CoursePowerButton::kDidBecomeActiveNotification);
    }

    // Declared first, so it is built before the other members and destroyed after them.
    pf::testing::VirtualClockScope clock_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<kvr::DoodleMainManager> board_;
    std::shared_ptr<ClockListener> listener_ = std::make_shared<ClockListener>();
    std::shared_ptr<ui::Label> classTime_;
    std::vector<std::shared_ptr<kvr::CoursePowerButton>> buttons_;
    std::vector<std::shared_ptr<kvr::CourseEndedAlertView>> panels_;
};

}  // namespace clocktest
