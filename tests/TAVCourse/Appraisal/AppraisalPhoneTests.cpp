// The phone's appraisal of the teacher against the sandbox: its checks in order, what it
// sends, the service's refusal of a second appraisal, and a stored appraisal read-only.

#include "AppraisalFixture.h"
#include "Base/Overlays/RVUIViewHelper.h"
#include "BaseDatas/Model/MyCourseModel.h"
#include "Platform/Foundation/Date.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/ScrollView.h"
#include "Platform/UI/Window.h"
#include "PublicUIClass/TextInput/PlaceholderTextView.h"
#include "TAVCourse/Appraisal/AppraiseTeacherViewControllerForPhone.h"

namespace kvr::appraisaltest {
namespace {

// The lesson used by each phone test, with only the course id varying. Its teacher id 10001 must
// reappear as targetUid, and its start and end times feed the time line whose drawing is checked
// below.
std::shared_ptr<MyCourseModel> phoneLesson(const std::string& courseId) {
    auto lesson = MyCourseModel::create();
    lesson->setCourseId(courseId);
    lesson->setTitle(std::string("一元一次方程（二）"));
    lesson->setTeaId(std::string("10001"));
    lesson->setTeaName(std::string("王建国"));
    lesson->setStartTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400));
    lesson->setEndTime(pf::Date::dateWithTimeIntervalSinceNow(-2 * 86400 + 3600));
    return lesson;
}

// Base for the phone tests. Screens are pushed onto window_->nav, so whether a form has closed is
// read from the top of that stack. A new window per test keeps one test's stack out of the next.
class AppraisalPhone : public AppraisalSandboxTest {
protected:
    // The lesson and hasComment are set before the push, because the pushed screen already has to
    // know whether to build a new form or show a stored appraisal. The run afterwards lets the
    // push settle.
    std::shared_ptr<AppraiseTeacherViewControllerForPhone> push(const std::string& courseId, bool hasComment) {
        auto screen = AppraiseTeacherViewControllerForPhone::create();
        screen->setModel(phoneLesson(courseId));
        screen->setHasComment(hasComment);
        window_->nav->pushViewControllerAnimated(screen, false);
        pf::testing::runFor(0.5);
        return screen;
    }
    // The toast is emptied just before the tap, so any toast found afterwards belongs to this
    // submit. Tests that wait for a non-empty toast depend on that.
    void submit(AppraiseTeacherViewControllerForPhone& screen) {
        appraisalClearToast();
        screen.rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    }
    void retype(AppraiseTeacherViewControllerForPhone& screen, const std::string& text) {
        screen.contentText()->becomeFirstResponder();
        screen.contentText()->setText("");
        pf::testing::typeText(text);
    }
    // Looks at the colour of the first character only, the leading 2 in 201/200. A label with no
    // attributed text, or an empty one, counts as not red.
    bool countRed(AppraiseTeacherViewControllerForPhone& screen) {
        const auto& text = screen.textCountLabel()->attributedText();
        auto color = text && text->length() ? text->attributesAtIndexEffectiveRange(0).foregroundColor : std::nullopt;
        return color && *color == ui::Color::red();
    }
    // One-byte letters, so n is the count in both bytes and characters. n must not be negative:
    // the cast would turn it into a huge length.
    static std::string many(int n) { return std::string(static_cast<std::size_t>(n), 'a'); }

    // The sandbox answers on the real clock.
    std::unique_ptr<AppraisalWindow> window_ = std::make_unique<AppraisalWindow>(false);
};

