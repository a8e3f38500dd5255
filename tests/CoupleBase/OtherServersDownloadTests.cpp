// The downloaders against Apache 2.4 and lighttpd 1.4 (Debian's packages), each started
// once for the suite: Apache tags a file changed within the second weakly, and neither
// names the length in a 416. A file replaced on the server is never joined to the start of
// the other version, whatever its tag; a video already whole on disk finishes. Over TLS
// (Apache, with a certificate signed by a CA of the test's own): a certificate the client
// does not trust is refused and nothing is stored; a picture whose address redirects is
// shown, and its address is not marked failed.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/DbFixture.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileDownload/FileDownloadTask.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "CoupleBase/Views/VideoPlayer/NSStringVideo.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoFileHandle.h"
#include "CoupleBase/Views/VideoPlayer/RVVideoRequestTask.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Testing/ApacheServer.h"
#include "Platform/Testing/LighttpdServer.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ImageDownloader.h"
#include "ReplayFileServer.h"

namespace kvr::testing {
namespace {

std::string readServedFile(const std::string& path) {
    return testing::fileBytes(path, "<none>");
}

// Started once for the suite: a start costs a fork and, for Apache, its certificates.
struct OtherServerProcesses {
    pf::testing::ApacheServer apache;
    pf::testing::LighttpdServer lighttpd;
    // The results of the two starts are kept instead of asserted on the spot, so a lighttpd that
    // does not start fails the cases that use it and leaves the Apache ones to run.
    bool apacheUp = false, lighttpdUp = false;
};
// Null whenever no suite is using the servers. gtest runs the static set-up and tear-down below
// once for each suite derived from the fixture, so the pair is started for one suite, deleted
// after its last test and started anew for the next.
OtherServerProcesses* gOtherServers = nullptr;

class OtherServerFixture : public DbFixture {
public:
    static void SetUpTestSuite() {
        if (gOtherServers) return;
        gOtherServers = new OtherServerProcesses();
        gOtherServers->apacheUp = gOtherServers->apache.start();
        gOtherServers->lighttpdUp = gOtherServers->lighttpd.start();
    }
    static void TearDownTestSuite() {
        delete gOtherServers;
        // Without this the guard in SetUpTestSuite would see a dangling pointer in the next suite
        // and skip the start.
        gOtherServers = nullptr;
    }

protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("20001", 4);
        ReplayFileServer::admitAsMediaHost();
    }
    void TearDown() override {
        // The CA file is a setting of the shared client and outlives the test that made it. It is
        // replaced here so that one test's trust does not reach the next: the refusal test needs a
        // client that does not yet know the CA.
        pf::HttpClient::shared()->setTrustedCaFile("");
        ReplayFileServer::dismissAsMediaHost();
        // Gives callbacks still queued a moment to run before DbFixture takes the database away.
        pf::testing::runFor(0.1);
        DbFixture::TearDown();
    }

    // Uses the course id that runReplay puts in its record, so this is where the operation stores
    // the file; with "tmp_" before the name it is the partial file.
    std::string replayPath(const std::string& name) {
        return PlaybackManagerBase::initPathWithCourseId("L1")->getFullPathWithFileName(name);
    }
    struct ReplayEnd {
        int calls = 0;
        bool success = false;
        std::string message;
    };
    // The operation on a thread of its own, as its queue runs it; `during` runs here meanwhile.
    ReplayEnd runReplay(const std::string& name, const std::string& url, const std::function<void()>& during = {}) {
        auto record = PlaybackFileModel::create();
        record->setCourseId("L1");
        record->setFileName(name);
        record->setUrl(url);
        auto end = std::make_shared<ReplayEnd>();
        auto op = KVRVideoDownloadOperation::downloadProgressCompletion(
            record, nullptr, [end](bool ok, const std::string& message) {
                ++end->calls;
                end->success = ok;
                end->message = message;
            });
        std::thread worker([op] { op->start(); });
        if (during) during();
        worker.join();
        return *end;
    }

