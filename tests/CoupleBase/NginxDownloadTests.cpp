// The three downloaders (replay files, course videos, the player's streaming cache)
// against Debian's nginx, a file server nobody here wrote: a file replaced on the server
// between two parts of a download is fetched again whole, never joined to the old start;
// a redirect to a host files come from is followed and one to another host is not; a
// body the server codes anyway is never stored as the file; a chunked whole reply that
// ignores the range is taken whole.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <thread>

#include "BaseDatas/DbFixture.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "CoupleBase/Views/FileDownload/FileDownloadTask.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Testing/NginxServer.h"
#include "ReplayFileServer.h"

namespace kvr::testing {
namespace {

std::string readFile(const std::string& path) {
    return testing::fileBytes(path, "<none>");
}

class NginxDownloadTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("20001", 4);
        ASSERT_TRUE(nginx_.start()) << nginx_.why();
        // nginx stands for the file hosts; "localhost" (the /away/ redirect) is another host.
        ReplayFileServer::admitAsMediaHost();
    }
    void TearDown() override {
        ReplayFileServer::dismissAsMediaHost();
        nginx_.stop();
        pf::testing::runFor(0.1);
        DbFixture::TearDown();
    }

    std::string replayPath(const std::string& name) {
        return PlaybackManagerBase::initPathWithCourseId("L1")->getFullPathWithFileName(name);
    }
    std::shared_ptr<PlaybackFileModel> replayRecord(const std::string& name, const std::string& url) {
        auto r = PlaybackFileModel::create();
        r->setCourseId("L1");
        r->setFileName(name);
        r->setUrl(url);
        return r;
    }
    struct ReplayEnd {
        int calls = 0;
        bool success = false;
        std::string message;
    };
    // The operation on a thread of its own, as its queue runs it; `during` runs on this
    // thread meanwhile.
    ReplayEnd runReplay(const std::string& name, const std::string& url, const std::function<void()>& during = {}) {
        auto end = std::make_shared<ReplayEnd>();
        auto op = KVRVideoDownloadOperation::downloadProgressCompletion(
            replayRecord(name, url), nullptr, [end](bool ok, const std::string& message) {
                ++end->calls;
                end->success = ok;
                end->message = message;
            });
        std::thread worker([op] { op->start(); });
        if (during) during();
        worker.join();
        return *end;
    }

    struct VideoEnd {
        int ends = 0;
        int progress = 0;
        std::optional<std::string> name, error;
        std::function<void()> onProgress;  // runs in the progress call, before the next block is asked
    };
    std::shared_ptr<FileDownloadTask> videoTask(const std::string& url, VideoEnd& end, std::int64_t offset = 0) {
        return FileDownloadTask::initTaskWithURLStringOffsetDidReceiveResponseProgressSpeedCompletionHandler(
            url, offset, nullptr,
            [&end](double) {
                ++end.progress;
                if (end.onProgress) end.onProgress();
            },
            nullptr,
            [&end](const std::optional<std::string>& n, const std::optional<std::string>& e) {
                ++end.ends;
                end.name = n;
                end.error = e;
            });
    }

    pf::testing::NginxServer nginx_;
};

// --- Replay files -------------------------------------------------------------------

TEST_F(NginxDownloadTest, AReplayFileReplacedAfterACutIsFetchedAgainWhole) {
    // Longer, or of the same size: either way the kept start is of the old version.
    for (const std::size_t newSize : {std::size_t{1200000}, std::size_t{1000000}}) {
        SCOPED_TRACE(newSize);
        const std::string name = "board" + std::to_string(newSize) + ".dat";
        const std::string before = patternedBytes(1000000, 1), after = patternedBytes(newSize, 2);
        ASSERT_TRUE(nginx_.put(name, before));
        const std::string temp = replayPath("tmp_" + name);
        // The server dies once the first 360 KB are in.
        auto cut = runReplay(name, nginx_.url("slow", name), [&] {
            for (int i = 0; i < 4000 && pf::FileManager::fileSizeAtPath(temp) < 360448; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            nginx_.kill();
        });
        ASSERT_FALSE(cut.success);
        const auto kept = pf::FileManager::fileSizeAtPath(temp);
        ASSERT_GE(kept, 360448u);
        ASSERT_LT(kept, before.size());

        ASSERT_TRUE(nginx_.put(name, after));
        ASSERT_TRUE(nginx_.start()) << nginx_.why();
        auto again = runReplay(name, nginx_.url("files", name));
        EXPECT_TRUE(again.success) << again.message;
        EXPECT_TRUE(readFile(replayPath(name)) == after) << "the old start joined to the new rest";
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(temp));
    }
}

