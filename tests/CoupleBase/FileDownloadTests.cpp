// Course-video downloads and the download list against a loopback file server: ranged
// blocks into the partial file, the finished file moved into place and byte-identical,
// pause and a restart that go on from the file without asking twice for a byte, replies
// that would corrupt the file refused, one download at a time with the waiting rows
// started in turn, and the unseen-download flag.

#include <cstdio>

#include <gtest/gtest.h>

#include <fstream>

#include "../BaseDatas/DbFixture.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "CoupleBase/Views/FileDownload/FileDownloadManager.h"
#include "CoupleBase/Views/FileDownload/FileDownloadMessageManager.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/VideoPlayerDownLoadingManager.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "ReplayFileServer.h"
#include "WholeBodyServer.h"

namespace kvr {
namespace {

using testing::patternedBytes;

std::string downloadRead(const std::string& path) {
    return testing::fileBytes(path);
}

// A file's bytes at once; what cannot be read as a file (none there, a folder) is `missing`.
TEST(DownloadTestFiles, FileBytesReadsWholeFilesAndOnlyThem) {
    const std::string root = pf::testing::freshDirectory("FileBytes");
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(root + "/folder", false));
    const std::string bytes = patternedBytes(3 * 1024 * 1024 + 7, 3);
    ASSERT_TRUE(pf::FileManager::createFileAtPath(root + "/whole", pf::testing::bytesOf(bytes)));
    ASSERT_TRUE(pf::FileManager::createFileAtPath(root + "/empty"));
    const struct {
        const char* name;
        std::string want;
    } cases[] = {{"whole", bytes}, {"empty", ""}, {"none", "<none>"}, {"folder", "<none>"}};
    for (const auto& c : cases) {
        std::string got;
        ASSERT_NO_THROW(got = testing::fileBytes(root + "/" + c.name, "<none>")) << c.name;
        EXPECT_TRUE(got == c.want) << c.name << ": " << got.size() << " bytes";
    }
}

// What one task reported.
struct DownloadEvents {
    std::vector<double> totals, progress;
    std::vector<std::int64_t> speeds;
    int ends = 0;
    std::optional<std::string> name, error;

    FileDownloadTask::DidReceiveResponse onTotal() {
        return [this](double t) { totals.push_back(t); };
    }
    FileDownloadTask::Progress onProgress() {
        return [this](double p) { progress.push_back(p); };
    }
    FileDownloadTask::Speed onSpeed() {
        return [this](std::int64_t s) { speeds.push_back(s); };
    }
    FileDownloadTask::Completion onEnd() {
        return [this](const std::optional<std::string>& n, const std::optional<std::string>& e) {
            ++ends;
            name = n;
            error = e;
        };
    }
};

class FileDownloadTest : public testing::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("20001", 4);
        // Videos come from the loopback file server, without TLS.
        savedConfig_ = pf::Config::shared().text();
        ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})"));
        ASSERT_TRUE(server.start());
        downloads().reset();
        VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()->reset();
    }
    void TearDown() override {
        downloads().reset();
        VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager()->reset();
        pf::testing::runFor(0.1);
        pf::Config::shared().loadText(savedConfig_);
        DbFixture::TearDown();
    }
    static FileDownloadManager& downloads() { return FileDownloadManager::shareFileDownloadManager(); }
    static std::string partial(const std::string& name) { return NSStringVideo::downloadingDirectory() + "/" + name; }
    static std::string finished(const std::string& name) { return NSStringVideo::downloadFinishDirectory() + "/" + name; }
    void add(const std::string& url, DownloadEvents& events, bool startNow = true) {
        downloads().addDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            url, startNow, events.onTotal(), events.onProgress(), events.onSpeed(), events.onEnd());
    }
    void resume(const std::string& url, DownloadEvents& events, bool startNow = true) {
        downloads().resumeDownloadTaskWithURLStringStartNowDidReceiveResponseProgressSpeedCompletionHandler(
            url, startNow, events.onTotal(), events.onProgress(), events.onSpeed(), events.onEnd());
    }
    bool untilEnded(const DownloadEvents& events) {
        return pf::testing::runUntil([&] { return events.ends > 0; }, 20 * pf::testing::waitScale());
    }

    pf::testing::VirtualClockScope clock_;
    testing::ReplayFileServer server;
    std::string savedConfig_;
};

