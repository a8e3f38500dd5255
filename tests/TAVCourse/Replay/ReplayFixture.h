/*
 * Runs the real lesson recorder on a virtual clock, then opens the replay screen on the files it
 * wrote. SetUp points the home folder at a fresh directory and installs ReplayFakeFiles as the
 * shared file source. recordLesson writes the lesson and fills that source's lists, and
 * openOffline then builds the screen that reads them, so it has to come second. Between steps a
 * test may change the source's fields to delay or fail a fetch, and it calls settle before looking
 * at the board. The home folder, user, device and file source are process-wide, so TearDown puts
 * them back.
 */
#pragma once
// A recorded lesson in a fresh documents folder (board strokes over a courseware page and
// a whiteboard page, a page turn, a clear, chat lines, its audio) and the replay screen
// over it, with the lesson's files given by a stand-in that tests can make fail (the
// download manager's own road is tested end to end through the sandbox).

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "DataTransfer/PlaybackManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Media/AudioPlayer.h"
#include "Platform/Testing/AudioTestingSupport.h"
#include "Platform/Testing/Testing.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Orientation.h"
#include "Platform/UI/Render.h"
#include "Platform/UI/Screen.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "TAVCourse/Replay/CoursePlayerFiles.h"
#include "TAVCourse/Replay/CoursePlayerViewController.h"

namespace replaytest {

using nlohmann::json;

inline constexpr const char* kReplayLesson = "CR2001";
// recordLesson derives the audio file's path from this string and also gives it to the video as
// its URL, so both uses must stay the same. The .invalid domain is reserved and never resolves.
inline constexpr const char* kReplayAudioUrl = "https://files.invalid/CR2001/voice.mp3";
// Length of the voice. The last record is at 3.6 s, so 2.4 s of voice play on after it.
inline constexpr double kReplaySeconds = 6;

// The lesson's files as the screen asks for them; fetching fails while `failFetches`.
struct ReplayFakeFiles : kvr::CoursePlayerFiles {
    // Filled by recordLesson: `pages` holds the pictures, `data` the board, chat and version
    // files. onlineFiles gives only `data`, offlineCourseWares only `pages`.
    Records pages, data;
    std::shared_ptr<kvr::CourseVideoModel> video;
    bool failFetches = false;
    // A page's fetch answers this many seconds late; with `fetchTransfers` the begin is
    // told first (a transfer, the audio held), else the audio plays on meanwhile.
    double fetchDelay = 0;
    // Has an effect only with a `fetchDelay` above 0; an immediate answer never tells the begin.
    bool fetchTransfers = false;
    // Counts calls, while `fetched` gathers names over all calls, failed ones included: one call
    // for two files adds 1 here and 2 names there.
    int fastFetches = 0;
    std::vector<std::string> fetched;

