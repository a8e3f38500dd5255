// The lesson chat input bar in a small host that gives it its bottom constraint, on the
// virtual clock: what it reports, how it shows a mute, and how it rides over the keyboards.

#include "Platform/UI/Label.h"
#include "../Members/MemberFixture.h"

#include <algorithm>

#include "Base/BaseHelper/BaseHelper.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Layout/LayoutAnchor.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/TableView.h"
#include "TAVCourse/Chat/CourseChatToolView.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseChatUnreadBubbleView.h"

namespace chattooltest {
namespace {

using kvr::CourseChatToolView;
using kvr::CourseChatToolViewRules;

// Turns each report of the bar into a short string and keeps them in order, so a test can check
// the sequence as well as the content. A refusal comes through the same callback as a send, with
// ok false, and its text is then the reason and not the typed line.
struct ChatToolViewOwner : kvr::CourseChatToolViewDelegate {
    void courseChatToolViewScrollToLast() override { heard.push_back("last"); }
    void courseChatToolViewScrollToLastWithNeed(bool need) override { heard.push_back(need ? "need" : "noneed"); }
    void courseChatToolViewSendMsgAndContent(bool ok, const std::string& text) override {
        heard.push_back((ok ? "send " : "refuse ") + text);
    }
    void courseChatToolViewItemDidSelected(long index) override { heard.push_back("item " + std::to_string(index)); }
    // Grows for the whole test and is not emptied between steps, so later checks look at its end.
    std::vector<std::string> heard;
};

// Hosts a bar that does not fix its own vertical place. The host pins the bar's left, right and
// height and owns the bottom constraint; the bar moves itself by changing that constraint's
// constant. Tests read the constant and the resulting frame.
class ChatToolViewHost : public membertest::MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        signInAs("40001", 4, 1);  // a student may not mute, so mutes show
        // The screen and the host are both 600 high, so heights measured from the bottom of either
        // agree.
        useScreen(375, 600, false);
        host_ = ui::View::create(ui::Rect{0, 0, 375, 600});
        window_->addSubview(host_);
        table_ = ui::TableView::create(ui::Rect{0, 0, 375, 500});
        host_->addSubview(table_);
        bar_ = CourseChatToolView::initWithCourseId("CR1004");
        bar_->setDelegate(owner_);
        bar_->setMainTableView(table_);
        // Must be off before the constraints below are activated, or the ones derived from the
        // bar's frame would compete with them.
        bar_->setTranslatesAutoresizingMaskIntoConstraints(false);
        host_->addSubview(bar_);
        // Reads as host bottom = bar bottom + constant, so a positive constant lifts the bar. With
        // 190 the bar's bottom is at 600 - 190 = 410 and its top, 45 higher, at 365.
        bottom_ = ui::LayoutConstraint::constraintWithItemAttributeRelatedByToItemAttributeMultiplierConstant(
            host_, ui::LayoutAttribute::Bottom, ui::LayoutRelation::Equal, bar_, ui::LayoutAttribute::Bottom, 1, 0);
        ui::LayoutConstraint::activateConstraints({bottom_, bar_->leftAnchor().constraintEqualToAnchor(host_->leftAnchor()),
                                                   bar_->rightAnchor().constraintEqualToAnchor(host_->rightAnchor()),
                                                   bar_->heightAnchor().constraintEqualToConstant(45)});
        // The first layout gives the bar a real frame before a test starts to move it.
        host_->layoutIfNeeded();
    }
    // Puts the text in and calls the change handler by hand, since the handler is what brings the
    // send and plus buttons into line with the text.
    void type(const std::string& text) {
        bar_->contentTextView()->setText(text);
        bar_->textViewDidChange(*bar_->contentTextView());
    }
    // Posts the notification with just the keyboard's end frame, placed at the bottom of the 600
    // high screen. A height of 260 gives a frame that starts at 340.
    static void keyboard(const std::string& name, double height) {
        pf::NotificationCenter::defaultCenter().postNotificationName(
            name, {}, {{ui::KeyboardFrameEndUserInfoKey, std::any(ui::Rect{0, 600 - height, 375, height})}});
    }
    // Gives an empty string before the first report, as back() on an empty vector is undefined.
    std::string last() const { return owner_->heard.empty() ? "" : owner_->heard.back(); }
    // The report of a send (the bar lowers itself after it, and says so).
    std::string sendReport() const {
        // Searches from the newest report backwards, because the reports about scrolling follow a
        // send. rfind with position 0 matches only at the start, so it works as a test for the
        // prefix.
        for (auto it = owner_->heard.rbegin(); it != owner_->heard.rend(); ++it)
            if (it->rfind("send ", 0) == 0 || it->rfind("refuse ", 0) == 0) return *it;
        return "";
    }

