// The classroom's own chat bar on both twins against the sandbox: where it sits for the
// system keyboard, the face keyboard and closed; the typing cut, the faces and the send
// rules, with a sent line reaching the other side's bubbles through the relay.

#include "Base/BaseHelper/BaseHelper.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/FrameRenderer.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/Keyboard.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "TAVCourse/ClassroomChat/ClassroomChatSupport.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "TAVCourse/Chat/ChatItemView.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace classroomchattest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;

class ClassroomChatBar : public classroomtest::ClassroomSandboxTest {};

double classroomChatBarTop(classroomtest::ClassroomSide& side) {
    side.window->layoutIfNeeded();
    pf::testing::runFor(0.3);
    return side.screen->inputToolView()->frame().origin.y - side.screen->view()->bounds().size.height;
}

TEST_F(ClassroomChatBar, RidesOnEachKeyboardAndHidesBelowTheView) {
    struct Case {
        const char* account;
        bool pad;
        double barHeight;
    };
    for (const Case c : {Case{"teacher01", true, 64}, Case{"student01", false, 40}}) {
        SCOPED_TRACE(c.account);
        auto& side = open(c.account, "CR1004", c.pad);
        ASSERT_TRUE(reaches(side, Stage::Entered));
        auto& screen = *side.screen;
        ASSERT_TRUE(screen.inputToolView() && screen.contentTextView());
        EXPECT_DOUBLE_EQ(*screen.inputToolViewOffset(), 0);
        EXPECT_NEAR(classroomChatBarTop(side), 0, 0.5);
        EXPECT_EQ(screen.inputToolView()->frame().size.height, c.barHeight);

        // The text view takes the focus: the bar sits on the system keyboard.
        screen.contentTextView()->becomeFirstResponder();
        const double keyboard = ui::Keyboard::shared().height();
        EXPECT_NEAR(classroomChatBarTop(side), -(keyboard + c.barHeight), 0.5);

        // The face button swaps in the face keyboard; a second tap swaps back.
        screen.faceKeyBoardButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_TRUE(screen.isFaceKeyboard());
        EXPECT_FALSE(screen.contentTextView()->isFirstResponder());
        const double faces = screen.courseExpressionView()->getHeight();
        EXPECT_TRUE(screen.courseExpressionView()->isShowing());
        EXPECT_NEAR(classroomChatBarTop(side), -(faces + c.barHeight), 0.5);
        screen.faceKeyBoardButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        EXPECT_FALSE(screen.isFaceKeyboard());
        EXPECT_TRUE(screen.contentTextView()->isFirstResponder());
        EXPECT_FALSE(screen.courseExpressionView()->isShowing());
        EXPECT_NEAR(classroomChatBarTop(side), -(keyboard + c.barHeight), 0.5);

        // A board tap closes whichever is open.
        screen.faceKeyBoardButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        screen.hideKeyBoard();
        EXPECT_FALSE(screen.courseExpressionView()->isShowing());
        EXPECT_NEAR(classroomChatBarTop(side), 0, 0.5);

        // The text view and the send button share the bar between the margins.
        const ui::Rect text = screen.contentTextView()->frame();
        const ui::Rect send = screen.sendButton()->frame();
        EXPECT_EQ(send.size.width, c.pad ? 60 : 50);
        EXPECT_NEAR(send.origin.x + send.size.width, screen.inputToolView()->bounds().size.width - (c.pad ? 20 : 10), 0.5);
        EXPECT_NEAR(text.origin.x + text.size.width + (c.pad ? 10 : 5), send.origin.x, 0.5);

        screen.close();
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
}

TEST_F(ClassroomChatBar, TypingCutsFacesAndTheDeleteKey) {
    auto& side = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(side, Stage::Entered));
    auto& screen = *side.screen;
    auto& text = *screen.contentTextView();
    const auto names = kvr::BaseHelper::loadEmojiHanz();
    ASSERT_GT(names.size(), 1u);
    // A face with a two-character name is four units long.
    std::string twoName, oneName;
    long twoIndex = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (pf::Text::length(names[i]) == 2 && twoIndex < 0) twoName = names[i], twoIndex = static_cast<long>(i);
        if (pf::Text::length(names[i]) == 1 && oneName.empty()) oneName = names[i];
    }
    ASSERT_GE(twoIndex, 0);
    const std::string a47(47, 'a');

    struct Case {
        const char* name;
        std::string typed;
        std::string expected;
        bool sendEnabled;
    };
    const Case cases[] = {
        {"blank", " \n  ", " \n  ", false},
        {"fifty", std::string(50, 'b'), std::string(49, 'b'), true},
        {"trailing blanks", std::string(45, 'c') + "     ", std::string(45, 'c'), true},
        {"leading blanks cut after trimming", "  " + std::string(60, 'd'), std::string(49, 'd'), true},
        // A pair at the cut goes whole.
        {"no half character", std::string(48, 'e') + "😀x", std::string(48, 'e'), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        text.setText(c.typed);
        screen.textViewDidChange(text);
        EXPECT_EQ(text.text(), c.expected);
        EXPECT_EQ(screen.sendButton()->isEnabled(), c.sendEnabled);
    }

    // A face appended to 47 characters is cut to its first two.
    text.setText(a47);
    screen.faceExpressionBtnClick(twoIndex);
    EXPECT_EQ(text.text(), a47 + pf::Text::substringToIndex("[" + twoName + "]", 2));
    // An index past the faces changes nothing.
    text.setText("x");
    screen.faceExpressionBtnClick(static_cast<long>(names.size()));
    EXPECT_EQ(text.text(), "x");

    struct Delete {
        std::string before, after;
    };
    const Delete deletes[] = {
        {"hi[" + twoName + "]", "hi"},
        {"hi[" + oneName + "]", "hi[" + oneName},
        {"abc", "ab"},
        {"", ""},
    };
    for (const auto& d : deletes) {
        SCOPED_TRACE(d.before);
        text.setText(d.before);
        screen.faceExpressionDeleteBtnClick();
        EXPECT_EQ(text.text(), d.after);
    }
}

