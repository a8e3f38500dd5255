// The lesson chat panel, its rows, the floating line and the input rules, on a key
// window and the virtual clock, with a command session over a scripted client.

#include "Platform/UI/Label.h"
#include "../Members/MemberFixture.h"

#include "Base/Overlays/ProgressHUD.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/LessonCommandSession.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/UI/ActivityIndicatorView.h"
#include "Platform/Testing/KeyboardTestingSupport.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/Render.h"
#include "PublicUIClass/Emoji/Glyphet.h"
#include "TAVCourse/Chat/CourseChatCell.h"
#include "TAVCourse/Chat/CourseChatViewController.h"
#include "TAVCourse/Chat/ChatItemView.h"
#include "TAVCourse/Chat/CourseChatToolViewRules.h"
#include "TAVCourse/Chat/CourseChatUnreadBubbleView.h"
#include "TAVCourse/Chat/KVRChatView.h"

namespace chattest {
namespace {

using kvr::CourseChat;
using kvr::CourseChatToolViewRules;

// Makes a text message that claims a sender, a role and a content, and leaves the display name and
// avatar unset so that a test adds just the ones it is about. The role given here is a claim: the
// panel may write another into the same object when the line is inserted. Left out, the account is
// still set, as an empty string.
std::shared_ptr<CourseChat> chatLine(const std::string& uid, int role, const std::string& content,
                                     const std::string& account = "") {
    auto chat = CourseChat::create();
    chat->setUserid(uid);
    chat->setRole(role);
    chat->setContent(content);
    chat->setMsgtype(CourseChat::kTypeText);
    chat->setUseruri(account);
    return chat;
}

// Goes through the application's windows in order and reads the first HUD it meets, taking the
// detail line and falling back on the title when the detail is empty. With no HUD in any window it
// gives an empty string, so a comparison with a caption fails plainly.
std::string chatPanelToast() {
    for (const auto& w : ui::Application::shared().windows())
        if (auto hud = kvr::ProgressHUD::HUDForView(w))
            return hud->detailsLabelText().empty() ? hud->labelText() : hud->detailsLabelText();
    return "";
}

// Drives a panel in the base fixture's window the way its host and controls would:
// insertChatMessage for a line that arrives, sendMsg for one typed here,
// setToolViewStateForBlockUsers for a mute of the whole class. Results are read back from
// dataSource and the text view. Where the viewer matters, the tests call signInAs before panel().
class ChatPanel : public membertest::MemberTest {
protected:
    // Makes a fresh panel on the window with each call, so one test can hold two of them. blockAll
    // is written to the fixture first, before the panel exists, so that nothing in the panel's
    // setup can see the value left by an earlier call.
    std::shared_ptr<kvr::CourseChatViewController> panel(bool blockAll = false) {
        blockAll_ = blockAll;
        auto p = kvr::CourseChatViewController::create();
        p->setCourseId("CR1004");
        p->setLesson(lesson_);
        // The callback reads the flag through the fixture each time it is asked and ignores its
        // argument. A test can therefore change the answer after the panel is made.
        p->setIsSelfMuted([this](const std::string&) { return selfMuted_; });
        // The request takes its callbacks and calls none of them, so no answer to it turns up in
        // the middle of a test.
        p->setNoticeRequest([](const std::string&, std::function<void()>, std::function<void(const nlohmann::json&)>,
                               std::function<void(const std::string&)>) {});
        p->view()->setFrame({0, 0, 320, 600});
        window_->addSubview(p->view());
        return p;
    }
    // What the panel is told when it asks whether the viewer is muted. It belongs to one person's
    // mute, apart from the mute of the whole class that goes through
    // setToolViewStateForBlockUsers.
    bool selfMuted_ = false;
};

// The limit is 150 units, inclusive. The bracketed face is two brackets and two characters, so 146
// + 4 = 150 passes and 147 + 4 = 151 does not. Counting UTF-8 bytes would refuse both, since the
// face alone is 8 bytes, and would make the 75 emoji 300; counting code points would make them 75.
TEST(ChatInputRules, RefusalsCountUtf16UnitsAndFacesWithTheirBrackets) {
    struct Case {
        std::string typed;
        // An empty optional means the line may be sent; otherwise this is the caption that gives
        // the reason.
        std::optional<std::string> refusal;
    } cases[] = {
        {" \n  \n", CourseChatToolViewRules::kBlankRefusal},
        {std::string(150, 'a'), std::nullopt},
        {std::string(151, 'a'), CourseChatToolViewRules::kLengthRefusal},
        // 146 letters and a four-unit face are 150; one more letter is 151.
        {std::string(146, 'a') + "[偷笑]", std::nullopt},
        {std::string(147, 'a') + "[偷笑]", CourseChatToolViewRules::kLengthRefusal},
        // 75 faces outside the BMP are 150 units.
        {[] { std::string s; for (int i = 0; i < 75; ++i) s += "😀"; return s; }(), std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(CourseChatToolViewRules::refusalOf(c.typed), c.refusal) << c.typed;
}

// The bracketed face of four units goes in one step. The face with a one-character name has three
// units, does not match that length, and loses just its closing bracket. The thumb with a skin
// tone is two code points but one character to the reader, so it goes whole, and empty text stays
// empty.
TEST(ChatInputRules, DeleteTakesAFourUnitFaceOrOneWholeCharacter) {
    struct Case {
        std::string before, after;
    } cases[] = {
        {"好[偷笑]", "好"}, {"[赞]", "[赞"}, {"a😀", "a"}, {"👍🏽", ""}, {"", ""}, {"ab", "a"},
    };
    for (const auto& c : cases) EXPECT_EQ(CourseChatToolViewRules::deletingBackward(c.before), c.after) << c.before;
    // An index past the end of the face list leaves the text as it was.
    EXPECT_EQ(CourseChatToolViewRules::appendingFace("x", 10000), "x");
}

// Zero hides the bubble and blanks its text, 99 is the last number written out, and 100 turns into
// "99+".
TEST(ChatUnreadBubble, CountsShowAndATapClearsBeforeTheOwnerHears) {
    auto bubble = kvr::CourseChatUnreadBubbleView::create();
    for (auto [n, text, hidden] : {std::tuple{0, "", true}, {1, "1", false}, {99, "99", false}, {100, "99+", false}}) {
        bubble->setNumber(n);
        EXPECT_EQ(bubble->isHidden(), hidden) << n;
        EXPECT_EQ(bubble->lblNumber()->text(), text) << n;
    }
    // Notes the bubble's number at the moment of the callback. A 0 afterwards shows that the count
    // was cleared first, a number above 0 that the owner was told too early, and -1 that it was
    // not told at all.
    struct Owner : kvr::CourseChatUnreadBubbleViewDelegate {
        void courseChatUnreadBubbleClick() override { seen = bubble->number(); }
        // A plain pointer, so the owner does not keep the bubble alive. It is valid here because
        // the test holds the bubble until its end.
        kvr::CourseChatUnreadBubbleView* bubble = nullptr;
        int seen = -1;
    };
    // The test keeps its own reference to the owner, so the owner is alive during the click
    // however the bubble holds its delegate.
    auto owner = std::make_shared<Owner>();
    owner->bubble = bubble.get();
    bubble->setDelegate(owner);
    bubble->click();
    EXPECT_EQ(owner->seen, 0);
    EXPECT_TRUE(bubble->isHidden());
}

// Inserting a line looks its sender up by user id among the panel's members and rewrites role,
// name and avatar in the message object itself. That is why the checks can read the object that
// was passed in.
TEST_F(ChatPanel, RowsTakeRoleNameAndAvatarFromTheSendersMemberRecord) {
    auto p = panel();
    auto student = membertest::member("20001", 4, "小明");
    // The member's avatar is a file URL, which is not taken over. The row then has no avatar at
    // all: it does not fall back on the https picture that the message brought along.
    student->displayModel()->setHeadImg("file:///etc/passwd");
    // The members have to be known before the line comes in, as the lookup happens during the
    // insert.
    p->setAllUsers({student});
    // The body claims to be the teacher, with a name and avatar of its own.
    auto forged = chatLine("20001", 1, "我是老师", "20001_4_620001");
    forged->setDisplayName("王老师");
    forged->setImageurl("https://img.example/t.png");
    p->insertChatMessage(forged);
    ASSERT_EQ(p->dataSource().size(), 1u);
    // The message claimed role 1 and the member record says 4, so the record wins.
    EXPECT_EQ(forged->role(), 4);
    EXPECT_EQ(forged->displayName().value_or(""), "小明");
    EXPECT_FALSE(forged->imageurl().has_value());
    // Not a member: neither name nor avatar.
    auto stranger = chatLine("30001", 4, "hi", "30001_4_630001");
    stranger->setDisplayName("冒名");
    p->insertChatMessage(stranger);
    EXPECT_FALSE(stranger->displayName().has_value());
    // The floating line labels the real role.
    auto line = kvr::ChatItemView::initWithLimitWidth(300);
    line->setModel(forged);
    // The second argument says whether this is playback. Outside it a student's line gets the role
    // as its label and not the name.
    EXPECT_EQ(kvr::ChatItemView::authorOf(*forged, false).label, "学生");
}

// A refused send must leave the typed text in the field, so that the same line can go out once the
// mute is lifted. An accepted one adds its row and empties the field.
TEST_F(ChatPanel, SendingWhileMutedIsRefusedAndNothingIsListed) {
    signInAs("40001", 4, 1);
    auto p = panel();
    // Set after the panel was made: the panel has to ask at the time of sending and not remember
    // an answer from its setup.
    selfMuted_ = true;
    p->contentTextView()->setText("hello");
    p->sendMsg();
    EXPECT_TRUE(p->dataSource().empty());
    // The reason reaches the user as a HUD caption, and no row is made for the refused line.
    EXPECT_EQ(chatPanelToast(), CourseChatToolViewRules::kMutedCaption);
    EXPECT_EQ(p->contentTextView()->text(), "hello");
    selfMuted_ = false;
    p->sendMsg();
    ASSERT_EQ(p->dataSource().size(), 1u);
    EXPECT_EQ(p->dataSource()[0]->content(), "hello");
    EXPECT_EQ(p->contentTextView()->text(), "");
}

// Here the mute empties the field and shows the placeholder label over it, while the typed text is
// put aside until the mute ends.
TEST_F(ChatPanel, MuteAllKeepsTheTextAndLiftingItRestoresTextAndSendButton) {
    signInAs("40001", 4, 1);
    auto p = panel();
    p->contentTextView()->setText("abc");
    // The change handler is called by hand so that the panel treats the text as typed and brings
    // its send button up to date.
    p->textViewDidChange(*p->contentTextView());
    p->setToolViewStateForBlockUsers(true);
    EXPECT_EQ(p->contentTextView()->text(), "");
    EXPECT_FALSE(p->sendButton()->isEnabled());
    EXPECT_FALSE(p->contentPlaceHolderLabel()->isHidden());
    // A second mute in a row must not save the emptied field over the text put aside. If it did,
    // lifting the mute would bring back an empty line in place of "abc".
    p->setToolViewStateForBlockUsers(true);
    // The face keyboard may still be up: its faces and its delete key leave the locked line alone.
    p->faceExpressionDeleteBtnClick();
    p->faceExpressionBtnClick(15);
    EXPECT_EQ(p->contentTextView()->text(), "");
    EXPECT_FALSE(p->sendButton()->isEnabled());
    // Lifting the mute has to undo three things together: the text returns, the field can be
    // edited again, and the send button is enabled because there is text to send.
    p->setToolViewStateForBlockUsers(false);
    EXPECT_EQ(p->contentTextView()->text(), "abc");
    EXPECT_TRUE(p->contentTextView()->isEditable());
    EXPECT_TRUE(p->sendButton()->isEnabled());
    // Lifted with nothing typed: the send button follows the text rule.
    auto empty = panel();
    empty->setToolViewStateForBlockUsers(true);
    empty->setToolViewStateForBlockUsers(false);
    EXPECT_FALSE(empty->sendButton()->isEnabled());
}

// The list holds at most 501 rows and drops the oldest for a new one. Lines that come in after the
// reader has started to drag are counted as unread until the bubble is tapped.
TEST_F(ChatPanel, TheListKeepsAtMost501RowsAndCountsUnreadWhileScrolledBack) {
    auto p = panel();
    // The rows l0 to l500 fill the list exactly, so nothing has been dropped yet. The next line
    // pushes out l0, and l1 becomes the first row.
    for (int i = 0; i < 501; ++i) p->insertChatMessage(chatLine("20001", 4, "l" + std::to_string(i)));
    EXPECT_EQ(p->dataSource().size(), 501u);
    p->insertChatMessage(chatLine("20001", 4, "next"));
    EXPECT_EQ(p->dataSource().size(), 501u);
    EXPECT_EQ(p->dataSource().back()->content(), "next");
    EXPECT_EQ(p->dataSource().front()->content(), "l1");
    // The start of a drag tells the panel that the reader has left the end of the list. The 502
    // lines inserted earlier are not in the count, which begins with "a" and "b" and comes to 2.
    p->scrollViewWillBeginDragging(*p->mainTableView());
    p->insertChatMessage(chatLine("20001", 4, "a"));
    p->insertChatMessage(chatLine("20001", 4, "b"));
    EXPECT_EQ(p->chatUnreadBubbleView()->number(), 2);
    p->chatUnreadBubbleView()->click();
    EXPECT_EQ(p->chatUnreadBubbleView()->number(), 0);
    // Other kinds make no row but the host still hears them.
    const auto before = p->dataSource().size();
    auto announcement = chatLine("10001", 1, "x");
    announcement->setMsgtype(CourseChat::kTypeAnnouncement);
    p->insertChatMessage(announcement);
    EXPECT_EQ(p->dataSource().size(), before);
}

// Outside playback the viewer's own line is labelled as such and the others go by role, even where
// a name is known. In playback a student's name is used, the viewer's own included, and a name of
// just a space counts as none, so that line falls back on the role.
TEST_F(ChatPanel, FloatingLineLabelsByViewerAndRole) {
    signInAs("40001", 4, 1);
    struct Case {
        std::string uid;
        int role;
        std::string name;
        bool playback;
        std::string label;
    } cases[] = {
        {"40001", 4, "我自己", false, "我"},  {"10001", 1, "", false, "老师"},  {"30001", 3, "", false, "辅导员"},
        {"20001", 4, "小明", false, "学生"},   {"20001", 4, "小明", true, "小明"}, {"20001", 4, " ", true, "学生"},
        {"50001", 2, "", false, "家长"},       {"40001", 4, "我自己", true, "我自己"},
    };
    for (const auto& c : cases) {
        auto chat = chatLine(c.uid, c.role, "内容");
        chat->setDisplayName(c.name);
        EXPECT_EQ(kvr::ChatItemView::authorOf(*chat, c.playback).label, c.label) << c.uid << " " << c.role;
    }
    // The layer makes the real line.
    auto layer = kvr::KVRChatView::create();
    // The layer gets a size before its first line; handing it a model then makes one line view and
    // lists it in currentArr.
    layer->setFrame({0, 0, 300, 400});
    layer->setModel(chatLine("10001", 1, "你好"));
    ASSERT_EQ(layer->currentArr().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<kvr::ChatItemView>(layer->currentArr()[0]));
    layer->stop();
}

// The line's box is as high as the text measured at the width limit: the text must break
// into those same lines when drawn, or a box two lines high holds one line.
TEST_F(ChatPanel, FloatingLineDrawsItsTextInTheLinesItWasSizedFor) {
    signInAs("40001", 4, 1);
    // The sentence mixes words parted by spaces with Chinese characters, so lines can break both
    // at spaces and between characters.
    const std::string words = "this is a longer line that should wrap in the bubble twice over, 还有几个汉字在这里";
    for (bool pad : {false, true}) {
        useScreen(pad ? 1024 : 667, pad ? 768 : 375, pad);
        // The width limit differs between the two kinds of device, and the text is checked against
        // both.
        const double limit = pad ? 222 : 174;
        // Each prefix is tried, because a size that is right for the whole sentence can be wrong
        // by a line when the last word only just fits or only just does not. The two authors get
        // labels of different length, one character for the viewer and two for the teacher.
        for (std::size_t n = 1; n <= pf::Text::length(words); ++n) for (const char* author : {"40001", "10001"}) {
            const std::string content = pf::Text::substringToIndex(words, n);
            auto line = kvr::ChatItemView::initWithLimitWidth(limit);
            line->setModel(chatLine(author, author[0] == '4' ? 4 : 1, content));
            // The size comes from the model, so it is asked for after setModel, and the frame is
            // made from it before layout places the label.
            const ui::Size size = line->getDescSize();
            line->setFrame({10, 0, size.width, size.height});
            line->layoutIfNeeded();
            const auto& label = line->descLabel();
            // Measures the label at the width it really got, with a height too large to limit it.
            // The result is the height of the lines the text breaks into when drawn.
            const ui::Float drawn = label->sizeThatFits({label->frame().size.width, 100000}).height;
            // The padding above and below is taken off the box to leave the text's own height.
            // Half a point allows for rounding but is far less than a line, so a missing or extra
            // line fails.
            EXPECT_NEAR(drawn, size.height - 2 * line->upDownSepertor(), 0.5) << (pad ? "pad " : "phone ") << content;
            EXPECT_LE(label->frame().maxX(), line->bgView()->frame().maxX()) << content;
        }
    }
}

}  // namespace
}  // namespace chattest

namespace chattest {
namespace {

// Follows one line through its send states: pending while unanswered, still pending when refused
// for a lost connection, failed once the lesson state is reset, pending again after the tap, and
// sent when the client confirms it. The row's spinner and failure mark have to match the state at
// each stop.
TEST_F(ChatPanel, AnOwnLineIsPendingUntilTakenFailedWhenDroppedAndATapOnTheMarkSendsItAgain) {
    signInAs("40001", 4, 1);
    logIn();
    auto p = panel();
    p->view()->setFrame({0, 0, 360, 600});
    p->view()->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
    // The client's list of sends is guarded by a mutex, so each look at it takes the lock and
    // returns a copy of the value.
    auto sent = [this] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.size();
    };
    // Needs at least one send in the list, since back() on an empty one is undefined. The tests
    // call it after runUntil has seen the send arrive.
    auto lastId = [this] {
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        return client_->sends.back().id;
    };
    // Reloads and lays out the table before it fetches the first row, so the cell shows the line's
    // present state. A cell fetched before a state change may be out of date, hence the new call
    // after each one.
    auto cell = [&] {
        p->mainTableView()->reloadData();
        p->view()->layoutIfNeeded();
        return std::dynamic_pointer_cast<kvr::CourseChatCell>(p->mainTableView()->cellForRowAtIndexPath({0, 0}));
    };
    p->contentTextView()->setText("网不好");
    p->sendMsg();
    ASSERT_EQ(p->dataSource().size(), 1u);
    auto line = p->dataSource()[0];
    // The send reaches the client some time after sendMsg returns, so the test waits for the count
    // before it uses the id.
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent() == 1; }));
    // Unanswered: not yet sent.
    EXPECT_EQ(line->sendState(), CourseChat::SendState::Pending);
    auto row = cell();
    ASSERT_TRUE(row);
    EXPECT_TRUE(row->pendingView()->isAnimating());
    EXPECT_TRUE(row->failedButton()->isHidden());
    // Refused for the lost connection it waits; the classroom entered anew drops it.
    client_->events().onMessageSendError(lastId(), pf::kSignalSendNotOnline);
    // Gives the event time to be handled; without it the next check would pass merely because
    // nothing had happened yet.
    pf::testing::runFor(0.1);
    EXPECT_EQ(line->sendState(), CourseChat::SendState::Pending);
    commands_->resetLessonState();
    EXPECT_EQ(line->sendState(), CourseChat::SendState::Failed);
    row = cell();
    EXPECT_FALSE(row->pendingView()->isAnimating());
    EXPECT_FALSE(row->failedButton()->isHidden());
    EXPECT_TRUE(ui::render(p->view(), pf::testing::outputDirectory() + "/chat-panel-failed-line.png", 1));
    // A tap on the mark sends the same line again; once taken, the marks go.
    row->failedButton()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    EXPECT_EQ(line->sendState(), CourseChat::SendState::Pending);
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent() == 2; }));
    {
        // The lock lives only in this block. lastId() below takes the same mutex, and std::mutex
        // must not be locked twice by one thread, so it has to be released first.
        std::lock_guard<std::mutex> lock(client_->sendMutex);
        EXPECT_NE(client_->sends[1].text.find("网不好"), std::string::npos);
    }
    client_->events().onMessageSendSuccess(lastId());
    pf::testing::runFor(0.1);
    EXPECT_EQ(line->sendState(), CourseChat::SendState::Sent);
    row = cell();
    EXPECT_FALSE(row->pendingView()->isAnimating());
    EXPECT_TRUE(row->failedButton()->isHidden());
    // Sending again uses the row that is already there and does not add a second one for the same
    // text.
    EXPECT_EQ(p->dataSource().size(), 1u);

    // A line still unanswered when the classroom is entered anew, refused after that: it
    // failed, and is not sent into the new classroom.
    p->contentTextView()->setText("再说一次");
    p->sendMsg();
    ASSERT_EQ(p->dataSource().size(), 2u);
    auto second = p->dataSource()[1];
    ASSERT_TRUE(pf::testing::runUntil([&] { return sent() == 3; }));
    // This time the reset comes while the send has no answer yet. The line stays pending, as the
    // client may still confirm it, and fails only when the refusal arrives.
    commands_->resetLessonState();
    EXPECT_EQ(second->sendState(), CourseChat::SendState::Pending);
    client_->events().onMessageSendError(lastId(), pf::kSignalSendNotOnline);
    pf::testing::runFor(0.1);
    EXPECT_EQ(second->sendState(), CourseChat::SendState::Failed);
    // The refused line must not be left in the queue, from where it could go out later.
    EXPECT_EQ(commands_->waitingCommands(), 0u);
}