    std::shared_ptr<ui::View> host_;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<CourseChatToolView> bar_;
    // The constraint the bar rides on. The host side owns it, and the bar changes its constant.
    std::shared_ptr<ui::LayoutConstraint> bottom_;
    // Made together with the fixture, so it exists when SetUp hands it to the bar.
    std::shared_ptr<ChatToolViewOwner> owner_ = std::make_shared<ChatToolViewOwner>();
};

// The line handed to the owner keeps its face in brackets, exactly as typed. An accepted line
// empties the field; a refused one stays for the user to shorten.
TEST_F(ChatToolViewHost, ReportsRefusalsKeepingTheTextAndHandsOverTheLineAsTyped) {
    struct Case {
        std::string typed, heard;
        // Whether the text is still in the field after the attempt.
        bool kept;
    } cases[] = {
        {" \n \n", std::string("refuse ") + CourseChatToolViewRules::kBlankRefusal, true},
        {std::string(147, 'a') + "[偷笑]", std::string("refuse ") + CourseChatToolViewRules::kLengthRefusal, true},
        {std::string(146, 'a') + "[偷笑]", "send " + std::string(146, 'a') + "[偷笑]", false},
    };
    for (const auto& c : cases) {
        type(c.typed);
        bar_->sendMsg();
        EXPECT_EQ(sendReport(), c.heard);
        EXPECT_EQ(bar_->contentTextView()->text(), c.kept ? c.typed : "");
    }
    // After a send the button greys out and hides, and the plus key is back.
    EXPECT_FALSE(bar_->sendButton()->isEnabled());
    EXPECT_TRUE(bar_->sendButton()->isHidden());
    EXPECT_FALSE(bar_->addButton()->isHidden());
    // The return key sends instead of breaking the line.
    type("好");
    EXPECT_FALSE(bar_->sendButton()->isHidden());
    EXPECT_TRUE(bar_->addButton()->isHidden());
    // False tells the text view not to insert the newline. The line has gone out by then, so
    // return acts as a second send key.
    EXPECT_FALSE(bar_->textViewShouldChangeTextInRangeReplacementText(*bar_->contentTextView(), {1, 0}, "\n"));
    EXPECT_EQ(sendReport(), "send 好");
    // Faces go on the end and come off whole.
    const auto names = kvr::BaseHelper::loadEmojiHanz();
    // The callback wants a position in the face list, so the position is looked up by name. A name
    // of two characters makes a face of four units, which one press of the delete key removes
    // whole.
    const auto twoUnits = std::find(names.begin(), names.end(), "偷笑");
    ASSERT_NE(twoUnits, names.end());
    bar_->faceExpressionBtnClick(twoUnits - names.begin());
    EXPECT_TRUE(bar_->sendButton()->isEnabled());
    bar_->faceExpressionDeleteBtnClick();
    // The send had emptied the field, so empty text here means that all four units went, brackets
    // included.
    EXPECT_EQ(bar_->contentTextView()->text(), "");
    EXPECT_FALSE(bar_->sendButton()->isEnabled());
}

// The bar shows a mute by writing the caption into the text field itself. The typed text has to be
// put aside meanwhile, and the caption must be treated neither as something to send nor as
// something to edit.
TEST_F(ChatToolViewHost, AMuteShowsTheCaptionKeepsTheTextAndNeverSendsIt) {
    type("没说完");
    bar_->setToolViewStateForBlockUsers(true);
    EXPECT_EQ(bar_->contentTextView()->text(), CourseChatToolViewRules::kMutedCaption);
    EXPECT_FALSE(bar_->contentTextView()->isEditable());
    EXPECT_FALSE(bar_->faceKeyBoardButton()->isEnabled());
    EXPECT_FALSE(bar_->sendButton()->isEnabled());
    bar_->setToolViewStateForBlockUsers(true);  // twice does not save the caption
    // The face keyboard may still be up: its faces and its delete key leave the caption alone.
    bar_->faceExpressionDeleteBtnClick();
    bar_->faceExpressionBtnClick(15);
    EXPECT_EQ(bar_->contentTextView()->text(), CourseChatToolViewRules::kMutedCaption);
    // The send is called directly, past the greyed button. The field holds the caption at this
    // moment, so without a check for the mute the caption would go out as a chat line.
    bar_->sendMsg();
    EXPECT_EQ(sendReport(), std::string("refuse ") + CourseChatToolViewRules::kMutedCaption);
    // The put-aside text returns, and the field and the button are unlocked with it.
    bar_->setToolViewStateForBlockUsers(false);
    EXPECT_EQ(bar_->contentTextView()->text(), "没说完");
    EXPECT_TRUE(bar_->contentTextView()->isEditable());
    EXPECT_TRUE(bar_->sendButton()->isEnabled());
    // Lifted with nothing typed: the send button follows the text rule, and lifting an
    // unmuted bar leaves what is typed alone.
    type("");
    bar_->setToolViewStateForBlockUsers(true);
    bar_->setToolViewStateForBlockUsers(false);
    EXPECT_FALSE(bar_->sendButton()->isEnabled());
    type("  ");
    bar_->setToolViewStateForBlockUsers(false);
    EXPECT_EQ(bar_->contentTextView()->text(), "  ");
    // A teacher's bar is never muted.
    signInAs("10001", 1, 1);
    type("上课");
    // The mute is asked for and has no effect: the signed-in user is now a teacher, and the text
    // stays as typed.
    bar_->setToolViewStateForBlockUsers(true);
    EXPECT_EQ(bar_->contentTextView()->text(), "上课");
}