TEST_F(ClassroomChatBar, SendRulesAndTheLineThroughTheRelay) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return hasMember(*teacher.screen, "40001_4_640001") && hasMember(*student.screen, "10001_1_610001");
    }));
    auto& screen = *student.screen;
    auto& text = *screen.contentTextView();
    const std::string face = "[" + kvr::BaseHelper::loadEmojiHanz().front() + "]";

    struct Case {
        const char* name;
        std::string typed;
        bool sent;
    };
    const Case cases[] = {
        {"blank", "  \n ", false},
        {"too long", std::string(151, 'z'), false},
        {"faces only", face + face, true},
        {"text", "老师好", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto before = teacher.screen->chatView()->model();
        text.becomeFirstResponder();
        // Set as typed, without the typing cut (a paste longer than the bar keeps).
        text.setText(c.typed);
        screen.sendMsg();
        // The input closes either way.
        EXPECT_FALSE(text.isFirstResponder());
        EXPECT_NEAR(*screen.inputToolViewOffset(), 0, 0.01);
        if (c.sent) {
            EXPECT_EQ(text.text(), "");
            EXPECT_FALSE(screen.sendButton()->isEnabled());
            ASSERT_TRUE(screen.chatView()->model());
            EXPECT_EQ(screen.chatView()->model()->content(), kvr::BaseHelper::changeFaceTextWithHanz(c.typed));
            ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.screen->chatView()->model() != before; }));
            EXPECT_EQ(teacher.screen->chatView()->model()->content(), kvr::BaseHelper::changeFaceTextWithHanz(c.typed));
            EXPECT_EQ(teacher.screen->chatView()->model()->role(), 4);
        } else {
            pf::testing::runFor(0.5);
            EXPECT_EQ(teacher.screen->chatView()->model(), before);
        }
    }

    // The phone's return key sends; the tablet's breaks the line.
    text.becomeFirstResponder();
    pf::testing::typeText("再见");
    pf::testing::pressReturn();
    EXPECT_EQ(text.text(), "");
    ASSERT_TRUE(pf::testing::runUntil([&] { return teacher.screen->chatView()->model()->content() == "再见"; }));
    auto& pad = *teacher.screen->contentTextView();
    pad.becomeFirstResponder();
    pf::testing::typeText("ab");
    pf::testing::pressReturn();
    EXPECT_EQ(pad.text(), "ab\n");
}