    // The handlers below hold this by reference, so it must outlive the task; the tests declare it
    // before the task, which makes it the later of the two to be destroyed.
    struct VideoEnd {
        int ends = 0;
        int progress = 0;
        std::optional<std::string> name, error;
        // Read at each progress call and not copied into the handler, so a test can set it after
        // the task is made and clear it again before a resume.
        std::function<void()> onProgress;
    };
    // `offset` is the number of bytes already on disk from an earlier run; 0 begins a fresh
    // download.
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
    // Passes a new completion handler that writes to the same `end`, so a test waits on end.ends
    // in the same way after a pause as before it.
    void resume(const std::shared_ptr<FileDownloadTask>& task, VideoEnd& end) {
        task->resumeTaskDidReceiveResponseProgressSpeedCompletionHandler(
            nullptr, nullptr, nullptr, [&end](const std::optional<std::string>& n, const std::optional<std::string>& e) {
                ++end.ends;
                end.name = n;
                end.error = e;
            });
    }
    // The finished file may appear after the completion handler has run, so this waits for it, and
    // a little longer, before reading. The result of the wait is not checked here: a file that
    // never comes makes the caller's comparison of bytes fail.
    std::string finishedVideo(const std::string& name) {
        const std::string path = NSStringVideo::downloadFinishDirectory() + "/" + name;
        pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(path); });
        pf::testing::runFor(0.1);
        return readServedFile(path);
    }
};

class OtherServerTest : public OtherServerFixture, public ::testing::WithParamInterface<std::string> {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no case runs against a server
    // that is not up, and the server's own reason is printed.
    void SetUp() override {
        OtherServerFixture::SetUp();
        if (GetParam() == "apache") ASSERT_TRUE(gOtherServers->apacheUp) << gOtherServers->apache.why();
        else ASSERT_TRUE(gOtherServers->lighttpdUp) << gOtherServers->lighttpd.why();
    }
    // Returned as the common base, so each case is written once and puts, addresses, kills and
    // restarts either server through the same calls.
    pf::testing::FileServerProcess& server() {
        if (GetParam() == "apache") return gOtherServers->apache;
        return gOtherServers->lighttpd;
    }
    // A name of this server's own, so the two servers' cases never share a file.
    std::string named(const std::string& name) { return GetParam() + "-" + name; }
};