// One constraint serves three keyboards in turn, and its constant is the height of the one that is
// up, or 0 when the bar is down. Raising is animated and lowering is not, which decides where the
// test has to let time pass.
TEST_F(ChatToolViewHost, RidesOverEachKeyboardThroughItsBottomConstraint) {
    // The emoji keyboard: lifted by its height after the animation, the owner told.
    bar_->showCoruseExpressionView();
    EXPECT_TRUE(bar_->keyBoardChange());
    EXPECT_FALSE(table_->isScrollEnabled());
    // Long enough for the slide to end. The table cannot be scrolled while it runs and can be
    // again afterwards.
    pf::testing::runFor(0.3);
    EXPECT_EQ(bottom_->constant(), 190);
    // 600 - 190 - 45 = 365: the bar's top once its bottom edge rests on the emoji keyboard.
    EXPECT_EQ(bar_->frame().origin.y, 600 - 190 - 45);
    EXPECT_TRUE(bar_->courseExpressionView()->isShowing());
    EXPECT_TRUE(bar_->isKeyboard());
    EXPECT_TRUE(table_->isScrollEnabled());
    // Compares the whole record, so an extra report or a different order fails as well.
    EXPECT_EQ(owner_->heard, (std::vector<std::string>{"last", "need"}));
    // The plus key swaps it for the plus panel, 100 high.
    bar_->addBtnShow();
    pf::testing::runFor(0.3);
    EXPECT_FALSE(bar_->courseExpressionView()->isShowing());
    EXPECT_TRUE(bar_->addView()->isShowing());
    EXPECT_EQ(bottom_->constant(), CourseChatToolView::kAddViewHeight);
    // The system keyboard lifts by its own height and leaves the plus panel up.
    keyboard(ui::KeyboardWillShowNotification, 260);
    pf::testing::runFor(0.3);
    // The constant is replaced by the system keyboard's height and not added to: 260, without the
    // 100 of the plus panel.
    EXPECT_EQ(bottom_->constant(), 260);
    EXPECT_TRUE(bar_->isKeyboardShow());
    keyboard(ui::KeyboardWillHideNotification, 260);
    EXPECT_EQ(bottom_->constant(), 0);  // lowering is at once
    EXPECT_FALSE(bar_->keyBoardChange());
    // A second tap on the emoji key lowers the bar.
    bar_->showCoruseExpressionView();
    pf::testing::runFor(0.3);
    // The emoji keyboard is up from the first tap, so the same call now takes the bar down.
    bar_->showCoruseExpressionView();
    EXPECT_EQ(bottom_->constant(), 0);
    EXPECT_FALSE(bar_->isKeyboard());
}

TEST_F(ChatToolViewHost, FullScreenLoweringNarrowsTheBarAndItsSendButton) {
    // The owner's own full-screen width, over the edges it pinned.
    auto width = bar_->widthAnchor().constraintEqualToConstant(200);
    // High but below required, so the pinned left and right edges win and the constraint does not
    // conflict with them. The bar changes its constant all the same.
    width->setPriority(ui::LayoutPriorityDefaultHigh);
    host_->addConstraint(width);
    bar_->setIsFullScreen(true);
    // In full screen, lowering the bar also sets the owner's width constraint to 0 and makes the
    // send button smaller.
    bar_->resetBottomWhenHideKeyBoard(0);
    EXPECT_EQ(width->constant(), 0);
    // Searches the button's own constraints for its width, as the fixture holds no reference to
    // that one.
    auto send = ui::LayoutConstraint::constraintWithFirstItemAttributeInConstraints(
        bar_->sendButton().get(), ui::LayoutAttribute::Width, bar_->sendButton()->constraints());
    ASSERT_TRUE(send);
    EXPECT_EQ(send->constant(), 35);
    EXPECT_EQ(bar_->sendButton()->titleLabel()->font()->pointSize(), 12);
}

