#pragma once
// A short lesson held through the sandbox: the teacher's and the student's boards, each
// over its own signalling session through the sandbox's relay, with the sample
// courseware; the teacher's side records the lesson as its classroom does. One process
// holds both, so the signed-in user and database are the teacher's while it records.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "../../DataTransfer/SessionFixture.h"
#include "../Board/BoardSampleFixture.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/ParticipantDisplayModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "CourseHandle/DoodleMainManager.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "DataTransfer/DorezAzaZoridad.h"
#include "DataTransfer/LessonCommandSession.h"
#include "DataTransfer/PlaybackManager.h"
#include "DataTransfer/SendOperator.h"
#include "Platform/Signalling/SignalClient.h"
#include "Platform/Testing/Testing.h"
#include "Platform/Testing/TestingSupport.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Board/CourseWareCell.h"
#include "TAVCourse/Board/CourseWareImageView.h"
#include "TAVCourse/Board/CourseWareView.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"
#include "sandbox/lib/SignalRelay.h"

namespace replaylessontest {

inline constexpr const char* kLessonRelayAppId = "0123456789abcdef0123456789abcdef";
// The replay screen's board on a phone in landscape: the window's height, 4:3.
inline constexpr double kLessonBoardWidth = 500, kLessonBoardHeight = 375;

struct LessonSide {
    std::shared_ptr<kvr::UserModel> user;
    std::shared_ptr<kvr::DorezAzaZoridad> session;
    std::shared_ptr<kvr::LessonCommandSession> commands;
    std::shared_ptr<sessiontest::RecordingDelegate> channel = std::make_shared<sessiontest::RecordingDelegate>();
    std::shared_ptr<kvr::DoodleMainManager> board = kvr::DoodleMainManager::create();
    std::shared_ptr<kvr::CourseWareView> view;
    std::shared_ptr<ui::Window> window;
};

// What the student's board showed at a moment of the lesson's timeline.
struct LiveMoment {
    std::uint64_t ms = 0;
    std::shared_ptr<ui::Image> board;
    std::string chat;  // the last chat line so far ("" for none)
};

class ReplayLessonSandbox : public kvr::testing::SandboxClientFixture {
protected:
    void SetUp() override {
        savedStorage_ = pf::Config::shared().text();
        pf::Config::shared().setString("cloudStorage.accessKey", "AKLTsandboxLesson01");
        pf::Config::shared().setString("cloudStorage.secretKey", "lesson-secret-0123456789abcdefghijABCDEF");
        SandboxClientFixture::SetUp();
        kvr::TAVScheduleModuleData::installSharedCourseHooks();
        relay_ = kvr::sandbox::SignalRelay::createForSandbox(*server_, kLessonRelayAppId);
        std::string error;
        ASSERT_TRUE(relay_->start(0, &error)) << error;
        ui::Screen::mainScreen().configureAsPhone();
    }
    void TearDown() override {
        for (auto* s : {teacher_.get(), student_.get()})
            if (s) {
                if (s->session) s->session->channelEnded();
                s->board->setDoodleMainView(nullptr);
            }
        pf::testing::runFor(0.3);
        teacher_.reset();
        student_.reset();
        if (relay_) relay_->stop();
        SandboxClientFixture::TearDown();
        pf::Config::shared().loadText(savedStorage_);
    }

    static std::string accountOf(const LessonSide& s) {
        return kvr::ParticipantDisplayModel::accountTextOf(s.user->uid().value_or(""),
                                                           static_cast<std::int64_t>(s.user->role()),
                                                           s.user->agoraUId());
    }
    static bool knows(LessonSide& s, const std::string& account) {
        for (auto& m : s.session->usersArray())
            if (m->userUri() == account && m->displayModel()) return true;
        return false;
    }