// One screen is taken through the refusals in turn: empty, too long, forbidden word, emoji.
// Nothing may reach the service, which the last line confirms for all of them together.
TEST_F(AppraisalPhone, OpensOnGoodAndChecksTheTextInOrder) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    pf::testing::setInputModeLanguages({"en-US"});
    auto screen = push("CR1002", false);
    ASSERT_TRUE(screen->rightItemBtn());
    EXPECT_EQ(screen->rateType(), 1);
    EXPECT_EQ(screen->goodBtn()->backgroundColor(), ui::Color::rgb255(228, 126, 17));
    EXPECT_EQ(screen->goodBtn()->layer()->borderWidth(), 0);
    EXPECT_TRUE(screen->goodBtn()->isSelected());
    // The choices not taken are white with a one-point border, the reverse of the chosen one,
    // which is filled and has no border.
    for (auto& b : {screen->normalBtn(), screen->badBtn()}) {
        EXPECT_EQ(b->backgroundColor(), ui::Color::whiteColor());
        EXPECT_EQ(b->layer()->borderWidth(), 1);
        EXPECT_FALSE(b->isSelected());
    }
    EXPECT_EQ(screen->textCountLabel()->text(), "0/200");
    EXPECT_EQ(screen->textCountLabel()->textColor(), ui::Color::rgb255(187, 187, 187));
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_phone_new.png"));
    // The chosen rate is filled orange beside its title, the others white.
    EXPECT_EQ(appraisalPixel(*window_->window, *screen->goodBtn(), {6, 15}), (std::array<int, 3>{228, 126, 17}));
    EXPECT_EQ(appraisalPixel(*window_->window, *screen->badBtn(), {6, 15}), (std::array<int, 3>{255, 255, 255}));
    submit(*screen);
    EXPECT_EQ(appraisalToast(), "评价不可以为空哟~");

    // One over the limit, so both the red counter and the refusal are tested at their edge.
    // Deleting a single letter gives 200/200, which must no longer be red.
    retype(*screen, many(201));
    EXPECT_EQ(screen->textCountLabel()->text(), "201/200");
    EXPECT_TRUE(countRed(*screen));
    submit(*screen);
    EXPECT_EQ(appraisalToast(), "输入字数超过200,请修改!");
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());  // the length check leaves it up
    // Works only because the refused submit left the text focused: the deletion goes to whatever
    // has the keyboard.
    pf::testing::deleteBackward();
    EXPECT_EQ(screen->textCountLabel()->text(), "200/200");
    EXPECT_FALSE(countRed(*screen));

    // The first text holds both the word and an emoji and is answered for the word, so that check
    // comes before the emoji one. Both refusals close the keyboard, unlike the length refusal
    // above.
    const struct {
        const char* text;
        const char* toast;
    } refused[] = {
        {"老师讲了赌博😀的事", "赌博为敏感词，请修改后提交"},
        {"讲得很好😀", "内容不能包含表情"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.text);
        retype(*screen, c.text);
        submit(*screen);
        EXPECT_EQ(appraisalToast(), c.toast);
        EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    }
    // The return key closes the keyboard and adds no line.
    retype(*screen, "讲得清楚");
    pf::testing::pressReturn();
    EXPECT_EQ(screen->contentText()->text(), "讲得清楚");
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(sent("postEvaluate").empty());
}

// The lesson time line is drawn whole: its glyphs end above the label's bottom edge, where a
// too-low box would cut them.
TEST_F(AppraisalPhone, TheLessonTimeLineIsNotClipped) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    auto screen = push("CR1002", false);
    std::shared_ptr<ui::Label> time;
    // The time label is recognised by the colon in its text. If several labels had one, the last
    // would be taken.
    for (const auto& sub : screen->headView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && label->text().find(':') != std::string::npos)
            time = label;
    ASSERT_TRUE(time);
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_phone_time.png"));
    // Drawn at one pixel per point, so the label's rectangle in window coordinates can be used
    // directly as pixel positions in the loops below.
    auto picture = ui::renderToImage(*window_->window, 1, true);
    const ui::Rect f = time->convertRectToView(time->bounds(), window_->window.get());
    // Stays -1 when no dark pixel is found. That needs its own check below, because -1 would also
    // pass the test against the bottom edge.
    int lowest = -1;
    for (int y = int(f.minY()); y < int(f.maxY()); ++y)
        for (int x = int(f.minX()); x < int(f.maxX()); ++x) {
            const auto p = picture->rgbaAtPixel(x, y);
            // A pixel counts as text when all three channels are below 140. Rows are read from top
            // to bottom, so the last one stored is the lowest row with text.
            if (p[0] < 140 && p[1] < 140 && p[2] < 140) lowest = y;
        }
    ASSERT_GE(lowest, 0) << "no text drawn";
    // The label's last row has to be free of text. With a bottom edge at 40 the last row is 39, so
    // the text may reach row 38 at most.
    EXPECT_LT(lowest, int(f.maxY()) - 1) << "the glyphs run into the label's bottom edge";
}