TEST_F(ChatToolViewHost, TheBubbleSitsOnTheBarAndThePlusPanelKeepsPositions) {
    auto lone = CourseChatToolView::initWithCourseId("CR1004");
    // This bar has no superview, so there is nowhere to put a bubble and none is made.
    lone->setChatUnreadBubbleNumberUI();
    EXPECT_FALSE(lone->chatUnreadBubbleView());

    bar_->setChatUnreadBubbleNumberUI();
    ASSERT_TRUE(bar_->chatUnreadBubbleView());
    // The bubble has no usable frame until the host has been laid out.
    host_->layoutIfNeeded();
    const ui::Rect bubble = bar_->chatUnreadBubbleView()->frame();
    // The text field's frame is relative to its parent, so its bounds are converted to the host,
    // the view in which the bubble and the bar are measured.
    const ui::Rect field = bar_->contentTextView()->convertRectToView(bar_->contentTextView()->bounds(), host_.get());
    EXPECT_EQ(bubble.size.width, 25);
    // Half of 25 is 12.5: the bubble is centred on the right edge of the text field. By the next
    // check it ends where the bar begins.
    EXPECT_EQ(bubble.origin.x + 12.5, field.origin.x + field.size.width);
    EXPECT_EQ(bubble.origin.y + 25, bar_->frame().origin.y);
    bar_->chatUnreadBubbleView()->setNumber(3);
    bar_->chatUnreadBubbleView()->click();
    EXPECT_EQ(last(), "need");

    // A panel that records what it is told takes the plus panel's place, so the index and status
    // the bar passes on can be read back.
    auto panel = std::make_shared<kvr::CourseChatToolViewPanelStandIn>(100);
    bar_->setAddView(panel);
    bar_->reloadAddViewItemAtIndexWithStatus(1, true);
    EXPECT_EQ(panel->reloaded, (std::optional<std::pair<long, bool>>{{1, true}}));
    ASSERT_EQ(bar_->addViewModels().size(), 2u);
    EXPECT_EQ(bar_->addViewModels()[1].title, "公告");
    bar_->addViewItemDidSelected(1);
    EXPECT_EQ(last(), "item 1");
}

}  // namespace
}  // namespace chattooltest

#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"

namespace chattooltest {
namespace {

// 0xRRGGBB of the opaque picture at a point (scale 1).
std::uint32_t chatToolViewPixel(const ui::Image& image, int x, int y) {
    return image.bitmap().pixels[static_cast<std::size_t>(y * image.bitmap().width + x)] & 0xffffff;
}

// The same bar serves both passes and is only resized. Besides saving pictures, the test reads
// three pixels to see that bar, send button and bubble are drawn where their frames say.
TEST_F(ChatToolViewHost, GalleryOfTheBarAtPadAndPhoneSizes) {
    for (bool pad : {true, false}) {
        useScreen(pad ? 1024 : 375, pad ? 768 : 667, pad);
        host_->setFrame({0, 0, pad ? 600.0f : 375.0f, 120});
        host_->setBackgroundColor(ui::Color::whiteColor());
        // Made in the first pass and kept for the second.
        if (!bar_->chatUnreadBubbleView()) bar_->setChatUnreadBubbleNumberUI();
        bar_->chatUnreadBubbleView()->setNumber(3);
        type("一行字[偷笑]");
        host_->layoutIfNeeded();
        // At scale 1 one point is one pixel, so positions taken from frames can be used as pixel
        // positions. The picture saved below at scale 2 is for viewing and is not read back.
        auto image = ui::renderToImage(*host_, 1, true);
        ASSERT_TRUE(image);
        ui::render(host_, pf::testing::outputDirectory() + "/chat-input-bar-" + (pad ? "pad" : "phone") + ".png", 2);
        const ui::Rect barFrame = bar_->frame();
        const ui::Rect send = bar_->sendButton()->frame();
        const ui::Rect bubble = bar_->chatUnreadBubbleView()->frame();
        EXPECT_EQ(chatToolViewPixel(*image, 3, static_cast<int>(barFrame.origin.y + 2)), 0xe9e9e9u);
        // The button's frame is relative to the bar, so the bar's top is added; its left edge is
        // at 0 and needs nothing. Three points in from the corner keeps clear of the title.
        EXPECT_EQ(chatToolViewPixel(*image, static_cast<int>(send.origin.x + 3), static_cast<int>(barFrame.origin.y + send.origin.y + 3)),
                  0xe47e11u);
        // Near the middle across and low in the 25 point bubble, so that the colour read is the
        // fill and not the digit.
        EXPECT_EQ(chatToolViewPixel(*image, static_cast<int>(bubble.origin.x + 12), static_cast<int>(bubble.origin.y + 20)),
                  0xe52e3cu);
    }
}

}  // namespace
}  // namespace chattooltest