TEST_F(NginxDownloadTest, AReplayFileOfTheSameVersionIsResumedUnderIfRange) {
    const std::string bytes = patternedBytes(1000000, 3);
    ASSERT_TRUE(nginx_.put("audio.aac", bytes));
    const std::string temp = replayPath("tmp_audio.aac");
    runReplay("audio.aac", nginx_.url("slow", "audio.aac"), [&] {
        for (int i = 0; i < 4000 && pf::FileManager::fileSizeAtPath(temp) < 300000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        nginx_.kill();
    });
    const auto kept = pf::FileManager::fileSizeAtPath(temp);
    ASSERT_GT(kept, 0u);
    ASSERT_TRUE(nginx_.start()) << nginx_.why();
    auto again = runReplay("audio.aac", nginx_.url("files", "audio.aac"));
    EXPECT_TRUE(again.success) << again.message;
    EXPECT_TRUE(readFile(replayPath("audio.aac")) == bytes);
    // Only the rest was asked for, of the version held.
    const auto log = nginx_.accessLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("range=bytes=" + std::to_string(kept) + "-"), std::string::npos) << log.back();
    EXPECT_EQ(log.back().find("if-range=-"), std::string::npos) << log.back();
    EXPECT_NE(log.back().find(" 206 "), std::string::npos) << log.back();
}

// A server that ignores If-Range and whose file changed between the size question and
// the GET sends the rest of the new version: joined to the old start it is a copy of
// neither, so it is not kept as the file; the next try fetches it whole.
TEST_F(NginxDownloadTest, TheRestOfAnotherVersionIsNeverJoinedToAReplayFile) {
    const std::string before = patternedBytes(400000, 15), after = patternedBytes(400000, 16);
    auto server = pf::HttpServer::create();
    std::atomic<int> heads{0};
    server->get("/v/([a-z.]+)", [&](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        // The size question names the version held; the GET is already of the next one.
        const bool asked = req.method == "HEAD" && heads++ == 0;
        res.headers.set("ETag", asked ? "\"v1\"" : "\"v2\"");
        res.setBody(asked ? before : after, "application/octet-stream");
    });
    ASSERT_TRUE(server->start());
    const std::string temp = replayPath("tmp_mixed.aac");
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(temp), true));
    ASSERT_TRUE(pf::FileManager::createFileAtPath(
        temp, std::vector<std::uint8_t>(before.begin(), before.begin() + 150000)));
    pf::ResourceVersion kept;
    kept.etag = "\"v1\"";
    ASSERT_TRUE(DownloadValidator::save(temp, kept));

    const auto first = runReplay("mixed.aac", server->baseUrl() + "/v/mixed.aac");
    EXPECT_FALSE(first.success);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(replayPath("mixed.aac")));
    const auto again = runReplay("mixed.aac", server->baseUrl() + "/v/mixed.aac");
    EXPECT_TRUE(again.success) << again.message;
    EXPECT_TRUE(readFile(replayPath("mixed.aac")) == after) << "the file joins two versions";
    server->stop();
}

