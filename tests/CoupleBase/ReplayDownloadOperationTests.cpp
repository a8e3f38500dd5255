// One replay file fetched into its lesson's folder: what the local copy and the
// server's answers make of a transfer.

#include <atomic>
#include <filesystem>
#include <thread>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/DbFixture.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileDownload/DownloadValidator.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/FileManager.h"
#include "ReplayFileServer.h"
#include "WholeBodyServer.h"

namespace kvr::testing {
namespace {

struct Ends {
    int calls = 0;
    bool success = false;
    std::string message;
    std::vector<std::pair<double, double>> progress;
};

class ReplayDownloadOperation : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        ASSERT_TRUE(server_.start());
        ReplayFileServer::admitAsMediaHost();
    }
    void TearDown() override {
        ReplayFileServer::dismissAsMediaHost();
        pf::Device::setFreeDiskBytes(std::nullopt);
        DbFixture::TearDown();
    }
    std::shared_ptr<PlaybackFileModel> record(const std::string& name, const std::string& lesson = "L1") {
        auto r = PlaybackFileModel::create();
        r->setCourseId(lesson);
        r->setFileName(name);
        r->setUrl(server_.url(name));
        return r;
    }
    // Runs the operation on a thread of its own, as its queue would.
    Ends run(const std::shared_ptr<PlaybackFileModel>& file) {
        Ends ends;
        auto op = KVRVideoDownloadOperation::downloadProgressCompletion(
            file, [&](double f, double b) { ends.progress.emplace_back(f, b); },
            [&](bool ok, const std::string& message) {
                ++ends.calls;
                ends.success = ok;
                ends.message = message;
            });
        std::thread worker([op] { op->start(); });
        worker.join();
        return ends;
    }
    std::string pathOf(const std::string& name, const std::string& lesson = "L1") {
        return PlaybackManagerBase::initPathWithCourseId(lesson)->getFullPathWithFileName(name);
    }
    std::string contents(const std::string& path) {
        auto bytes = pf::FileManager::contentsAtPath(path);
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<none>");
    }
    void writeLocal(const std::string& name, const std::string& bytes) {
        pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(pathOf(name)), true);
        ASSERT_TRUE(pf::FileManager::createFileAtPath(pathOf(name), std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }

    ReplayFileServer server_;
};

TEST_F(ReplayDownloadOperation, LocalCopiesAndServerAnswers) {
    const std::string body = patternedBytes(300000);
    struct Case {
        std::string name;
        std::string finalBefore, tempBefore;  // "" for none
        bool success;
        std::string message;
        int gets;
        std::string range;  // of the (last) GET; none from the start
        bool finalAfter;
    };
    const Case cases[] = {
        // Fetched whole into the temporary file and renamed.
        {"doodle_index", "", "", true, "", 1, "", true},
        // Already whole: no transfer at all.
        {"im_index", body, "", true, KVRVideoDownloadOperation::kAlreadyComplete, 0, "", true},
        // A whole temporary file of the server's version is only renamed.
        {"im_body", "", body, true, KVRVideoDownloadOperation::kAlreadyComplete, 0, "", true},
        // What an earlier transfer left of the server's version goes on from its end.
        {"doodle_body_1", "", body.substr(0, 1000), true, "", 1, "bytes=1000-", true},
        // A part of no known version (nothing kept beside it, or a server that names
        // none) is never joined: fetched again from the start.
        {"unkept_body", "", body.substr(0, 1000), true, "", 1, "", true},
        {"untagged_body", "", body.substr(0, 1000), true, "", 1, "", true},
        {"untagged_whole", "", body, true, "", 1, "", true},
        // Longer than the server's file: fetched again from the start.
        {"doodle_body_2", body + "xx", "", true, "", 1, "", true},
        // A cut final copy is no copy.
        {"doodle_body_3", body.substr(0, 5), "", true, "", 1, "", true},
        // More bytes than announced: refused, never renamed.
        {"bloated_a", "", "", false, KVRVideoDownloadOperation::kFailed, 1, "", false},
        // No answer to the size question: no length to trust, so nothing is fetched.
        {"nohead_a", "", "", false, KVRVideoDownloadOperation::kFailed, 0, "", false},
        {"missing_a", "", "", false, KVRVideoDownloadOperation::kFailed, 0, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.put(c.name, body);
        if (!c.finalBefore.empty()) writeLocal(c.name, c.finalBefore);
        if (!c.tempBefore.empty()) writeLocal("tmp_" + c.name, c.tempBefore);
        if (!c.tempBefore.empty() && c.name.rfind("unkept", 0) != 0) {
            // Kept beside it by the transfer that wrote it: the version it holds.
            pf::ResourceVersion kept;
            kept.etag = server_.tagOf(c.name);
            DownloadValidator::save(pathOf("tmp_" + c.name), kept);
        }
        Ends ends = run(record(c.name));
        EXPECT_EQ(ends.calls, 1);
        EXPECT_EQ(ends.success, c.success);
        EXPECT_EQ(ends.message, c.message);
        EXPECT_EQ(server_.getsOf(c.name), c.gets);
        const auto ranges = server_.rangesOf(c.name);
        if (c.gets && !ranges.empty()) EXPECT_EQ(ranges.back(), c.range);
        EXPECT_EQ(pf::FileManager::fileExistsAtPath(pathOf(c.name)), c.finalAfter);
        if (c.finalAfter) EXPECT_TRUE(contents(pathOf(c.name)) == body);
        if (c.success) EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("tmp_" + c.name)));
        if (!ends.progress.empty()) EXPECT_LE(ends.progress.back().first, 1.0);
    }
}

