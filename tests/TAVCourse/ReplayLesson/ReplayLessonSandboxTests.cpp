// A lesson from its class to its offline replay, through the sandbox: the teacher and the
// student hold a short lesson (strokes on two pages, a page turn, a clear, chat lines, then
// strokes on the lesson's class photo and on a photo the teacher makes a page in class);
// after class the teacher's files go up to the storage and are reported; the student's
// replay then shows, at moments of the lesson and after seeks both ways, the board the
// student saw live and the chat line of that moment; the download button keeps the
// lesson; with the sandbox stopped the offline lessons screen plays it from its folder.

#include "ReplayLessonFixture.h"

#include <algorithm>
#include <map>
#include <set>

#include "Base/Routing/BaseRoute.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Awaiting.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/Views/FileUpload/KVROperationQueue.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListContainerViewController.h"
#include "CourseCalendar/OfflineLessons/MyCourseDownloadListViewController.h"
#include "DataTransfer/CourseChat.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/GraphicsContext.h"
#include "Platform/UI/NavigationController.h"
#include "PublicUIClass/Lists/RVRefreshTableView.h"
#include "TAVCourse/Chat/KVRChatView.h"
#include "TAVCourse/Board/CourseWare.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"
#include "sandbox/lib/SampleVideos.h"
#include "../Replay/LongLessonRecording.h"
#include "DataTransfer/DoodleDrawView.h"
#include "DataTransfer/DoodleMainView.h"
#include "Platform/UI/Slider.h"

namespace replaylessontest {
namespace {

using kvr::CoursePlayerViewController;

// The app's way from the offline list to the replay: presented over the caller.
class ReplayLessonPlayerRoute : public kvr::BaseRoute {
public:
    using BaseRoute::BaseRoute;
    void navigationToViewControllerAction() override {
        auto screen = CoursePlayerViewController::initWithCourseIsOfflinePlay(stringValue(parameters(), "courseId"),
                                                                              boolValue(parameters(), "isOfflinePlay"));
        lastOpened() = screen;
        if (selfViewController()) selfViewController()->presentViewControllerAnimatedCompletion(screen, false);
    }
    static std::shared_ptr<CoursePlayerViewController>& lastOpened() {
        static std::shared_ptr<CoursePlayerViewController> screen;
        return screen;
    }
};

class ReplayLesson : public ReplayLessonSandbox {
protected:
    void SetUp() override {
        ReplayLessonSandbox::SetUp();
        kvr::BaseRoute::load();
        kvr::BaseRoute::registerRouteClass("CoursePlayerViewController", [](const kvr::RouteParameters& p) {
            return std::unique_ptr<kvr::BaseRoute>(std::make_unique<ReplayLessonPlayerRoute>(p));
        });
        kvr::CoursePlayerFiles::setShared(nullptr);
    }
    void TearDown() override {
        if (replay_ && replay_->player()) replay_->player()->invalidate();
        replay_.reset();
        ReplayLessonPlayerRoute::lastOpened().reset();
        if (window_) window_->setRootViewController(nullptr);
        kvr::KVRVideoUploadManager::shareVideoUploadManager()->cancel();
        kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->cancelAll();
        kvr::BaseRoute::unregisterRouteClass("CoursePlayerViewController");
        ReplayLessonSandbox::TearDown();
    }
    std::string folder() { return kvr::PlaybackFileModule::playbackFolderWithCourseId(boardtest::kBoardSampleLesson); }

    // The teacher acts; once the student's board has it, the moment is kept.
    void act(kvr::PlaybackManager& recorder, const std::function<void()>& action,
             const std::function<bool()>& reached, const std::string& chat) {
        pf::testing::runFor(0.15);
        action();
        ASSERT_TRUE(pf::testing::runUntil(reached));
        ASSERT_TRUE(pf::testing::runUntil([&] { return pagePictureShown(*student_->view); }));
        LiveMoment m;
        m.ms = recorder.getStartTimeOffsetTs();
        m.board = boardPicture(*student_->view);
        m.chat = chat;
        moments_.push_back(m);
    }
    void stroke(LessonSide& s, ui::Point from, ui::Point to) {
        s.window->makeKeyAndVisible();
        pf::testing::drag(*s.view->drawMainView(), from, to, 4);
    }
    // The lesson's photo page records in the signed-in user's database: page, address.
    static std::map<std::uint64_t, std::string> photoRecords() {
        std::map<std::uint64_t, std::string> out;
        for (const auto& r : kvr::PlaybackFileModule::getModelListWithCourseId(boardtest::kBoardSampleLesson))
            if (r && r->type() == 2) out[r->pageId()] += r->url().value_or("");
        return out;
    }
    static std::set<std::uint64_t> strokePages() {
        std::set<std::uint64_t> out;
        for (const auto& r : kvr::PlaybackFileModule::getModelListWithCourseId(boardtest::kBoardSampleLesson))
            if (r && r->type() == 3) out.insert(r->pageId());
        return out;
    }
    std::size_t studentStrokes(std::int32_t page) {
        return student_->view->drawMainView()->teaImageView()->cachedStrokes(page).size();
    }