// An own line's floating bubble on both twins: a wheel while it is pending; a red mark,
// and no fading, once the session reports it failed; a tap on the mark alone (the rest of
// the layer still lets taps through to the board) sends it again, and it reaches the other
// side and fades once sent. The failed bubble is written to the gallery.
TEST_F(ClassroomChatBar, AnOwnLineShowsItsSendStateAndAFailedOneIsSentAgainByItsMark) {
    auto& teacher = open("teacher01", "CR1004", true);
    ASSERT_TRUE(reaches(teacher, Stage::Entered));
    auto& student = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(student, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return hasMember(*teacher.screen, "40001_4_640001") && hasMember(*student.screen, "10001_1_610001");
    }));
    ASSERT_TRUE(pf::testing::runUntil([&] { return !teacher.overlay->superview() && !student.overlay->superview(); }));
    struct Case {
        const char* name;
        classroomtest::ClassroomSide* from;
        classroomtest::ClassroomSide* to;
        const char* text;
    };
    for (const Case c : {Case{"phone", &student, &teacher, "第二题我没听懂"}, Case{"pad", &teacher, &student, "我再讲一遍"}}) {
        SCOPED_TRACE(c.name);
        auto& screen = *c.from->screen;
        auto layer = screen.chatView();
        auto other = c.to->screen->chatView();
        screen.contentTextView()->becomeFirstResponder();
        screen.contentTextView()->setText(c.text);
        screen.sendMsg();
        ASSERT_FALSE(layer->currentArr().empty());
        auto row = std::dynamic_pointer_cast<kvr::ChatItemView>(layer->currentArr().back());
        ASSERT_TRUE(row);
        auto line = row->line();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->content(), c.text);
        // Not yet taken by the relay: the wheel turns, and there is nothing to tap.
        ASSERT_EQ(line->sendState(), kvr::CourseChat::SendState::Pending);
        EXPECT_TRUE(row->pendingView()->isAnimating());
        EXPECT_EQ(row->resendMark(), nullptr);
        ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == kvr::CourseChat::SendState::Sent; }));
        EXPECT_FALSE(row->pendingView()->isAnimating());
        ASSERT_TRUE(pf::testing::runUntil([&] { return other->model() && other->model()->content() == c.text; }));
        const auto received = other->model();

        // The session reports the line failed, as for one refused or dropped unsent.
        line->setSendState(kvr::CourseChat::SendState::Failed);
        pf::NotificationCenter::defaultCenter().postNotificationName(kvr::LessonCommandSession::kChatSendStateNotification, line);
        auto mark = row->resendMark();
        ASSERT_TRUE(mark);
        EXPECT_FALSE(row->pendingView()->isAnimating());
        // Past the fade time it still shows.
        for (int tick = 0; tick <= kvr::KVRChatView::kFadeAge + 2; ++tick) layer->recordIndex();
        pf::testing::runFor(1.5);
        EXPECT_EQ(row->alpha(), 1);
        EXPECT_EQ(row->layer()->presentationState().opacity, 1);

        c.from->window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/classroom-chat-failed-" + c.name + ".png";
        ASSERT_TRUE(ui::render(c.from->window, path, 1));
        auto picture = ui::Image::imageWithContentsOfFile(path);
        ASSERT_TRUE(picture);
        // The mark is red where it stands.
        const ui::Rect markRect = mark->convertRectToView(mark->bounds(), nullptr);
        int reds = 0;
        for (int x = int(markRect.minX()); x < int(markRect.maxX()); ++x)
            for (int y = int(markRect.minY()); y < int(markRect.maxY()); ++y) {
                const ui::Color p = picture->colorAtPixel(x, y);
                reds += p.r > 0.7 && p.g < 0.4 && p.b < 0.4;
            }
        EXPECT_GT(reds, 20) << path;

        // A touch on the bubble's text goes to the board; one on the mark stays with it.
        const ui::Rect bubble = row->bgView()->convertRectToView(row->bgView()->bounds(), nullptr);
        auto onText = c.from->window->hitTestWithEvent({bubble.midX(), bubble.midY()}, nullptr);
        ASSERT_TRUE(onText);
        EXPECT_FALSE(onText->isDescendantOfView(layer.get()));
        auto onMark = c.from->window->hitTestWithEvent({markRect.midX(), markRect.midY()}, nullptr);
        EXPECT_EQ(onMark, mark);

        pf::testing::tap(mark);
        EXPECT_NE(line->sendState(), kvr::CourseChat::SendState::Failed);
        ASSERT_TRUE(pf::testing::runUntil([&] { return line->sendState() == kvr::CourseChat::SendState::Sent; }));
        EXPECT_EQ(row->resendMark(), nullptr);
        ASSERT_TRUE(pf::testing::runUntil([&] { return other->model() != received; }));
        EXPECT_EQ(other->model()->content(), c.text);
        // Sent, it fades as any line does, counted from now.
        for (int tick = 0; tick < kvr::KVRChatView::kFadeAge; ++tick) layer->recordIndex();
        EXPECT_EQ(row->alpha(), 0);
    }
}

