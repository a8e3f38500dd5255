// A teacher's and a student's whiteboard, each over its own session through the
// sandbox's relay: a touch on the teacher's board shows as the same stroke on the
// student's, and what only a teacher may send is dropped when a student sends it.

#include <cstdlib>

#include "RelaySessionFixture.h"
#include "SessionFixture.h"
#include "Platform/Testing/Pixels.h"
#include "CommandFixture.h"
#include "DoodleViewFixture.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"

namespace doodletest {
namespace {

// Runs two complete whiteboards in one process and lets them talk only through the relay. A touch
// goes from the view through its send operator to the command session and the channel; on the
// other side the command session passes it to the board and its view. DoodleSide holds one such
// chain, and the fixture builds a teacher's and a student's, logs both in and waits until each
// sees the other. Since delivery is asynchronous, the tests wait with runUntil for a stroke to
// arrive before they check anything else.
struct DoodleSide {
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::DoodleMainView> view;
    std::shared_ptr<DoodleRecordingHost> host = std::make_shared<DoodleRecordingHost>();
    std::shared_ptr<sessiontest::RecordingDelegate> delegate = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<ui::Window> window;
};

class DoodleRelay : public sessiontest::KeyedRelayTest {
protected:
    // Each side must log in before it joins, and the test body needs both in the channel. The
    // teacher joins first and learns of the student only later, hence the two waits at the end. A
    // failed ASSERT here keeps the test body from running, but TearDown still runs.
    void SetUp() override {
        SignalRelayTest::SetUp();
        teacher_ = makeSide("teacher01", sessiontest::sampleUser("10001", 1, 610001), true);
        student_ = makeSide("student01", sessiontest::sampleUser("40001", 4, 640001), false);
        for (auto* side : {teacher_.get(), student_.get()}) {
            bool loggedIn = false;
            side->session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
            ASSERT_TRUE(pf::testing::runUntil([&] { return loggedIn; }));
            side->session->joinChannelWithChannelName("CR1004");
            ASSERT_TRUE(pf::testing::runUntil([&] { return side->delegate->has("joined CR1004"); }));
        }
        ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*teacher_, commandtest::kCmdStudent); }));
        ASSERT_TRUE(pf::testing::runUntil([&] { return knows(*student_, commandtest::kCmdTeacher); }));
    }
    void TearDown() override {
        for (auto* side : {teacher_.get(), student_.get()})
            if (side) side->board->setDoodleMainView(nullptr);  // the board state holds its view
        // The sides go before the base teardown, as their sessions run over the relay it looks
        // after.
        teacher_.reset();
        student_.reset();
        SignalRelayTest::TearDown();
    }

    // Wires one side in both directions: the send operator's delegate carries strokes out, while
    // setBoard and setDoodleMainView let received commands reach the view.
    std::unique_ptr<DoodleSide> makeSide(const std::string& username, std::shared_ptr<kvr::UserModel> user,
                                         bool teacher) {
        auto side = std::make_unique<DoodleSide>();
        side->session = keyedSession(username, user);
        side->session->setDelegate(side->delegate);
        side->commands = kvr::LessonCommandSession::attach(side->session, sessiontest::openMuteStore());
        side->commands->setBoard(side->board);

        side->view = kvr::DoodleMainView::initWithRoleCourseId(teacher, "CR1004", side->board, !teacher);
        // Both sides get the same size, so that normalised points land on the same pixels and the
        // two layers can be compared one to one.
        side->view->setFrame(ui::Rect(0, 0, 400, 300));
        side->view->setHandleDelegate(side->host);
        side->view->sendOperator()->setDelegate(side->commands);
        side->board->setDoodleMainView(side->view);
        // Without this a touch would still be drawn locally but never sent.
        side->board->setCanTouch(true);
        side->window = ui::Window::create(ui::Rect(0, 0, 400, 300));
        side->window->addSubview(side->view);
        side->window->layoutIfNeeded();
        return side;
    }

    // Looks for an exact match in the session's current member list; an empty list gives false, so
    // it can be polled while members are still arriving.
    static bool knows(DoodleSide& side, const std::string& account) {
        for (auto& a : side.session->userLists())
            if (a == account) return true;
        return false;
    }

    std::unique_ptr<DoodleSide> teacher_, student_;
};

