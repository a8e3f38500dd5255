// The recording upload queue over the real transfer and the sandbox's large-file service:
// one recording sent at a time, rows by status, pause and resume of the queue.

#include <gtest/gtest.h>

#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "QueueFixture.h"

namespace kvr {
namespace {

// Drives the shared FileUploadManager through real transfers. The usual path is that recording()
// writes a sample file and stores its row, upload() queues the row, and the test turns the run
// loop until a callback reports the end. The effects are then read from the row object, from the
// database and from uploadArray(). The queue is one shared object, so rows queued together wait
// for each other and finish in the order they came.
class RecordingQueueTest : public uploadtest::QueueFixture {
protected:
    std::shared_ptr<VideoUploadModel> recording(const std::string& courseId, std::int64_t size) {
        std::string relative = "video/10001/new/" + courseId + ".mp4";
        pf::FileManager::createDirectoryAtPath(documents_ + "/video/10001/new", true);
        // The id doubles as the number handed to the sample writer, so it has to start with
        // digits: "101" gives 101, while an id such as "CR7" makes std::stoul throw.
        uploadtest::writeSampleFile(documents_ + "/" + relative, size, std::uint32_t(std::stoul(courseId)));
        auto row = VideoUploadModel::initWithFilePath(relative);
        row->setCourseId(courseId);
        row->setFileTitle("课程" + courseId);
        // EXPECT rather than ASSERT, because ASSERT_* can only be used in a function returning
        // void.
        EXPECT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
        return row;
    }
    std::int64_t storedStatus(const std::string& courseId) {
        // Looks the row up again by course id, so a test sees what was stored and not just the
        // object it holds. The result is used unchecked, so the id must have been inserted before.
        return CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(courseId)->status();
    }

};

TEST_F(RecordingQueueTest, ThreeRecordingsGoOneAfterAnother) {
    auto& queue = FileUploadManager::shareFileUploadManager();
    std::vector<std::shared_ptr<VideoUploadModel>> rows = {recording("101", 3000000), recording("102", 2500000),
                                                           recording("103", 100000)};
    std::vector<std::string> finished;
    for (auto& row : rows) {
        // The id is copied into the callback, while finished is held by reference and must outlive
        // the transfers; the wait below sees to that.
        queue.upload(row, nullptr,
                     [&finished, id = row->courseId()](const std::optional<ZNUploadError>& error, const std::string&,
                                                       std::int64_t) {
                         EXPECT_FALSE(error);
                         finished.push_back(id);
                     });
    }
    // No run loop has turned yet, so upload() itself moves the first row to sending and leaves the
    // others waiting.
    EXPECT_EQ(storedStatus("101"), kVideoUploadSending);
    EXPECT_EQ(storedStatus("102"), kVideoUploadWaiting);
    EXPECT_EQ(storedStatus("103"), kVideoUploadWaiting);
    EXPECT_EQ(queue.uploadArray().size(), 3u);
    // Queueing a lesson again only takes its callbacks.
    queue.upload(rows[0], nullptr, [&finished](const std::optional<ZNUploadError>&, const std::string&, std::int64_t) {
        // Pushes the same id as the callback it replaces. If both were kept, "101" would appear
        // twice in the final list.
        finished.push_back("101");
    });
    EXPECT_EQ(queue.uploadArray().size(), 3u);
    // This row is in the database but was never queued, and 4 is the answer for that.
    EXPECT_EQ(queue.getUploadType(recording("199", 10)), 4);

    ASSERT_TRUE(pf::testing::runUntil([&] { return finished.size() == 3; }, 60 * pf::testing::waitScale()));
    EXPECT_EQ(finished, (std::vector<std::string>{"101", "102", "103"}));
    for (auto& row : rows) {
        // Sent; the app server report is a later step (none runs here).
        EXPECT_GE(row->status(), kVideoUploadDone);
        EXPECT_GT(row->fileId(), 0);
        // The path began under /new/. After sending, the file lies under /old/ and the row's path
        // has followed it, as the next check confirms.
        EXPECT_NE(row->filePath().find("/old/"), std::string::npos);
        EXPECT_TRUE(pf::FileManager::fileExistsAtPath(documents_ + "/" + row->filePath()));
    }
    EXPECT_TRUE(queue.uploadArray().empty());
}

TEST_F(RecordingQueueTest, PausingTheQueueKeepsTheRowsAndResumeFinishesTheFile) {
    auto& queue = FileUploadManager::shareFileUploadManager();
    auto row = recording("201", 6000000);
    bool done = false;
    double lastProgress = 0;
    queue.upload(row, [&](double p, double) { lastProgress = p; },
                 [&](const std::optional<ZNUploadError>& error, const std::string&, std::int64_t) {
                     EXPECT_FALSE(error);
                     done = true;
                 });
    // Stopping past a fifth of 6000000 bytes makes sure there is a sent part to keep and a rest to
    // send.
    ASSERT_TRUE(pf::testing::runUntil([&] { return lastProgress > 0.2; }, 30 * pf::testing::waitScale()));
    queue.stopAllRequest();
    EXPECT_EQ(row->status(), kVideoUploadWaiting);
    EXPECT_GT(row->uploadSize(), 0);
    EXPECT_LT(row->uploadSize(), row->fileSize());
    EXPECT_FALSE(queue.hasUploading());
    // Gives a late callback time to arrive: a pause must not count as an end.
    pf::testing::runFor(0.2);
    EXPECT_FALSE(done);

    queue.resume(row, [&](double p, double) { lastProgress = p; },
                 [&](const std::optional<ZNUploadError>& error, const std::string&, std::int64_t) {
                     EXPECT_FALSE(error);
                     done = true;
                 });
    EXPECT_EQ(storedStatus("201"), kVideoUploadSending);
    ASSERT_TRUE(pf::testing::runUntil([&] { return done; }, 30 * pf::testing::waitScale()));
    ZNFileManager files;
    // The path is taken from the row only now, since a finished file has moved to another folder.
    auto state = service->fileState(files.getFileFID(documents_ + "/" + row->filePath()));
    ASSERT_TRUE(state);
    // Zero shows that the resumed upload sent only what the service did not hold yet.
    EXPECT_EQ(state->duplicateBytes, 0);
    EXPECT_EQ(uploadtest::readWholeFile(state->storedPath), uploadtest::readWholeFile(documents_ + "/" + row->filePath()));
}

TEST_F(RecordingQueueTest, AFailedTransferLeavesTheRowWaitingWithTheReason) {
    auto& queue = FileUploadManager::shareFileUploadManager();
    // The limit is a third of the file's 3000000 bytes, so the transfer cannot complete.
    service->setStorageLimit(1000000);
    auto row = recording("301", 3000000);
    std::optional<ZNUploadError> failure;
    bool ended = false;
    queue.upload(row, nullptr, [&](const std::optional<ZNUploadError>& error, const std::string&, std::int64_t) {
        failure = error;
        ended = true;
    });
    ASSERT_TRUE(pf::testing::runUntil([&] { return ended; }, 30 * pf::testing::waitScale()));
    ASSERT_TRUE(failure);
    // The row goes back to waiting, the same status a pause leaves, so the status alone does not
    // tell a failure; failureText() holds the reason by course id.
    EXPECT_EQ(storedStatus("301"), kVideoUploadWaiting);
    EXPECT_EQ(queue.failureText("301"), "磁盘空间不足");
    EXPECT_TRUE(queue.uploadArray().empty());
}

TEST_F(RecordingQueueTest, AMissingFileIsNotQueued) {
    auto& queue = FileUploadManager::shareFileUploadManager();
    auto row = VideoUploadModel::initWithFilePath(std::string("video/10001/new/none.mp4"));
    row->setCourseId("401");
    // Without callbacks, the array is what shows that the row was turned away.
    queue.upload(row, nullptr, nullptr);
    EXPECT_TRUE(queue.uploadArray().empty());
    // Stopping with nothing queued must leave the queue as it was.
    queue.stopUpload();
    EXPECT_TRUE(queue.uploadArray().empty());
}

}  // namespace
}  // namespace kvr