// Each file is put with the time of now, so Apache tags it weakly: no If-Range may carry the
// tag, and the client compares it instead.
TEST_P(OtherServerTest, AFileReplacedByOneOfTheSameSizeIsNeverJoinedToItsOldStart) {
    {
        SCOPED_TRACE("course video paused and resumed");
        const std::string name = named("lesson.mp4");
        // The same length with another seed: no length in a response can tell the two versions
        // apart, and any join of them differs from `after`.
        const std::string before = patternedBytes(2500000, 21), after = patternedBytes(2500000, 22);
        ASSERT_TRUE(server().put(name, before, false, true));
        VideoEnd end;
        auto task = videoTask(server().url("files", name), end);
        // Suspending from inside the first progress call stops the task after one block, which the
        // check of downLoadLength below confirms. The check that end.ends is still 0 rules out a
        // task that finished or failed instead of pausing.
        end.onProgress = [&] { task->suspend(); };
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return end.progress > 0 || end.ends > 0; }));
        ASSERT_EQ(end.ends, 0) << end.error.value_or("");
        ASSERT_EQ(task->downLoadLength(), FileDownloadTask::kBlockBytes);
        // Cleared before the resume; otherwise the hook could suspend the task a second time and
        // the wait for its end would run out.
        end.onProgress = nullptr;
        ASSERT_TRUE(server().put(name, after, false, true));
        resume(task, end);
        ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
        // gtest evaluates the streamed message only when the expectation fails, which here means
        // that the error holds a value, so an empty optional is not dereferenced.
        EXPECT_FALSE(end.error) << *end.error;
        EXPECT_TRUE(finishedVideo(name) == after) << "the finished video mixes both versions";
    }
    {
        SCOPED_TRACE("replay file cut and fetched again");
        const std::string name = named("board.dat");
        const std::string before = patternedBytes(1000000, 23), after = patternedBytes(1000000, 24);
        ASSERT_TRUE(server().put(name, before, false, true));
        const std::string temp = replayPath("tmp_" + name);
        // The loop polls for 4000 steps of 5 ms, at least 20 seconds, until the partial file holds
        // 306990 bytes, and then kills the server. The kill breaks the transfer, so the worker
        // returns with a failure and runReplay can join it.
        auto cut = runReplay(name, server().url("slow", name), [&] {
            for (int i = 0; i < 4000 && pf::FileManager::fileSizeAtPath(temp) < 306990; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            server().kill();
        });
        ASSERT_FALSE(cut.success);
        // The cut has to leave a true partial file, from 306990 bytes up to less than the whole
        // 1000000. With nothing or everything on disk, the second run would have no old start to
        // join to.
        ASSERT_GE(pf::FileManager::fileSizeAtPath(temp), 306990u);
        ASSERT_LT(pf::FileManager::fileSizeAtPath(temp), before.size());
        // The new version is put while the server is down, so the first request after the restart
        // already meets it. The restart also serves the cases after this one, since the process is
        // shared by the suite.
        ASSERT_TRUE(server().put(name, after, false, true));
        ASSERT_TRUE(server().start()) << server().why();
        auto again = runReplay(name, server().url("files", name));
        EXPECT_TRUE(again.success) << again.message;
        EXPECT_TRUE(readServedFile(replayPath(name)) == after) << "the old start joined to the new rest";
    }
    {
        SCOPED_TRACE("stream replaced while it plays");
        struct Watch : RVVideoRequestTaskDelegate {
            int updates = 0;
            bool finished = false, cached = false;
            std::string error;
            std::function<void()> onFirstUpdate;
            void requestTaskDidUpdateCache() override {
                // Fires on the first update alone, so the file is swapped once, after some bytes
                // of the old version have arrived.
                if (++updates == 1 && onFirstUpdate) onFirstUpdate();
            }
            void requestTaskDidFinishLoadingWithCache(bool c) override {
                finished = true;
                cached = c;
            }
            void requestTaskDidFailWithError(const std::string& e) override { error = e; }
        };
        const std::string name = named("stream.mp4");
        const std::string before = patternedBytes(900000, 25), after = patternedBytes(900000, 26);
        ASSERT_TRUE(server().put(name, before, false, true));
        auto watch = std::make_shared<Watch>();
        // ASSERT_TRUE inside a lambda returns from the lambda, not from the test: a failed put is
        // recorded as a failure, but the body goes on to its wait.
        watch->onFirstUpdate = [&] { ASSERT_TRUE(server().put(name, after, false, true)); };
        auto task = RVVideoRequestTask::create();
        const std::string url = server().url("files", name);
        task->requestURL = "streaming" + url.substr(4);
        task->delegate = watch;
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return watch->finished || !watch->error.empty(); }));
        const std::string working = readServedFile(RVVideoFileHandle::tempFilePath());
        // The swap races the transfer, so a working file that is wholly old or wholly new is
        // accepted. A mixed one is accepted too, as long as the task does not report it as cached.
        if (working != after && working != before) EXPECT_FALSE(watch->cached) << "a mixed copy kept for offline play";
        if (watch->cached) {
            const std::string cache = NSStringVideo::cacheFinishDirectory() + "/" + name;
            ASSERT_TRUE(pf::testing::runUntil([&] { return pf::FileManager::fileExistsAtPath(cache); }));
            // The file can exist before its last byte is written, so the copy is given a little
            // more time before it is compared.
            pf::testing::runFor(0.2);
            const std::string copy = readServedFile(cache);
            EXPECT_TRUE(copy == after || copy == before) << "the cached copy mixes both versions";
        }
    }
}

// The app stopped after the last block was written and before the move: the list resumes
// from the partial file's size, and the server answers 416 naming no length.
TEST_P(OtherServerTest, AVideoWholeOnDiskFinishesOnA416WithoutALength) {
    struct Case {
        const char* name;
        std::size_t held, served;  // the partial file's bytes, the server's
    } cases[] = {
        {"whole.mp4", 1500000, 1500000},   // the same file: finished, nothing fetched again
        {"shorter.mp4", 1500000, 1200000},  // the server's is shorter now: fetched again
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = named(c.name);
        const std::string served = patternedBytes(c.served, 27), held = patternedBytes(c.held, 27);
        ASSERT_TRUE(server().put(name, served));
        const std::string partial = NSStringVideo::downloadingDirectory() + "/" + name;
        // Laid down before the task is made, in the place and under the name that the task uses
        // for its partial file.
        ASSERT_TRUE(pf::FileManager::createFileAtPath(partial, std::vector<std::uint8_t>(held.begin(), held.end())));
        VideoEnd end;
        // The offset equals the size held, 1500000. The last byte of "whole.mp4" is number 1499999
        // and that of "shorter.mp4" is 1199999, so a range starting at the offset lies past the
        // end of both and cannot be satisfied.
        auto task = videoTask(server().url("files", name), end, static_cast<std::int64_t>(held.size()));
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
        EXPECT_FALSE(end.error) << *end.error;
        // For "shorter.mp4" this fails if the 1500000 bytes held are simply moved into place: the
        // finished file must be the server's 1200000, and fileLength must follow it.
        EXPECT_TRUE(finishedVideo(name) == served);
        EXPECT_EQ(task->fileLength(), static_cast<std::int64_t>(c.served));
    }
}

