// The offline-lessons list and the course-video downloader: a lesson's end suspends or
// drops its video task, a deletion drops it and removes only files inside the download
// folders, and the all-subjects page hands its running lessons to the app-wide download
// list when it goes, which follows them and starts the waiting videos in turn.

#include "OfflineLessonsFixture.h"

#include <fstream>

#include "../../CoupleBase/ReplayFileServer.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "Platform/Foundation/Config.h"
#include "Platform/UI/Button.h"

namespace offlinetest {
namespace {

using kvr::FileDownloadManager;
using kvr::MyCourseDownloadListViewController;
using kvr::NSStringVideo;
using kvr::VideoPlayerDownLoadingManager;

class OfflineVideoTasks : public OfflineLessonsTest {
protected:
    // The videos come from a loopback file server, without TLS.
    void SetUp() override {
        OfflineLessonsTest::SetUp();
        savedConfig_ = pf::Config::shared().text();
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})"));
    }
    void TearDown() override {
        OfflineLessonsTest::TearDown();
        pf::Config::shared().loadText(savedConfig_);
    }
    std::string savedConfig_;

    static FileDownloadManager& videos() { return FileDownloadManager::shareFileDownloadManager(); }
    static void registerWaiting(const std::string& url) {
        videos().addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            url, false, nullptr, nullptr, nullptr, nullptr);
    }
    // The replay-file manager holding a download of the lesson, as after a start.
    static std::shared_ptr<kvr::KVRVideoDownloadModel> heldJob(const std::string& courseId) {
        auto file = kvr::PlaybackFileModel::create();
        file->setCourseId(courseId);
        return kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->addDownloadModel({file});
    }
    // Rows bind their lessons' callbacks when they are configured.
    static void rebind(const std::shared_ptr<MyCourseDownloadListViewController>& list) {
        list->mainTableView()->reloadData();
        list->mainTableView()->layoutIfNeeded();
    }
    static void release(std::shared_ptr<MyCourseDownloadListViewController>& list, ui::Window& window) {
        std::weak_ptr<MyCourseDownloadListViewController> weak = list;
        list.reset();
        window.setRootViewController(nullptr);
        pf::testing::runFor(0.5);
        ASSERT_TRUE(weak.expired());
    }
};