TEST_F(ClassroomChatBar, GalleryOfTheBarOnTheKeyboard) {
    struct Case {
        const char* account;
        bool pad;
        const char* name;
    };
    for (const Case c : {Case{"teacher01", true, "pad"}, Case{"student01", false, "phone"}}) {
        SCOPED_TRACE(c.name);
        auto& side = open(c.account, "CR1004", c.pad);
        ASSERT_TRUE(reaches(side, Stage::Entered));
        ASSERT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
        auto& screen = *side.screen;
        screen.contentTextView()->becomeFirstResponder();
        pf::testing::typeText("这道题我会了");
        auto line = kvr::CourseChat::create();
        line->setUserid("10001");
        line->setRole(1);
        line->setContent("很好，继续看下一题");
        line->setMsgtype(kvr::CourseChat::kTypeText);
        screen.msgRecieveChatMessage(line);
        pf::testing::runFor(0.6);
        side.window->layoutIfNeeded();
        const std::string path = pf::testing::outputDirectory() + "/classroom-chat-bar-" + c.name + ".png";
        ASSERT_TRUE(ui::render(side.window, path, 1));
        // The bar's grey shows just above the keyboard; the send button is lit.
        const ui::Rect bar = screen.inputToolView()->convertRectToView(screen.inputToolView()->bounds(), nullptr);
        auto picture = ui::Image::imageWithContentsOfFile(path);
        ASSERT_TRUE(picture);
        const ui::Color grey = picture->colorAtPixel(static_cast<int>(bar.origin.x + 3), static_cast<int>(bar.origin.y + 3));
        EXPECT_NEAR(grey.r, 0xe9 / 255.0, 0.02);
        EXPECT_NEAR(grey.b, 0xe9 / 255.0, 0.02);
        EXPECT_TRUE(screen.sendButton()->isEnabled());
        screen.close();
        side.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !side.session->isOnline(); });
        ui::Application::shared().setStatusBarOrientation(ui::InterfaceOrientation::Portrait);
    }
}

// Every window drawn frame after frame into one kept frame, as the window shell draws them.
// The classroom runs on the real clock, so time passes while a frame draws, as in the shell.
struct ClassroomKeptFrames {
    ui::FrameRenderer renderer;
    // The window shell's scale: 2, or a quarter step below when the desktop is small.
    ui::Float scale = 2;