    // The replay's board at `ms`, with the audio held, once its page is in place.
    std::shared_ptr<ui::Image> replayAt(std::uint64_t ms) {
        replay_->dragSliderWithTimeStamp(ms);
        EXPECT_TRUE(pf::testing::runUntil([&] { return !replay_->isSeekingPlayback(); }, 20)) << ms;
        for (int i = 0; i < 3; ++i) {
            replay_->playbackManager()->doodleReadQueue()->sync([] {});
            replay_->playbackManager()->imReadQueue()->sync([] {});
            pf::testing::drainMain();
        }
        return boardPicture(*replay_->courseWareView());
    }
    void expectMoment(const LiveMoment& m, const std::string& where) {
        auto shown = replayAt(m.ms);
        ASSERT_TRUE(shown && m.board);
        // Online, the page's picture can still be on its way from the file server when the
        // seek has landed (on a machine running every suite at once, for seconds): give it
        // the default wait to arrive before comparing.
        pf::testing::runUntil([&] {
            if (shown && differingShare(*shown, *m.board) < 0.02) return true;
            shown = boardPicture(*replay_->courseWareView());
            return shown && differingShare(*shown, *m.board) < 0.02;
        });
        ASSERT_TRUE(shown);
        const double differing = differingShare(*shown, *m.board);
        // Both boards kept beside a mismatch, to tell a missing page from a wrong one.
        std::string kept;
        if (differing >= 0.02) {
            kept = pf::testing::outputDirectory() + "/replay-lesson-" + std::to_string(m.ms);
            pf::FileManager::createFileAtPath(kept + "-replay.png", shown->pngData());
            pf::FileManager::createFileAtPath(kept + "-live.png", m.board->pngData());
        }
        auto page = replay_->courseWareView()->currentPage();
        EXPECT_LT(differing, 0.02) << where << " at " << m.ms << " ms; pictures kept beside " << kept
                                   << "; replay page " << (page ? page->url() : "none");
        // A seek leaves at most the moment's line in the floating chat.
        auto model = replay_->chatView()->model();
        const std::string chat = replay_->chatView()->subviews().empty() || !model ? std::string() : model->content();
        if (m.chat.empty())
            EXPECT_EQ(chat, "") << where << " at " << m.ms << " ms";
        else
            EXPECT_NE(chat.find(m.chat), std::string::npos) << where << " at " << m.ms << " ms: " << chat;
        // The chat list holds every line said up to the moment, once each, in order.
        std::vector<std::string> said, listed;
        for (const auto& earlier : moments_) {
            if (earlier.ms > m.ms) break;
            if (!earlier.chat.empty() && (said.empty() || said.back() != earlier.chat)) said.push_back(earlier.chat);
        }
        for (const auto& line : replay_->chatDataSource()) listed.push_back(line->content());
        ASSERT_EQ(listed.size(), said.size()) << where << " at " << m.ms << " ms";
        for (std::size_t i = 0; i < said.size(); ++i)
            EXPECT_NE(listed[i].find(said[i]), std::string::npos) << where << " at " << m.ms << " ms: " << listed[i];
    }
    std::size_t imRecords(kvr::PlaybackManager& recorder) {
        recorder.imRecordQueue()->sync([] {});
        if (!pf::FileManager::fileExistsAtPath(recorder.imIndexFilePath())) return 0;
        return pf::FileManager::fileSizeAtPath(recorder.imIndexFilePath()) / 24;
    }
    void openReplay(bool offline) {
        if (!window_) {
            const ui::Rect b = ui::Screen::mainScreen().bounds();
            window_ = ui::Window::create({0, 0, b.size.height, b.size.width});
            window_->makeKeyAndVisible();
        }
        replay_ = CoursePlayerViewController::initWithCourseIsOfflinePlay(boardtest::kBoardSampleLesson, offline);
        window_->setRootViewController(replay_);
        waitForReplay();
    }
    void waitForReplay() {
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return replay_->player() && replay_->player()->status() == pf::AudioPlayerItemStatus::ReadyToPlay; },
            30));
        // Held still: the moments are reached by seeks.
        ASSERT_TRUE(pf::testing::runUntil([&] { return !replay_->isAutoPlay(); }, 10));
        if (!replay_->buttonState()->isSelected()) replay_->actionPlay(replay_->buttonState());
        pf::testing::drainMain();
    }

    std::vector<LiveMoment> moments_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<CoursePlayerViewController> replay_;
};