TEST_F(ReplayDownloadOperation, AnUnansweredSizeCheckKeepsTheLocalCopies) {
    const std::string body = patternedBytes(300000, 5);
    server_.put("nohead_part", body);
    server_.put("nohead_copy", body);
    writeLocal("tmp_nohead_part", body.substr(0, 1000));
    writeLocal("nohead_copy", body.substr(0, 10));
    for (const char* name : {"nohead_part", "nohead_copy"}) {
        SCOPED_TRACE(name);
        Ends ends = run(record(name));
        EXPECT_EQ(ends.calls, 1);
        EXPECT_FALSE(ends.success);
        EXPECT_EQ(server_.getsOf(name), 0);
    }
    // What an earlier transfer left to resume from, and a local copy, are untouched.
    EXPECT_EQ(contents(pathOf("tmp_nohead_part")), body.substr(0, 1000));
    EXPECT_EQ(contents(pathOf("nohead_copy")), body.substr(0, 10));
}

TEST_F(ReplayDownloadOperation, ACutTransferIsNotCountedAndResumesWithARange) {
    const std::string body = patternedBytes(200001, 3);
    server_.put("cut_voice.aac", body);
    Ends first = run(record("cut_voice.aac"));
    EXPECT_FALSE(first.success);
    EXPECT_EQ(first.message, KVRVideoDownloadOperation::kWrongSize);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("cut_voice.aac")));
    EXPECT_EQ(pf::FileManager::fileSizeAtPath(pathOf("tmp_cut_voice.aac")), body.size() / 2);

    Ends second = run(record("cut_voice.aac"));
    EXPECT_TRUE(second.success);
    EXPECT_EQ(server_.rangesOf("cut_voice.aac").back(), "bytes=" + std::to_string(body.size() / 2) + "-");
    EXPECT_TRUE(contents(pathOf("cut_voice.aac")) == body);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("tmp_cut_voice.aac")));
}

TEST_F(ReplayDownloadOperation, AFullDiskEndsClearlyAndLeavesNothingHalfWritten) {
    const std::string body = patternedBytes(100000, 5);
    server_.put("ver", body);
    writeLocal("tmp_ver", body.substr(0, 10));
    pf::Device::setFreeDiskBytes(1000);
    Ends ends = run(record("ver"));
    EXPECT_FALSE(ends.success);
    EXPECT_EQ(ends.message, KVRVideoDownloadOperation::kDiskFull);
    EXPECT_EQ(server_.getsOf("ver"), 0);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("ver")));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("tmp_ver")));
}

TEST_F(ReplayDownloadOperation, NamesFromTheServerStayInTheLessonFolder) {
    server_.put("ver", "1234");
    for (const auto& [lesson, name] : std::vector<std::pair<std::string, std::string>>{
             {"L1", "../../escape"}, {"L1", "a/b"}, {"..", "ver"}, {"../L2", "ver"}, {"", "ver"}, {"L1", ""}}) {
        auto r = record("ver", lesson);
        r->setFileName(name);
        Ends ends = run(r);
        EXPECT_FALSE(ends.success) << lesson << "/" << name;
        EXPECT_EQ(ends.message, KVRVideoDownloadOperation::kFailed);
    }
    EXPECT_EQ(server_.getsOf("ver"), 0);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(documents_ + "/escape"));
    // Only web addresses are fetched.
    auto local = record("im_body");
    local->setUrl("file:///etc/passwd");
    EXPECT_FALSE(run(local).success);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("im_body")));
}

