/*
 * Sends files through ZNUploadRequest to a large-file service running inside the test, and checks
 * both what arrives and how the upload ends. The fixture starts a service on a fresh folder and
 * points the shared configuration at it; start() begins an upload and gathers its callbacks in an
 * UploadOutcome. A test then waits for the end, disturbing the transfer on the way where that is
 * its subject, by a pause, a restart, a corrupted block or a deleted source. Good endings are
 * compared with the source byte for byte, failures by their message.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Testing/Testing.h"
#include "UploadTestSupport.h"

namespace kvr {
namespace {

using uploadtest::UploadOutcome;

// The folder path is kept beside the service, so a test can drop the service and open another on
// the same data.
class BlockUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = pf::testing::freshDirectory("large-file-service");
        service = sandbox::LargeFileService::create(storage);
        // A fatal failure in SetUp() also keeps the test body from running, so no test starts
        // without its service.
        ASSERT_TRUE(service->start());
        // Comes after start(), once the service is up, and before any request is made.
        uploadtest::useService(*service);
        dir = pf::testing::freshDirectory("upload-sources");
    }
    // Stops whichever service the pointer holds by then; the restart test puts a second one in it.
    void TearDown() override { service->stop(); }

    std::shared_ptr<ZNUploadRequest> start(const std::string& path, UploadOutcome& outcome,
                                           std::function<void(double)> onProgress = nullptr) {
        // The callbacks write into the caller's outcome, which must live until the upload has
        // ended. The returned request may be dropped, as several tests do, and the upload still
        // reaches its end.
        auto request = ZNUploadRequest::requestWithSourcePath(path);
        request->testEnvironment = true;
        request->uploadWithParameters(
            uploadtest::businessFields(),
            [&outcome, onProgress](const std::string&, double progress, double) {
                ++outcome.progressReports;
                outcome.lastProgress = progress;
                // Runs inside the progress callback, so a test can pause the upload or stop the
                // service at a chosen point of the transfer.
                if (onProgress) onProgress(progress);
            },
            [&outcome](const std::optional<ZNUploadError>& error, const std::optional<std::string>& url,
                       std::int64_t id, const std::string&) {
                outcome.ended = true;
                outcome.error = error;
                // A missing address becomes an empty string.
                outcome.fileUrl = url.value_or("");
                outcome.fileId = id;
            });
        return request;
    }

    bool waitEnd(UploadOutcome& outcome) {
        return pf::testing::runUntil([&] { return outcome.ended; }, 30 * pf::testing::waitScale());
    }

    // The stored file is the source, byte for byte, and nothing the service held came twice.
    void expectStored(const std::string& path, const std::string& data, const UploadOutcome& outcome) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(outcome.ended);
        ASSERT_FALSE(outcome.error) << outcome.error->message;
        EXPECT_GT(outcome.fileId, 0);
        // The service looks files up by fid, which is worked out here from the source path, so the
        // request itself is not needed.
        ZNFileManager files;
        auto state = service->fileState(files.getFileFID(path));
        ASSERT_TRUE(state);
        EXPECT_TRUE(state->complete);
        EXPECT_EQ(state->storedId, outcome.fileId);
        // Counts bytes the service already held when they came again, so it stays 0 after a proper
        // resume.
        EXPECT_EQ(state->duplicateBytes, 0);
        EXPECT_EQ(uploadtest::readWholeFile(state->storedPath), data);
        EXPECT_NE(outcome.fileUrl.find(std::to_string(outcome.fileId)), std::string::npos);
    }

    std::string storage, dir;
    std::shared_ptr<sandbox::LargeFileService> service;
};

TEST_F(BlockUploadTest, FilesOfEveryLayoutArriveWhole) {
    // The sizes cover a file shorter than a block, exactly one block of 2097152, exactly two, and
    // two plus a rest: 5000000 - 4194304 = 805696.
    for (std::int64_t size : {std::int64_t(3), std::int64_t(2097152), std::int64_t(4194304), std::int64_t(5000000)}) {
        std::string path = dir + "/s" + std::to_string(size) + ".mp4";
        std::string data = uploadtest::writeSampleFile(path, size, std::uint32_t(size));
        UploadOutcome outcome;
        auto request = start(path, outcome);
        ASSERT_TRUE(waitEnd(outcome)) << size;
        expectStored(path, data, outcome);
        EXPECT_EQ(request->getStatus(), ZNUploadRequest::kStateFinished);
        EXPECT_DOUBLE_EQ(outcome.lastProgress, 1.0) << size;
        // Received equals the file size, so nothing was padded or sent twice.
        EXPECT_EQ(service->fileState(request->fid())->bytesReceived, size) << size;
    }
}

TEST_F(BlockUploadTest, AFileTheServiceHoldsIsHandedOverWithoutABlock) {
    std::string path = dir + "/again.mp4";
    std::string data = uploadtest::writeSampleFile(path, 300000, 4);
    UploadOutcome first;
    start(path, first);
    ASSERT_TRUE(waitEnd(first));
    // Taken between the two uploads, so the comparison at the end measures the second one alone.
    std::int64_t before = service->bytesReceived();
    UploadOutcome second;
    auto request = start(path, second);
    ASSERT_TRUE(waitEnd(second));
    expectStored(path, data, second);
    EXPECT_EQ(second.fileId, first.fileId);
    // Without a block to send there is no progress to report, and the callback stays silent.
    EXPECT_EQ(second.progressReports, 0);
    EXPECT_EQ(service->bytesReceived(), before);
}

TEST_F(BlockUploadTest, AHandOverThatSaysItFailedIsAFailure) {
    // The blocks go to the service; the hand-over answers "not done", with a file all the same.
    auto handOver = pf::HttpServer::create();
    // Everything in this reply looks like success, the code, the message and the file with its id,
    // except result, which is false. That field alone must decide.
    handOver->post(ZNUploadAddresses::kCloudPath, [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
        res.status = 200;
        res.setBody(R"({"rtnCode":"0000000","msg":"成功","bizData":{"result":false,"des":"转存失败",)"
                    R"("file":{"fileUrl":"http://files.invalid/9.mp4","id":9}}})",
                    "application/json");
    });
    ASSERT_TRUE(handOver->start());
    // Only the hand-over address changes. File information and blocks still go to the fixture's
    // service, so the upload gets as far as this step.
    pf::Config::shared().setString("largeFile.UPLOAD_TO_CLOUD_URL_DEV", handOver->baseUrl());
    std::string path = dir + "/refused.mp4";
    uploadtest::writeSampleFile(path, 300000, 6);
    UploadOutcome outcome;
    auto request = start(path, outcome);
    ASSERT_TRUE(waitEnd(outcome));
    handOver->stop();
    // The configuration is shared, so the hand-over address is put back before an ASSERT can end
    // the test.
    uploadtest::useService(*service);
    ASSERT_TRUE(outcome.error) << "a refused hand-over was reported as stored";
    EXPECT_EQ(outcome.error->message, "请求上传金山失败，请重新上传");
    // The id from the refused reply must not reach the caller.
    EXPECT_NE(outcome.fileId, 9);
    EXPECT_NE(request->getStatus(), ZNUploadRequest::kStateFinished);
}

TEST_F(BlockUploadTest, ACorruptedBlockIsRefusedAndSentAgain) {
    std::string path = dir + "/corrupt.mp4";
    std::string data = uploadtest::writeSampleFile(path, 5000000, 5);
    // One bad block is enough to need a second attempt and few enough for that attempt to succeed.
    service->corruptNextBlocks(1);
    UploadOutcome outcome;
    auto request = start(path, outcome);
    ASSERT_TRUE(waitEnd(outcome));
    expectStored(path, data, outcome);
    auto state = service->fileState(request->fid());
    EXPECT_EQ(state->refusedBlocks, 1);
    // The refused block was a full one, so the service received 5000000 + 2097152 = 7097152 bytes.
    // These extra bytes do not count as duplicates, since a refused block is not held.
    EXPECT_EQ(state->bytesReceived, 5000000 + 2097152);
}

TEST_F(BlockUploadTest, ABlockAlwaysCorruptedEndsInAFailure) {
    std::string path = dir + "/always.mp4";
    uploadtest::writeSampleFile(path, 100000, 6);
    // Far more than the attempts the upload makes before giving up. The file is a single block of
    // 100000 bytes, which is why the message names block 0.
    service->corruptNextBlocks(1000);
    UploadOutcome outcome;
    start(path, outcome);
    ASSERT_TRUE(waitEnd(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message, "第0块多次上传失败");
    EXPECT_EQ(outcome.fileId, 0);
}

TEST_F(BlockUploadTest, AServerRestartMidUploadResumesFromWhatItKept) {
    std::string path = dir + "/restart.mp4";
    std::string data = uploadtest::writeSampleFile(path, 9000000, 8);
    UploadOutcome outcome;
    bool stopped = false;
    auto request = start(path, outcome, [&](double progress) {
        // The flag makes this happen once, although later reports would also pass 0.4. At that
        // point part of the 9000000 bytes is with the service and part is not.
        if (!stopped && progress > 0.4) {
            stopped = true;
            service->stop();
        }
    });
    ASSERT_TRUE(waitEnd(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_NE(outcome.error->code, 0);
    // A lost service leaves the request stopped, with its fid still usable for the lookup and the
    // resume below.
    EXPECT_EQ(request->getStatus(), ZNUploadRequest::kStateStopped);

    // A new service process on the same folder: it reads back what the first one kept.
    service = sandbox::LargeFileService::create(storage);
    ASSERT_TRUE(service->start());
    // Points the configuration at the new service before the upload is resumed.
    uploadtest::useService(*service);
    auto kept = service->fileState(request->fid());
    ASSERT_TRUE(kept);
    EXPECT_GT(kept->heldBytes, 0);
    EXPECT_LT(kept->heldBytes, 9000000);

    // Reset in place, because the callbacks from start() still refer to this variable; a new one
    // would never see the second ending.
    outcome = UploadOutcome{};
    request->resumeUploadWithLogOpen(false, true);
    // Resuming after a failure hands the work to a successor and the old request goes idle. A
    // paused request, in the next test, carries on by itself instead.
    EXPECT_EQ(request->getStatus(), ZNUploadRequest::kStateIdle);
    ASSERT_TRUE(request->successor());
    ASSERT_TRUE(waitEnd(outcome));
    expectStored(path, data, outcome);
    // Every byte reached the service once, across both of its processes.
    EXPECT_EQ(service->fileState(request->fid())->bytesReceived, 9000000);
}

TEST_F(BlockUploadTest, PauseStopsTheBlockAndResumeSendsOnlyTheRest) {
    std::string path = dir + "/pause.mp4";
    std::string data = uploadtest::writeSampleFile(path, 7000000, 11);
    UploadOutcome outcome;
    // Declared before start() so that the progress callback can reach it by reference; it is null
    // until start() returns.
    std::shared_ptr<ZNUploadRequest> request;
    bool paused = false;
    request = start(path, outcome, [&](double progress) {
        if (!paused && progress > 0.2) {
            paused = true;
            request->pauseUpload();
        }
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return paused; }, 30 * pf::testing::waitScale()));
    EXPECT_EQ(request->getStatus(), ZNUploadRequest::kStateStopped);
    // Leaves time for a stray end callback, since a pause must not report an ending.
    pf::testing::runFor(0.3);
    EXPECT_FALSE(outcome.ended);
    request->resumeUploadWithLogOpen(false, true);
    // The same request goes straight back to uploading and keeps the callbacks it was given at the
    // start.
    EXPECT_EQ(request->getStatus(), ZNUploadRequest::kStateUploading);
    ASSERT_TRUE(waitEnd(outcome));
    expectStored(path, data, outcome);
}

TEST_F(BlockUploadTest, AFullDiskEndsInAFailureThatSaysSo) {
    std::string path = dir + "/full.mp4";
    uploadtest::writeSampleFile(path, 5000000, 12);
    // There is room for one block of 2097152 bytes but not for two, so the disk fills in the
    // middle of the upload and not at its beginning.
    service->setStorageLimit(3000000);
    UploadOutcome outcome;
    start(path, outcome);
    ASSERT_TRUE(waitEnd(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message, "磁盘空间不足");
}

TEST_F(BlockUploadTest, ASourceDeletedMidUploadEndsInAFailureThatSaysSo) {
    std::string path = dir + "/deleted.mp4";
    uploadtest::writeSampleFile(path, 5000000, 13);
    UploadOutcome outcome;
    bool removed = false;
    start(path, outcome, [&](double) {
        if (!removed) {
            // The first report shows that the upload is under way. On POSIX systems a file opened
            // earlier stays readable after unlink, yet the upload is expected to notice that the
            // source is gone and say so.
            removed = true;
            ::unlink(path.c_str());
        }
    });
    ASSERT_TRUE(waitEnd(outcome));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->message, "上传的文件已被删除或改动，无法继续上传");
}

TEST_F(BlockUploadTest, AnEmptyOrMissingFileEndsAtOnce) {
    std::string path = dir + "/empty.mp4";
    uploadtest::writeSampleFile(path, 0, 1);
    // A file of zero bytes and a path with no file end the same way, with the same message.
    for (const std::string& p : {path, dir + "/none.mp4"}) {
        UploadOutcome outcome;
        start(p, outcome);
        ASSERT_TRUE(waitEnd(outcome));
        ASSERT_TRUE(outcome.error);
        EXPECT_EQ(outcome.error->message, "上传的文件不能为空!");
    }
    // Both are turned away before any data reaches the service.
    EXPECT_EQ(service->bytesReceived(), 0);
}

TEST_F(BlockUploadTest, TheLogTrailNamesTheFileAndGoesToTheCallback) {
    std::string path = dir + "/log.mp4";
    uploadtest::writeSampleFile(path, 1000, 14);
    std::vector<std::string> messages;
    auto request = ZNUploadRequest::requestWithSourcePath(path);
    request->testEnvironment = true;
    request->printUploadLog([&](const std::string& message, const std::string& fid) {
        messages.push_back(message);
        // The callback gets the fid with each message, and it is 32 characters long.
        EXPECT_EQ(fid.size(), 32u);
    });
    UploadOutcome outcome;
    std::string logPath;
    // Kept in a variable because the upload adds its own fields to this object, and they are read
    // back at the end.
    auto params = uploadtest::businessFields();
    request->uploadWithParameters(params, nullptr,
                                  [&](const std::optional<ZNUploadError>& error, const std::optional<std::string>&,
                                      std::int64_t, const std::string& path) {
                                      outcome.ended = true;
                                      outcome.error = error;
                                      // path is the callback's own parameter here, the log file's
                                      // path, and hides the source path of the same name.
                                      logPath = path;
                                  });
    ASSERT_TRUE(waitEnd(outcome));
    ASSERT_FALSE(outcome.error);
    ASSERT_FALSE(messages.empty());
    // rfind with position 0 can match only at the start, so a result of 0 means that the first
    // message begins with this text.
    EXPECT_EQ(messages.front().rfind("第一次访问服务器的请求参数是 ----> ", 0), 0u);
    // The log file is named after the fid, which ties it to the uploaded file.
    EXPECT_NE(logPath.find(request->fid() + ".txt"), std::string::npos);
    std::string trail = uploadtest::readWholeFile(logPath);
    EXPECT_NE(trail.find("第0块上传成功"), std::string::npos);
    EXPECT_NE(trail.find("请求上传金山云成功!"), std::string::npos);
    // Both fields come from the caller's own object after the run, so the upload wrote into it and
    // not into a private copy.
    EXPECT_EQ(params->value("fid"), request->fid());
    EXPECT_EQ(params->value("dirId"), "0");
    // The id of the stored file is also left in the user defaults, under this exact key.
    EXPECT_EQ(pf::UserDefaults::standardUserDefaults().integerForKey("fileid"), request->fileId());
}

}  // namespace
}  // namespace kvr
