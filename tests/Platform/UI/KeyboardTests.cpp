/*
 * Checks that the on-screen keyboard follows the first responder: it announces itself with
 * notifications, shows and hides its own window, and routes typed text to the active input. The
 * fixture records the notifications in the order they arrive, and the tests compare that list
 * after each change of responder. The will-notifications arrive during the call itself, while the
 * did-notifications need the virtual clock to run past the animation. Tests clear the record
 * before the step they want to look at.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

using ui::Rect;

namespace {

struct Heard {
    std::string name;
    Rect frame;
    double duration;
};

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Text input state is shared by the process, so it is reset before and after each test.
        pf::testing::resetTextInput();
        window = ui::Window::create(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        for (const char* name : {ui::KeyboardWillShowNotification, ui::KeyboardDidShowNotification,
                                 ui::KeyboardWillHideNotification, ui::KeyboardDidHideNotification,
                                 ui::KeyboardWillChangeFrameNotification}) {
            pf::NotificationCenter::defaultCenter().addObserver(this, name, [this](const pf::Notification& n) {
                // Both values are required: at throws when a key is missing and any_cast throws
                // when its type differs, so an incomplete notification fails the test.
                heard.push_back({n.name, std::any_cast<Rect>(n.userInfo.at(ui::KeyboardFrameEndUserInfoKey)),
                                 std::any_cast<double>(n.userInfo.at(ui::KeyboardAnimationDurationUserInfoKey))});
            });
        }
    }
    void TearDown() override {
        // The observer captures this, so it must be gone before the fixture is destroyed.
        pf::NotificationCenter::defaultCenter().removeObserver(this);
        pf::testing::resetTextInput();
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& h : heard) out.push_back(h.name);
        return out;
    }

    // Declared first, so the virtual clock is in place before the window exists and is removed
    // after it has gone.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::vector<Heard> heard;
};

TEST_F(KeyboardTest, ShowAndHideNotificationsCarryFrameAndDuration) {
    auto field = ui::TextField::create(Rect(0, 0, 100, 30));
    window->addSubview(field);
    Rect screen = ui::Screen::mainScreen().bounds();
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(names(), (std::vector<std::string>{"UIKeyboardWillChangeFrameNotification",
                                                 "UIKeyboardWillShowNotification"}));
    // Once up, the keyboard spans the screen's width and rests on its bottom edge, so its top is
    // the screen's height less its own.
    Rect shown(0, screen.maxY() - ui::Keyboard::kDefaultHeight, screen.size.width, ui::Keyboard::kDefaultHeight);
    EXPECT_EQ(heard.back().frame, shown);
    EXPECT_DOUBLE_EQ(heard.back().duration, 0.25);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    auto kbWindow = ui::Keyboard::shared().window();
    EXPECT_FALSE(kbWindow->isHidden());
    EXPECT_GT(kbWindow->windowLevel(), ui::WindowLevelNormal);
    EXPECT_LT(kbWindow->windowLevel(), ui::WindowLevelAlert);
    // The room the screens make for it shows a keyboard's panel, not the screen's blank.
    ASSERT_TRUE(kbWindow->backgroundColor());
    EXPECT_EQ(kbWindow->backgroundColor()->a, 1);
    // Runs past the 0.25 second animation, at whose end the did-notification is due.
    pf::testing::runFor(0.3);
    EXPECT_EQ(heard.back().name, "UIKeyboardDidShowNotification");

    heard.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(names(), (std::vector<std::string>{"UIKeyboardWillChangeFrameNotification",
                                                 "UIKeyboardWillHideNotification"}));
    // The end frame of a hide has its top at the screen's bottom edge: the keyboard has slid just
    // out of view.
    EXPECT_EQ(heard.back().frame.minY(), screen.maxY());
    pf::testing::runFor(0.3);
    EXPECT_EQ(heard.back().name, "UIKeyboardDidHideNotification");
    EXPECT_TRUE(kbWindow->isHidden());
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
}

TEST_F(KeyboardTest, SwitchingInputsKeepsTheKeyboardUp) {
    auto field = ui::TextField::create(Rect(0, 0, 100, 30));
    auto view = ui::TextView::create(Rect(0, 40, 100, 100));
    window->addSubview(field);
    window->addSubview(view);
    ASSERT_TRUE(field->becomeFirstResponder());
    pf::testing::runFor(0.3);
    // Drops the notifications of the first show, so that the search for a hide covers the switch
    // alone.
    heard.clear();
    ASSERT_TRUE(view->becomeFirstResponder());
    for (const auto& name : names()) EXPECT_EQ(name.find("Hide"), std::string::npos) << name;
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    pf::testing::typeText("hi");
    EXPECT_EQ(view->text(), "hi");
    EXPECT_EQ(field->text(), "");

    // A hide cut short by a new input never reports a late did-hide.
    view->resignFirstResponder();
    // The hide has begun but no time has passed, so this show overtakes it. The record is cleared
    // after both will-notifications, leaving just what the clock brings: the did-show.
    ASSERT_TRUE(field->becomeFirstResponder());
    heard.clear();
    pf::testing::runFor(0.3);
    EXPECT_EQ(names(), (std::vector<std::string>{"UIKeyboardDidShowNotification"}));
}

TEST_F(KeyboardTest, NonEditableTextViewTakesNoTyping) {
    auto view = ui::TextView::create(Rect(0, 0, 100, 100));
    window->addSubview(view);
    view->setEditable(false);
    view->setText("fixed");
    ASSERT_TRUE(view->becomeFirstResponder());  // still selectable
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    // The view is first responder here, so the text stays unchanged because it is not editable,
    // not because typing has no target.
    pf::testing::typeText("x");
    EXPECT_EQ(view->text(), "fixed");
}

TEST_F(KeyboardTest, InputModeLanguages) {
    EXPECT_EQ(ui::TextInputMode::activeInputModes().front().primaryLanguage(), "en-US");
    pf::testing::setInputModeLanguages({"zh-Hans", "emoji"});
    auto modes = ui::TextInputMode::activeInputModes();
    ASSERT_EQ(modes.size(), 2u);
    EXPECT_EQ(modes[0].primaryLanguage(), "zh-Hans");
    EXPECT_EQ(modes[1].primaryLanguage(), "emoji");
}

}  // namespace
