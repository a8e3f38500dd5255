/*
 * Drives a text view through simulated typing, composing, deleting and tapping, and checks its
 * text, caret, scrolling and the calls made to its delegate. The fixture puts one view in a key
 * window and gives it a delegate that logs events, can veto a line break and works out a counter
 * colour. The typing helpers name no view, so tests make the view first responder before they
 * type. Text input state is shared beyond one test, so it is reset both before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/TextView.h"
#include "Platform/UI/Window.h"

using ui::Rect;
using ui::TextRange;
using ui::TextView;

namespace {

// A counter as the editors keep one: grey while composing in Chinese, red above the limit.
struct CounterDelegate : ui::TextViewDelegate {
    // The length may reach this value without turning red. Four letters and two Chinese characters
    // make 6, which is over; one deletion brings it to 5, which is not.
    std::size_t limit = 5;
    std::vector<std::string> events;
    std::string colour;
    bool refuseNewline = true;
    // Logs before it decides, so a refused return leaves a "should" entry with no "did" after it.
    // Only a replacement that is exactly one line break is refused.
    bool textViewShouldChangeTextInRangeReplacementText(TextView&, TextRange, const std::string& text) override {
        events.push_back("should:" + text);
        return !(refuseNewline && text == "\n");
    }
    void textViewDidChange(TextView& v) override {
        events.push_back("did");
        // Reads the first active input mode, so at least one mode must be active whenever the text
        // changes.
        bool chinese = ui::TextInputMode::activeInputModes().front().primaryLanguage() == "zh-Hans";
        // Both conditions are needed: marked text in another language is counted like finished
        // text, and Chinese text is counted as soon as nothing is marked.
        if (chinese && v.markedTextRange()) {
            colour = "grey";
        } else {
            colour = pf::Text::length(v.text()) > limit ? "red" : "grey";
        }
    }
    void textViewDidBeginEditing(TextView&) override { events.push_back("begin"); }
    void textViewDidEndEditing(TextView&) override { events.push_back("end"); }
};

class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::testing::resetTextInput();
        window = ui::Window::create(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        view = TextView::create(Rect(0, 0, 200, 120));
        window->addSubview(view);
        delegate = std::make_shared<CounterDelegate>();
        view->setDelegate(delegate);
    }
    void TearDown() override { pf::testing::resetTextInput(); }

    // Declared first, so it is destroyed last and the virtual clock outlives the window, the view
    // and the delegate.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TextView> view;
    // Kept here as well as given to the view, so tests can read the log and switch refuseNewline
    // midway.
    std::shared_ptr<CounterDelegate> delegate;
};

TEST_F(TextViewTest, DelegateSeesEachKeyAndMayRefuseReturn) {
    int notes = 0;
    auto id = pf::NotificationCenter::defaultCenter().addObserver(
        ui::TextViewTextDidChangeNotification, [&](const pf::Notification& n) {
            EXPECT_EQ(n.objectAs<ui::TextViewPtr>(), view);
            ++notes;
        });
    ASSERT_TRUE(view->becomeFirstResponder());
    pf::testing::typeText("a\nb");
    EXPECT_EQ(view->text(), "ab");
    EXPECT_EQ(delegate->events,
              (std::vector<std::string>{"begin", "should:a", "did", "should:\n", "should:b", "did"}));
    // Three keys were typed but the refused return changed nothing, so only "a" and "b" post a
    // notification.
    EXPECT_EQ(notes, 2);
    delegate->refuseNewline = false;
    pf::testing::pressReturn();
    EXPECT_EQ(view->text(), "ab\n");
    view->endEditing(false);
    EXPECT_EQ(delegate->events.back(), "end");
    // The observer holds a reference to the local counter, so it has to be gone before the test
    // returns.
    pf::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(TextViewTest, CounterColourFollowsInputModeAndComposition) {
    struct Case {
        const char* language;
        std::string colourWhileComposing;
    };
    for (const Case& c : {Case{"zh-Hans", "grey"}, Case{"en-US", "red"}}) {
        pf::testing::setInputModeLanguages({c.language});
        view->setText("abcd");
        // On the second pass the view still has focus, so this also expects true from a view that
        // is already first responder.
        ASSERT_TRUE(view->becomeFirstResponder());
        pf::testing::setMarkedText("nihao");  // pushes the count to 9
        EXPECT_EQ(pf::Text::length(view->text()), 9u);
        // The count is 9 against a limit of 5 in both cases, so the language alone decides between
        // grey and red.
        EXPECT_EQ(delegate->colour, c.colourWhileComposing) << c.language;
        // These bytes are two Chinese characters. They replace the five marked letters instead of
        // following them, so the length drops from 9 to 6, still above 5 and now red in both
        // languages.
        pf::testing::typeText("\xE4\xBD\xA0\xE5\xA5\xBD");
        EXPECT_EQ(view->text(), "abcd\xE4\xBD\xA0\xE5\xA5\xBD");
        EXPECT_EQ(delegate->colour, "red") << c.language;
        pf::testing::deleteBackward();
        // Two deletions take the length from 6 to 4, back under the limit.
        pf::testing::deleteBackward();
        EXPECT_EQ(delegate->colour, "grey");
    }
}

TEST_F(TextViewTest, TypingAttributesAndSelectedRange) {
    view->setFont(ui::Font::systemFontOfSize(20));
    // Changes a copy of the current attributes, so the 20 point font set above is kept when only
    // the colour is replaced.
    ui::TextAttributes typing = view->typingAttributes();
    typing.foregroundColor = ui::Color::red();
    view->setTypingAttributes(typing);
    view->setText("ab");
    ASSERT_TRUE(view->becomeFirstResponder());
    view->setSelectedRange({1, 0});
    pf::testing::typeText("\xF0\x9F\x98\x80");
    EXPECT_EQ(view->text(), "a\xF0\x9F\x98\x80" "b");
    // The emoji is four bytes in UTF-8 but two UTF-16 units, and ranges count the latter: a caret
    // at 1 moves to 3.
    EXPECT_EQ(view->selectedRange(), (TextRange{3, 0}));
    auto attrs = view->attributedText().attributesAtIndexEffectiveRange(1);
    EXPECT_EQ(attrs.foregroundColor, ui::Color::red());
    EXPECT_EQ(attrs.font->pointSize(), 20);
    // The typing colour applies to typed text only. The "a" came from setText and stays black
    // although the red was set before it.
    EXPECT_EQ(view->attributedText().attributesAtIndexEffectiveRange(0).foregroundColor, ui::Color::black());
    view->setSelectedRange({2, 0});  // inside the emoji: moved off the surrogate half
    // The emoji fills units 1 and 2, so 2 would split it. Which side the caret moves to is left
    // open.
    EXPECT_NE(view->selectedRange().location, 2u);
}

TEST_F(TextViewTest, CaretFollowsTextInsetsPaddingAndOffset) {
    view->setTextContainerInset({10, 4, 10, 4});
    view->setLineFragmentPadding(6);
    ASSERT_TRUE(view->becomeFirstResponder());
    Rect start = view->caretRectForPosition(0);
    // Left inset 4 plus padding 6 gives x = 10. The padding does not count vertically, so y is the
    // top inset of 10 alone.
    EXPECT_EQ(start.minX(), 10);
    EXPECT_EQ(start.minY(), 10);
    pf::testing::typeText("Hello");
    Rect after = view->caretRectForPosition(view->selectedRange().location);
    EXPECT_GT(after.minX(), start.minX() + 10);
    delegate->refuseNewline = false;
    pf::testing::typeText("\nX");
    Rect second = view->caretRectForPosition(6);  // just after the line break
    // "Hello" takes positions 0 to 4 and the break takes 5, so 6 opens the second line, back at 4
    // + 6 from the left.
    EXPECT_EQ(second.minX(), 10);
    EXPECT_GT(second.minY(), after.minY());
    view->setContentOffset({0, 5});
    // The caret rect has the scroll offset taken off, so scrolling down by 5 moves it up by 5.
    EXPECT_EQ(view->caretRectForPosition(6).minY(), second.minY() - 5);
    EXPECT_GT(view->contentSize().height, 2 * second.size.height);
}

// A one-line box, as the classroom's chat bar has: the line a typed line break opens
// comes into sight, and deleting back brings the first line back.
TEST_F(TextViewTest, TypingKeepsTheCaretsLineInSight) {
    delegate->refuseNewline = false;
    struct Case {
        ui::Float height, fontSize;
    } cases[] = {{44, 20}, {30, 15}};
    for (const auto& c : cases) {
        view->setFrame({0, 0, 200, c.height});
        view->setFont(ui::Font::systemFontOfSize(c.fontSize));
        // One view serves both cases, so text and offset are put back before the new size is
        // tried.
        view->setText("");
        view->setContentOffset({0, 0});
        ASSERT_TRUE(view->becomeFirstResponder());
        auto caretInSight = [&] {
            Rect caret = view->caretRectForPosition(view->selectedRange().location);
            // Since the rect already allows for scrolling, it is compared with 0 and the box
            // height directly, with half a point of slack for rounding.
            return caret.minY() >= -0.5 && caret.maxY() <= c.height + 0.5;
        };
        pf::testing::typeText("ab");
        EXPECT_EQ(view->contentOffset().y, 0) << c.height << ": one line does not scroll";
        pf::testing::pressReturn();
        pf::testing::typeText("cd");
        EXPECT_EQ(view->text(), "ab\ncd");
        EXPECT_GT(view->contentOffset().y, 0) << c.height;
        EXPECT_TRUE(caretInSight()) << c.height;
        // Three deletions remove "d", "c" and the line break, which joins the caret to the first
        // line again.
        for (int i = 0; i < 3; ++i) pf::testing::deleteBackward();
        EXPECT_EQ(view->text(), "ab");
        EXPECT_TRUE(caretInSight()) << c.height;
        EXPECT_LE(view->contentOffset().y, 1) << c.height;
        // Gives up focus so that the next case starts editing afresh.
        view->endEditing(true);
    }
}

TEST_F(TextViewTest, TapStartsEditingOnlyWhenEditable) {
    view->setEditable(false);
    view->setSelectable(false);
    pf::testing::tap(view);
    EXPECT_FALSE(view->isFirstResponder());
    view->setEditable(true);
    pf::testing::tap(view);
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    // A single "begin" shows that the first tap, made while editing was off, never reached the
    // delegate.
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"begin"}));
}

}  // namespace