TEST_F(DoodleRelay, ATouchOnTheTeachersBoardShowsOnTheStudents) {
    // Two windows exist, so the one about to be touched is made key first.
    teacher_->window->makeKeyAndVisible();
    teacher_->view->selectlineWidthBiggest();
    auto touch = pf::testing::touchDown(*teacher_->view, ui::Point{60, 220});
    for (ui::Point p : {ui::Point{120, 120}, ui::Point{200, 180}, ui::Point{280, 60}, ui::Point{340, 140}})
        pf::testing::touchMove(touch, p);
    pf::testing::touchUp(touch);

    auto layer = student_->view->teaImageView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return layer->shownStrokes().size() == 1; }));
    // An empty job run with sync returns once the work queued before it is done, so the cache can
    // be read next.
    student_->view->saveImageQueue()->sync([] {});
    EXPECT_TRUE(layer->cachedPage(0));

    // The same pixels on both layers.
    auto sent = ui::renderToImage(*teacher_->view->teaImageView(), 1);
    auto shown = ui::renderToImage(*layer, 1);
    ASSERT_TRUE(sent && shown);
    // Written before the comparison, so both pictures are there to look at when it fails.
    ASSERT_TRUE(ui::render(*teacher_->view->teaImageView(), pf::testing::outputDirectory() + "/doodle_relay_teacher.png", 1));
    ASSERT_TRUE(ui::render(*layer, pf::testing::outputDirectory() + "/doodle_relay_student.png", 1));
    int inked = 0, differing = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const auto a = sent->rgbaAtPixel(x, y), b = shown->rgbaAtPixel(x, y);
            if (a[3] > 200) ++inked;
            for (int k = 0; k < 4; ++k)
                if (std::abs(int(a[k]) - int(b[k])) > 2) {
                    ++differing;
                    break;
                }
        }
    // Two blank layers would also be equal, so enough ink is required first. The path is about 460
    // long and 0.016 * 400 = 6.4 wide, far more than 300 pixels.
    EXPECT_GT(inked, 300);
    EXPECT_EQ(differing, 0);
    // On the line, in black, on both.
    EXPECT_EQ(shown->rgbaAtPixel(200, 180), pf::testing::kBlack);
}

TEST_F(DoodleRelay, AStudentsTeacherOnlyCommandsAreDropped) {
    // Sends text straight through the session, past the student's view and command session, so the
    // teacher's side has to do the refusing. True means the send was accepted, not that the
    // teacher has handled it.
    auto sendRaw = [&](const std::string& text) {
        bool accepted = false;
        student_->session->sendChannelMessageSuccessFail(text, [&] { accepted = true; }, nullptr);
        return pf::testing::runUntil([&] { return accepted; });
    };
    ASSERT_TRUE(sendRaw(commandtest::commandText("data_name_coursestate", {{"StateKey", "2"}})));
    ASSERT_TRUE(sendRaw(commandtest::commandText("data_name_select", {{"PageIdKey", 9}})));
    ASSERT_TRUE(sendRaw(commandtest::commandText("data_name_scroll", {{"OffSetYKey", 0.5}})));
    // Then a stroke, which any member may send: once it is there, the others were handled.
    student_->window->makeKeyAndVisible();
    // Serves as a marker: it is sent last, so its arrival shows that the three commands before it
    // have been dealt with, with no fixed delay.
    pf::testing::drag(*student_->view, {50, 50}, {150, 150}, 3);
    auto layer = teacher_->view->teaImageView();
    ASSERT_TRUE(pf::testing::runUntil([&] { return layer->shownStrokes().size() == 1; }));
    EXPECT_TRUE(teacher_->host->lines.empty());
    // Still the starting page, not the 9 the student asked for.
    EXPECT_EQ(teacher_->board->pageId(), 0);
}

}  // namespace
}  // namespace doodletest