TEST_F(FileDownloadTest, AVideoComesInRangedBlocksAndIsMovedWhenWhole) {
    const std::string bytes = patternedBytes(2500000);
    server.put("v1.mp4", bytes);
    DownloadEvents events;
    // Whatever the scheme, the request goes over http.
    std::string url = server.url("v1.mp4");
    url.replace(0, 4, "streaming");
    add(url, events);
    ASSERT_TRUE(untilEnded(events));
    EXPECT_FALSE(events.error);
    EXPECT_EQ(events.name, "v1.mp4");
    EXPECT_EQ(server.rangesOf("v1.mp4"),
              (std::vector<std::string>{"bytes=0-1048575", "bytes=1048576-2097151", "bytes=2097152-3145727"}));
    ASSERT_EQ(events.progress.size(), 3u);
    EXPECT_DOUBLE_EQ(events.progress.back(), 1.0);
    EXPECT_DOUBLE_EQ(events.totals.front(), 2500000);
    EXPECT_EQ(events.speeds, std::vector<std::int64_t>{0});  // at the start only: no clock passed
    EXPECT_EQ(downloadRead(finished("v1.mp4")), bytes);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(partial("v1.mp4")));
    EXPECT_FALSE(downloads().existDownloadingTaskAtList());
}

TEST_F(FileDownloadTest, PauseAndARestartGoOnFromThePartialFile) {
    const std::string bytes = patternedBytes(3500000, 2);
    server.put("v2.mp4", bytes);
    const std::string url = server.url("v2.mp4");
    DownloadEvents first;
    add(url, first);
    // Paused after its first block: nothing further is asked for or told.
    bool paused = false;
    downloads().bindingDownloadTaskWithURLStringDidReceiveResponseProgressSpeedCompletionHandler(
        url, nullptr,
        [&](double) {
            if (paused) return;
            paused = true;
            downloads().suspendDownloadTaskWithURLString(url);
        },
        nullptr, first.onEnd());
    ASSERT_TRUE(pf::testing::runUntil([&] { return paused; }, 20));
    auto task = downloads().existDownloadTaskWithURLString(url);
    ASSERT_TRUE(task);
    EXPECT_TRUE(task->suspending());
    EXPECT_FALSE(downloads().existDownloadingTaskAtList());
    ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileSizeAtPath(partial("v2.mp4")) == 1048576; }, 10));
    pf::testing::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(server.getsOf("v2.mp4"), 1);
    EXPECT_EQ(first.ends, 0);

    // A restart: the list is empty and the file holds the first block.
    downloads().reset();
    DownloadEvents second;
    resume(url, second);
    ASSERT_TRUE(untilEnded(second));
    EXPECT_FALSE(second.error);
    EXPECT_EQ(server.rangesOf("v2.mp4")[1], "bytes=1048576-2097151");
    EXPECT_EQ(server.getsOf("v2.mp4"), 4);
    EXPECT_DOUBLE_EQ(second.progress.front(), 2097152.0 / 3500000.0);
    EXPECT_EQ(second.speeds.front(), 0);
    EXPECT_EQ(downloadRead(finished("v2.mp4")), bytes);
}

TEST_F(FileDownloadTest, RepliesThatWouldCorruptTheFileFailIt) {
    struct Case {
        const char* name;
        std::size_t held;  // bytes of the partial file before
        const char* error;
    };
    const std::vector<Case> cases = {
        {"missing1.mp4", 0, "下载失败(HTTP 404)"},
        {"missing2.mp4", 1000, "下载失败(HTTP 404)"},
    };
    for (const auto& c : cases) {
        const std::string bytes = patternedBytes(50000, 3);
        server.put(c.name, bytes);
        pf::FileManager::createFileAtPath(partial(c.name), std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + long(c.held)));
        DownloadEvents events;
        resume(server.url(c.name), events);
        ASSERT_TRUE(untilEnded(events)) << c.name;
        EXPECT_EQ(events.error, std::optional<std::string>(c.error)) << c.name;
        EXPECT_FALSE(events.name);
        EXPECT_EQ(pf::FileManager::fileSizeAtPath(partial(c.name)), c.held) << c.name;
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(finished(c.name)));
    }
}