// Links and directories under a file's names in the lesson folder: the transfer writes
// nothing through them and fetches the file whole into a plain file of its own.
TEST_F(ReplayDownloadOperation, LinksAndDirectoriesInTheFolderAreNotCopies) {
    const std::string body = patternedBytes(5000, 9);
    const std::string outside = documents_ + "/outside";
    ASSERT_TRUE(pf::FileManager::createFileAtPath(outside, std::vector<std::uint8_t>(body.begin(), body.begin() + 100)));
    struct Case {
        std::string name, linked;
    };
    for (const Case& c : std::vector<Case>{{"im_body", "tmp_im_body"}, {"im_index", "im_index"}}) {
        SCOPED_TRACE(c.linked);
        server_.put(c.name, body);
        pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(pathOf(c.linked)), true);
        std::error_code ec;
        std::filesystem::create_symlink(outside, pathOf(c.linked), ec);
        ASSERT_FALSE(ec);
        Ends ends = run(record(c.name));
        EXPECT_TRUE(ends.success) << ends.message;
        EXPECT_TRUE(contents(pathOf(c.name)) == body);
        EXPECT_FALSE(std::filesystem::is_symlink(pathOf(c.name)));
        EXPECT_EQ(server_.rangesOf(c.name).back(), "") << "fetched whole";
    }
    EXPECT_EQ(pf::FileManager::fileSizeAtPath(outside), 100u);
    server_.put("ver", "1234");
    ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pathOf("tmp_ver") + "/inner", true));
    Ends ends = run(record("ver"));
    EXPECT_TRUE(ends.success) << ends.message;
    EXPECT_EQ(contents(pathOf("ver")), "1234");
}

TEST_F(ReplayDownloadOperation, CancelledBeforeStartReportsNothingAndAsksNothing) {
    server_.put("doodle_index", "abc");
    int calls = 0;
    auto op = KVRVideoDownloadOperation::downloadProgressCompletion(record("doodle_index"), nullptr,
                                                                    [&](bool, const std::string&) { ++calls; });
    op->cancleDownload();
    op->start();
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(server_.getsOf("doodle_index"), 0);
}

TEST_F(ReplayDownloadOperation, CancelledWhileRunningEndsWithoutReport) {
    server_.put("gate_body", patternedBytes(5000));
    std::atomic<int> calls{0};
    auto op = KVRVideoDownloadOperation::downloadProgressCompletion(record("gate_body"), nullptr,
                                                                    [&](bool, const std::string&) { ++calls; });
    std::thread worker([op] { op->start(); });
    ASSERT_TRUE(pf::testing::runUntil([&] { return server_.waitingAtGate() == 1; }));
    op->cancleDownload();
    worker.join();
    server_.openGate();
    EXPECT_TRUE(op->isFinished());
    EXPECT_EQ(calls.load(), 0);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf("gate_body")));
}

// A resumed transfer whose server ignores the Range (200 with the whole file) or answers
// it with another part than asked (206 from 0): the lesson's file ends whole or not at
// all, and no later try takes a wrongly joined file as complete.
TEST_F(ReplayDownloadOperation, ARangeIgnoredOrAnsweredWronglyNeverJoinsAWrongFile) {
    const std::string body = patternedBytes(40000, 11);
    const std::string head = "HTTP/1.1 200 OK\r\nETag: \"w1\"\r\nContent-Length: " + std::to_string(body.size()) +
                             "\r\nConnection: close\r\n\r\n";
    struct Case {
        const char* name;
        std::string ranged;  // the reply to a GET with a Range
        bool success;        // on the first try
    };
    const Case cases[] = {
        {"whole_body", head + body, true},
        {"shifted_body",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-" + std::to_string(body.size() - 1) + "/" +
             std::to_string(body.size()) + "\r\nContent-Length: " + std::to_string(body.size()) +
             "\r\nConnection: close\r\n\r\n" + body,
         false},
        {"short_range",
         "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 30000-39999/" + std::to_string(body.size()) +
             "\r\nContent-Length: 10000\r\nConnection: close\r\n\r\n" + body.substr(30000),
         false},
    };
    WholeBodyServer server;
    ASSERT_TRUE(server.start());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.script(c.name, [&](const std::string& range, int get) {
            if (get == 0) return head;  // HEAD
            return range.empty() ? head + body : c.ranged;
        });
        writeLocal(std::string("tmp_") + c.name, body.substr(0, 10000));
        pf::ResourceVersion kept;
        kept.etag = "\"w1\"";
        DownloadValidator::save(pathOf(std::string("tmp_") + c.name), kept);
        auto file = record(c.name);
        file->setUrl(server.url(c.name));
        Ends first = run(file);
        EXPECT_EQ(first.calls, 1);
        EXPECT_EQ(first.success, c.success) << first.message;
        if (first.success) EXPECT_TRUE(contents(pathOf(c.name)) == body);
        // However often it is tried again, a file said to be complete is the server's.
        for (int again = 0; again < 3; ++again) {
            Ends later = run(file);
            EXPECT_EQ(later.calls, 1);
            if (later.success) EXPECT_TRUE(contents(pathOf(c.name)) == body) << again;
            EXPECT_FALSE(pf::FileManager::fileExistsAtPath(pathOf(c.name)) && contents(pathOf(c.name)) != body);
        }
    }
}

}  // namespace
}  // namespace kvr::testing