    // A side as the classroom builds it: session, lesson commands, a board that may send.
    std::unique_ptr<LessonSide> side(const std::string& account) {
        auto s = std::make_unique<LessonSide>();
        s->user = signIn(account);
        if (!s->user) return nullptr;
        s->session = sessiontest::relaySession(
            [this] {
                pf::SignalClientOptions options;
                options.relayUrl = relay_->url();
                options.retryInterval = 0.05;
                options.maxRetries = 3;
                return pf::makeWebSocketSignalClient(options);
            },
            s->user, kLessonRelayAppId, boardtest::kBoardSampleLesson);
        s->session->setDelegate(s->channel);
        s->commands = kvr::LessonCommandSession::attach(s->session, sessiontest::openMuteStore());
        s->commands->setBoard(s->board);
        bool loggedIn = false;
        s->session->requestKeyAndLoginAgroaSucessFailed([&] { loggedIn = true; }, nullptr);
        EXPECT_TRUE(pf::testing::runUntil([&] { return loggedIn; })) << account;
        s->session->joinChannelWithChannelName(boardtest::kBoardSampleLesson);
        auto* raw = s.get();
        EXPECT_TRUE(pf::testing::runUntil(
            [&] { return raw->channel->has(std::string("joined ") + boardtest::kBoardSampleLesson); }))
            << account;
        s->board->setCanTouch(true);
        s->view = kvr::CourseWareView::initCourseId(boardtest::kBoardSampleLesson, {[u = s->user] { return u; }, s->board});
        s->view->setFrame(ui::Rect(0, 0, kLessonBoardWidth, kLessonBoardHeight));
        s->view->drawMainView()->sendOperator()->setDelegate(s->commands);
        s->view->setCanSendData(true);
        s->window = ui::Window::create(ui::Rect(0, 0, 1024, 768));
        s->window->addSubview(s->view);
        s->window->layoutIfNeeded();
        s->view->resetTeacherDataAndAssistantAndCamera(boardtest::boardSampleTeacherItems(server_->baseUrl()),
                                                       boardtest::boardSampleAssistantItems(server_->baseUrl()),
                                                       classPhotoItems());
        s->view->loadCacheData();
        s->view->setCanEdit(true);
        s->view->setReadyToSatrt(true);
        return s;
    }

    // The class photo the running sample lesson has, as the courseware reply lists it.
    std::string classPhotoUrl() const {
        return server_->baseUrl() + "/static/courseware/" + boardtest::kBoardSampleLesson + "/photo_0.png";
    }
    kvr::CourseWarePageModel::Items classPhotoItems() const {
        auto item = kvr::CoursewareItemModel::create();
        item->setOriginal(classPhotoUrl());
        return {item};
    }

    // The sample courseware as the classroom's page lists (for the teacher's page records).
    std::shared_ptr<kvr::CoursewareModels> sampleLists() {
        auto lists = kvr::CoursewareModels::create();
        auto teacher = kvr::CoursewareModel::create();
        teacher->setCoursewares(boardtest::boardSampleTeacherItems(server_->baseUrl()));
        auto assistant = kvr::CoursewareModel::create();
        assistant->setCoursewares(boardtest::boardSampleAssistantItems(server_->baseUrl()));
        auto pictures = kvr::CoursewareModel::create();
        pictures->setCoursewares(classPhotoItems());
        lists->setTeacher(teacher);
        lists->setAssistant(assistant);
        lists->setPictures(pictures);
        return lists;
    }

    // Whether the board's shown page has its picture: the file server can take seconds to
    // hand it over on a busy machine, and a moment kept before then is no page at all.
    static bool pagePictureShown(kvr::CourseWareView& board) {
        auto cell = std::dynamic_pointer_cast<kvr::CourseWareCell>(board.currentCell());
        return cell && cell->imageView() && cell->imageView()->image();
    }

    // The board as a picture.
    static std::shared_ptr<ui::Image> boardNow(kvr::CourseWareView& board) {
        board.layoutIfNeeded();
        return ui::renderToImage(board, 1, true);
    }
    // The board once it holds still, as a picture: a page turn scrolls, a cover fades and
    // a stroke or a page picture lands over some frames; it is kept once two pictures a
    // few frames apart agree.
    std::shared_ptr<ui::Image> boardPicture(kvr::CourseWareView& board) {
        auto shown = boardNow(board);
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration<double>(10 * pf::testing::waitScale());
        while (std::chrono::steady_clock::now() < end) {
            pf::testing::runUntil([] { return false; }, 0.05);
            auto again = boardNow(board);
            const bool still = shown && again && differingShare(*shown, *again, 0) == 0;
            shown = again;
            if (still) break;
        }
        return shown;
    }

    // The share of pixels of two same-sized pictures that differ by more than `tolerance`
    // in some channel; 1 when the sizes differ.
    static double differingShare(const ui::Image& a, const ui::Image& b, int tolerance = 24) {
        const int w = static_cast<int>(a.pixelWidth()), h = static_cast<int>(a.pixelHeight());
        if (w != static_cast<int>(b.pixelWidth()) || h != static_cast<int>(b.pixelHeight()) || w * h == 0) return 1;
        long differing = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const auto p = a.rgbaAtPixel(x, y), q = b.rgbaAtPixel(x, y);
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(p[c]) - int(q[c])) > tolerance) {
                        ++differing;
                        break;
                    }
            }
        return double(differing) / double(w * h);
    }
    std::string savedStorage_;
    std::shared_ptr<kvr::sandbox::SignalRelay> relay_;
    std::unique_ptr<LessonSide> teacher_, student_;
};

}  // namespace replaylessontest