TEST_F(FileDownloadTest, AServerThatIgnoresTheRangeIsTakenWhole) {
    // Sent whole with 200: from the start, resumed from a partial file, and larger than a
    // block (whose reply would not fit the block's share of memory).
    struct Case {
        const char* name;
        std::size_t size, held;
    } cases[] = {{"whole2.mp4", 50000, 0}, {"whole3.mp4", 50000, 1000}, {"whole4.mp4", 3000000, 0},
                 {"whole5.mp4", 3000000, 1500000}};
    testing::WholeBodyServer whole;
    ASSERT_TRUE(whole.start());
    for (const auto& c : cases) {
        const std::string bytes = patternedBytes(c.size, 4);
        whole.put(c.name, bytes);
        if (c.held)
            pf::FileManager::createFileAtPath(partial(c.name),
                                              std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + long(c.held)));
        DownloadEvents events;
        resume(whole.url(c.name), events);
        ASSERT_TRUE(untilEnded(events)) << c.name;
        EXPECT_EQ(events.name, std::optional<std::string>(c.name)) << (events.error ? *events.error : "");
        EXPECT_EQ(events.ends, 1) << c.name;
        EXPECT_EQ(whole.getsOf(c.name), 1) << c.name;
        ASSERT_FALSE(events.progress.empty()) << c.name;
        EXPECT_DOUBLE_EQ(events.progress.back(), 1.0) << c.name;
        const std::string got = downloadRead(finished(c.name));
        EXPECT_TRUE(got == bytes) << c.name << " " << got.size() << " of " << bytes.size();
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(partial(c.name))) << c.name;
    }
}

// What a lying server sends for one GET: the status line and headers before the body.
std::string downloadRawReply(const std::string& head, const std::string& body) {
    return head + "\r\nContent-Type: video/mp4\r\nConnection: close\r\n\r\n" + body;
}
std::string downloadRangedReply(const std::string& bytes, std::size_t from, std::size_t to, std::size_t total) {
    return downloadRawReply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + std::to_string(from) + "-" +
                        std::to_string(to) + "/" + std::to_string(total) +
                        "\r\nContent-Length: " + std::to_string(to - from + 1),
                    bytes.substr(from, to - from + 1));
}

TEST_F(FileDownloadTest, AServerThatLiesAboutTheBodyFailsTheDownload) {
    const std::size_t block = FileDownloadTask::kBlockBytes;
    const std::string first = patternedBytes(1500000, 5), second = patternedBytes(1600000, 6);
    struct Case {
        const char* name;
        testing::WholeBodyServer::Script reply;
    } cases[] = {
        // The video changes between two blocks: its size is no longer the one first given.
        {"changed.mp4",
         [&](const std::string&, int get) {
             return get == 1 ? downloadRangedReply(first, 0, block - 1, first.size())
                             : downloadRangedReply(second, block, second.size() - 1, second.size());
         }},
        // A block that says it starts elsewhere than asked.
        {"elsewhere.mp4", [&](const std::string&, int) { return downloadRangedReply(first, 10, block + 9, first.size()); }},
        // The connection drops half way through a body sent whole.
        {"dropped.mp4",
         [&](const std::string&, int) {
             return downloadRawReply("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(first.size()),
                             first.substr(0, 700000));
         }},
    };
    testing::WholeBodyServer liar;
    for (const auto& c : cases) liar.script(c.name, c.reply);
    ASSERT_TRUE(liar.start());
    for (const auto& c : cases) {
        DownloadEvents events;
        add(liar.url(c.name), events);
        ASSERT_TRUE(untilEnded(events)) << c.name;
        EXPECT_TRUE(events.error) << c.name;
        EXPECT_FALSE(events.name) << c.name;
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(finished(c.name))) << c.name;
        downloads().cancelDownloadTaskWithURLString(liar.url(c.name));
    }
    // Without a length, or in chunks, a body sent whole is still the whole video.
    const std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nContent-Type: video/mp4\r\n"
                                "Connection: close\r\n\r\n" +
                                [&] {
                                    char size[16];
                                    std::snprintf(size, sizeof(size), "%zx\r\n", first.size());
                                    return std::string(size) + first + "\r\n0\r\n\r\n";
                                }();
    liar.script("chunked.mp4", [&](const std::string&, int) { return chunked; });
    liar.script("unsized.mp4", [&](const std::string&, int) { return downloadRawReply("HTTP/1.1 200 OK", first); });
    for (const char* name : {"chunked.mp4", "unsized.mp4"}) {
        DownloadEvents events;
        add(liar.url(name), events);
        ASSERT_TRUE(untilEnded(events)) << name;
        EXPECT_EQ(events.name, std::optional<std::string>(name)) << (events.error ? *events.error : "");
        EXPECT_TRUE(downloadRead(finished(name)) == first) << name;
    }
}