TEST_F(ReplayLesson, HeldThroughTheSandboxThenReplayedOnlineAndOffline) {
    // ---- The lesson: the student joins, then the teacher, whose tablet records. ----
    student_ = side("student01");
    teacher_ = side("teacher01");
    ASSERT_TRUE(student_ && teacher_);
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return knows(*teacher_, accountOf(*student_)) && knows(*student_, accountOf(*teacher_)); }));
    pf::testing::runFor(2);
    // The photos come from the service's file store, a host of the sandbox here.
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})"));
    kvr::PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
        sampleLists(), boardtest::kBoardSampleLesson, 10);
    teacher_->board->setCoursewareCount(kvr::CoursewareModels::photoBaseWithWhiteBoardCount(sampleLists(), 10));
    auto recorder = kvr::PlaybackManager::initWithCourseId(boardtest::kBoardSampleLesson);
    teacher_->commands->setPlaybackManager(recorder);
    teacher_->board->setClassStatus(1);
    recorder->startRecordWithSysStartTimeSysCurTime(pf::Date::now(), pf::Date::now());
    ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->getPlaybackVersion() == 2; }));
    // As the classroom does once it records: the teacher's default page, selected for all,
    // so the recording starts with the page shown (whatever page the boards were on).
    teacher_->view->changeToDefaultPageForTeacher();
    teacher_->view->sendSelectPageNoSendCmd();
    const std::int32_t first = teacher_->board->pageId();
    // The blank page before anything was drawn, as the student saw it: its picture in
    // place and the board's launch cover faded out (a busy machine stretches the fade).
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return student_->board->pageId() == first && pagePictureShown(*student_->view) &&
               !student_->view->launchView();
    }));
    recorder->doodleRecordQueue()->sync([] {});
    moments_.push_back({recorder->getStartTimeOffsetTs(), boardPicture(*student_->view), ""});

    act(*recorder, [&] { stroke(*teacher_, {60, 60}, {200, 160}); }, [&] { return studentStrokes(first) == 1; }, "");
    act(*recorder, [&] { teacher_->commands->sendMessageWithContent("今天讲方程组"); },
        [&] { return imRecords(*recorder) == 1; },
        "今天讲方程组");
    act(*recorder, [&] { stroke(*teacher_, {250, 80}, {300, 260}); }, [&] { return studentStrokes(first) == 2; },
        "今天讲方程组");
    act(*recorder, [&] { teacher_->view->nextPage(); }, [&] { return student_->board->pageId() == first + 1; },
        "今天讲方程组");
    act(*recorder, [&] { stroke(*teacher_, {100, 200}, {380, 220}); }, [&] { return studentStrokes(first + 1) == 1; },
        "今天讲方程组");
    act(*recorder, [&] { student_->commands->sendMessageWithContent("老师，第二题不会"); },
        [&] { return imRecords(*recorder) == 2; },
        "老师，第二题不会");
    act(*recorder,
        [&] {
            teacher_->view->drawMainView()->cleanLocalDrawData();
            teacher_->view->drawMainView()->sendOperator()->clean(0);
        },
        [&] { return studentStrokes(first + 1) == 0; }, "老师，第二题不会");
    act(*recorder, [&] { stroke(*teacher_, {120, 120}, {220, 300}); }, [&] { return studentStrokes(first + 1) == 1; },
        "老师，第二题不会");

    // The photo pages follow the blank paper: first the class photo the lesson had, then a
    // photo the teacher uploads and registers, as the classroom does, each with a stroke.
    const std::int32_t classPhoto = static_cast<std::int32_t>(teacher_->board->coursewareCount());
    act(*recorder, [&] { teacher_->view->changeToCamera(true); },
        [&] { return student_->view->getNowPageForDoodle() == classPhoto; }, "老师，第二题不会");
    const std::size_t classPhotoMoment = moments_.size();
    act(*recorder, [&] { stroke(*teacher_, {80, 250}, {330, 110}); }, [&] { return studentStrokes(classPhoto) == 1; },
        "老师，第二题不会");
    std::vector<std::shared_ptr<kvr::ImageModel>> photoUpload;
    ASSERT_FALSE(kvr::testing::awaitValue(photoUpload, [&](auto deliver, auto fail) {
        auto ctx = ui::GraphicsContext::createBitmap({320, 240}, 1);
        ctx->setFillColor(ui::Color{0.9, 0.45, 0.1, 1});
        ctx->fillRect({0, 0, 320, 240});
        kvr::CommonalityModuleData::sharedCommonalityModuleData()->requestForUploadImageToVivoServerStartSuccessFailure(
            {ctx->makeImage()}, nullptr, deliver, fail);
    }));
    ASSERT_EQ(photoUpload.size(), 1u);
    const std::string madePhoto = photoUpload[0]->original();
    std::uint64_t madePage = 0;
    ASSERT_FALSE(kvr::testing::awaitValue(madePage, [&](auto deliver, auto fail) {
        kvr::TAVScheduleModuleData::sharedTAVScheduleModuleData()->requestSyncPicToServerPicUrlCourseWareCountStartSuccessFailure(
            std::string(boardtest::kBoardSampleLesson), madePhoto, teacher_->board->coursewareCount(), nullptr, deliver,
            fail);
    }));
    EXPECT_EQ(madePage, std::uint64_t(classPhoto) + 1) << "the page after the class photo";
    act(*recorder,
        [&] {
            teacher_->board->setPageId(static_cast<std::int32_t>(madePage));
            teacher_->view->hasImageURL(madePhoto);
            // The photo message turns the other boards at once; the recorded turn to the
            // new page goes out with the board's usual half-second delay.
            pf::testing::runFor(0.7);
        },
        [&] {
            auto shown = student_->view->currentPage();
            return student_->view->getNowPageForDoodle() == classPhoto + 1 && shown && shown->url() == madePhoto;
        },
        "老师，第二题不会");
    act(*recorder, [&] { stroke(*teacher_, {60, 100}, {300, 300}); }, [&] { return studentStrokes(classPhoto + 1) == 1; },
        "老师，第二题不会");
    pf::testing::runFor(0.5);
    const std::uint64_t lessonMs = recorder->getStartTimeOffsetTs();
    teacher_->commands->setPlaybackManager(nullptr);
    recorder->stopRecord();
    recorder->doodleRecordQueue()->sync([] {});
    recorder->imRecordQueue()->sync([] {});
    // The lesson's sound as the media engine recorded it, from the recording's start (AAC
    // in MPEG-4, a tone).
    kvr::sandbox::SampleVideoShape sound;
    sound.width = 64;
    sound.height = 48;
    sound.framesPerSecond = 5;
    sound.keyFrameInterval = 5;
    sound.seconds = lessonMs / 1000.0 + 1;
    const std::string voice = kvr::sandbox::makeSampleVideo(sound);
    ASSERT_FALSE(voice.empty());
    ASSERT_TRUE(pf::FileManager::createFileAtPath(folder() + "/voice.mp4",
                                                  std::vector<std::uint8_t>(voice.begin(), voice.end())));
    ASSERT_TRUE(pf::testing::runUntil([&] {
        return kvr::PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId(boardtest::kBoardSampleLesson)[0].size() ==
               7;
    }));
    // Each photo page's picture is filed under the page its strokes are.
    const std::map<std::uint64_t, std::string> photoPages = {{classPhoto, classPhotoUrl()}, {classPhoto + 1, madePhoto}};
    EXPECT_EQ(photoRecords(), photoPages);

    // ---- After class: the teacher's files go up and are reported. ----
    auto row = std::make_shared<kvr::VideoUploadModel>();
    row->setCourseId(boardtest::kBoardSampleLesson);
    row->setStatus(0);
    auto commonality = kvr::CommonalityModuleData::sharedCommonalityModuleData();
    ASSERT_TRUE(commonality->insertVideoModelToDb(row));
    int uploads = 0;
    bool uploaded = false;
    kvr::KVRVideoUploadManager::shareVideoUploadManager()->uploadProgressCompletion(
        row, nullptr, [&](bool ok, const std::string&) {
            ++uploads;
            uploaded = ok;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return uploads > 0; }, 60));
    ASSERT_TRUE(uploaded);
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto stored = commonality->getModelByCourseId(boardtest::kBoardSampleLesson);
        return stored && stored->status() == kvr::KVRVideoUploadManager::kReported;
    }));
    ASSERT_EQ(server_->requestsTo("course/syncPlaybackUrl").size(), 1u);
    EXPECT_TRUE(server_->storedObject(std::string("PlaybackData/") + boardtest::kBoardSampleLesson + "/voice.mp4"));

    // ---- The student's phone, which holds nothing of the lesson, replays it online. ----
    for (auto* s : {teacher_.get(), student_.get()}) s->session->channelEnded();
    ASSERT_TRUE(pf::FileManager::removeItemAtPath(folder()));
    ASSERT_TRUE(signIn("student01"));
    pf::Device::setBundleName("KVRTAVPhone");
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    openReplay(false);
    EXPECT_FALSE(server_->requestsTo("course/getPlayInfo").empty());
    // The play info names each photo page's picture and strokes under its own page.
    EXPECT_EQ(photoRecords(), photoPages);
    EXPECT_TRUE(strokePages().count(classPhoto) && strokePages().count(classPhoto + 1));
    // Moments in lesson order, then back to before the turn and forward again.
    for (std::size_t i = 0; i < moments_.size(); ++i) expectMoment(moments_[i], "in order " + std::to_string(i));
    expectMoment(moments_[2], "back before the turn");
    expectMoment(moments_[7], "forward after the clear");
    expectMoment(moments_[classPhotoMoment], "back on the class photo");
    expectMoment(moments_[0], "back to the start");

    // ---- The download button keeps the lesson; it runs once the replay closes. ----
    ASSERT_FALSE(replay_->buttonDownload()->isHidden());
    replay_->actionDownload();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto video = kvr::PlaybackFileModule::getCourseVideoModelByCourseId(boardtest::kBoardSampleLesson);
        return video && video->status() == kvr::KVRVideoDownloadManager::kStatusWaiting;
    }, 20));
    replay_->close();
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto video = kvr::PlaybackFileModule::getCourseVideoModelByCourseId(boardtest::kBoardSampleLesson);
        return video && video->status() == kvr::KVRVideoDownloadManager::kStatusDone;
    }, 60)) << "status " << kvr::PlaybackFileModule::getCourseVideoModelByCourseId(boardtest::kBoardSampleLesson)->status()
            << " queued " << kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->operationQueueMain()->operationCount()
            << " fast " << kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->operationQueueTemp()->operationCount()
            << " async " << kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->operationQueueAsync()->operationCount()
            << [&] {
                   std::string out;
                   for (const auto& r : kvr::PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId(boardtest::kBoardSampleLesson)) {
                       const std::string p = folder() + "/" + r->fileName().value_or("");
                       out += " | " + r->fileName().value_or("?") + " " + std::to_string(r->size()) + " " +
                              (pf::FileManager::fileExistsAtPath(p) ? std::to_string(pf::FileManager::fileSizeAtPath(p)) : "-") +
                              " " + r->url().value_or("");
                   }
                   return out;
               }();
    for (const auto& record : kvr::PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId(boardtest::kBoardSampleLesson))
        EXPECT_TRUE(pf::FileManager::fileExistsAtPath(folder() + "/" + record->fileName().value_or(""))) << *record->fileName();
    replay_.reset();
    window_->setRootViewController(nullptr);
    pf::testing::runFor(0.5);

    // ---- No service at all: the offline lessons screen plays it from its folder. ----
    relay_->stop();
    server_->stop();
    auto screen = kvr::MyCourseDownloadListContainerViewController::create();
    auto nav = ui::NavigationController::initWithRootViewController(screen);
    window_->setRootViewController(nav);
    pf::testing::runFor(1);
    auto list = screen->currentSelectedVC();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->downloadFinishListDataSource().size(), 1u);
    EXPECT_TRUE(list->downloadingListDataSource().empty());
    list->tableViewDidSelectRowAtIndexPath(*list->mainTableView(), ui::IndexPath{0, 0});
    ASSERT_TRUE(pf::testing::runUntil([&] { return ReplayLessonPlayerRoute::lastOpened() != nullptr; }));
    replay_ = ReplayLessonPlayerRoute::lastOpened();
    EXPECT_TRUE(replay_->isOfflinePlay());
    waitForReplay();
    EXPECT_TRUE(replay_->buttonDownload()->isHidden());
    expectMoment(moments_[classPhotoMoment], "offline on the class photo");
    expectMoment(moments_[5], "offline after the turn");
    expectMoment(moments_[1], "offline back on the first page");
    expectMoment(moments_.back(), "offline at the end");
}


