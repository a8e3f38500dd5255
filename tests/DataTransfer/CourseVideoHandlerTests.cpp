// The recording rows of the teacher's classroom: made at class start, completed with the
// replay files' sizes at class end, and what reaches the server and the upload queues.

#include "BaseDatas/DbFixture.h"

#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Model/VideoUploadParam.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "DataTransfer/CourseVideoHandler.h"

namespace kvr::testing {
namespace {

// Swaps the handler's three outlets for recorders, so a test can check both the stored row and
// what was sent out. The callbacks capture the fixture and write to its members, so the handler
// must not call them once the fixture is gone.
class CourseVideoRows : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("10001", 1);
        CourseVideoHandler::Services services;
        services.commitVideoInfo = [this](const std::shared_ptr<VideoUploadParam>& p) {
            // Optional members that are unset print as "?", so "CR1004 || order 1 status 1" means
            // name, URL and id were all set, but to empty strings.
            commits_.push_back(p->courseId().value_or("") + " " + p->videoName().value_or("?") + "|" +
                               p->videoUrl().value_or("?") + "|" + p->videoId().value_or("?") + " order " +
                               std::to_string(p->videoOrder()) + " status " + std::to_string(p->status()));
        };
        services.uploadReplay = [this](const std::shared_ptr<VideoUploadModel>& row) { replays_.push_back(row); };
        services.uploadRecordingFile = [this](const std::shared_ptr<VideoUploadModel>& row) { files_.push_back(row); };
        handler_ = CourseVideoHandler::create(services);
    }
    // Looks the row up through the shared module, so assertions see what was stored; the result is
    // null when the course has no row.
    static std::shared_ptr<VideoUploadModel> row(const std::string& courseId) {
        return CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(courseId);
    }
    static std::vector<std::shared_ptr<PlaybackFileModel>> files(std::vector<std::int64_t> sizes) {
        std::vector<std::shared_ptr<PlaybackFileModel>> out;
        for (auto s : sizes) {
            auto f = PlaybackFileModel::create();
            f->setSize(s);
            out.push_back(f);
        }
        return out;
    }

    std::shared_ptr<CourseVideoHandler> handler_;
    std::vector<std::string> commits_;
    // These keep the row objects that were handed over, while commits_ holds text taken at the
    // moment of each call.
    std::vector<std::shared_ptr<VideoUploadModel>> replays_, files_;
};

TEST_F(CourseVideoRows, ClassStartMakesTheRowOnce) {
    handler_->insertVideoAndNameAndImage("CR1004", "二次函数", "https://img.test/p1_thumb.png");
    auto made = row("CR1004");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->fileTitle(), "二次函数");
    EXPECT_EQ(made->filePath(), "");
    EXPECT_EQ(made->duration(), 0);
    EXPECT_EQ(made->speed(), "0");
    EXPECT_EQ(made->fileUrl(), "");
    EXPECT_EQ(made->fileId(), 0);
    EXPECT_EQ(made->status(), 6);
    EXPECT_EQ(made->thumImagePath(), "https://img.test/p1_thumb.png");
    // The row starts with status 6 while the server is told 1: the two status values are set
    // separately and need not agree.
    EXPECT_EQ(commits_, (std::vector<std::string>{"CR1004 || order 1 status 1"}));

    // The class is started again (the teacher re-entered): the row and its status stay.
    made->setStatus(2);
    // The new status has to be written back, as the next class start looks for the existing row in
    // the database.
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(made));
    handler_->insertVideoAndNameAndImage("CR1004", "二次函数 (续)", "");
    EXPECT_EQ(row("CR1004")->status(), 2);
    EXPECT_EQ(row("CR1004")->fileTitle(), "二次函数");
    // Finding a row skips the server call as well as the insert, so the count stays at one.
    EXPECT_EQ(commits_.size(), 1u);
    // The handler remembers the latest lesson name even when the row keeps its old title.
    EXPECT_EQ(handler_->courseName(), "二次函数 (续)");

    // An empty or absent cover leaves the row without one.
    handler_->insertVideoAndNameAndImage("CR1005", "几何", "");
    handler_->insertVideoAndName("CR1006", "代数");
    EXPECT_EQ(row("CR1005")->thumImagePath(), "");
    EXPECT_EQ(row("CR1006")->thumImagePath(), "");
    EXPECT_EQ(handler_->courseId(), "CR1006");
}

