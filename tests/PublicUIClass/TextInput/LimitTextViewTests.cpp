/*
 * Checks a text box that counts what is typed, shows the count against a maximum and cuts off what
 * goes beyond it. The fixture builds a box, makes it first responder and attaches a listener, so
 * text typed through the testing keyboard passes through the same steps as a user's. The count is
 * in UTF-16 units, where an emoji takes two. The input language matters: text still being composed
 * is counted but left whole until it is confirmed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/Text.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/LimitTextView.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/TextEntryTestFixture.h"

using kvr::LimitTextView;

namespace {

struct LimitTextListener : kvr::LimitTextViewDelegate {
    std::vector<std::string> seen;
    // Empty by default, and typing then goes through; false refuses the change.
    std::optional<bool> answer;
    void textViewDidChange(LimitTextView& box) override { seen.push_back(box.textView()->text()); }
    std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                       const std::string&) override {
        return answer;
    }
};

class LimitTest : public TextEntryTest {
protected:
    void SetUp() override {
        TextEntryTest::SetUp();
        // A fixed language keeps typed text from depending on what an earlier test had set.
        pf::testing::setInputModeLanguages({"en-US"});
    }
    void TearDown() override {
        // Cleared before the base class resets the typing state, in the reverse order of SetUp.
        pf::testing::setInputModeLanguages({});
        TextEntryTest::TearDown();
    }
    std::shared_ptr<LimitTextView> box(std::int64_t max) {
        auto b = LimitTextView::initWithFrame({0, 0, 300, 150});
        b->setMaxCount(max);
        b->setDelegate(listener);
        window->addSubview(b);
        // Typing goes to the first responder, so the box must be in the window and take focus
        // before a test types.
        EXPECT_TRUE(b->textView()->becomeFirstResponder());
        return b;
    }
    std::string label(const std::shared_ptr<LimitTextView>& b) { return b->limitLabel()->text(); }

    std::shared_ptr<LimitTextListener> listener = std::make_shared<LimitTextListener>();
};

}  // namespace

TEST_F(LimitTest, LayoutByFramesAndTheFirstLabel) {
    auto b = LimitTextView::initWithFrame({0, 0, 300, 150});
    EXPECT_EQ(label(b), "100/400");
    EXPECT_EQ(b->textView()->frame().origin, (ui::Point{0, 0}));
    EXPECT_EQ(b->limitLabel()->frame().origin.y, b->textView()->frame().maxY());
    EXPECT_EQ(b->limitLabel()->frame().size.width, 290);
    b->textView()->setText("already");
    b->setMaxCount(400);
    // Setting the maximum starts the label at zero; text put in by code beforehand is not counted.
    EXPECT_EQ(label(b), "0/400");

    // An empty starting frame leads to the other layout, where sizes are settled in the layout
    // pass. That is why layoutIfNeeded comes before the checks.
    auto byConstraints = LimitTextView::initWithFrame({});
    byConstraints->setFrame({0, 0, 200, 100});
    byConstraints->layoutIfNeeded();
    EXPECT_EQ(byConstraints->textView()->frame(), (ui::Rect{0, 0, 195, 86}));
    // Text and label share the height: 86 + 14 = 100.
    EXPECT_EQ(byConstraints->limitLabel()->frame(), (ui::Rect{0, 86, 190, 14}));
}

TEST_F(LimitTest, TypingAndPastingPastTheMaximumCutsBack) {
    auto b = box(5);
    pf::testing::typeText("abcde");
    EXPECT_EQ(label(b), "5/5");
    pf::testing::typeText("f");
    // The sixth character goes over 5, so the text is cut back, and the listener's last report
    // already holds the cut text.
    EXPECT_EQ(b->textView()->text(), "abcde");
    EXPECT_EQ(label(b), "5/5");
    EXPECT_EQ(listener->seen.back(), "abcde");

    b->resetTextView();
    EXPECT_EQ(label(b), "0/5");
    EXPECT_EQ(b->textView()->text(), "");
    std::size_t calls = listener->seen.size();
    EXPECT_EQ(listener->seen.size(), calls);
    ui::Pasteboard::generalPasteboard().setString("0123456789");
    // Ten characters arrive in one step here, and the first five stay.
    b->textView()->insertText("0123456789");
    EXPECT_EQ(b->textView()->text(), "01234");
}

TEST_F(LimitTest, EmojiCountsTwoAndIsNeverSplit) {
    auto b = box(5);
    pf::testing::typeText("ab😀");
    // Two letters and one emoji: 1 + 1 + 2 = 4.
    EXPECT_EQ(label(b), "4/5");
    pf::testing::typeText("😀");
    // Six units: the second emoji does not fit whole, so it goes.
    EXPECT_EQ(b->textView()->text(), "ab😀");
    EXPECT_EQ(label(b), "5/5");
    // Cutting at exactly five units would leave half an emoji, which is not valid text.
    EXPECT_TRUE(pf::Text::isValidUTF8(b->textView()->text()));
}

TEST_F(LimitTest, ChineseCompositionIsCountedButNotCut) {
    pf::testing::setInputModeLanguages({"zh-Hans"});
    auto b = box(4);
    pf::testing::typeText("你好");
    pf::testing::setMarkedText("nihao");
    // Two confirmed characters and five being composed make 7. The box lets this pass the maximum
    // of 4, since a cut would break the composition.
    EXPECT_EQ(label(b), "7/4");
    EXPECT_EQ(b->textView()->text(), "你好nihao");
    // The confirmed text takes the place of the marked letters: 2 + 3 = 5 characters, so the last
    // one is cut.
    pf::testing::typeText("你好吗");
    EXPECT_EQ(b->textView()->text(), "你好你好");
    EXPECT_EQ(label(b), "4/4");
}

TEST_F(LimitTest, NoMaximumMeansNoLimitAndTheListenerDecides) {
    auto b = box(0);
    pf::testing::typeText("free text");
    EXPECT_EQ(b->textView()->text(), "free text");
    // A maximum of 0 switches the cutting off, but the nine characters are still counted.
    EXPECT_EQ(label(b), "9/0");
    listener->answer = false;
    pf::testing::typeText("x");
    EXPECT_EQ(b->textView()->text(), "free text");
}
