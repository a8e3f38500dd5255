// The placeholder input and both announcement editors: the hint, the 30-unit counter with
// input-method composition, delete keys, the checks before publishing, leaving, and the
// keyboard offsets.

#include "Base/Overlays/ProgressHUD.h"
#include "MemberFixture.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ScrollView.h"
#include "PublicUIClass/Dialogs/KVRAlertView.h"
#include "TAVCourse/Chat/SendAnnouncementViewController_iPhone.h"
#include "TAVCourse/Chat/SendAnnouncementView.h"
#include "TAVCourse/Chat/ZNTextView.h"

namespace membertest {
namespace {

using kvr::SendAnnouncementView;
using kvr::SendAnnouncementViewController_iPhone;
using kvr::ZNTextView;

// Gives the text of the first HUD found in any window, the details label if it has text, else the
// main label. With no HUD up it gives "", so a missing toast shows as a failed comparison and not
// as a crash.
std::string memberShownToast() {
    for (const auto& w : ui::Application::shared().windows())
        if (auto hud = kvr::ProgressHUD::HUDForView(w))
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    return "";
}

// Builds the notice a handler would get, with the keyboard's end frame resting on the bottom edge
// of the current main screen. At 320 x 480 a height of 216 gives the rect (0, 264, 320, 216). The
// screen size must therefore be set before this is called.
pf::Notification memberKeyboardNotice(const char* name, ui::Float height) {
    pf::Notification n;
    n.name = name;
    const ui::Float h = ui::Screen::mainScreen().bounds().size.height;
    n.userInfo[ui::KeyboardFrameEndUserInfoKey] = ui::Rect(0, h - height, ui::Screen::mainScreen().bounds().size.width, height);
    return n;
}

class MemberEditors : public MemberTest {
protected:
    // The active input languages are shared by the whole process, so they are cleared here or the
    // next test would inherit them. Three seconds of test time then pass before the base teardown,
    // so that delayed work due by then runs while the fixture still stands.
    void TearDown() override {
        ui::TextInputMode::setActiveInputModeLanguages({});
        pf::testing::runFor(3);
        MemberTest::TearDown();
    }
    // Pushes the editor above a plain root, so the stack holds two controllers and leaving has
    // something to go back to. Each call replaces the screen size, nav_ and the window's root. The
    // view is loaded at once because the tests read its labels right away.
    std::shared_ptr<SendAnnouncementViewController_iPhone> phoneEditor(ui::Float width = 375, ui::Float height = 667) {
        useScreen(width, height, false);
        auto editor = SendAnnouncementViewController_iPhone::create();
        editor->setCourseId("CR1004");
        auto root = kvr::BaseViewController::create();
        nav_ = ui::NavigationController::initWithRootViewController(root);
        window_->setRootViewController(nav_);
        nav_->pushViewControllerAnimated(editor, false);
        editor->loadViewIfNeeded();
        return editor;
    }
    // Shows a 540 x 600 panel in the middle of a 1024 x 768 screen: its origin is (242, 84) and
    // its centre is at y = 384. The keyboard test's numbers rest on this.
    std::shared_ptr<SendAnnouncementView> padEditor() {
        useScreen(1024, 768, true);
        auto panel = SendAnnouncementView::initWithFrameWithCouresId({(1024 - 540) / 2.0, (768 - 600) / 2.0, 540, 600}, "CR1004");
        panel->show();
        return panel;
    }
    // ASSERT_TRUE may only be used in a function returning void, and a failure leaves this helper
    // alone: the calling test runs on.
    static void focus(ui::TextView& input) {
        if (!input.isFirstResponder()) {
            ASSERT_TRUE(input.becomeFirstResponder());
        }
    }
    std::shared_ptr<ui::NavigationController> nav_;
};

TEST_F(MemberEditors, TheHintShowsOnlyWhileTheInputIsEmpty) {
    auto input = ZNTextView::initWithFrame({0, 0, 300, 100});
    window_->addSubview(input);
    input->setPlaceholder("提示");
    EXPECT_EQ(input->placeHolderLabel()->alpha(), 1);
    // Simulated keys go to the input that has the focus, so it is taken before typing.
    focus(*input);
    pf::testing::typeText("a");
    EXPECT_EQ(input->placeHolderLabel()->alpha(), 0);
    pf::testing::deleteBackward();
    EXPECT_EQ(input->placeHolderLabel()->alpha(), 1);
    // Blank is not the same as empty: a lone space or line break already hides the hint, though
    // the editors refuse to publish such a text.
    for (const char* text : {" ", "\n", "x"}) {
        input->setText(text);
        EXPECT_EQ(input->placeHolderLabel()->alpha(), 0) << text;
    }
    input->setText("");
    EXPECT_EQ(input->placeHolderLabel()->alpha(), 1);
    // Another input's change leaves this hint alone.
    auto other = ZNTextView::initWithFrame({0, 0, 300, 100});
    window_->addSubview(other);
    focus(*other);
    pf::testing::typeText("b");
    EXPECT_EQ(input->placeHolderLabel()->alpha(), 1);
    // The offset is taken from both sides: x = 3 and width 300 - 2 * 3 = 294.
    input->setLeftOffset(3);
    EXPECT_EQ(input->placeHolderLabel()->frame(), ui::Rect(3, 0, 294, 100));
}

// Repeats the bytes of a UTF-8 piece. "课" is three bytes but one UTF-16 unit, so 29 of them are 87
// bytes here and count as 29 in the editor. Zero or fewer times gives "".
std::string memberRepeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

TEST_F(MemberEditors, TheCounterCountsUtf16UnitsAndDeleteRemovesWholeCharacters) {
    auto editor = phoneEditor();
    EXPECT_EQ(editor->textCountLabel()->text(), "0/30");
    EXPECT_FALSE(editor->submitBtn()->isEnabled());
    focus(*editor->announceTextView());
    pf::testing::typeText(memberRepeat("课", 29));
    EXPECT_EQ(editor->length(), 29);
    EXPECT_TRUE(editor->submitBtn()->isEnabled());
    // A face of two units passes the limit; the count turns red.
    pf::testing::typeText("😀");
    EXPECT_EQ(editor->length(), 31);
    EXPECT_EQ(editor->textCountLabel()->text(), "31/30");
    auto styled = editor->textCountLabel()->attributedText();
    ASSERT_TRUE(styled.has_value());
    EXPECT_EQ(styled->attributesAtIndexEffectiveRange(0).foregroundColor, ui::Color::rgb255(255, 0, 0));
    // One delete removes the whole face, never half of it; so for a toned thumb.
    pf::testing::deleteBackward();
    EXPECT_EQ(editor->announceTextView()->text(), memberRepeat("课", 29));
    // The thumb and its skin tone are two units each, so the count is 29 + 4 = 33, and a single
    // delete has to take away all four.
    pf::testing::typeText("👍🏽");
    EXPECT_EQ(editor->length(), 33);
    pf::testing::deleteBackward();
    EXPECT_EQ(editor->announceTextView()->text(), memberRepeat("课", 29));
    EXPECT_EQ(editor->textCountLabel()->text(), "29/30");
}

TEST_F(MemberEditors, AChineseCompositionKeepsTheCounterGrey) {
    // Set before the editor exists and before anything is typed, so the whole composition runs
    // under the Chinese input method.
    ui::TextInputMode::setActiveInputModeLanguages({"zh-Hans"});
    auto editor = phoneEditor();
    focus(*editor->announceTextView());
    pf::testing::typeText(memberRepeat("课", 28));
    pf::testing::setMarkedText("zhong");
    EXPECT_EQ(editor->length(), 33);
    // The 28 characters and five marked letters make 33, over the limit, yet the count must not be
    // red while composing. Either no styled text or a first colour other than red will do;
    // has_value() is asked first, so an empty optional is never read.
    EXPECT_FALSE(editor->textCountLabel()->attributedText().has_value() &&
                 editor->textCountLabel()->attributedText()->attributesAtIndexEffectiveRange(0).foregroundColor ==
                     ui::Color::rgb255(255, 0, 0));
    // Typing replaces the marked letters and does not add to them: 28 + 1 = 29.
    pf::testing::typeText("中");
    EXPECT_EQ(editor->length(), 29);
}

TEST_F(MemberEditors, ChecksBeforePublishing) {
    auto editor = phoneEditor();
    focus(*editor->announceTextView());
    // The return key adds no line break and gives up the keyboard.
    pf::testing::pressReturn();
    EXPECT_EQ(editor->announceTextView()->text(), "");
    EXPECT_FALSE(editor->announceTextView()->isFirstResponder());
    // Two texts are blank and two are too long. The last has only 23 visible characters, but 15 +
    // 8 * 2 = 31 units.
    struct {
        std::string text;
        const char* toast;
    } cases[] = {
        {" ", "输入内容不能全为空格"},
        {" \n ", "输入内容不能全为空格"},
        {memberRepeat("课", 31), "字数超出限制,请修改后提交"},
        {memberRepeat("课", 15) + "😀😀😀😀😀😀😀😀", "字数超出限制,请修改后提交"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.text);
        editor->announceTextView()->setText(c.text);
        // The change callback is called by hand, so the editor has taken in the new text before
        // submitting. The action is also called directly, so the button's enabled state plays no
        // part.
        editor->textViewDidChange(*editor->announceTextView());
        editor->submitBtnAction();
        EXPECT_EQ(memberShownToast(), c.toast);
        // Gives the toast time to go, since neighbouring cases expect the same words and a
        // leftover one would pass for the new.
        pf::testing::runFor(3);
    }
}

TEST_F(MemberEditors, LeavingAsksOnlyWhenThereIsText) {
    auto editor = phoneEditor();
    // Spaces alone count as no text: leave() returns no alert and pops the editor, which leaves
    // only the root.
    editor->announceTextView()->setText("  ");
    EXPECT_FALSE(editor->leave());
    pf::testing::runFor(1);
    EXPECT_EQ(nav_->viewControllers().size(), 1u);

    // Builds a new stack in nav_, so the second half starts from two controllers again.
    editor = phoneEditor();
    editor->announceTextView()->setText("明天考试");
    auto alert = editor->leave();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->lblMsg()->text(), "确定放弃编辑？");
    pf::testing::tap(alert->btnCancel());
    pf::testing::runFor(1);
    EXPECT_EQ(nav_->viewControllers().size(), 2u);
    EXPECT_EQ(editor->announceTextView()->text(), "明天考试");
}

TEST_F(MemberEditors, TheKeyboardMovesThePageOrThePanelByTheOverlap) {
    auto& center = pf::NotificationCenter::defaultCenter();
    // A 480 pt phone: 216 + 230 - 416 = 30 pt of overlap; a 667 pt phone has none.
    auto small = phoneEditor(320, 480);
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillShowNotification, 216));
    pf::testing::runFor(0.5);
    EXPECT_EQ(small->bgView()->contentOffset().y, 30);
    // The content grows by the same 30 pt as the offset, from the 416 pt page.
    EXPECT_EQ(small->bgView()->contentSize().height, 416 + 30);
    // Carries the same end frame as the show notice, so the return to 0 has to come from the
    // notice's name and not from its frame.
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillHideNotification, 216));
    pf::testing::runFor(0.5);
    EXPECT_EQ(small->bgView()->contentOffset().y, 0);
    auto tall = phoneEditor(375, 667);
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillShowNotification, 216));
    pf::testing::runFor(0.5);
    EXPECT_EQ(tall->bgView()->contentOffset().y, 0);

    // The pad panel: (768 - 600) / 2 + 340 + 398 - 768 = 54 pt up; a 300 pt keyboard none.
    auto panel = padEditor();
    // Taken before the panel moves, to check that hiding brings it back exactly.
    const ui::Point centre = panel->center();
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillShowNotification, 398));
    pf::testing::runFor(0.5);
    EXPECT_EQ(panel->center().y, 768 / 2.0 - 54);
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillHideNotification, 398));
    pf::testing::runFor(0.5);
    EXPECT_EQ(panel->center(), centre);
    // 84 + 340 + 300 - 768 = -44: a negative overlap must not push the panel down.
    center.postNotification(memberKeyboardNotice(ui::KeyboardWillShowNotification, 300));
    pf::testing::runFor(0.5);
    EXPECT_EQ(panel->center(), centre);
    panel->dismiss();
}