// The size question is asked for the same uncoded file as the GET; a server that codes
// its answer to it anyway gives no length of the file, so nothing local is judged by it
// (a part cut at the coded length is never taken for the whole file).
TEST_F(NginxDownloadTest, ACodedAnswerToTheSizeQuestionIsNoLengthOfTheFile) {
    const std::string bytes = std::string(300000, 'a') + patternedBytes(1000, 17);
    const auto coded = pf::Gzip::compress(bytes.data(), bytes.size());
    ASSERT_TRUE(coded);
    auto server = pf::HttpServer::create();
    server->get("/v/([a-z.]+)", [&](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
        // "always..." codes every HEAD; the others only one not asked for identity.
        const bool always = req.path.find("/always") != std::string::npos;
        if (req.method == "HEAD" && (always || req.header("Accept-Encoding") != "identity")) {
            res.headers.set("Content-Encoding", "gzip");
            res.setBody(std::string(coded->begin(), coded->end()), "application/octet-stream");
            return;
        }
        res.setBody(bytes, "application/octet-stream");
    });
    ASSERT_TRUE(server->start());
    const auto asked = runReplay("plain.aac", server->baseUrl() + "/v/plain.aac");
    EXPECT_TRUE(asked.success) << asked.message;
    EXPECT_TRUE(readFile(replayPath("plain.aac")) == bytes);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_FALSE(runReplay("always.aac", server->baseUrl() + "/v/always.aac").success);
        const std::string file = replayPath("always.aac");
        EXPECT_TRUE(!pf::FileManager::fileExistsAtPath(file) || readFile(file) == bytes) << "a cut file kept whole";
    }
    server->stop();
}

TEST_F(NginxDownloadTest, AReplayFileFollowsARedirectOnlyToAFileHost) {
    const std::string bytes = patternedBytes(300000, 4);
    ASSERT_TRUE(nginx_.put("chat.dat", bytes));
    auto moved = runReplay("chat.dat", nginx_.url("moved", "chat.dat"));
    EXPECT_TRUE(moved.success) << moved.message;
    EXPECT_TRUE(readFile(replayPath("chat.dat")) == bytes);

    ASSERT_TRUE(nginx_.put("index.dat", bytes));
    auto away = runReplay("index.dat", nginx_.url("away", "index.dat"));
    EXPECT_FALSE(away.success);
    EXPECT_EQ(away.message, KVRVideoDownloadOperation::kFailed);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(replayPath("index.dat")));
    for (const auto& line : nginx_.accessLog()) EXPECT_EQ(line.find("/files/index.dat"), std::string::npos) << line;
}

TEST_F(NginxDownloadTest, ACompressedReplyIsNeverStoredAsTheReplayFile) {
    const std::string bytes = patternedBytes(1000000, 5);
    ASSERT_TRUE(nginx_.put("page.jpg", bytes, true));
    auto end = runReplay("page.jpg", nginx_.url("gzip", "page.jpg"));
    EXPECT_FALSE(end.success);
    EXPECT_EQ(end.calls, 1);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(replayPath("page.jpg")));
    const auto log = nginx_.accessLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.back().find("accept-encoding=identity"), std::string::npos) << log.back();
}

// --- Course videos ------------------------------------------------------------------

TEST_F(NginxDownloadTest, ACourseVideoReplacedWhilePausedComesAgainWhole) {
    const std::string before = patternedBytes(2500000, 6), after = patternedBytes(2500000, 7);
    ASSERT_TRUE(nginx_.put("lesson.mp4", before));
    VideoEnd end;
    auto task = videoTask(nginx_.url("files", "lesson.mp4"), end);
    // Paused after its first block, before the second is asked.
    end.onProgress = [&] { task->suspend(); };
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.progress > 0 || end.ends > 0; }));
    ASSERT_EQ(end.ends, 0);
    ASSERT_EQ(task->downLoadLength(), FileDownloadTask::kBlockBytes);

    ASSERT_TRUE(nginx_.put("lesson.mp4", after));
    task->resumeTaskDidReceiveResponseProgressSpeedCompletionHandler(
        nullptr, nullptr, nullptr, [&end](const std::optional<std::string>& n, const std::optional<std::string>& e) {
            ++end.ends;
            end.name = n;
            end.error = e;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
    EXPECT_FALSE(end.error) << *end.error;
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return pf::FileManager::fileExistsAtPath(NSStringVideo::downloadFinishDirectory() + "/lesson.mp4"); }));
    EXPECT_TRUE(readFile(NSStringVideo::downloadFinishDirectory() + "/lesson.mp4") == after)
        << "the finished file mixes both versions";
}

