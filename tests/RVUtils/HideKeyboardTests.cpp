/*
 * Focuses a text field whose delegate refuses to end editing, then checks that hideKeyboard takes
 * the focus away and hides the keyboard all the same. Text input state is reset at both ends
 * because the keyboard is a shared object.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/Testing.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"
#include "RVUtils/RVStaticHelper.h"

namespace {

TEST(HideKeyboardTest, EndsEditingInTheKeyWindowEvenAgainstTheDelegate) {
    pf::testing::VirtualClockScope clock;
    pf::testing::resetTextInput();
    struct Sticky : ui::TextFieldDelegate {
        bool textFieldShouldEndEditing(ui::TextField&) override { return false; }
    };
    auto window = ui::Window::create(ui::Rect(0, 0, 320, 480));
    window->makeKeyAndVisible();
    auto field = ui::TextField::create(ui::Rect(0, 0, 100, 30));
    window->addSubview(field);
    auto sticky = std::make_shared<Sticky>();
    field->setDelegate(sticky);
    // Both assertions secure the starting point: without focus and a visible keyboard, the checks
    // after the call would pass without proving anything.
    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(ui::Keyboard::shared().isVisible());

    kvr::RVStaticHelper::hideKeyboard();
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    kvr::RVStaticHelper::hideKeyboard();  // nothing left to end: harmless
    pf::testing::resetTextInput();
}

}  // namespace
