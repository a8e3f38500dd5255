/*
 * Checks two text views that show a hint while they are empty. One uses a label whose alpha
 * follows the text and which is hidden during dictation; the other keeps an attributed string and
 * works out a rect to draw it in. Typing and dictation need the view in the window and focused,
 * whereas layout, colours and insets are checked on views that stand alone.
 */
#include <gtest/gtest.h>

#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "PublicUIClass/TextInput/PWTextView.h"
#include "PublicUIClass/TextEntryTestFixture.h"

namespace {

using HintTest = TextEntryTest;

}  // namespace

TEST_F(HintTest, HintLabelFollowsTypingAndDictation) {
    auto view = kvr::PWTextView::initWithFrame({0, 0, 200, 100});
    window->addSubview(view);
    view->setPlaceholderText("写下你的理由");
    const auto& hint = view->placeholderLabel();
    EXPECT_EQ(hint->alpha(), 1);
    ASSERT_TRUE(view->becomeFirstResponder());
    pf::testing::typeText("a");
    // Text switches the hint through its alpha, and dictation through isHidden. The two are
    // separate, so both have to be right for the hint to be seen.
    EXPECT_EQ(hint->alpha(), 0);
    pf::testing::deleteBackward();
    EXPECT_EQ(hint->alpha(), 1);
    // Text set by code must move the hint just as typing does.
    view->setText("x");
    EXPECT_EQ(hint->alpha(), 0);
    view->setText("");
    EXPECT_EQ(hint->alpha(), 1);

    auto placeholder = view->insertDictationResultPlaceholder();
    EXPECT_TRUE(hint->isHidden());
    // Dictation ends here without a result. The text is still empty, so the hint has to come back
    // fully visible.
    view->removeDictationResultPlaceholderWillInsertResult(placeholder, false);
    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->alpha(), 1);
}

TEST_F(HintTest, LongHintWrapsInsideTheView) {
    auto view = kvr::PWTextView::initWithFrame({0, 0, 120, 200});
    view->setFont(ui::Font::systemFontOfSize(15));
    view->setPlaceholderText("这是一段很长很长的提示文字，它一定会折到第二行去");
    view->layoutIfNeeded();
    ui::Rect f = view->placeholderLabel()->frame();
    EXPECT_EQ(f.origin, (ui::Point{8, 8}));
    // 8 points stay free at both sides: 120 - 16 = 104.
    EXPECT_LE(f.size.width, 104);
    // More than one and a half line heights can't be a single line, so the hint has wrapped.
    EXPECT_GT(f.size.height, 1.5 * ui::Font::systemFontOfSize(15)->lineHeight());
}

TEST_F(HintTest, PlaceholderTextViewBuildsItsHintOnce) {
    auto view = kvr::PlaceholderTextView::initWithFrame({0, 0, 200, 80});
    view->setPlaceholder("评价内容");
    view->setPlaceholder("评价内容");
    // Setting the same text again must not build the hint a second time.
    EXPECT_EQ(view->placeholderBuilds(), 1);
    EXPECT_EQ(view->placeholder(), "评价内容");
    auto a = view->attributedPlaceholder()->attributesAtIndexEffectiveRange(0);
    EXPECT_EQ(a.foregroundColor, ui::Color::white(0.702));

    auto centred = kvr::PlaceholderTextView::initWithFrame({0, 0, 200, 80});
    // Set before the hint, so the paragraph style is built with this alignment.
    centred->setTextAlignment(ui::TextAlignment::Center);
    centred->setPlaceholder("居中");
    auto c = centred->attributedPlaceholder()->attributesAtIndexEffectiveRange(0);
    ASSERT_TRUE(c.paragraphStyle);
    EXPECT_EQ(c.paragraphStyle->alignment, ui::TextAlignment::Center);

    // While editing, the hint takes the typing attributes.
    window->addSubview(centred);
    // Focus comes first: the hint takes the typing attributes while the view is being edited, and
    // its own grey otherwise.
    ASSERT_TRUE(centred->becomeFirstResponder());
    ui::TextAttributes typing;
    typing.foregroundColor = ui::Color::red();
    centred->setTypingAttributes(typing);
    centred->setPlaceholder("编辑中");
    EXPECT_EQ(centred->attributedPlaceholder()->attributesAtIndexEffectiveRange(0).foregroundColor, ui::Color::red());
    centred->setPlaceholder(std::nullopt);
    // No value removes the hint altogether.
    EXPECT_FALSE(centred->attributedPlaceholder());
}

TEST_F(HintTest, PlaceholderRectFollowsTheInsets) {
    auto view = kvr::PlaceholderTextView::initWithFrame({0, 0, 200, 80});
    view->setContentInset({2, 4, 0, 0});
    ui::Rect r = view->placeholderRectForBounds(view->bounds());
    ui::EdgeInsets tc = view->textContainerInset();
    ui::Float p = view->lineFragmentPadding();
    // The rect starts after the content inset, the container inset and the line padding; the
    // padding counts on both sides but not in the height. With container insets of 8 above and
    // below, none at the sides and a padding of 5, it would be x 9, y 10, 186 wide and 62 high.
    EXPECT_EQ(r, (ui::Rect{4 + tc.left + p, 2 + tc.top, 200 - 4 - tc.left - tc.right - 2 * p,
                           80 - 2 - tc.top - tc.bottom}));
}