    // Empty until onlineFiles is called, which tells an open around page 0 from no online open at
    // all.
    std::optional<std::uint64_t> onlinePage;  // the page the open fetched around
    Records onlineFiles(const std::string&, std::uint64_t firstPageId) override {
        onlinePage = firstPageId;
        return data;
    }
    Records offlineCourseWares(const std::string& courseId) override {
        Records out;
        for (auto& p : pages) {
            // A copy, because the URL is about to become a local path; the records in `pages` keep
            // their web URL for seekFile.
            auto local = std::make_shared<kvr::PlaybackFileModel>(*p);
            local->setUrl(localPath(courseId, p->fileName().value_or("")));
            out.push_back(local);
        }
        return out;
    }
    // Gives the very record held in `pages`, not a copy, so a change to it shows in later answers.
    // A page without a picture, such as whiteboard page 1, gives null.
    std::shared_ptr<kvr::PlaybackFileModel> seekFile(const std::string&, std::uint64_t pageId) override {
        for (auto& p : pages)
            if (p->pageId() == pageId) return p;
        return nullptr;
    }
    Records nearFiles(const std::string&, std::uint64_t) override { return {}; }
    std::shared_ptr<kvr::CourseVideoModel> courseVideo(const std::string&) override { return video; }
    bool updateCourseVideo(const std::shared_ptr<kvr::CourseVideoModel>&) override { return true; }
    // Success is decided now, not when the answer arrives: turning `failFetches` on during a delay
    // leaves that answer as it was. The completion is always queued on the main queue, never run
    // inside this call. An empty list answers as a failure.
    void fastDownload(const Records& files, Begin begin, Completion completion) override {
        ++fastFetches;
        for (auto& f : files) fetched.push_back(f->fileName().value_or(""));
        // Here a file is fetched when it is whole in the lesson's folder, at once: the
        // screen's steps stay in step with the test's clock.
        bool present = !failFetches && !files.empty();
        // Looks on disk by course id and file name, not by URL; one missing file fails the whole
        // batch.
        for (auto& f : files)
            if (!pf::FileManager::fileExistsAtPath(localPath(f->courseId().value_or(""), f->fileName().value_or(""))))
                present = false;
        if (fetchDelay > 0) {
            if (fetchTransfers && begin) pf::dispatchAsyncMain(begin);
            pf::runOnMainAfter(fetchDelay,
                               [completion, present] { completion(present, present ? "全部下载完毕" : "出错啦"); });
            return;
        }
        pf::dispatchAsyncMain([completion, present] { completion(present, present ? "全部下载完毕" : "出错啦"); });
    }
    // Never answers: the completion is dropped, so a test cannot wait on it.
    void asyncDownload(const Records&, Completion) override {}
};

// `name` is both the end of the URL and, with the course id, the local file that fastDownload
// looks for, so it must match the name on disk exactly.
inline std::shared_ptr<kvr::PlaybackFileModel> replayRecord(std::uint64_t type, std::uint64_t page,
                                                            const std::string& name) {
    auto r = kvr::PlaybackFileModel::create();
    r->setCourseId(std::string(kReplayLesson));
    r->setFileName(name);
    r->setType(type);
    r->setPageId(page);
    r->setUrl("https://files.invalid/" + name);
    return r;
}

// `x` is the start as a share of the page width from the left: 0.1 gives points at -0.4 and -0.15.
// Keep it within 0 to 0.75 so that the second point stays on the page.
inline json replayStroke(std::int64_t page, double x) {
    return {{"ActionTypeKey", "data_name_action"},
            {"data",
             {{"actionType", 0},
              {"width", 0.01},
              {"pageId", page},
              {"type", 4 + 2048},
              // Board positions run from -0.5 to 0.5 around the page's centre.
              {"pointsArr", json::array({{{"x", x - 0.5}, {"y", -0.2}}, {{"x", x - 0.25}, {"y", 0.15}}})}}}};
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder carries the suite and test name, so no test reads a lesson recorded by
        // another.
        ASSERT_TRUE(pf::AppFolders::setHome(pf::testing::freshDirectory(std::string("TAVCourse/Replay/") +
                                                                        info->test_suite_name() + "." + info->name())));
        ui::Application::shared().reset();
        ui::Device::currentDevice().reset();
        usePad(false);
        signIn(4);
        files = std::make_shared<ReplayFakeFiles>();
        kvr::CoursePlayerFiles::setShared(files);
    }
    void TearDown() override {
        // TearDown also runs when SetUp stops at its ASSERT, before there is a window or screen,
        // hence the null checks. The player is stopped before the screen goes; the 3 s run below
        // then lets late fetch answers arrive while the shared state still stands.
        if (screen && screen->player()) screen->player()->invalidate();
        screen.reset();
        if (window) window->setRootViewController(nullptr);
        pf::testing::runFor(3);
        kvr::CoursePlayerFiles::setShared(nullptr);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        ui::Application::shared().reset();
        ui::Device::currentDevice().reset();
        ui::Screen::mainScreen().configureAsPhone();
        pf::Device::resetOverrides();
        pf::RunLoop::main().reset();
    }
    void usePad(bool pad) {
        if (pad) {
            ui::Screen::mainScreen().configureAsPad();
            pf::Device::setIdiom(pf::DeviceIdiom::Pad);
            pf::Device::setBundleName("KVRTAV");
        } else {
            ui::Screen::mainScreen().configureAsPhone();
            pf::Device::setIdiom(pf::DeviceIdiom::Phone);
            pf::Device::setBundleName("KVRTAVPhone");
        }
        const ui::Rect b = ui::Screen::mainScreen().bounds();
        // The longer side becomes the width, so the window is landscape however the screen reports
        // itself: bounds of 375 by 667 give 667 by 375. This replaces the window, so choose the
        // device before opening the screen.
        window = ui::Window::create({0, 0, std::max(b.size.width, b.size.height), std::min(b.size.width, b.size.height)});
        window->makeKeyAndVisible();
    }
    void signIn(std::uint64_t role) {
        auto user = kvr::UserModel::create();
        // Differs from the sender of the recorded chat lines, 10002, so those lines come from
        // someone else.
        user->setUid("10001");
        user->setRole(role);
        user->setLevel(1);
        kvr::VNTGlobal::sharedVNTGlobal()->setUserModel(user);
    }

