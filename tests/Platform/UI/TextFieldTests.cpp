/*
 * Drives a text field through simulated taps, typing and composition, then checks its text, focus,
 * control events, notifications, geometry and rendered pixels. The fixture puts one field in a key
 * window and gives it a delegate that logs calls and can refuse changes, so a test can compare the
 * order of callbacks with the input it sent. Focus and keyboard state are shared across the
 * process, so the fixture resets text input before and after each test. The drawing tests build
 * their own fields, which need no window, and inspect pixels at scale 1, where one pixel matches
 * one point.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Render.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/TextField.h"
#include "Platform/UI/Window.h"

using ui::Rect;
using ui::TextField;
using ui::TextRange;

namespace {

// Accepts changes while the result stays within a UTF-16 limit; records every call.
struct LimitDelegate : ui::TextFieldDelegate {
    // Counted in UTF-16 units, not bytes or visible characters; a test may change it between
    // keystrokes, since it is read on each call.
    std::size_t limit = 1000;
    bool allowReturn = true;
    std::vector<std::string> calls;
    bool textFieldShouldBeginEditing(TextField&) override { calls.push_back("shouldBegin"); return true; }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& f, TextRange range,
                                                                 const std::string& s) override {
        // Logged before the limit is checked, so refused changes appear too. A deletion has an
        // empty replacement and leaves a trailing space, as in "change 1,1 ".
        calls.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " " + s);
        // Length after the edit: current minus replaced plus inserted. With "ab" and a two-unit
        // emoji at limit 3, 2 - 0 + 2 = 4, so it is refused. The arithmetic is unsigned, so the
        // range must lie within the text or the subtraction wraps to a huge value.
        return pf::Text::length(f.text()) - range.length + pf::Text::length(s) <= limit;
    }
    bool textFieldShouldReturn(TextField&) override {
        calls.push_back("return");
        return allowReturn;
    }
};

// Shared setup for the tests below. The delegate is kept here as its concrete type so that tests
// can adjust its limit and return answer and read its log while the field is using it.
class TextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        pf::testing::resetTextInput();
        window = ui::Window::create(Rect(0, 0, 320, 480));
        window->makeKeyAndVisible();
        field = TextField::create(Rect(10, 10, 200, 30));
        window->addSubview(field);
        delegate = std::make_shared<LimitDelegate>();
        field->setDelegate(delegate);
    }
    void TearDown() override { pf::testing::resetTextInput(); }

    // As a member it is built before SetUp and, being declared first, destroyed after the window,
    // field and delegate, so their whole lifetime falls inside its scope.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<TextField> field;
    std::shared_ptr<LimitDelegate> delegate;
};

TEST_F(TextFieldTest, TypingSendsEventsNotificationAndDelegateCalls) {
    int changed = 0, began = 0, ended = 0, notes = 0;
    field->addTargetActionForControlEvents([&](ui::Control&) { ++changed; }, ui::ControlEventEditingChanged);
    field->addTargetActionForControlEvents([&](ui::Control&) { ++began; }, ui::ControlEventEditingDidBegin);
    field->addTargetActionForControlEvents([&](ui::Control&) { ++ended; }, ui::ControlEventEditingDidEnd);
    // The callback holds references to locals, so it must be removed before the test returns. The
    // checks up to the removal are EXPECTs for that reason: a failing ASSERT would return early
    // and leave the observer registered.
    auto id = pf::NotificationCenter::defaultCenter().addObserver(ui::TextFieldTextDidChangeNotification,
                                                                   [&](const pf::Notification& n) {
                                                                       EXPECT_EQ(n.objectAs<ui::TextFieldPtr>(), field);
                                                                       ++notes;
                                                                   });
    pf::testing::typeText("ignored");  // nothing is first responder yet
    EXPECT_EQ(field->text(), "");

    pf::testing::tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(field->isEditing());
    pf::testing::typeText("ab");
    pf::testing::deleteBackward();
    EXPECT_EQ(field->text(), "a");
    // Two insertions and one deletion; each keystroke counts once.
    EXPECT_EQ(changed, 3);
    EXPECT_EQ(notes, 3);
    // The ranges describe the text before each edit: "b" goes in at 1 with nothing replaced, then
    // the deletion covers the one unit at 1.
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "change 0,0 a", "change 1,0 b",
                                                         "change 1,1 "}));
    field->setText("programmatic");
    EXPECT_EQ(changed, 3);  // setting the text reports nothing
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(delegate->calls.back(), "didEnd");
    pf::NotificationCenter::defaultCenter().removeObserver(id);
}

TEST_F(TextFieldTest, LengthLimitCountsUTF16AndDeletesEmojiWhole) {
    struct Case {
        std::size_t limit;
        std::string typed;
        std::string expected;
    };
    // Strings are UTF-8, limits are UTF-16 units. The emoji is four bytes but two units, so at
    // limit 4 "ab" plus the emoji fits exactly and the following "x" would make 5. The characters
    // in the last row take three bytes but one unit each, so two of the three fit.
    const std::vector<Case> cases = {
        {3, "abcd", "abc"},
        {3, "ab\xF0\x9F\x98\x80", "ab"},      // the emoji needs two units: refused
        {4, "ab\xF0\x9F\x98\x80x", "ab\xF0\x9F\x98\x80"},
        {2, "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97", "\xE4\xBD\xA0\xE5\xA5\xBD"},
    };
    for (const auto& c : cases) {
        field->setText("");
        delegate->limit = c.limit;
        // From the second case on the field already has focus, so this also requires a repeated
        // call to return true.
        ASSERT_TRUE(field->becomeFirstResponder());
        pf::testing::typeText(c.typed);
        EXPECT_EQ(field->text(), c.expected) << c.typed;
    }
    delegate->limit = 100;
    field->setText("a\xF0\x9F\x98\x80");
    pf::testing::deleteBackward();
    EXPECT_EQ(field->text(), "a");
    // One backspace asks for a range of two units, starting after the "a". A length of 1 would
    // split the surrogate pair.
    EXPECT_EQ(delegate->calls.back(), "change 1,2 ");
}

TEST_F(TextFieldTest, MarkedTextThenCommit) {
    ASSERT_TRUE(field->becomeFirstResponder());
    pf::testing::typeText("x");
    pf::testing::setMarkedText("ni");
    // Replaces the earlier composition instead of adding to it: the text becomes "xnih", not
    // "xninih".
    pf::testing::setMarkedText("nih");
    EXPECT_EQ(field->text(), "xnih");
    ASSERT_TRUE(field->markedTextRange());
    // Location and length: the composition starts after the "x" and spans three units.
    EXPECT_EQ(*field->markedTextRange(), (TextRange{1, 3}));
    pf::testing::deleteBackward();  // shortens the composition only
    EXPECT_EQ(field->text(), "xni");
    EXPECT_EQ(*field->markedTextRange(), (TextRange{1, 2}));
    // Typing while text is marked replaces the marked range, so "ni" disappears and the mark is
    // cleared.
    pf::testing::typeText("\xE4\xBD\xA0");  // the chosen candidate
    EXPECT_EQ(field->text(), "x\xE4\xBD\xA0");
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(field->selectedRange(), (TextRange{2, 0}));

    pf::testing::setMarkedText("ab");
    pf::testing::commitMarkedText();
    // The literal is split because "a" and "b" are hex digits and would otherwise be read as part
    // of the \xA0 escape.
    EXPECT_EQ(field->text(), "x\xE4\xBD\xA0" "ab");
    EXPECT_FALSE(field->markedTextRange());
}

TEST_F(TextFieldTest, ReturnAsksDelegateAndEndsOnExitWhenSomeoneListens) {
    ASSERT_TRUE(field->becomeFirstResponder());
    pf::testing::pressReturn();
    EXPECT_EQ(delegate->calls.back(), "return");
    EXPECT_TRUE(field->isFirstResponder());  // nobody listens for end on exit

    int exits = 0;
    field->addTargetActionForControlEvents([&](ui::Control&) { ++exits; }, ui::ControlEventEditingDidEndOnExit);
    delegate->allowReturn = false;
    // The newline acts as the return key and is not inserted. With the delegate refusing, the exit
    // event is not sent even though a listener now exists.
    pf::testing::typeText("a\n");
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(field->text(), "a");
    delegate->allowReturn = true;
    pf::testing::pressReturn();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(field->isFirstResponder());
}

TEST_F(TextFieldTest, FirstResponderSwitchingAndEndEditing) {
    auto other = TextField::create(Rect(10, 50, 200, 30));
    window->addSubview(other);
    EXPECT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(window->firstResponder(), other);

    // A delegate that refuses to end editing holds the focus unless forced.
    struct Sticky : ui::TextFieldDelegate {
        // The remaining callbacks keep their base behaviour, which still lets the field begin
        // editing.
        bool textFieldShouldEndEditing(TextField&) override { return false; }
    };
    auto sticky = std::make_shared<Sticky>();
    other->setDelegate(sticky);
    // Taking focus requires the current holder to give it up, so a refusal there makes this call
    // fail and leaves focus where it was.
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(other->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_EQ(window->firstResponder(), nullptr);

    // Leaving the window ends editing all the same, and the keyboard goes down.
    auto screen = ui::View::create(Rect(0, 0, 320, 480));
    window->addSubview(screen);
    // Moves the field below another view, so the removal that follows takes away its parent and
    // not the field itself. The sticky delegate is still set and must not be able to block it.
    screen->addSubview(other);
    EXPECT_TRUE(other->becomeFirstResponder());
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    screen->removeFromSuperview();
    EXPECT_FALSE(other->isFirstResponder());
    EXPECT_FALSE(other->isEditing());
    EXPECT_EQ(ui::Responder::currentFirstResponder(), nullptr);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());

    field->setEnabled(false);
    EXPECT_FALSE(field->becomeFirstResponder());
    // Never added to a window, so it cannot take focus.
    auto detached = TextField::create(Rect(0, 0, 50, 20));
    EXPECT_FALSE(detached->becomeFirstResponder());
}

TEST_F(TextFieldTest, SideViewsAndClearButtonFollowModes) {
    auto left = ui::View::create(Rect(0, 0, 20, 20));
    field->setLeftView(left);
    field->setLeftViewMode(ui::TextFieldViewMode::UnlessEditing);
    field->setClearButtonMode(ui::TextFieldViewMode::WhileEditing);
    field->setText("abc");
    field->layoutIfNeeded();
    EXPECT_FALSE(left->isHidden());
    EXPECT_FALSE(field->isClearButtonShown());
    // The text begins where the 20-point-wide left view ends.
    EXPECT_EQ(field->textRectForBounds(field->bounds()).minX(), 20);

    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_TRUE(left->isHidden());
    ASSERT_TRUE(field->isClearButtonShown());
    Rect clear = field->clearButtonRectForBounds(field->bounds());
    // The editable area must stop before the button, or text would run underneath it.
    EXPECT_LE(field->editingRectForBounds(field->bounds()).maxX(), clear.minX());

    int changed = 0;
    field->addTargetActionForControlEvents([&](ui::Control&) { ++changed; }, ui::ControlEventEditingChanged);
    // The point is in the field's own coordinates, taken from its bounds. Clearing three
    // characters reports a single change.
    pf::testing::tap(field, ui::Point{clear.midX(), clear.midY()});
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(field->isClearButtonShown());
}

// A subclass moving its text shows that drawing and the caret use the overrides.
class InsetField : public TextField {
public:
    // Hides the base factory, which would build a plain TextField without the overrides.
    static std::shared_ptr<InsetField> create(const Rect& frame) { return ui::make<InsetField>(frame); }
    // Takes 40 points off both the left and right, so a 200-point field keeps 40 to 160 for text.
    Rect textRectForBounds(const Rect& bounds) const override { return bounds.insetBy(40, 0); }
    Rect editingRectForBounds(const Rect& bounds) const override { return bounds.insetBy(40, 0); }

protected:
    explicit InsetField(const Rect& frame) : TextField(frame) {}
};

TEST_F(TextFieldTest, CaretMovesWithTextAndRespectsEditingRect) {
    auto inset = InsetField::create(Rect(0, 100, 200, 30));
    window->addSubview(inset);
    ASSERT_TRUE(inset->becomeFirstResponder());
    Rect start = inset->caretRectForPosition(inset->selectedRange().location);
    EXPECT_EQ(start.minX(), 40);
    pf::testing::typeText("Hello");
    Rect after = inset->caretRectForPosition(inset->selectedRange().location);
    // A loose bound, so the check does not depend on exact glyph widths.
    EXPECT_GT(after.minX(), start.minX() + 20);
    EXPECT_EQ(after.minY(), start.minY());
    EXPECT_LT(inset->caretRectForPosition(2).minX(), after.minX());
}

// Looks for black text by testing opacity and the red channel alone, so a strong blue or green
// would also count as dark. Mostly transparent pixels are skipped, which lets it work on fields
// without a background. The area is half-open and must fit inside the image.
bool hasDarkPixel(const ui::Image& img, Rect area) {
    for (int y = static_cast<int>(area.minY()); y < static_cast<int>(area.maxY()); ++y)
        for (int x = static_cast<int>(area.minX()); x < static_cast<int>(area.maxX()); ++x) {
            ui::Color c = img.colorAtPixel(x, y);
            if (c.a > 0.5 && c.r < 0.3) return true;
        }
    return false;
}

TEST_F(TextFieldTest, PlaceholderDrawsInItsColourUntilTextArrives) {
    auto f = TextField::create(Rect(0, 0, 120, 30));
    f->setBackgroundColor(ui::Color::whiteColor());
    ui::MutableAttributedString placeholder("WWWW");
    ui::TextAttributes red;
    red.foregroundColor = ui::Color::red();
    placeholder.addAttributesRange(red, {0, 4});
    f->setAttributedPlaceholder(placeholder);
    // This part goes through a PNG on disk and back, while the later checks render straight to
    // memory.
    std::string path = (std::filesystem::path(pf::testing::outputDirectory()) / "field-placeholder.png").string();
    ASSERT_TRUE(ui::render(f, path, 1));
    auto img = ui::Image::imageWithContentsOfFile(path);
    ASSERT_TRUE(img);
    bool redFound = false;
    for (int x = 0; x < 60 && !redFound; ++x)
        for (int y = 0; y < 30 && !redFound; ++y) {
            ui::Color c = img->colorAtPixel(x, y);
            // The thresholds leave room for blended glyph edges, while the white background fails
            // on green and blue. The loop conditions stop at the first hit, so a later pixel
            // cannot overwrite it.
            redFound = c.r > 0.8 && c.g < 0.3 && c.b < 0.3;
        }
    EXPECT_TRUE(redFound);

    f->setPlaceholder("WWWW");  // plain: the grey placeholder colour, never black
    auto grey = ui::renderToImage(*f, 1);
    ASSERT_TRUE(grey);
    EXPECT_FALSE(hasDarkPixel(*grey, Rect(0, 0, 120, 30)));
    f->setText("WWWW");
    auto typed = ui::renderToImage(*f, 1);
    // The same letters as real text do give dark pixels, which shows that the placeholder check
    // above could have failed.
    EXPECT_TRUE(hasDarkPixel(*typed, Rect(0, 0, 120, 30)));
}

TEST_F(TextFieldTest, SecureEntryDrawsOneDotPerCharacter) {
    auto secure = TextField::create(Rect(0, 0, 120, 30));
    secure->setSecureTextEntry(true);
    secure->setText("p\xF0\x9F\x98\x80w");
    // The text is six bytes and four UTF-16 units but three characters, so three dots are
    // expected.
    EXPECT_EQ(secure->displayedText(), "\u25CF\u25CF\u25CF");
    auto dots = TextField::create(Rect(0, 0, 120, 30));
    dots->setText("\u25CF\u25CF\u25CF");
    auto a = ui::renderToImage(*secure, 1);
    auto b = ui::renderToImage(*dots, 1);
    ASSERT_TRUE(a && b);
    bool same = true;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x) same = same && a->colorAtPixel(x, y) == b->colorAtPixel(x, y);
    EXPECT_TRUE(same);
    // Two blank images would also compare equal, so this confirms that the dots were drawn.
    EXPECT_TRUE(hasDarkPixel(*a, Rect(0, 0, 120, 30)));
    EXPECT_EQ(secure->text(), "p\xF0\x9F\x98\x80w");  // the text itself is kept
}

}  // namespace