// Records the calls in order, so one comparison checks which were made, how often and in what
// sequence.
class MemberPanelDelegate : public kvr::SendAnnouncementViewDelegate {
public:
    void cancelAnnounceBtnSelectedState() override { calls.push_back("cancel"); }
    void requestAnnouncement() override { calls.push_back("request"); }
    std::vector<std::string> calls;
};

TEST_F(MemberEditors, ThePanelShowsEmptyAndClosesThroughItsLeaveRule) {
    auto panel = padEditor();
    auto delegate = std::make_shared<MemberPanelDelegate>();
    panel->setDelegate(delegate);
    EXPECT_TRUE(window_->viewWithTag(SendAnnouncementView::kBackdropTag));
    // The pad input keeps line breaks; a text of line breaks only is blank.
    focus(*panel->contentTextView());
    pf::testing::pressReturn();
    EXPECT_EQ(panel->contentTextView()->text(), "\n");
    panel->send();
    EXPECT_EQ(memberShownToast(), "输入内容不能全为空格");
    EXPECT_FALSE(panel->cancel());
    // The exact list also shows that the refused send() never reached requestAnnouncement().
    EXPECT_EQ(delegate->calls, std::vector<std::string>{"cancel"});
    EXPECT_FALSE(panel->superview());
    EXPECT_FALSE(window_->viewWithTag(SendAnnouncementView::kBackdropTag));

    // Old text is put in while the panel is closed; show() has to clear the input, the counter
    // label and the length together.
    panel->contentTextView()->setText("旧的");
    panel->show();
    EXPECT_EQ(panel->contentTextView()->text(), "");
    EXPECT_EQ(panel->textCountLabel()->text(), "0/30");
    EXPECT_EQ(panel->length(), 0);
    panel->dismiss();
}

}  // namespace
}  // namespace membertest