// Follows one appraisal through a failed send, a successful one and a second attempt on the same
// lesson. The notice count must stay 0, become 1 and then remain 1.
TEST_F(AppraisalPhone, SendsTheRateAndTextOnceAndTheServiceRefusesASecond) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    AppraisalNoticeCounter notices;
    auto screen = push("CR1002", false);
    screen->badBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(screen->rateType(), 3);
    retype(*screen, "  例题讲得很清楚  ");

    // A failed send keeps everything for another try.
    server_->setFault("course/postEvaluate", {0, 500, false, false, 1});
    // This send fails but is still recorded as a request, which is why two are expected further
    // down and the successful one is posts[1].
    submit(*screen);
    // submit() emptied the toast, so a non-empty one means the failure has come back. Only then is
    // it meaningful to check that the screen, rate and button are ready for another try.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !appraisalToast().empty(); }, 10));
    EXPECT_EQ(window_->nav->topViewController(), screen);
    EXPECT_EQ(screen->rateType(), 3);
    EXPECT_EQ(notices.count, 0);
    EXPECT_TRUE(screen->rightItemBtn()->isEnabled());

    // Tapped twice 0.1 s apart: one appraisal goes.
    submit(*screen);
    EXPECT_FALSE(screen->rightItemBtn()->isEnabled());
    pf::testing::runFor(0.1);
    // Sent straight to the button, without submit(), to repeat only the tap while the first
    // request is still out.
    screen->rightItemBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(pf::testing::runUntil([&] { return window_->nav->topViewController() != screen; }, 10));
    EXPECT_EQ(appraisalToast(), "评价成功");
    EXPECT_EQ(notices.count, 1);
    EXPECT_TRUE(notices.objectless);
    auto posts = sent("postEvaluate");
    // Three taps reached the button after the rate was chosen, but only the failed send and one
    // retry may appear here.
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[1]["courseId"], "CR1002");
    EXPECT_EQ(posts[1]["targetUid"], "10001");
    EXPECT_EQ(posts[1]["evaluate"], "  例题讲得很清楚  ");
    // dump() prints a number without quotes, so this requires the numeric 3 of the bad rate and
    // not a string.
    EXPECT_EQ(posts[1].value("exp", nlohmann::json()).dump(), "3");

    // Opened again before the lists know: the service keeps the first appraisal.
    auto again = push("CR1002", false);
    retype(*again, "再评一次");
    submit(*again);
    // The refusal arrives from the service, not from a check on the phone, so it has to be waited
    // for. The form then stays on top with its text and no further notice goes out.
    ASSERT_TRUE(pf::testing::runUntil([&] { return !appraisalToast().empty(); }, 10));
    EXPECT_EQ(appraisalToast(), "本节课已评价");
    EXPECT_EQ(window_->nav->topViewController(), again);
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(again->contentText()->text(), "再评一次");
}

// Covers the retry path: the first load fails, a prompt covers the screen, and tapping it loads
// again and fills the form.
TEST_F(AppraisalPhone, AStoredAppraisalIsShownReadOnlyAfterAFailedLoad) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    // Set before the push, since opening the screen starts the load. It affects the first load
    // only, as the one started by the tap below succeeds.
    server_->setFault("course/getEvaluateByStudent", {0, 500, false, false, 1});
    auto screen = push("CR1001", true);
    EXPECT_FALSE(screen->rightItemBtn());
    EXPECT_FALSE(screen->goodBtn());
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen->view()->viewWithTag(RVUIViewHelper::kPromptViewTag) != nullptr; }, 10));
    EXPECT_FALSE(appraisalToast().empty());
    auto prompt = screen->view()->viewWithTag(RVUIViewHelper::kPromptViewTag);
    std::shared_ptr<ui::Button> cover;
    // The prompt is tapped through the button among its direct subviews; if there were several,
    // the last would be used.
    for (auto& v : prompt->subviews())
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) cover = b;
    ASSERT_TRUE(cover);
    cover->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The model is null until a load succeeds, so it marks the moment when the prompt must be gone
    // and the result views can be read.
    ASSERT_TRUE(pf::testing::runUntil([&] { return screen->evaluateModel() != nullptr; }, 10));
    EXPECT_FALSE(screen->view()->viewWithTag(RVUIViewHelper::kPromptViewTag));

    auto result = std::dynamic_pointer_cast<ui::Button>(screen->rateTypeSelectedView()->viewWithTag(201));
    ASSERT_TRUE(result);
    // A missing title becomes an empty string and fails the comparison, where dereferencing it
    // would be undefined.
    EXPECT_EQ(result->titleForState(ui::ControlStateNormal).value_or(""), "好评");
    EXPECT_EQ(result->titleColorForState(ui::ControlStateNormal), ui::Color::rgb255(228, 126, 17));
    auto age = std::dynamic_pointer_cast<ui::Label>(screen->rateTypeSelectedView()->viewWithTag(202));
    ASSERT_TRUE(age);
    EXPECT_EQ(age->text(), "2天前");
    EXPECT_EQ(screen->contentText()->text(), "老师讲得很清楚，例题很有帮助");
    EXPECT_EQ(screen->textCountLabel()->text(), "14/200");
    EXPECT_FALSE(screen->contentText()->isEditable());
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_phone_stored.png"));
}