TEST_F(CourseVideoRows, RegistrationReplacesTheRowAndKeepsTheRememberedLesson) {
    handler_->insertVideoAndName("CR1004", "二次函数");
    // Unlike a class start, this call overwrites an existing row and informs the server again,
    // hence two commits. It does not touch the lesson name the handler remembers.
    handler_->insertVideoAndNameAndStatusAndImage("CR1004", "重录", 4, "cover.png");
    EXPECT_EQ(row("CR1004")->status(), 4);
    EXPECT_EQ(row("CR1004")->fileTitle(), "重录");
    EXPECT_EQ(row("CR1004")->thumImagePath(), "cover.png");
    EXPECT_EQ(handler_->courseName(), "二次函数");
    EXPECT_EQ(commits_.size(), 2u);
}

TEST_F(CourseVideoRows, ClassEndAddsTheFileSizesAndHandsTheRowOver) {
    // Without a row nothing is uploaded.
    handler_->insertVideoAndName("CR1004", "二次函数");
    // The handler still remembers the lesson after its row is deleted. Class end looks for the
    // row, finds none, and neither queues an upload nor makes a new row.
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->deleteVideoModelFromDb("CR1004"));
    handler_->uploadVideoAndFirstImage(files({10}), "cover.png");
    EXPECT_TRUE(replays_.empty());
    EXPECT_FALSE(row("CR1004"));

    handler_->insertVideoAndName("CR1004", "二次函数");
    handler_->uploadVideoAndFirstImage(files({10, 20, 30}), "cover.png");
    // The sizes are summed onto what the row already holds: 0 + 10 + 20 + 30 = 60.
    EXPECT_EQ(row("CR1004")->fileSize(), 60);
    EXPECT_EQ(row("CR1004")->status(), 1);
    EXPECT_EQ(row("CR1004")->thumImagePath(), "cover.png");
    ASSERT_EQ(replays_.size(), 1u);
    EXPECT_EQ(replays_[0]->courseId(), "CR1004");
    EXPECT_EQ(replays_[0]->fileSize(), 60);

    // Ending the class twice is not filtered: the same files add another 60 to make 120, and the
    // row is queued again.
    handler_->uploadVideoAndFirstImage(files({10, 20, 30}), "cover.png");
    EXPECT_EQ(row("CR1004")->fileSize(), 120);
    EXPECT_EQ(replays_.size(), 2u);
}

TEST_F(CourseVideoRows, NeedsRepair) {
    handler_->insertVideoAndName("CR1004", "二次函数");
    handler_->updateToNeedRestore();
    EXPECT_EQ(row("CR1004")->status(), 4);
    // The single commit is the one from class start; marking an existing row for repair changes
    // only the local status.
    EXPECT_EQ(commits_.size(), 1u);

    // Without a row, one is made with status 4 and the server hears of it.
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->deleteVideoModelFromDb("CR1004"));
    // With no row to read from, the course id and title come from the lesson remembered at class
    // start.
    handler_->updateToNeedRestore();
    ASSERT_TRUE(row("CR1004"));
    EXPECT_EQ(row("CR1004")->status(), 4);
    EXPECT_EQ(row("CR1004")->fileTitle(), "二次函数");
    // The server is told status 1 here too, though the new row holds 4.
    EXPECT_EQ(commits_.back(), "CR1004 || order 1 status 1");
}

TEST_F(CourseVideoRows, ScreenRecordingFile) {
    handler_->insertVideoAndName("CR1004", "二次函数");
    // The first frame may be null. The path, length and status 2 go into the row, which is then
    // given to the recording file queue, not the replay one.
    handler_->uploadVideoAndFirstFrameAndTimeLength("Videos/CR1004.mp4", nullptr, 42);
    ASSERT_EQ(files_.size(), 1u);
    EXPECT_EQ(files_[0]->filePath(), "Videos/CR1004.mp4");
    EXPECT_EQ(files_[0]->duration(), 42);
    EXPECT_EQ(files_[0]->status(), 2);
    EXPECT_EQ(files_[0]->courseId(), "CR1004");
    EXPECT_EQ(row("CR1004")->status(), 2);

    // A path that leaves the documents folder makes no row.
    handler_->uploadVideoAndFirstFrameAndTimeLength("../CR1004.mp4", nullptr, 42);
    // The count is still the one from the accepted path, so the refused file was not queued.
    EXPECT_EQ(files_.size(), 1u);
}

}  // namespace
}  // namespace kvr::testing