TEST_F(FileDownloadTest, OnlyAllowedHostsAreAskedAndHttpsStaysHttps) {
    server.put("elsewhere.mp4", patternedBytes(1000, 2));
    // The same server under a host name the rule does not name, and https in clear text.
    std::string foreign = server.url("elsewhere.mp4");
    foreign.replace(foreign.find("127.0.0.1"), 9, "localhost");
    ASSERT_TRUE(pf::Config::shared().mergeText(R"({"media": {"hostsOverHttp": false}})"));
    std::string secure = server.url("elsewhere.mp4");
    secure.replace(0, 4, "https");
    for (const auto& url : {foreign, server.url("elsewhere.mp4")}) {
        DownloadEvents events;
        add(url, events);
        ASSERT_TRUE(untilEnded(events)) << url;
        EXPECT_EQ(events.error, std::optional<std::string>("下载地址无效")) << url;
        downloads().cancelDownloadTaskWithURLString(url);
    }
    EXPECT_EQ(server.getsOf("elsewhere.mp4"), 0);
    // An https address is asked for over TLS: the loopback server, which speaks none, fails it.
    DownloadEvents events;
    add(secure, events);
    ASSERT_TRUE(untilEnded(events));
    EXPECT_TRUE(events.error);
    EXPECT_EQ(server.getsOf("elsewhere.mp4"), 0);
}

TEST_F(FileDownloadTest, AnEmptyVideoFinishesWithoutProgress) {
    server.put("wholeempty.mp4", "");
    DownloadEvents events;
    add(server.url("wholeempty.mp4"), events);
    ASSERT_TRUE(untilEnded(events));
    EXPECT_EQ(events.name, "wholeempty.mp4");
    EXPECT_TRUE(events.progress.empty());
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(finished("wholeempty.mp4")));
}

TEST_F(FileDownloadTest, OneDownloadRunsAtATimeAndCallbacksFollowTheAddress) {
    server.put("gatea.mp4", patternedBytes(3000000, 5));
    server.put("v3.mp4", patternedBytes(20000, 6));
    server.openGate();
    const std::string a = server.url("gatea.mp4"), b = server.url("v3.mp4");
    DownloadEvents ea, ea2, eb;
    add(a, ea);
    // A known address keeps its callbacks; a resume without the start flag changes nothing.
    add(a, ea2);
    resume(a, ea2, false);
    // The third block of A is held at the gate while the clock moves a second.
    downloads().bindingDownloadTaskWithURLStringDidReceiveResponseProgressSpeedCompletionHandler(
        a, ea.onTotal(),
        [&](double p) {
            ea.progress.push_back(p);
            if (ea.progress.size() == 2) server.closeGate();
        },
        ea.onSpeed(), ea.onEnd());
    ASSERT_TRUE(pf::testing::runUntil([&] { return server.waitingAtGate() == 1; }, 20));
    pf::testing::runFor(1);
    EXPECT_EQ(ea.speeds, (std::vector<std::int64_t>{0, 2097}));
    EXPECT_TRUE(ea2.progress.empty());

    // B starts at once: A is paused, and the end of its held request is not told.
    add(b, eb);
    EXPECT_TRUE(downloads().existDownloadTaskWithURLString(a)->suspending());
    server.openGate();
    ASSERT_TRUE(untilEnded(eb));
    EXPECT_EQ(eb.name, "v3.mp4");
    pf::testing::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(ea.ends, 0);

    // A goes on where it stopped; once cancelled, nothing more comes.
    resume(a, ea);
    ASSERT_TRUE(untilEnded(ea));
    EXPECT_EQ(ea.name, "gatea.mp4");
    EXPECT_EQ(downloadRead(finished("gatea.mp4")), patternedBytes(3000000, 5));
    downloads().cancelDownloadTaskWithURLString(a);
    EXPECT_FALSE(downloads().existDownloadTaskWithURLString(a));
    EXPECT_EQ(ea2.ends, 0);
}

// ---- The download list ---------------------------------------------------------------

class DownloadListTest : public FileDownloadTest {
protected:
    std::shared_ptr<CourseVideoModel> row(const std::string& courseId, const std::string& name) {
        auto model = CourseVideoModel::create();
        model->setCourseId(courseId);
        model->setTitle("课程" + courseId);
        model->setVideoURL(server.url(name));
        model->setStatus(FileDownloadManager::shareFileDownloadManager().existDownloadingTaskAtList() ? 5 : 1);
        EXPECT_TRUE(PlaybackFileModule::insertCourseVideoToDb(model));
        return model;
    }
    std::shared_ptr<CourseVideoModel> stored(const std::string& courseId) {
        return PlaybackFileModule::getCourseVideoModelByCourseId(courseId);
    }
};