TEST_F(NginxDownloadTest, ACourseVideoPartialOfAnotherVersionIsNotGoneOnFrom) {
    // A partial file an earlier run left, of a version the server no longer has.
    const std::string before = patternedBytes(2200000, 8), after = patternedBytes(2200000, 9);
    ASSERT_TRUE(nginx_.put("old.mp4", before));
    const std::string partial = NSStringVideo::downloadingDirectory() + "/old.mp4";
    {
        VideoEnd end;
        // From the rate-limited location: at full speed the three blocks may all be in and
        // the file finished between two looks, leaving nothing partial to cut.
        auto task = videoTask(nginx_.url("slow", "old.mp4"), end);
        task->start();
        // Cut once a block is on disk (its write goes on the file's own queue).
        ASSERT_TRUE(pf::testing::runUntil(
            [&] { return end.progress > 0 && pf::FileManager::fileSizeAtPath(partial) > 0; }));
        task->cancel();
        pf::testing::runFor(0.2);
    }
    ASSERT_GT(pf::FileManager::fileSizeAtPath(partial), 0u);
    ASSERT_TRUE(nginx_.put("old.mp4", after));
    VideoEnd end;
    auto task = videoTask(nginx_.url("files", "old.mp4"), end,
                          static_cast<std::int64_t>(pf::FileManager::fileSizeAtPath(partial)));
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
    EXPECT_FALSE(end.error) << *end.error;
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return pf::FileManager::fileExistsAtPath(NSStringVideo::downloadFinishDirectory() + "/old.mp4"); }));
    EXPECT_TRUE(readFile(NSStringVideo::downloadFinishDirectory() + "/old.mp4") == after);
}

// A download deleted from the list while unfinished takes its kept version with it: no
// hidden file stays behind in the downloading folder.
TEST_F(NginxDownloadTest, ADeletedUnfinishedCourseVideoLeavesNoKeptVersion) {
    ASSERT_TRUE(nginx_.put("gone.mp4", patternedBytes(2200000, 10)));
    VideoEnd end;
    auto task = videoTask(nginx_.url("files", "gone.mp4"), end);
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.progress > 0; }));
    task->cancel();
    const std::string partial = NSStringVideo::downloadingDirectory() + "/gone.mp4";
    const std::string kept = DownloadValidator::pathFor(partial);
    ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(kept); }));
    RVVideoFileHandle::removeFileWithPath(partial);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !pf::FileManager::fileExistsAtPath(partial); }));
    EXPECT_TRUE(pf::testing::runUntil([&] { return !pf::FileManager::fileExistsAtPath(kept); }, 2.0));
}

// A partial file longer than the server's file now (it was replaced by a shorter one): nginx
// answers the resume 416 naming the shorter length. That names another file, fetched again
// whole, not a download that fails on every resume.
TEST_F(NginxDownloadTest, ACourseVideoHeldLongerThanTheServersFileComesAgainWhole) {
    const std::string served = patternedBytes(1200000, 11), held = patternedBytes(1500000, 11);
    ASSERT_TRUE(nginx_.put("shrunk.mp4", served));
    const std::string partial = NSStringVideo::downloadingDirectory() + "/shrunk.mp4";
    ASSERT_TRUE(pf::FileManager::createFileAtPath(partial, std::vector<std::uint8_t>(held.begin(), held.end())));
    VideoEnd end;
    auto task = videoTask(nginx_.url("files", "shrunk.mp4"), end, static_cast<std::int64_t>(held.size()));
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
    EXPECT_FALSE(end.error) << *end.error;
    ASSERT_TRUE(pf::testing::runUntil(
        [&] { return pf::FileManager::fileExistsAtPath(NSStringVideo::downloadFinishDirectory() + "/shrunk.mp4"); }));
    EXPECT_TRUE(readFile(NSStringVideo::downloadFinishDirectory() + "/shrunk.mp4") == served);
}

