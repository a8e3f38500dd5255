/*
 * Types through a simulated keyboard into the message bar and into a reply box that grows with its
 * text, then checks the sizes of the audio container. In the bar, typed text passes the delegate's
 * veto, lights the send button and goes out trimmed on Return. The reply box reports its height
 * and the keyboard's coming and going to its own delegate. The box must be in the window and be
 * first responder before typing can reach it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Theme/ThemeColorHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/AutoSizeTextView.h"
#include "PublicUIClass/ChatInput/ChatToolHelperView.h"
#include "PublicUIClass/Buttons/CustomButton.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "PublicUIClass/ChatInput/RVAudioContainer.h"
#include "PublicUIClass/TextEntryTestFixture.h"

namespace {

// Records what is sent and can veto edits. An empty answer leaves the decision to the bar, as in
// the first half of the test, while false refuses the change.
struct Sender : kvr::ChatToolsViewHelperDelegate {
    std::vector<std::string> sent;
    std::optional<bool> answer;
    void sendText(const std::string& text) override { sent.push_back(text); }
    std::optional<bool> textViewShouldChangeTextInRangeReplacementText(ui::TextView&, ui::TextRange,
                                                                       const std::string&) override {
        return answer;
    }
};

using InputBarTest = TextEntryTest;

}  // namespace

TEST_F(InputBarTest, SendsTrimmedTextAndNeverABlankOne) {
    auto bar = kvr::ChatToolHelperView::initWithFrame({0, 600, 375, 44});
    window->addSubview(bar);
    auto sender = std::make_shared<Sender>();
    bar->setChatToolsViewHelperDelegate(sender);
    const auto& button = bar->sendBtn();
    // The button ends 4 points before the right edge, 325 + 46 = 371 of 375, and is centred in
    // height: (44 - 28) / 2 = 8.
    EXPECT_EQ(button->frame(), (ui::Rect{325, 8, 46, 28}));
    EXPECT_FALSE(button->isUserInteractionEnabled());

    ASSERT_TRUE(bar->placeHolderTextView()->becomeFirstResponder());
    pf::testing::typeText("   ");
    // Blank text is not sent, and it is not cleared either. The three spaces stay in the box and
    // explain the four leading spaces expected further down.
    pf::testing::pressReturn();
    EXPECT_TRUE(sender->sent.empty());
    pf::testing::typeText(" 你好 ");
    // The button's look and state are read after half a second of clock time, not straight after
    // the key press.
    pf::testing::runFor(0.5);
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_EQ(button->fillColor(), kvr::ThemeColorHelper::currentThemeColor());
    pf::testing::pressReturn();
    EXPECT_EQ(sender->sent, (std::vector<std::string>{"你好"}));
    // Sending leaves the box as it is and the newline out.
    EXPECT_EQ(bar->placeHolderTextView()->text(), "    你好 ");

    // A delegate that refuses blocks typing and the Send key alike.
    sender->answer = false;
    pf::testing::typeText("x");
    // Return goes through the same veto as a letter, so the count of sent messages stays at 1.
    pf::testing::pressReturn();
    EXPECT_EQ(sender->sent.size(), 1u);
    EXPECT_EQ(bar->placeHolderTextView()->text(), "    你好 ");

    bar->resetText();
    pf::testing::runFor(0.5);
    EXPECT_EQ(bar->placeHolderTextView()->text(), "");
    EXPECT_FALSE(button->isEnabled());
}

TEST_F(InputBarTest, EnablingByCodeColoursButLeavesTheButtonUntouchable) {
    auto bar = kvr::ChatToolHelperView::initWithFrame({0, 600, 375, 44});
    // Two separate switches are involved. The call sets the enabled state and the colour but not
    // whether the button takes touches; typing text, as in the test above, turns that on.
    bar->setSendBtnEnable(true);
    pf::testing::runFor(0.5);
    EXPECT_EQ(bar->sendBtn()->fillColor(), kvr::ThemeColorHelper::currentThemeColor());
    EXPECT_TRUE(bar->sendBtn()->isEnabled());
    EXPECT_FALSE(bar->sendBtn()->isUserInteractionEnabled());
}

namespace {

// Keeps only the heights, one list for each kind of report, so a test can count reports and look
// at the last one. Cursor position and keyboard frame are dropped.
struct Growth : kvr::AutoSizeTextViewDelegate {
    std::vector<ui::Float> heights;
    std::vector<ui::Float> shown, hidden;
    void textViewDidChangeWithHeightCursorEndY(ui::Float height, ui::Float) override { heights.push_back(height); }
    void showKeyboardTextViewHeightCursorEndY(ui::Rect, ui::Float height, ui::Float) override { shown.push_back(height); }
    void keyboardDisappearTextViewHeight(ui::Rect, ui::Float height) override { hidden.push_back(height); }
};

}  // namespace

TEST_F(InputBarTest, ReplyBoxGrowsAndNeverShrinksBelowItsStart) {
    auto box = kvr::AutoSizeTextView::initWithFrame({10, 100, 200, 50});
    window->addSubview(box);
    auto growth = std::make_shared<Growth>();
    box->setDelegateOfAutoSizeTextView(growth);
    EXPECT_EQ(box->placeholderText(), "回复内容");
    ASSERT_TRUE(box->becomeFirstResponder());
    pf::testing::runFor(0.5);
    EXPECT_EQ(growth->shown.size(), 1u);
    // Four lines need more than the 50 points the box starts with. Only the height may change, so
    // the width is checked after growing and again after shrinking.
    pf::testing::typeText("第一行\n第二行\n第三行\n第四行");
    ui::Float tall = box->frame().size.height;
    EXPECT_GT(tall, 50);
    EXPECT_EQ(box->frame().size.width, 200);
    EXPECT_GT(box->cursorYand2Height(), 0);
    // The text has 15 characters, 12 letters and 3 newlines. The 5 extra deletions hit an empty
    // box and must do no harm.
    for (int i = 0; i < 20; ++i) pf::testing::deleteBackward();
    EXPECT_EQ(box->frame().size.height, 50);
    EXPECT_EQ(box->frame().size.width, 200);
    EXPECT_EQ(growth->heights.back(), 50);

    // Another view editing: a will-show reports nothing, a will-hide is reported anyway.
    auto other = kvr::PlaceholderTextView::initWithFrame({0, 300, 100, 30});
    window->addSubview(other);
    ASSERT_TRUE(other->becomeFirstResponder());
    // Posted by hand while the other box is editing. The count of 1 comes from the first box's own
    // focus earlier, so a second entry would mean it answered for a keyboard that is not its own.
    pf::NotificationCenter::defaultCenter().postNotificationName(ui::KeyboardWillShowNotification);
    pf::testing::runFor(0.5);
    EXPECT_EQ(growth->shown.size(), 1u);
    other->resignFirstResponder();
    pf::testing::runFor(0.5);
    EXPECT_FALSE(growth->hidden.empty());
}

TEST(RVAudioContainerTest, TwoColumnSizes) {
    struct Case {
        std::uint64_t count;
        ui::Size size;
    } cases[] = {{0, {0, 0}}, {1, {140, 140}}, {2, {270, 140}}, {3, {270, 270}}, {4, {270, 270}}, {5, {270, 400}}};
    // Two columns, with each side 10 + 130 * n points. Five items make 2 columns and 3 rows: 10 +
    // 260 = 270 wide and 10 + 390 = 400 high. No items give zero, not the bare 10.
    for (const auto& c : cases) EXPECT_EQ(kvr::RVAudioContainer::getContainerSizeWithCount(c.count), c.size);
    // An empty frame is enough here, as only the stored items and the edit flag are read.
    auto container = kvr::RVAudioContainer::initWithFrameWithArrayCanEdit({}, {std::any(1), std::any(2)}, true);
    EXPECT_EQ(container->audiosArray().size(), 2u);
    EXPECT_TRUE(container->canEdit());
}
