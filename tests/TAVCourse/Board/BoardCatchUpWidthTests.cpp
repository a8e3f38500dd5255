// A stroke handed to a freshly entered classroom by the teacher's catch-up looks as the same
// stroke drawn live into it: the same width and place, on the phone (which turns its board
// to landscape after entry) and on the tablet. The classroom's board gets its size after the
// catch-up may already have come in.

#include <algorithm>
#include <cstdlib>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "CourseHandle/DoodleAction.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "../../DataTransfer/DoodleViewFixture.h"
#include "../../DataTransfer/SessionFixture.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVCourse/Classroom/ClassroomFixture.h"

namespace classroomtest {
namespace {

using Stage = kvr::CourseViewControllerCore::Stage;


std::shared_ptr<kvr::DoodleAction> widthStroke(std::int64_t page) {
    auto stroke = kvr::DoodleAction::create();
    stroke->setActionType(0);
    stroke->setWidth(0.006);
    stroke->setPageId(page);
    stroke->setType(kvr::DoodleAction::kTypeTeacher | kvr::DoodleAction::kTypePen | kvr::DoodleAction::kTypeRed);
    std::vector<kvr::PositionObject> path;
    for (int i = 0; i <= 40; ++i) path.push_back(kvr::PositionObject{-0.3 + 0.015 * i, -0.1 + 0.004 * i});
    stroke->setPointsArr(std::move(path));
    return stroke;
}

struct Ink {
    int pixels = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

Ink inkOf(const ui::Image& image) {
    Ink ink;
    for (int y = 0; y < image.pixelHeight(); ++y)
        for (int x = 0; x < image.pixelWidth(); ++x) {
            const auto c = image.rgbaAtPixel(x, y);
            // Red ink, at least half covering the pixel.
            if (c[3] < 128 || c[0] < 128 || c[1] > 100) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxX = std::max(ink.maxX, x);
            ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

// The teacher is a bare command session with a board of its own (two classrooms in one
// process would share the application's board); it answers the page request as the
// tablet classroom does.
class CatchUpWidthHost : public doodletest::DoodleRecordingHost {
public:
    void recieveStateAndUserUri(std::int32_t order, const std::string& account) override {
        if (order == 7 && answer) answer(account);
    }
    std::function<void(const std::string&)> answer;
};

class BoardCatchUpWidth : public ClassroomSandboxTest {
protected:
    struct Teacher {
        std::shared_ptr<kvr::UserModel> user;
        std::shared_ptr<kvr::DorezAzaZoridad> session;
        std::shared_ptr<kvr::LessonCommandSession> commands;
        std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
        std::shared_ptr<kvr::DoodleMainView> view;
        std::shared_ptr<CatchUpWidthHost> host = std::make_shared<CatchUpWidthHost>();
        std::shared_ptr<sessiontest::RecordingDelegate> channel = std::make_shared<sessiontest::RecordingDelegate>();
    };

    void startTeacher() {
        teacher_.user = signIn("teacher01");
        teacher_.session = sessiontest::relaySession(
            [this] {
                pf::SignalClientOptions options;
                options.relayUrl = signalRelay_->url();
                options.retryInterval = 0.05;
                options.maxRetries = 3;
                return pf::makeWebSocketSignalClient(options);
            },
            teacher_.user, kClassroomAppId, "CR1004");
        teacher_.session->setDelegate(teacher_.channel);
        teacher_.commands = kvr::LessonCommandSession::attach(teacher_.session, sessiontest::openMuteStore());
        teacher_.commands->setBoard(teacher_.board);
        teacher_.view = kvr::DoodleMainView::initWithRoleCourseId(true, "CR1004", teacher_.board, false);
        teacher_.view->setHandleDelegate(teacher_.host);
        teacher_.board->setDoodleMainView(teacher_.view);
        teacher_.board->setPageId(kPage);
        teacher_.host->answer = [this](const std::string& account) {
            teacher_.commands->sendBoardPagesToAccount(account, "", kPage);
        };
        bool loggedIn = false;
        teacher_.session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
        ASSERT_TRUE(pf::testing::runUntil([&] { return loggedIn; }));
        teacher_.session->joinChannelWithChannelName("CR1004");
        ASSERT_TRUE(pf::testing::runUntil([&] { return teacher_.channel->has("joined CR1004"); }));
    }
    void TearDown() override {
        if (teacher_.board) teacher_.board->setDoodleMainView(nullptr);
        if (teacher_.session) {
            teacher_.session->logoutSuccessFailed(nullptr, nullptr);
            pf::testing::runUntil([&] { return !teacher_.session->isOnline(); });
        }
        teacher_ = Teacher{};
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ClassroomSandboxTest::TearDown();
    }

    static constexpr std::int32_t kPage = 2;
    Teacher teacher_;
};

TEST_F(BoardCatchUpWidth, AStrokeByCatchUpIntoAFreshClassroomLooksAsTheSameStrokeDrawnLive) {
    ASSERT_NO_FATAL_FAILURE(startTeacher());
    // Drawn before the student is there: it reaches the student by the catch-up alone.
    teacher_.commands->doDoodle(widthStroke(kPage));
    for (const bool phone : {true, false}) {
        SCOPED_TRACE(phone ? "phone student" : "tablet student");
        auto& student = open("student01", "CR1004", !phone);
        // The page request names the device's signed-in user.
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(student.user);
        // The request as the classroom makes it at its join, the teacher being in: before
        // the board has its last size.
        ASSERT_TRUE(pf::testing::runUntil([&] {
            for (const auto& member : student.session->userLists())
                if (member == "10001_1_610001") return true;
            return false;
        }));
        student.screen->lessonCommands()->sendStateAndUserUri(7, student.account);
        ASSERT_TRUE(reaches(student, Stage::Entered));
        auto board = student.screen->courseWareView()->board();
        auto layer = student.screen->courseWareView()->drawMainView()->teaImageView();
        ASSERT_TRUE(pf::testing::runUntil([&] { return board->pageId() == kPage && layer->shownStrokes().size() == 1; }, 60))
            << "page " << board->pageId() << ", strokes " << layer->shownStrokes().size();
        // The board's last layout and its rescale after a turn to landscape.
        pf::testing::runFor(1);
        auto caughtUp = ui::renderToImage(*layer, 1);
        ASSERT_TRUE(caughtUp);
        ui::render(*student.window, pf::testing::outputDirectory() + "/board-catchup-width-" +
                                        (phone ? "phone" : "pad") + "-caught-up.png", 1);

        // The same stroke again, live, on the page cleared first.
        teacher_.commands->clean(kPage);
        ASSERT_TRUE(pf::testing::runUntil([&] { return layer->shownStrokes().empty(); }, 10));
        teacher_.commands->doDoodle(widthStroke(kPage));
        ASSERT_TRUE(pf::testing::runUntil([&] { return layer->shownStrokes().size() == 1; }, 10));
        pf::testing::runFor(0.5);
        auto live = ui::renderToImage(*layer, 1);
        ASSERT_TRUE(live);
        ASSERT_EQ(live->pixelWidth(), caughtUp->pixelWidth());
        ASSERT_EQ(live->pixelHeight(), caughtUp->pixelHeight());

        const Ink a = inkOf(*caughtUp), b = inkOf(*live);
        ASSERT_GT(b.pixels, 100);
        // As wide and in the same place: the same pixels within anti-aliasing.
        EXPECT_NEAR(a.pixels, b.pixels, b.pixels / 10) << "caught up " << a.pixels << ", live " << b.pixels;
        EXPECT_LE(std::abs(a.minX - b.minX) + std::abs(a.maxX - b.maxX), 4);
        EXPECT_LE(std::abs(a.minY - b.minY) + std::abs(a.maxY - b.maxY), 4);
        std::size_t differ = 0;
        for (int y = 0; y < live->pixelHeight(); ++y)
            for (int x = 0; x < live->pixelWidth(); ++x)
                differ += live->rgbaAtPixel(x, y)[3] / 128 != caughtUp->rgbaAtPixel(x, y)[3] / 128;
        EXPECT_LE(differ, static_cast<std::size_t>(b.pixels / 10));

        student.screen->close();
        pf::testing::runFor(0.5);
        if (student.overlay) student.overlay->removeFromSuperview();
        if (student.window) student.window->setRootViewController(nullptr);
        student.session->logoutSuccessFailed(nullptr, nullptr);
        pf::testing::runUntil([&] { return !student.session->isOnline(); });
        student.screen.reset();
        sides_.clear();
        // The next classroom gets the stroke by catch-up again.
        teacher_.commands->clean(kPage);
        teacher_.commands->doDoodle(widthStroke(kPage));
    }
}

}  // namespace
}  // namespace classroomtest