// The real files' road, with a page's answer held back on request: the page's fetch goes
// through the download manager to the sandbox and its answer comes that much later, as
// from a slow file server.
struct SlowPageFiles : kvr::CoursePlayerFiles {
    double pageDelay = 0;
    void fastDownload(const Records& files, Begin begin, Completion completion) override {
        bool page = false;
        for (const auto& f : files) page = page || (f && (f->type() == 1 || f->type() == 2));
        const double delay = pageDelay;
        if (!page || delay <= 0) return CoursePlayerFiles::fastDownload(files, std::move(begin), std::move(completion));
        CoursePlayerFiles::fastDownload(files, std::move(begin), [delay, completion](bool ok, const std::string& m) {
            pf::runOnMainAfter(delay, [completion, ok, m] { completion(ok, m); });
        });
    }
};

// A longer recording made by the recorder, uploaded as the teacher's tablet does, then
// replayed online on the student's phone: seeks held still, seeks while it plays with the
// page's picture slow to come, a drag held and moved, seeks over one still landing, the
// very end and the start; each time the board's page and strokes are the recording's at
// the moment the clock shows.
TEST_F(ReplayLesson, ALongRecordingReplayedOnlineLandsEverySeekOnTheRecordingsBoard) {
    ASSERT_TRUE(signIn("teacher01"));
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})"));
    kvr::PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
        sampleLists(), boardtest::kBoardSampleLesson, 10);
    // The courseware's pages come first, each with its picture, then the white boards.
    const auto whiteBoard =
        static_cast<std::int64_t>(kvr::CoursewareModels::photoBaseWithWhiteBoardCount(sampleLists(), 10) - 10);
    std::vector<std::int64_t> pictured;
    ASSERT_TRUE(pf::testing::runUntil([&] {
        pictured.clear();
        for (const auto& r : kvr::PlaybackFileModule::getModelListWithCourseId(boardtest::kBoardSampleLesson))
            if (r && static_cast<std::int64_t>(r->pageId()) < whiteBoard && r->url())
                pictured.push_back(static_cast<std::int64_t>(r->pageId()));
        return static_cast<std::int64_t>(pictured.size()) == whiteBoard;
    }));
    std::sort(pictured.begin(), pictured.end());
    longlesson::Shape shape;
    shape.seconds = 40;
    shape.pages = {pictured[1], whiteBoard, pictured[3]};
    shape.pageSeconds = 9;
    shape.clearEveryBursts = 4;
    longlesson::Lesson lesson;
    {
        pf::testing::VirtualClockScope clock;
        lesson = longlesson::record(boardtest::kBoardSampleLesson, shape);
    }
    kvr::sandbox::SampleVideoShape sound;
    sound.width = 64;
    sound.height = 48;
    sound.framesPerSecond = 5;
    sound.keyFrameInterval = 5;
    sound.seconds = shape.seconds;
    const std::string voice = kvr::sandbox::makeSampleVideo(sound);
    ASSERT_FALSE(voice.empty());
    ASSERT_TRUE(pf::FileManager::createFileAtPath(folder() + "/voice.mp4",
                                                  std::vector<std::uint8_t>(voice.begin(), voice.end())));
    auto row = std::make_shared<kvr::VideoUploadModel>();
    row->setCourseId(boardtest::kBoardSampleLesson);
    row->setStatus(0);
    ASSERT_TRUE(kvr::CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
    int uploads = 0;
    bool uploaded = false;
    kvr::KVRVideoUploadManager::shareVideoUploadManager()->uploadProgressCompletion(
        row, nullptr, [&](bool ok, const std::string&) {
            ++uploads;
            uploaded = ok;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return uploads > 0; }, 60));
    ASSERT_TRUE(uploaded);

    ASSERT_TRUE(pf::FileManager::removeItemAtPath(folder()));
    ASSERT_TRUE(signIn("student01"));
    pf::Device::setBundleName("KVRTAVPhone");
    pf::Device::setIdiom(pf::DeviceIdiom::Phone);
    auto files = std::make_shared<SlowPageFiles>();
    kvr::CoursePlayerFiles::setShared(files);
    openReplay(false);

    auto nowMs = [&] { return static_cast<std::uint64_t>(replay_->player()->currentTime().seconds() * 1000); };
    auto settle = [&] {
        for (int i = 0; i < 3; ++i) {
            replay_->playbackManager()->doodleReadQueue()->sync([] {});
            replay_->playbackManager()->imReadQueue()->sync([] {});
            pf::testing::drainMain();
        }
    };
    auto layer = [&] { return replay_->courseWareView()->drawMainView()->teaImageView(); };
    std::string last;
    auto matches = [&](std::uint64_t ms) {
        const auto want = lesson.at(ms);
        const auto shown = layer()->shownStrokes().size();
        last = "page " + std::to_string(layer()->pageId()) + " strokes " + std::to_string(shown) + ", recorded page " +
               std::to_string(want.page) + " strokes " + std::to_string(want.strokes) + " at " + std::to_string(ms);
        return layer()->pageId() == want.page && shown == want.strokes;
    };
    auto landed = [&] { return pf::testing::runUntil([&] { return !replay_->isSeekingPlayback(); }, 30); };
    auto drag = [&](const std::vector<int>& through) {
        replay_->sliderTouchDown();
        for (int s : through) {
            replay_->sliderVideo()->setValue(static_cast<float>(s));
            replay_->videoSlierChangeValue();
            pf::testing::runFor(0.05);
        }
        replay_->videoSlierChangeValueEnd();
    };
    // Held still: the board is the recording's at the thumb's second once it landed.
    auto heldAt = [&](int second, const std::string& what) {
        drag({second});
        ASSERT_TRUE(landed()) << what;
        ASSERT_TRUE(pf::testing::runUntil([&] {
            settle();
            return matches(nowMs());
        })) << what << ": " << last;
    };
    // Playing: the first quiet moments after the landing (no record within 250 ms, so the
    // last read has had all there is), before the page is cleared or left, show every
    // stroke recorded since the seek's own moment, those recorded while it landed too.
    auto playingAfter = [&](std::uint64_t from, const std::string& what) {
        ASSERT_TRUE(landed()) << what;
        const auto page = lesson.at(from).page;
        std::uint64_t until = UINT64_MAX;
        for (const auto& r : lesson.board)
            if (r.ms > from && (r.kind == longlesson::kTurn || (r.kind == longlesson::kClear && r.page == page))) {
                until = r.ms;
                break;
            }
        bool shown = false;
        ASSERT_TRUE(pf::testing::runUntil([&] {
            const auto ms = nowMs();
            if (ms >= until) return true;
            if (!lesson.quiet(ms, 250)) return false;
            settle();
            shown = lesson.quiet(nowMs(), 250) && matches(nowMs());
            return shown;
        }, 30)) << what;
        EXPECT_TRUE(shown) << what << ": " << last;
    };
    auto play = [&](bool on) {
        if (replay_->buttonState()->isSelected() == on) replay_->actionPlay(replay_->buttonState());
        pf::testing::drainMain();
    };

    // Quiet seconds of each page, held still.
    for (int second : {21, 3, 30, 12, 38}) {
        heldAt(second, "held at " + std::to_string(second) + " s");
        if (HasFailure()) return;
    }
    // Playing, the page's picture 1.2 s late each time, forward and back.
    files->pageDelay = 1.2;
    play(true);
    for (int second : {2, 20, 28}) {
        drag({second});
        playingAfter(static_cast<std::uint64_t>(second) * 1000, "a slow page at " + std::to_string(second) + " s");
        if (HasFailure()) return;
    }
    // A drag held and moved through every page, then seeks over one still landing.
    drag({5, 9, 14, 19, 24, 29, 33, 27, 21});
    playingAfter(21000, "a drag let go at 21 s");
    drag({30});
    pf::testing::runFor(0.3);
    drag({3});
    playingAfter(3000, "a seek to 3 s over one to 30 s");
    if (HasFailure()) return;
    // The very end and the start, held still.
    files->pageDelay = 0;
    play(false);
    heldAt(static_cast<int>(shape.seconds) - 1, "held at the end");
    heldAt(0, "held at the start");
}

}  // namespace
}  // namespace replaylessontest