TEST_F(OfflineVideoTasks, TheEndOfADownloadSuspendsOrDropsItsVideoTask) {
    struct Case {
        const char* id;
        bool success;
        std::int64_t status;
        bool taskKept;
        std::int64_t waiting;  // the waiting lesson afterwards
    };
    const Case cases[] = {
        {"endfail", false, 4, true, 5},
        {"endok", true, 3, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const std::string waitId = std::string(c.id) + "w";
        auto waitingRow = keep(waitId, 5, c.id, 1000);
        auto running = keep(c.id, 1, c.id, 1000);
        registerWaiting(*running->videoURL());
        registerWaiting(*waitingRow->videoURL());
        auto list = showList(c.id);
        ASSERT_EQ(list->downloadingListDataSource().size(), 2u);
        auto job = heldJob(c.id);
        rebind(list);
        ASSERT_TRUE(job->progressBlock && job->completeBlock);

        // Progress: bytes of the lesson's size and the speed's text, stored.
        job->progressBlock(0.5, 1500);
        auto shown = kvr::PlaybackFileModule::getCourseVideoModelByCourseId(c.id);
        EXPECT_EQ(shown->downLoadSize(), 500);
        EXPECT_EQ(shown->speed(), std::optional<std::string>("1.5k/s"));

        job->completeBlock(c.success, c.success ? "" : "网络连接失败");
        pf::testing::drainMain();
        EXPECT_EQ(storedStatus(c.id), c.status);
        auto task = videos().existDownloadTaskWithURLString(*running->videoURL());
        EXPECT_EQ(static_cast<bool>(task), c.taskKept);
        if (task) EXPECT_TRUE(task->suspending());
        // The waiting lesson's own task is left alone either way.
        EXPECT_TRUE(videos().existDownloadTaskWithURLString(*waitingRow->videoURL()));
        EXPECT_EQ(storedStatus(waitId), c.waiting);
        if (c.success) {
            // Loaded again: the lesson heads "已下载".
            ASSERT_FALSE(list->downloadFinishListDataSource().empty());
            EXPECT_EQ(list->downloadFinishListDataSource()[0]->courseId(), c.id);
        }
        release(list, *window);
    }
}

TEST_F(OfflineVideoTasks, DeletingDropsTheTaskAndRemovesOnlyFilesInTheFolders) {
    const std::string finished = NSStringVideo::downloadFinishDirectory();
    const std::string partial = NSStringVideo::downloadingDirectory();
    const std::string thumbs = NSStringVideo::thumbnailDirectory();
    const std::string caches = pf::AppFolders::caches();
    auto write = [](const std::string& path) {
        std::ofstream(path, std::ios::binary) << "bytes";
        ASSERT_TRUE(pf::FileManager::fileExistsAtPath(path)) << path;
    };
    struct Case {
        const char* id;
        std::int64_t status;
        const char* url;
        std::vector<std::string> gone, kept;
    };
    const std::vector<Case> cases = {
        // A finished video and its thumbnail; a partial one of the same name stays.
        {"d1", 3, "http://127.0.0.1:9/v/d1.mp4?t=1", {finished + "/d1.mp4?t=1", thumbs + "/d1.png"},
         {partial + "/d1.mp4?t=1"}},
        // Not finished: the partial file goes.
        {"d2", 2, "http://127.0.0.1:9/v/d2.mp4", {partial + "/d2.mp4"}, {finished + "/d2.mp4"}},
        // Addresses that would name a folder or a way out name no file.
        {"d3", 4, "http://127.0.0.1:9/v/..", {}, {caches + "/keep.txt", partial + "/other.mp4"}},
        {"d4", 0, "http://127.0.0.1:9/", {}, {partial + "/other.mp4"}},
        {"d5", 3, "", {}, {finished + "/other.mp4"}},
        {"d6", 2, "..", {}, {caches + "/keep.txt"}},
    };
    for (const auto& c : cases) {
        auto row = keep(c.id, c.status, "生物");
        row->setVideoURL(std::string(c.url));
        ASSERT_TRUE(kvr::PlaybackFileModule::updateCourseVideoToDb(row));
        registerWaiting(c.url);
        for (const auto& path : c.gone) write(path);
        for (const auto& path : c.kept) write(path);
    }
    auto list = showList("生物");
    list->setTableEdit();
    pf::testing::runFor(0.5);
    list->selectAllBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    ASSERT_EQ(list->selectedCellDict().size(), cases.size());
    list->delBtn()->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    // The files go on a background queue.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        for (const auto& c : cases)
            for (const auto& path : c.gone)
                if (pf::FileManager::fileExistsAtPath(path)) return false;
        return true;
    }));
    pf::testing::runFor(0.5);
    for (const auto& c : cases) {
        EXPECT_EQ(storedStatus(c.id), -100) << c.id;
        EXPECT_FALSE(videos().existDownloadTaskWithURLString(c.url)) << c.id;
        for (const auto& path : c.kept) EXPECT_TRUE(pf::FileManager::fileExistsAtPath(path)) << c.id << " " << path;
    }
    EXPECT_TRUE(videos().downloadTaskArray().empty());
}

