/*
 * Feeds hand-built SDL events to a ShellInput and checks what they do to real views in a window:
 * taps, pinches, scroll offsets, text, focus and the clipboard. Events carry window pixels while
 * views are laid out in points, so positions pass through px() on the way in. Keys and text go to
 * the first responder, so a test makes a field one, by a click or directly, before it types. A
 * string in the fixture plays the desktop's clipboard, and a virtual clock lets gestures take time
 * without waiting.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <optional>
#include <string>

#include "Platform/Shell/ShellInput.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/PinchGestureRecognizer.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

using ui::Rect;

namespace {

// With 2, a view at point 140 is hit by an event at pixel 280. A scale other than 1 makes a
// missing conversion show up as a missed view.
constexpr ui::Float kScale = 2;  // window pixels per point

SDL_Event button(Uint32 type, int x, int y, Uint8 which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = which;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL reports a turn both as whole notches and as a fraction. The cast drops the fraction, so a
// turn of 0.5 has y 0 and shows only in preciseY. Positive is away from the user.
SDL_Event wheel(float dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = static_cast<Sint32>(dy);
    e.wheel.preciseY = dy;
    e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    return e;
}

// Committed text and text still being composed sit in different members of the event union, so the
// type decides which one is filled. Text longer than the event's array is cut.
SDL_Event text(Uint32 type, const char* utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT) std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    else std::strncpy(e.edit.text, utf8, sizeof e.edit.text - 1);
    return e;
}

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    return e;
}

// The text input state, the keyboard and the main run loop are shared by the whole process, so
// they are reset around each test; otherwise a focused field or a held touch could leak into the
// next one.
class ShellInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::testing::resetTextInput();
        window = ui::Window::create(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        // The first function reads the desktop's clipboard, the second writes it. Both work on the
        // member below, so a test can play another program by assigning to it.
        input.setClipboard({[this] { return desktop; }, [this](const std::string& s) { desktop = s; }});
    }
    void TearDown() override {
        // Touches are ended while the window is still there to receive the cancellation.
        input.cancelTouches();
        pf::testing::resetTextInput();
        window->setHidden(true);
        pf::RunLoop::main().reset();
    }
    // Points to window pixels.
    static int px(ui::Float points) { return static_cast<int>(points * kScale); }
    // Press and release land on the same spot with no clock time between them, the shortest
    // possible tap.
    void click(ui::Float x, ui::Float y) {
        input.handleEvent(button(SDL_MOUSEBUTTONDOWN, px(x), px(y)));
        input.handleEvent(button(SDL_MOUSEBUTTONUP, px(x), px(y)));
    }
    std::shared_ptr<ui::TextField> addField(Rect frame) {
        auto f = ui::TextField::create(frame);
        window->addSubview(f);
        return f;
    }

    // Declared first, so the virtual clock is in place before the window and the input are built
    // and outlasts them both.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    ui::ShellInput input{kScale};
    // Empty until a test or a copy puts text there, which keeps "nothing on the clipboard" apart
    // from an empty string.
    std::optional<std::string> desktop;
};

TEST_F(ShellInputTest, ClickIsATapOnTheButtonUnderThePointer) {
    auto b = ui::Button::create(Rect(100, 200, 80, 40));
    window->addSubview(b);
    int taps = 0;
    b->addTargetActionForControlEvents([&](ui::Control&) { ++taps; }, ui::ControlEventTouchUpInside);

    click(140, 220);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(input.hasTouches());

    click(20, 20);  // beside it
    EXPECT_EQ(taps, 1);

    // Down on it, dragged well off and let go there: no tap, as with a finger.
    EXPECT_TRUE(input.handleEvent(button(SDL_MOUSEBUTTONDOWN, px(140), px(220))));
    input.handleEvent(motion(px(140), px(400)));
    // The button ends at y 240, so a release at 400 is 160 points below it.
    input.handleEvent(button(SDL_MOUSEBUTTONUP, px(140), px(400)));
    EXPECT_EQ(taps, 1);

    // The window lost the focus with the button held: the touch is cancelled.
    input.handleEvent(button(SDL_MOUSEBUTTONDOWN, px(140), px(220)));
    input.cancelTouches();
    input.handleEvent(button(SDL_MOUSEBUTTONUP, px(140), px(220)));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(input.hasTouches());

    // A hidden window in front takes nothing.
    auto front = ui::Window::create(Rect(0, 0, 320, 480));
    // The level would put this window ahead of the test's own, but it is never made visible, so
    // the click must pass it by and reach the button.
    front->setWindowLevel(ui::WindowLevelAlert);
    click(140, 220);
    EXPECT_EQ(taps, 2);
}

TEST_F(ShellInputTest, RightButtonDragPinchesWithAMirroredFinger) {
    auto target = ui::View::create(Rect(0, 0, 320, 480));
    window->addSubview(target);
    double lastScale = 0;
    int touches = 0;
    auto pinch = ui::PinchGestureRecognizer::create([&](ui::GestureRecognizer& g) {
        lastScale = static_cast<ui::PinchGestureRecognizer&>(g).scale();
        touches = static_cast<int>(g.numberOfTouches());
    });
    target->addGestureRecognizer(pinch);

    // 40 points right of the centre (160, 240), then out to 120: the fingers go from 80 to
    // 240 points apart.
    input.handleEvent(button(SDL_MOUSEBUTTONDOWN, px(200), px(240), SDL_BUTTON_RIGHT));
    // Eight moves of 10 points, each 20 ms of virtual time after the last, make this a drag and
    // not one jump. The second finger mirrors the pointer through the centre, starting at x 120
    // and ending at x 40, so the scale is 240 / 80 = 3.
    for (int x = 210; x <= 280; x += 10) {
        pf::testing::runFor(0.02);
        input.handleEvent(motion(px(x), px(240)));
    }
    EXPECT_EQ(touches, 2);
    EXPECT_NEAR(lastScale, 3.0, 0.01);
    // Letting go of another button does not end it.
    EXPECT_FALSE(input.handleEvent(button(SDL_MOUSEBUTTONUP, px(280), px(240), SDL_BUTTON_LEFT)));
    EXPECT_TRUE(input.hasTouches());
    input.handleEvent(button(SDL_MOUSEBUTTONUP, px(280), px(240), SDL_BUTTON_RIGHT));
    EXPECT_FALSE(input.hasTouches());
}

TEST_F(ShellInputTest, WheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
    auto scroll = ui::ScrollView::create(Rect(0, 100, 320, 200));
    scroll->setContentSize({320, 300});
    window->addSubview(scroll);
    auto inner = ui::View::create(Rect(0, 0, 320, 300));
    scroll->addSubview(inner);

    // The wheel events built here carry no position; the last motion decides which view they
    // scroll.
    input.handleEvent(motion(px(160), px(150)));
    EXPECT_TRUE(input.handleEvent(wheel(-1)));  // towards the user: down the page
    EXPECT_EQ(scroll->contentOffset().y, 40);
    // One notch is 40 points, so five more would reach 240. The content is 300 high in a view of
    // 200, which leaves 100 as the furthest offset.
    input.handleEvent(wheel(-5));
    EXPECT_EQ(scroll->contentOffset().y, 100) << "stops at the end of the content";
    // False tells the caller that the event had no effect, here because the offset is already at
    // its limit.
    EXPECT_FALSE(input.handleEvent(wheel(-1))) << "nothing left to scroll";
    input.handleEvent(wheel(1));
    EXPECT_EQ(scroll->contentOffset().y, 60);

    input.handleEvent(motion(px(160), px(400)));  // below the scroll view
    EXPECT_FALSE(input.handleEvent(wheel(1)));
    EXPECT_EQ(scroll->contentOffset().y, 60);
}

TEST_F(ShellInputTest, TypingComposingAndEditingKeysGoToTheFirstResponder) {
    auto field = addField(Rect(10, 10, 200, 30));
    int returns = 0;
    field->addTargetActionForControlEvents([&](ui::Control&) { ++returns; }, ui::ControlEventEditingDidEndOnExit);

    EXPECT_FALSE(input.handleEvent(text(SDL_TEXTINPUT, "x"))) << "no first responder";
    click(20, 20);
    ASSERT_TRUE(field->isFirstResponder());

    input.handleEvent(text(SDL_TEXTINPUT, "ab"));
    input.handleEvent(text(SDL_TEXTEDITING, "ni"));
    EXPECT_EQ(field->text(), "abni");
    EXPECT_TRUE(field->markedTextRange());
    // The input method owns Backspace and Return while it composes.
    EXPECT_FALSE(input.handleEvent(key(SDLK_BACKSPACE)));
    // Each editing event replaces the marked text instead of adding to it: "ni" becomes "n", and
    // the committed character then takes the place of that "n".
    input.handleEvent(text(SDL_TEXTEDITING, "n"));
    input.handleEvent(text(SDL_TEXTINPUT, "你"));
    EXPECT_EQ(field->text(), "ab你");
    EXPECT_FALSE(field->markedTextRange());

    // With the composition over, Backspace belongs to the field again. It removes the whole
    // character, which is three bytes in UTF-8.
    input.handleEvent(key(SDLK_BACKSPACE));
    EXPECT_EQ(field->text(), "ab");
    // A cancelled composition leaves the text as it was.
    input.handleEvent(text(SDL_TEXTEDITING, "h"));
    // An empty editing event is how a composition ends without a commit; the marked "h" has to go
    // with it.
    input.handleEvent(text(SDL_TEXTEDITING, ""));
    EXPECT_EQ(field->text(), "ab");
    EXPECT_FALSE(field->markedTextRange());

    input.handleEvent(key(SDLK_RETURN));
    EXPECT_EQ(returns, 1);
}

TEST_F(ShellInputTest, TabWalksTheFieldsInReadingOrder) {
    // Added out of order: the order is where they stand.
    auto third = addField(Rect(10, 200, 200, 30));
    auto first = addField(Rect(10, 10, 200, 30));
    auto second = addField(Rect(10, 100, 200, 30));
    auto hidden = addField(Rect(10, 150, 200, 30));
    // It stands at y 150, between the second and the third field, so Tab would stop there if
    // hidden fields counted.
    hidden->setHidden(true);

    click(20, 20);
    ASSERT_TRUE(first->isFirstResponder());
    input.handleEvent(key(SDLK_TAB));
    EXPECT_TRUE(second->isFirstResponder());
    input.handleEvent(key(SDLK_TAB));
    EXPECT_TRUE(third->isFirstResponder());
    input.handleEvent(key(SDLK_TAB));
    EXPECT_TRUE(first->isFirstResponder()) << "round to the first";
    // Backwards wraps as well: from the first field to the last visible one.
    input.handleEvent(key(SDLK_TAB, KMOD_LSHIFT));
    EXPECT_TRUE(third->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible()) << "the keyboard stays up between fields";
}

TEST_F(ShellInputTest, CopyCutAndPasteGoThroughThePasteboardAndTheDesktop) {
    auto from = addField(Rect(10, 10, 200, 30));
    auto to = addField(Rect(10, 100, 200, 30));
    auto secret = addField(Rect(10, 200, 200, 30));
    secret->setSecureTextEntry(true);
    from->setText("hello");
    secret->setText("p4ss");

    click(20, 20);
    // False with nothing selected, and the clipboard is not overwritten with an empty string.
    EXPECT_FALSE(input.handleEvent(key(SDLK_c, KMOD_LCTRL))) << "nothing selected";
    input.handleEvent(key(SDLK_a, KMOD_LCTRL));
    input.handleEvent(key(SDLK_x, KMOD_LCTRL));
    EXPECT_EQ(from->text(), "");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "hello");
    EXPECT_EQ(desktop, "hello");

    click(20, 110);
    input.handleEvent(key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(to->text(), "hello");

    // Copied in another program.
    desktop = "from outside";
    // The pasteboard still holds "hello" from the cut, so the paste must fetch the desktop's newer
    // text first. It goes in at the caret, after the "hello" already there.
    input.handleEvent(key(SDLK_v, KMOD_LCTRL));
    EXPECT_EQ(to->text(), "hellofrom outside");
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "from outside");

    // The app's own copy reaches the desktop.
    ui::Pasteboard::generalPasteboard().setString("app copy");
    // Text set on the pasteboard by code involves no key event, so this call is what carries it to
    // the desktop.
    input.pushClipboard();
    EXPECT_EQ(desktop, "app copy");

    // A password never leaves its field.
    click(20, 210);
    input.handleEvent(key(SDLK_a, KMOD_LCTRL));
    EXPECT_FALSE(input.handleEvent(key(SDLK_c, KMOD_LCTRL)));
    EXPECT_FALSE(input.handleEvent(key(SDLK_x, KMOD_LCTRL)));
    // Both refused shortcuts must leave the earlier text on the desktop, and the cut must not
    // delete the password either.
    EXPECT_EQ(desktop, "app copy");
    EXPECT_EQ(secret->text(), "p4ss");
}

TEST_F(ShellInputTest, CopyTakesUTF16SelectionOfATextView) {
    auto view = ui::TextView::create(Rect(10, 10, 200, 100));
    window->addSubview(view);
    view->setText("😀 日本");
    ASSERT_TRUE(view->becomeFirstResponder());
    // The selection counts UTF-16 units while the text is UTF-8, where the emoji takes four bytes.
    // Taking the range as bytes would cut the character in half.
    view->setSelectedRange({0, 2});  // the emoji: two UTF-16 units
    // The GUI modifier works as a shortcut key just as Ctrl does in the other tests.
    input.handleEvent(key(SDLK_c, KMOD_LGUI));
    EXPECT_EQ(desktop, "😀");
}

}  // namespace