// Saves pictures of a filled panel and of the floating lines for both kinds of device. The checks
// cover only that the files get written; how they look is for a reader to judge.
TEST_F(ChatPanel, GalleryOfThePanelWithEveryRoleAtPadAndPhoneSizes) {
    for (bool pad : {true, false}) {
        // The screen is set up before the panel is made, so the panel is built for the device of
        // this pass.
        useScreen(pad ? 1024 : 375, pad ? 768 : 667, pad);
        signInAs("40001", 4, 1);
        auto p = panel();
        p->view()->setFrame({0, 0, pad ? 360.0f : 375.0f, pad ? 700.0f : 600.0f});
        p->view()->setBackgroundColor(ui::Color::rgb255(40, 44, 52));
        // The members come before the lines, which take their names from these records.
        p->setAllUsers({membertest::member("10001", 1, "王老师"), membertest::member("30001", 3, "李辅导"),
                        membertest::member("20001", 4, "小明")});
        p->announcementRecieved(chatLine("10001", 1, "明天带好课本"));
        p->showWelcomeView();
        p->insertChatMessage(chatLine("10001", 1, "同学们好[偷笑]", "10001_1_610001"));
        p->insertChatMessage(chatLine("30001", 3, "请打开第三页", "30001_3_630001"));
        p->insertChatMessage(chatLine("20001", 4, "老师好", "20001_4_620001"));
        auto mute = chatLine("10001", 1, "已开启安静模式");
        mute->setMsgtype(CourseChat::kTypeMute);
        p->insertChatMessage(mute);
        p->contentTextView()->setText("我的一行");
        p->sendMsg();
        // The first text has become a row and left the field empty. A second one is typed so that
        // the picture shows an own row and a filled input bar together.
        p->contentTextView()->setText("正在输入");
        p->textViewDidChange(*p->contentTextView());
        p->view()->layoutIfNeeded();
        const std::string name = pad ? "pad" : "phone";
        EXPECT_TRUE(ui::render(p->view(), pf::testing::outputDirectory() + "/chat-panel-" + name + ".png", 1));
        // The floating line over a board.
        auto layer = kvr::KVRChatView::create();
        layer->setFrame({0, 0, pad ? 400.0f : 300.0f, 200});
        layer->setBackgroundColor(ui::Color::rgb255(200, 200, 200));
        for (auto& c : {chatLine("10001", 1, "大家好"), chatLine("40001", 4, "收到[偷笑]"), chatLine("30001", 3, "注意")})
            layer->setModel(c);
        pf::testing::runFor(1);
        EXPECT_TRUE(ui::render(layer, pf::testing::outputDirectory() + "/chat-floating-" + name + ".png", 1));
        layer->stop();
        window_->setFrame(ui::Screen::mainScreen().bounds());
    }
}

}  // namespace
}  // namespace chattest