TEST_F(OfflineVideoTasks, TheAllSubjectsPageHandsItsDownloadsOverWhenItGoes) {
    kvr::testing::ReplayFileServer server;
    ASSERT_TRUE(server.start());
    const std::string first = kvr::testing::patternedBytes(30000, 3), second = kvr::testing::patternedBytes(20000, 4);
    server.put("gateh1.mp4", first);
    server.put("h2.mp4", second);
    auto running = keep("h1", 1, "地理", 0);
    running->setVideoURL(server.url("gateh1.mp4"));
    ASSERT_TRUE(kvr::PlaybackFileModule::updateCourseVideoToDb(running));
    auto later = keep("h2", 0, "地理", 0);
    later->setVideoURL(server.url("h2.mp4"));
    ASSERT_TRUE(kvr::PlaybackFileModule::updateCourseVideoToDb(later));
    // A lesson replay: its files come through the replay-file manager, never from here.
    server.put("h3.mp3", kvr::testing::patternedBytes(1000, 5));
    auto replay = keep("h3", 0, "地理", 0);
    replay->setVideoURL(server.url("h3.mp3"));
    ASSERT_TRUE(kvr::PlaybackFileModule::updateCourseVideoToDb(replay));
    auto replayFile = kvr::PlaybackFileModel::create();
    replayFile->setCourseId("h3");
    replayFile->setType(4);
    replayFile->setUrl(server.url("h3.mp3"));
    replayFile->setFileName(std::string("h3.mp3"));
    ASSERT_TRUE(kvr::PlaybackFileModule::saveToDBWithPlaybackFileModel(replayFile));
    // The first lesson's video is already downloading (from the player), held at the gate.
    int playerEnds = 0;
    videos().addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
        server.url("gateh1.mp4"), true, nullptr, nullptr, nullptr,
        [&](const std::optional<std::string>&, const std::optional<std::string>&) { ++playerEnds; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return server.waitingAtGate() == 1; }));
    auto manager = VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager();

    // A page of one subject hands nothing over.
    auto subject = showList("地理");
    ASSERT_EQ(subject->downloadingListDataSource().size(), 3u);
    release(subject, *window);
    EXPECT_TRUE(manager->downloadingListDataSource()->empty());

    // On the all-subjects page the second lesson is started and waits its turn.
    auto all = showList("全部");
    ASSERT_EQ(all->downloadingListDataSource().size(), 3u);
    ASSERT_EQ(all->downloadingListDataSource()[0]->courseId(), "h3");
    ASSERT_EQ(all->downloadingListDataSource()[1]->courseId(), "h2");
    tapRow(all, 0, 0);
    tapRow(all, 0, 1);
    EXPECT_EQ(storedStatus("h3"), 5);
    EXPECT_EQ(storedStatus("h2"), 5);
    auto waitingTask = videos().existDownloadTaskWithURLString(server.url("h2.mp4"));
    ASSERT_TRUE(waitingTask);
    EXPECT_EQ(waitingTask->state(), kvr::FileDownloadTask::State::Idle);
    release(all, *window);
    ASSERT_EQ(manager->downloadingListDataSource()->size(), 3u);
    EXPECT_EQ((*manager->downloadingListDataSource())[1]->courseId(), "h2");
    EXPECT_EQ(server.getsOf("h2.mp4"), 0);

    // The app-wide list follows the running video, then starts the waiting one.
    kvr::FileDownloadMessageManager::clearUnReadMessage();
    server.openGate();
    ASSERT_TRUE(pf::testing::runUntil([&] { return storedStatus("h2") == 3; }, 30 * pf::testing::waitScale()));
    for (const auto& [id, name, size] : {std::tuple<std::string, std::string, std::int64_t>{"h1", "gateh1.mp4", 30000},
                                         {"h2", "h2.mp4", 20000}}) {
        auto stored = kvr::PlaybackFileModule::getCourseVideoModelByCourseId(id);
        ASSERT_TRUE(stored) << id;
        EXPECT_EQ(stored->status(), 3) << id;
        EXPECT_EQ(stored->filePath(), std::optional<std::string>(name)) << id;
        EXPECT_EQ(stored->size(), size) << id;
        EXPECT_EQ(stored->downLoadSize(), size) << id;
        EXPECT_TRUE(stored->complateDate()) << id;
    }
    std::ifstream in(NSStringVideo::downloadFinishDirectory() + "/h2.mp4", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), second);
    // The replay is neither fetched nor counted as downloaded: it waits for the list.
    EXPECT_EQ(storedStatus("h3"), 5);
    EXPECT_EQ(server.getsOf("h3.mp3"), 0);
    EXPECT_EQ(playerEnds, 0);
    ASSERT_EQ(videos().downloadTaskArray().size(), 1u);
    auto replayTask = videos().existDownloadTaskWithURLString(server.url("h3.mp3"));
    ASSERT_TRUE(replayTask);
    EXPECT_EQ(replayTask->state(), kvr::FileDownloadTask::State::Idle);
    EXPECT_TRUE(kvr::FileDownloadMessageManager::existUnReadMessage());
}

}  // namespace
}  // namespace offlinetest