// The last argument names each instance after its server, so a failure reads ".../apache" or
// ".../lighttpd" and not "/0" or "/1". gtest accepts only letters, digits and underscores in such
// a name.
INSTANTIATE_TEST_SUITE_P(Servers, OtherServerTest, ::testing::Values("apache", "lighttpd"),
                         [](const auto& info) { return info.param; });

class TlsServerTest : public OtherServerFixture {
protected:
    void SetUp() override {
        OtherServerFixture::SetUp();
        ASSERT_TRUE(gOtherServers->apacheUp) << gOtherServers->apache.why();
    }
    pf::testing::ApacheServer& apache() { return gOtherServers->apache; }
};

TEST_F(TlsServerTest, ACertificateOfAnUnknownCaIsRefusedAndNothingStored) {
    const std::string bytes = patternedBytes(300000, 28);
    ASSERT_TRUE(apache().put("tls.mp4", bytes));
    ASSERT_TRUE(apache().put("tls.dat", bytes));
    {
        VideoEnd end;
        auto task = videoTask(apache().tlsUrl("files", "tls.mp4"), end);
        task->start();
        ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
        EXPECT_TRUE(end.error);
        // The size is checked and not the existence: an empty partial file does no harm, while one
        // stored byte would have come from a server that was not trusted.
        EXPECT_EQ(pf::FileManager::fileSizeAtPath(NSStringVideo::downloadingDirectory() + "/tls.mp4"), 0u);
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(NSStringVideo::downloadFinishDirectory() + "/tls.mp4"));
        // Ends the refused task before another is made below for the same file name.
        task->cancel();
        auto replay = runReplay("tls.dat", apache().tlsUrl("files", "tls.dat"));
        EXPECT_FALSE(replay.success);
        EXPECT_FALSE(pf::FileManager::fileExistsAtPath(replayPath("tls.dat")));
        EXPECT_EQ(pf::FileManager::fileSizeAtPath(replayPath("tmp_tls.dat")), 0u);
    }
    // Trusted through the client's setting, the same addresses download whole.
    pf::HttpClient::shared()->setTrustedCaFile(apache().caFile());
    VideoEnd end;
    auto task = videoTask(apache().tlsUrl("files", "tls.mp4"), end);
    task->start();
    ASSERT_TRUE(pf::testing::runUntil([&] { return end.ends > 0; }));
    EXPECT_FALSE(end.error) << *end.error;
    EXPECT_TRUE(finishedVideo("tls.mp4") == bytes);
    auto replay = runReplay("tls.dat", apache().tlsUrl("files", "tls.dat"));
    EXPECT_TRUE(replay.success) << replay.message;
    EXPECT_TRUE(readServedFile(replayPath("tls.dat")) == bytes);
}

TEST_F(TlsServerTest, APictureWhoseAddressRedirectsIsShownAndNotMarkedFailed) {
    pf::HttpClient::shared()->setTrustedCaFile(apache().caFile());
    ui::Bitmap bitmap;
    bitmap.width = bitmap.height = 8;
    // 64 is the width times the height, 8 by 8; the three must change together.
    bitmap.pixels.assign(64, 0xFFFF0000u);
    auto picture = ui::Image::imageWithBitmap(std::move(bitmap));
    ASSERT_TRUE(picture);
    const auto png = picture->pngData();
    ASSERT_TRUE(apache().put("face.png", std::string(png.begin(), png.end())));
    auto& downloader = ui::ImageDownloader::sharedDownloader();
    const std::string url = apache().tlsUrl("moved", "face.png");
    // Each attempt has a query of its own, "?n=0" and then "?n=1", so the second is a new address,
    // and hasFailedURL is asked about exactly the one just requested.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        std::shared_ptr<ui::Image> shown;
        std::string error = "none";
        bool done = false;
        downloader.downloadImageWithURLOptionsProgressCompleted(
            url + "?n=" + std::to_string(attempt), 0, nullptr,
            [&](const std::shared_ptr<ui::Image>& image, const std::string& e, ui::ImageCacheType, bool, const std::string&) {
                shown = image;
                error = e;
                done = true;
            });
        // The completion block writes to locals of this loop pass by reference, so the pass must
        // not end before it has been called.
        ASSERT_TRUE(pf::testing::runUntil([&] { return done; }));
        EXPECT_TRUE(shown) << error;
        EXPECT_FALSE(downloader.hasFailedURL(url + "?n=" + std::to_string(attempt)));
    }
}

}  // namespace
}  // namespace kvr::testing