    // Page 0 is the lesson's one courseware page; page 1 is a whiteboard page.
    void recordLesson(std::int32_t version = 2) {
        auto writer = kvr::PlaybackManager::initWithCourseId(kReplayLesson);
        writer->startRecordWithSysStartTimeSysCurTime(std::nullopt, std::nullopt);
        ASSERT_TRUE(pf::testing::runUntil([&] { return writer->getPlaybackVersion() == 2; }));
        double now = 0;
        // Times are milliseconds from the start of the recording and must rise from call to call,
        // as the clock moves by the difference: 1200 then 1500 advances 0.3 s.
        auto at = [&](double ms) {
            pf::Clock::advance((ms - now) / 1000.0);
            now = ms;
        };
        auto board = [&](double ms, const json& envelope, std::int64_t page, std::int64_t kind) {
            at(ms);
            writer->recordDoodleWithDoodleDicPageIdCmdType(envelope, page, kind);
            // Waits for the recorder's queue, so the record is dealt with before the clock moves
            // on.
            writer->doodleRecordQueue()->sync([] {});
        };
        auto chat = [&](double ms, const std::string& text) {
            at(ms);
            writer->recordIMWithMessageDic(
                {{"userid", "10002"}, {"role", 1}, {"content", text}, {"msgtype", 1}, {"username", "老师"}, {"displayName", "王老师"}});
            writer->imRecordQueue()->sync([] {});
        };
        // What the board should hold: page 0 has one stroke from 0.5 s and two from 1.5 s; page 1
        // is shown from 2 s, has one stroke from 2.5 s, none from 3 s and one again from 3.5 s.
        board(500, replayStroke(0, 0.1), 0, 1);
        chat(1200, "第一句");
        board(1500, replayStroke(0, 0.3), 0, 1);
        board(2000, {{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", 1}}}}, 1, 3);
        board(2500, replayStroke(1, 0.2), 1, 1);
        board(3000, {{"ActionTypeKey", "data_name_clean"}, {"data", {{"PageIdKey", 1}}}}, 1, 2);
        board(3500, replayStroke(1, 0.5), 1, 1);
        chat(3600, "第二句");
        writer->stopRecord();
        if (version != 2) {
            // Replaces only the version file; the rest stays as version 2 wrote it. The low byte
            // comes first, so 3 becomes 3, 0, 0, 0, and just that byte is kept: use 0 to 255.
            auto bytes = std::vector<std::uint8_t>{static_cast<std::uint8_t>(version), 0, 0, 0};
            ASSERT_TRUE(pf::FileManager::writeAtomically(writer->verFilePath(), bytes));
        }
        ASSERT_TRUE(pf::FileManager::createFileAtPath(writer->getAudioPathWithUrl(kReplayAudioUrl),
                                                      pf::testing::pcmWav(static_cast<std::size_t>(kReplaySeconds * 48000))));
        // The courseware page's picture.
        auto page = ui::Image::imageWithBitmap(ui::Bitmap{400, 300, std::vector<std::uint32_t>(400 * 300, 0xfff4f1e8u)});
        ASSERT_TRUE(page);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(kvr::CoursePlayerFiles::localPath(kReplayLesson, "0.png"),
                                                      page->pngData()));
        // The lists are assigned, not appended to, so a fixture that records another lesson
        // afterwards can set its own.
        files->pages = {replayRecord(1, 0, "0.png")};
        files->data = {replayRecord(4, 0, "doodle_index"), replayRecord(3, 0, "doodle_body_0"),
                       replayRecord(3, 1, "doodle_body_1"), replayRecord(6, 0, "im_index"),
                       replayRecord(5, 0, "im_body"), replayRecord(8, 0, "ver")};
        files->video = kvr::CourseVideoModel::create();
        files->video->setCourseId(std::string(kReplayLesson));
        files->video->setTitle(std::string("二次函数复习"));
        files->video->setVideoURL(std::string(kReplayAudioUrl));
        files->video->setStatus(3);
    }

    // The offline replay of the recorded lesson, shown and ready to play.
    void openOffline() {
        screen = kvr::CoursePlayerViewController::initWithCourseIsOfflinePlay(kReplayLesson, true);
        window->setRootViewController(screen);
        pf::testing::runFor(0.1);
        // The wait ends at any status but Unknown, not only a ready one, so a test that needs
        // sound must check for itself.
        ASSERT_TRUE(pf::testing::runUntil([&] {
            return screen->player() && screen->player()->status() != pf::AudioPlayerItemStatus::Unknown;
        }));
        pf::testing::drainMain();
    }
    // The reader's queues answer on the main queue; this lets them.
    void settle() {
        // An answer on the main queue may ask for another read, so one pass may not be enough;
        // three follow a short chain of them. Needs an open screen.
        for (int i = 0; i < 3; ++i) {
            screen->playbackManager()->doodleReadQueue()->sync([] {});
            screen->playbackManager()->imReadQueue()->sync([] {});
            pf::testing::drainMain();
        }
    }
    std::string picture(const std::string& name) {
        // Page pictures decode off the main queue.
        pf::testing::runUntil([] { return false; }, 0.3);
        // Shared by all tests, unlike the home folder, so each picture needs its own name.
        const std::string dir = pf::testing::outputDirectory() + "/gallery/replay";
        pf::FileManager::createDirectoryAtPath(dir, true);
        window->layoutIfNeeded();
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(ui::render(window, path));
        return path;
    }

    // The replay's chat list in a table of the floating chat's width, as its rows show it.
    std::string chatListPicture(const std::string& name) {
        auto table = ui::TableView::create({0, 0, 222, 190});
        table->setBackgroundColor(ui::Color::whiteColor());
        // The screen itself serves the rows, so it must be open, and both links must be set before
        // reloadData asks for them.
        table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(screen));
        table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(screen));
        table->reloadData();
        table->layoutIfNeeded();
        const std::string dir = pf::testing::outputDirectory() + "/gallery/replay";
        pf::FileManager::createDirectoryAtPath(dir, true);
        const std::string path = dir + "/" + name + ".png";
        EXPECT_TRUE(ui::render(table, path));
        return path;
    }

    // Declared first, so destroyed last: TearDown's waits and the release of the other members
    // still happen on virtual time.
    pf::testing::VirtualClockScope clock;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ReplayFakeFiles> files;
    std::shared_ptr<kvr::CoursePlayerViewController> screen;
};

}  // namespace replaytest