TEST_F(NginxDownloadTest, CourseVideosThroughRedirectsCodingAndChunkedReplies) {
    const std::string bytes = patternedBytes(1500000, 10);
    struct Case {
        std::string location, name;
        bool gzipped;
        bool success;
    };
    const std::vector<Case> cases = {
        {"moved", "m.mp4", false, true},    // the same host on another port
        {"away", "a.mp4", false, false},    // a host files do not come from
        {"gzip", "g.mp4", true, false},     // coded whatever was asked
        {"chunked", "c.mp4", false, true},  // a whole chunked reply, the range ignored
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        ASSERT_TRUE(nginx_.put(c.name, bytes, c.gzipped));
        VideoEnd end;
        auto task = videoTask(nginx_.url(c.location, c.name), end);
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
        const std::string finished = NSStringVideo::downloadFinishDirectory() + "/" + c.name;
        if (c.success) {
            EXPECT_FALSE(end.error) << *end.error;
            ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(finished); }));
            EXPECT_TRUE(readFile(finished) == bytes);
        } else {
            EXPECT_TRUE(end.error);
            EXPECT_FALSE(pf::FileManager::fileExistsAtPath(finished));
        }
    }
}

// --- The streaming cache ------------------------------------------------------------

struct StreamWatch : RVVideoRequestTaskDelegate {
    int updates = 0;
    bool finished = false, cached = false;
    std::string error;
    std::function<void()> onFirstUpdate;
    void requestTaskDidUpdateCache() override {
        if (++updates == 1 && onFirstUpdate) onFirstUpdate();
    }
    void requestTaskDidFinishLoadingWithCache(bool c) override {
        finished = true;
        cached = c;
    }
    void requestTaskDidFailWithError(const std::string& e) override { error = e; }
};

TEST_F(NginxDownloadTest, AStreamOfAVideoReplacedMidwayIsNeverCachedMixed) {
    const std::string before = patternedBytes(900000, 11), after = patternedBytes(900000, 12);
    ASSERT_TRUE(nginx_.put("stream.mp4", before));
    auto watch = std::make_shared<StreamWatch>();
    watch->onFirstUpdate = [&] { ASSERT_TRUE(nginx_.put("stream.mp4", after)); };
    auto task = RVVideoRequestTask::create();
    std::string url = nginx_.url("files", "stream.mp4");
    task->requestURL = "streaming" + url.substr(4);
    task->delegate = watch;
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return watch->finished || !watch->error.empty(); }));
    const std::string cache = NSStringVideo::cacheFinishDirectory() + "/stream.mp4";
    if (watch->cached) {
        ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(cache); }));
        pf::testing::runFor(0.2);
        const std::string copy = readFile(cache);
        EXPECT_TRUE(copy == after || copy == before) << "the cached copy mixes both versions";
    }
    EXPECT_TRUE(readFile(RVVideoFileHandle::tempFilePath()) == after) << "the working file mixes both versions";
}

TEST_F(NginxDownloadTest, AStreamFollowsARedirectAndRefusesACodedBody) {
    const std::string bytes = patternedBytes(600000, 13);
    for (const std::string location : {"moved", "gzip", "away"}) {
        SCOPED_TRACE(location);
        ASSERT_TRUE(nginx_.put(location + ".mp4", bytes, location == "gzip"));
        auto watch = std::make_shared<StreamWatch>();
        auto task = RVVideoRequestTask::create();
        task->requestURL = "streaming" + nginx_.url(location, location + ".mp4").substr(4);
        task->delegate = watch;
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return watch->finished || !watch->error.empty(); }));
        if (location == "moved") {
            EXPECT_TRUE(watch->cached) << watch->error;
            EXPECT_TRUE(readFile(RVVideoFileHandle::tempFilePath()) == bytes);
        } else {
            EXPECT_FALSE(watch->error.empty());
            EXPECT_FALSE(watch->cached);
        }
    }
}