    std::vector<const ui::Layer*> roots() const {
        std::vector<const ui::Layer*> out;
        for (const auto& w : ui::Application::shared().windows()) out.push_back(w->layer().get());
        return out;
    }
    void draw() {
        ui::View::layoutAllWindows();
        renderer.drawFrame(roots(), ui::Screen::mainScreen().bounds(), scale);
    }
    // Runs the clock frame by frame, drawing each.
    void drawFor(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            pf::testing::runFor(1.0 / 60);
            draw();
        }
    }
    // The kept frame against every window drawn whole now: the differing pixels' box. Text
    // drawn through the edge of a redrawn rectangle may round a level apart: not a trace.
    static bool samePixel(std::uint32_t a, std::uint32_t b) {
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
            if (d > 2 || d < -2) return false;
        }
        return true;
    }
    ::testing::AssertionResult matchesWholeDrawing() const {
        const ui::Rect area = ui::Screen::mainScreen().bounds();
        auto whole = ui::GraphicsContext::createBitmap(area.size, scale, true);
        whole->setFillColor(ui::Color::black());
        whole->fillRect({{0, 0}, area.size});
        whole->translateCTM(-area.origin.x, -area.origin.y);
        for (const auto* root : roots()) ui::renderLayer(*whole, *root, true);
        const auto expected = whole->makeBitmap();
        if (renderer.pixelWidth() != expected.width || renderer.pixelHeight() != expected.height)
            return ::testing::AssertionFailure() << "size";
        int differing = 0, x0 = expected.width, y0 = expected.height, x1 = -1, y1 = -1;
        for (int y = 0; y < expected.height; ++y) {
            const auto* kept = reinterpret_cast<const std::uint32_t*>(renderer.pixels() + y * renderer.stride());
            for (int x = 0; x < expected.width; ++x)
                if (!samePixel(kept[x], expected.pixels[static_cast<std::size_t>(y) * expected.width + x])) {
                    ++differing;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
        }
        if (differing)
            return ::testing::AssertionFailure()
                   << differing << " pixels differ in " << x0 << "," << y0 << " - " << x1 << "," << y1;
        return ::testing::AssertionSuccess();
    }
};

TEST_F(ClassroomChatBar, TheKeptFrameHasNoTraceOfTheBarOnceTheFaceKeyboardGoesDown) {
    auto& side = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(side, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
    auto& screen = *side.screen;
    ClassroomKeptFrames frames;
    frames.draw();
    struct Case {
        const char* name;
        std::function<void()> close;
    };
    const Case cases[] = {
        {"faces sent", [&] {
             screen.faceExpressionBtnClick(0);
             screen.sendMsg();
         }},
        {"a board tap", [&] { screen.hideKeyBoard(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        screen.contentTextView()->becomeFirstResponder();
        frames.drawFor(0.4);
        screen.faceKeyBoardButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
        ASSERT_TRUE(screen.isFaceKeyboard());
        frames.drawFor(0.4);
        EXPECT_TRUE(frames.matchesWholeDrawing());
        c.close();
        frames.drawFor(0.5);
        EXPECT_NEAR(*screen.inputToolViewOffset(), 0, 0.01);
        EXPECT_TRUE(frames.matchesWholeDrawing());
    }
}

// In a window of 1.5 pixels a point (a 1600 x 1200 desktop) the bar's foot and the face
// keyboard's top, both at 185 points, fall half-way into a pixel row: that row is the
// bar's grey or the keyboard's white, never the board shining through between them.
TEST_F(ClassroomChatBar, NoBoardShowsBetweenTheBarAndTheFaceKeyboardAtAFractionalWindowScale) {
    auto& side = open("student01", "CR1004", false);
    ASSERT_TRUE(reaches(side, Stage::Entered));
    ASSERT_TRUE(pf::testing::runUntil([&] { return side.overlay->superview() == nullptr; }));
    auto& screen = *side.screen;
    ClassroomKeptFrames frames;
    frames.scale = 1.5;
    frames.draw();
    screen.contentTextView()->becomeFirstResponder();
    frames.drawFor(0.4);
    screen.faceKeyBoardButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_TRUE(screen.isFaceKeyboard());
    frames.drawFor(0.4);
    const ui::Rect bar = screen.inputToolView()->convertRectToView(screen.inputToolView()->bounds(), nullptr);
    const auto pixel = [&](ui::Float xPoints, int row) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(frames.renderer.pixels() + row * frames.renderer.stride());
        return line[static_cast<int>(xPoints * frames.scale)];
    };
    const int foot = static_cast<int>(bar.maxY() * frames.scale);
    const std::uint32_t grey = pixel(3, foot - 3), white = pixel(3, foot + 3);
    EXPECT_TRUE(ClassroomKeptFrames::samePixel(grey, 0xFFE9E9E9)) << std::hex << grey;
    for (int row = foot - 1; row <= foot + 1; ++row) {
        const std::uint32_t p = pixel(3, row);
        EXPECT_TRUE(ClassroomKeptFrames::samePixel(p, grey) || ClassroomKeptFrames::samePixel(p, white))
            << "row " << row << ": " << std::hex << p;
    }
    screen.hideKeyBoard();
    frames.drawFor(0.5);
}

}  // namespace
}  // namespace classroomchattest