TEST_F(DownloadListTest, WaitingRowsStartInTurnAndRowsKeepWhatWasReported) {
    auto list = VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager();
    server.put("l1.mp4", patternedBytes(1500000, 7));
    server.put("l2.mp4", patternedBytes(30000, 8));
    int finishes = 0;
    auto first = row("L1", "l1.mp4");
    list->addDownloadTaskWithURLStringModelFinish(*first->videoURL(), first, [&] { ++finishes; });
    auto second = row("L2", "l2.mp4");
    EXPECT_EQ(second->status(), 5);
    list->addDownloadTaskWithURLStringModelFinish(*second->videoURL(), second, [&] { ++finishes; });
    EXPECT_EQ(list->downloadingListDataSource()->size(), 2u);

    ASSERT_TRUE(pf::testing::runUntil([&] { return stored("L2")->status() == 3; }, 30 * pf::testing::waitScale()));
    for (const auto& [id, size] : {std::pair<std::string, std::int64_t>{"L1", 1500000}, {"L2", 30000}}) {
        auto model = stored(id);
        EXPECT_EQ(model->status(), 3) << id;
        EXPECT_EQ(model->size(), size) << id;
        EXPECT_EQ(model->downLoadSize(), size) << id;
        EXPECT_TRUE(model->complateDate()) << id;
    }
    EXPECT_EQ(stored("L1")->filePath(), std::optional<std::string>("l1.mp4"));
    // The first row's finish came; the second started from the waiting list, without one.
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(downloads().downloadTaskArray().empty());
    EXPECT_TRUE(FileDownloadMessageManager::existUnReadMessage());
}

TEST_F(DownloadListTest, AFailedDownloadStopsTheListAndTheRowsFailed) {
    auto list = VideoPlayerDownLoadingManager::sharedVideoPlayerDownLoadingManager();
    server.put("l3.mp4", patternedBytes(1000, 9));
    auto broken = row("L3", "missingl3.mp4");
    list->addDownloadTaskWithURLStringModelFinish(*broken->videoURL(), broken, nullptr);
    auto waiting = row("L4", "l3.mp4");
    list->addDownloadTaskWithURLStringModelFinish(*waiting->videoURL(), waiting, nullptr);
    ASSERT_TRUE(pf::testing::runUntil([&] { return stored("L3")->status() == 4; }, 20));
    pf::testing::runUntil([] { return false; }, 0.2);
    EXPECT_EQ(stored("L4")->status(), 5);
    // Kept, paused, to go on later.
    ASSERT_TRUE(downloads().existDownloadTaskWithURLString(*broken->videoURL()));
    EXPECT_FALSE(downloads().existDownloadingTaskAtList());
}

TEST(DownloadListSpeed, ThousandsPerSecondAsShown) {
    const std::vector<std::pair<std::int64_t, const char*>> cases = {
        {0, "0k/s"}, {512, "512k/s"}, {1023, "1023k/s"}, {1024, "1.0M/s"}, {1536, "1.5M/s"}};
    for (const auto& [speed, text] : cases) EXPECT_EQ(VideoPlayerDownLoadingManager::speedText(speed), text) << speed;
}

TEST_F(FileDownloadTest, TheUnseenFlagIsTheUsersAndAnnouncedLater) {
    int posts = 0;
    auto id = pf::NotificationCenter::defaultCenter().addObserver(
        FileDownloadMessageManager::kExistUnReadMessageForOfflineCourse, [&](const pf::Notification&) { ++posts; });
    FileDownloadMessageManager::clearUnReadMessage();
    pf::testing::drainMain();
    EXPECT_EQ(posts, 0);
    FileDownloadMessageManager::newUnReadMessage();
    EXPECT_EQ(posts, 0);  // on a later turn of the main queue
    pf::testing::drainMain();
    FileDownloadMessageManager::newUnReadMessage();
    pf::testing::drainMain();
    EXPECT_EQ(posts, 2);
    EXPECT_TRUE(FileDownloadMessageManager::existUnReadMessage());

    signIn("20002", 4);
    EXPECT_FALSE(FileDownloadMessageManager::existUnReadMessage());
    signIn("20001", 4);
    EXPECT_TRUE(FileDownloadMessageManager::existUnReadMessage());
    FileDownloadMessageManager::clearUnReadMessage();
    pf::testing::drainMain();
    EXPECT_EQ(posts, 3);
    EXPECT_FALSE(FileDownloadMessageManager::existUnReadMessage());
    pf::NotificationCenter::defaultCenter().removeObserver(id);
    EXPECT_EQ(&FileDownloadMessageManager::sharedFileDownloadMessageManager(),
              &FileDownloadMessageManager::sharedFileDownloadMessageManager());
}

}  // namespace
}  // namespace kvr
