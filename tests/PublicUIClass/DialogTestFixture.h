/*
 * Gives each test a fresh white key window and clears up after it. The main screen is shared
 * between tests, so it is set to the phone before the window is made and again at the end.
 */
#pragma once
// A key window on a phone-sized screen and the virtual clock, for the dialog tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/View.h"
#include "Platform/UI/Window.h"

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->setBackgroundColor(ui::Color::whiteColor());
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        // Lets pending animations finish before the views are taken away.
        pf::testing::runFor(1);
        for (auto& v : std::vector<std::shared_ptr<ui::View>>(window->subviews())) v->removeFromSuperview();
        ui::Screen::mainScreen().configureAsPhone();
    }
    // A screen of that size and kind; the window follows it.
    void useScreen(ui::Float width, ui::Float height, bool pad = false) {
        auto& screen = ui::Screen::mainScreen();
        if (pad) screen.configureAsPad();
        else screen.configureAsPhone();
        screen.setBounds(ui::Rect(0, 0, width, height));
        window->setFrame(screen.bounds());
    }
    void usePad() { useScreen(1024, 768, true); }
    // True only for a direct child of the window; a view nested deeper gives false, and so does
    // null.
    bool inWindow(const std::shared_ptr<ui::View>& v) const { return v && v->superview() == window; }
    void tapAndSettle(const std::shared_ptr<ui::View>& v, double seconds = 0.5) {
        pf::testing::tap(v);
        pf::testing::runFor(seconds);
    }

    // As a member it exists before SetUp and outlives TearDown, whose runFor call still needs it.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};
