#pragma once
// A phone classroom entered through the sandbox and turned to landscape, for the layout's
// tests: frames in the screen's root view, taps through the window.

#include <memory>
#include <string>

#include "Platform/Testing/ScrollTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/SideToolViewController.h"

namespace phonelayouttest {

using Stage = kvr::CourseViewControllerCore::Stage;

// The application's main window, for the overlays that go on it (the guide).
class PhoneLayoutAppDelegate : public ui::ApplicationDelegate {
public:
    std::shared_ptr<ui::Window> window() const override { return window_.lock(); }
    std::weak_ptr<ui::Window> window_;
};

class PhoneLayoutTest : public classroomtest::ClassroomSandboxTest {
protected:
    void TearDown() override {
        ClassroomSandboxTest::TearDown();
        ui::Application::shared().setDelegate(nullptr);
    }
    void makeAppWindow(classroomtest::ClassroomSide& side) {
        auto delegate = std::make_shared<PhoneLayoutAppDelegate>();
        delegate->window_ = side.window;
        ui::Application::shared().setDelegate(delegate);
    }
    // `role` 2 enters as a parent. `screenSize` (portrait), when given, replaces the
    // phone's 375 x 667 before the screen turns. The sample lesson CR1004 is in progress,
    // CR1005 starts in 20 minutes.
    classroomtest::ClassroomSide& enterPhone(std::uint64_t role = 0, std::optional<ui::Size> screenSize = {},
                                             const std::string& lessonId = "CR1004") {
        auto& side = open("student01", lessonId, false, 10000, role);
        if (screenSize) {
            // The screen has turned already when the push shows it.
            ui::Size size = *screenSize;
            if (ui::isLandscape(ui::Application::shared().statusBarOrientation())) std::swap(size.width, size.height);
            ui::Screen::mainScreen().setBounds({0, 0, size.width, size.height});
            side.window->setFrame(ui::Screen::mainScreen().bounds());
        }
        EXPECT_TRUE(reaches(side, Stage::Entered));
        EXPECT_TRUE(pf::testing::runUntil([&] { return phone(side).isFullScreen(); }));
        EXPECT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
        settle(side);
        return side;
    }
    static kvr::CourseViewController_iPhone& phone(classroomtest::ClassroomSide& side) {
        return static_cast<kvr::CourseViewController_iPhone&>(*side.screen);
    }
    static std::shared_ptr<ui::View> column(classroomtest::ClassroomSide& side) {
        return phone(side).sideToolViewController()->view();
    }
    static void settle(classroomtest::ClassroomSide& side, double seconds = 0.5) {
        pf::testing::runFor(seconds);
        side.window->layoutIfNeeded();
    }
    // Taps the board's cover, as a student does to bring the tools back or send them away.
    static void tapBoard(classroomtest::ClassroomSide& side) {
        pf::testing::tap(phone(side).courseWareView()->glassView());
    }
    static void tapTool(classroomtest::ClassroomSide& side, long row) {
        EXPECT_TRUE(pf::testing::tapCell(*phone(side).sideToolViewController()->itemsTableView(),
                                         ui::IndexPath::indexPathForRowInSection(row, 0)));
        // A finger, not a double tap.
        pf::testing::runFor(0.5);
    }
};

}  // namespace phonelayouttest