TEST_F(AppraisalPhone, TheKeyboardLiftsTheTextOnlyWhereItDoesNotFit) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    for (bool small : {true, false}) {
        SCOPED_TRACE(small ? "small screen" : "tall screen");
        // Changed before the push so that the form is laid out for this height from the start.
        ui::Screen::mainScreen().setBounds({0, 0, 320, small ? 480.0 : 900.0});
        auto screen = push("CR1002", false);
        screen->contentText()->becomeFirstResponder();
        pf::testing::runFor(0.5);
        const ui::Float visible = ui::Screen::mainScreen().bounds().size.height - 64;
        // How far the content and keyboard together exceed the room below the top 64 points. With
        // content of 300 and a keyboard of 250, the small screen has 416 visible and must scroll
        // by 134, while the tall one has 836 and must not move.
        const ui::Float overflow = screen->contentHeight() + ui::Keyboard::shared().frame().size.height - visible;
        EXPECT_EQ(screen->backgroundScrollView()->contentOffset().y, small ? overflow : 0);
        screen->contentText()->resignFirstResponder();
        pf::testing::runFor(0.5);
        EXPECT_EQ(screen->backgroundScrollView()->contentOffset().y, 0);
        // Returns to the root so the second pass pushes its form onto the same stack as the first,
        // with no earlier form in between.
        window_->nav->popToRootViewControllerAnimated(false);
        pf::testing::runFor(0.3);
    }
}

// The classroom pushes the form while the phone is still landscape and turns back to
// portrait after: the rate buttons keep to the right edge of the portrait screen.
TEST_F(AppraisalPhone, PushedWhileLandscapeTheRateButtonsFollowTheTurnToPortrait) {
    ASSERT_TRUE(signIn(kAppraisalStudent));
    // The screen and the window are both resized, here and again for the turn, so code that reads
    // either one sees the same size.
    ui::Screen::mainScreen().setBounds({0, 0, 667, 375});
    window_->window->setFrame({0, 0, 667, 375});
    pf::testing::runFor(0.2);
    auto screen = push("CR1002", false);
    ui::Screen::mainScreen().setBounds({0, 0, 375, 667});
    window_->window->setFrame({0, 0, 375, 667});
    pf::testing::runFor(0.5);
    ui::render(*window_->window, appraisalPicture("appraisal_teacher_phone_after_landscape.png"));
    const ui::Float width = window_->window->bounds().size.width;
    for (const auto& button : {screen->goodBtn(), screen->normalBtn(), screen->badBtn()}) {
        // Converted to window coordinates, because a button's own frame would not show that its
        // container is still as wide as the landscape screen.
        const ui::Rect inWindow = button->convertRectToView(button->bounds(), window_->window.get());
        EXPECT_GE(inWindow.minX(), 0);
        // In the 375-wide window the limit is 365. Positions kept from the 667-wide layout could
        // reach 657, far outside it.
        EXPECT_LE(inWindow.maxX(), width - 10);
    }
    const ui::Rect bad = screen->badBtn()->convertRectToView(screen->badBtn()->bounds(), window_->window.get());
    // The rightmost button must sit exactly 10 points from the edge, so a row that merely fits is
    // not enough. The counter is held to the same edge.
    EXPECT_EQ(bad.maxX(), width - 10);
    const ui::Rect counter =
        screen->textCountLabel()->convertRectToView(screen->textCountLabel()->bounds(), window_->window.get());
    EXPECT_EQ(counter.maxX(), width - 10);
}

}  // namespace
}  // namespace kvr::appraisaltest