TEST_F(NginxDownloadTest, AStreamGoesOnAfterOneDroppedConnection) {
    pf::testing::VirtualClockScope clock;
    const std::string bytes = patternedBytes(900000, 14);
    ASSERT_TRUE(nginx_.put("drop.mp4", bytes));
    auto watch = std::make_shared<StreamWatch>();
    auto task = RVVideoRequestTask::create();
    task->requestURL = "streaming" + nginx_.url("slow", "drop.mp4").substr(4);
    task->delegate = watch;
    // The server dies in the middle of the second range and is back at once.
    std::thread dying;
    watch->onFirstUpdate = [&] {
        dying = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            nginx_.kill();
            nginx_.start();
        });
    };
    task->start();
    for (int i = 0; i < 400 && !watch->finished && watch->error.empty(); ++i) {
        pf::testing::runUntil([&] { return watch->finished || !watch->error.empty(); }, 0.05);
        pf::testing::runFor(0.1);
    }
    if (dying.joinable()) dying.join();
    ASSERT_TRUE(nginx_.running()) << nginx_.why();
    EXPECT_TRUE(watch->error.empty()) << watch->error;
    EXPECT_TRUE(watch->finished);
    EXPECT_TRUE(watch->cached);
    EXPECT_TRUE(readFile(RVVideoFileHandle::tempFilePath()) == bytes);

    // A server that stays away fails the stream after a few tries.
    auto gone = std::make_shared<StreamWatch>();
    auto second = RVVideoRequestTask::create();
    second->requestURL = "streaming" + nginx_.url("files", "drop.mp4").substr(4);
    second->delegate = gone;
    nginx_.stop();
    second->start();
    for (int i = 0; i < 100 && gone->error.empty(); ++i) {
        pf::testing::runUntil([&] { return !gone->error.empty(); }, 0.05);
        pf::testing::runFor(0.5);
    }
    EXPECT_FALSE(gone->error.empty());
    EXPECT_TRUE(second->refused());
}

// A loopback port whose every connection is taken and closed at once, unanswered.
class DroppingPort {
public:
    DroppingPort() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t length = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &length);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int fd = ::accept(listener_, nullptr, nullptr);
                if (fd < 0 || stopping_) {
                    if (fd >= 0) ::close(fd);
                    return;
                }
                ++accepted_;
                char buffer[4096];
                (void)::recv(fd, buffer, sizeof buffer, 0);
                ::close(fd);
            }
        });
    }
    ~DroppingPort() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string url(const std::string& name) const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/v/" + name;
    }
    int accepted() const { return accepted_; }

private:
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<int> accepted_{0};
    std::thread thread_;
};

struct CountingWatch : StreamWatch {
    int failures = 0;
    void requestTaskDidFailWithError(const std::string& e) override {
        ++failures;
        StreamWatch::requestTaskDidFailWithError(e);
    }
};

// A range dropped every time is asked again three times, then the stream fails once; a
// stream closed during a pause before the next try asks nothing more and tells nobody.
TEST_F(NginxDownloadTest, AStreamDroppedEveryTimeFailsOnceAndACloseStopsTheRetries) {
    pf::testing::VirtualClockScope clock;
    DroppingPort port;
    auto watch = std::make_shared<CountingWatch>();
    auto task = RVVideoRequestTask::create();
    task->requestURL = "streaming" + port.url("drop.mp4").substr(4);
    task->delegate = watch;
    task->start();
    for (int i = 0; i < 100 && watch->failures == 0; ++i) {
        pf::testing::runUntil([&] { return watch->failures > 0; }, 0.05);
        pf::testing::runFor(0.25);
    }
    pf::testing::runFor(5);
    EXPECT_EQ(watch->failures, 1);
    EXPECT_EQ(port.accepted(), 1 + RVVideoRequestTask::kRetries);
    EXPECT_TRUE(task->refused());

    auto closed = std::make_shared<CountingWatch>();
    auto second = RVVideoRequestTask::create();
    second->requestURL = "streaming" + port.url("closed.mp4").substr(4);
    second->delegate = closed;
    const int before = port.accepted();
    second->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return port.accepted() > before; }));
    pf::testing::runFor(0.1);
    second->setCancel(true);
    second.reset();
    pf::testing::runFor(5);
    EXPECT_EQ(port.accepted(), before + 1);
    EXPECT_EQ(closed->failures, 0);
}

}  // namespace
}  // namespace kvr::testing
