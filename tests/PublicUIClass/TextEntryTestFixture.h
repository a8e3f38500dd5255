#pragma once
// A phone-sized key window on the virtual clock; typing state is reset after each test.

#include <gtest/gtest.h>

#include <memory>

#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"

class TextEntryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Screen::mainScreen().configureAsPhone();
        window = ui::Window::create();
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        pf::testing::resetTextInput();
        pf::testing::runFor(1);
    }
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
};
