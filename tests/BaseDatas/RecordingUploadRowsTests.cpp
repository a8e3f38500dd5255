// The recording upload rows as the reference-data client offers them: the two lists,
// deleting a lesson with its replay files, and lesson ids that cannot name a folder.

#include "DbFixture.h"

#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr::testing {
namespace {

class RecordingUploadRows : public DbFixture {
protected:
    // The base fixture is set up before the sign-in, so the client's table calls in these tests
    // run for user 10001.
    void SetUp() override {
        DbFixture::SetUp();
        signIn("10001", 1);
        client_ = CommonalityModuleData::sharedCommonalityModuleData();
    }
    static std::shared_ptr<VideoUploadModel> row(const std::string& courseId, std::int64_t status) {
        auto video = VideoUploadModel::create();
        video->setCourseId(courseId);
        video->setStatus(status);
        return video;
    }
    static std::vector<std::string> ids(const std::vector<std::shared_ptr<VideoUploadModel>>& rows) {
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r->courseId());
        return out;
    }
    // Puts a three-byte file in the folder, so a later delete has to clear a folder that is not
    // empty. Failures use EXPECT because ASSERT only works in a function that returns void.
    std::string replayFolder(const std::string& courseId) {
        std::string folder = documents_ + "/PlaybackData/" + courseId;
        EXPECT_TRUE(pf::FileManager::createDirectoryAtPath(folder, true));
        EXPECT_TRUE(pf::FileManager::createFileAtPath(folder + "/doodle_index", {1, 2, 3}));
        return folder;
    }
    std::shared_ptr<CommonalityModuleData> client_;
};

TEST_F(RecordingUploadRows, OpenRowsFirstThenFinishedOnes) {
    // Statuses 0 and 6 belong to the first list, 3 and 5 to the second, so CR4 sits beside CR1
    // although it was inserted last.
    for (auto& [id, status] : std::vector<std::pair<std::string, int>>{{"CR1", 0}, {"CR2", 3}, {"CR3", 5}, {"CR4", 6}})
        ASSERT_TRUE(client_->insertVideoModelToDb(row(id, status)));
    auto lists = client_->loadVideoUploadList();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(ids(lists[0]), (std::vector<std::string>{"CR1", "CR4"}));
    EXPECT_EQ(ids(lists[1]), (std::vector<std::string>{"CR2", "CR3"}));
    EXPECT_EQ(ids(client_->loadVideoUploadListUnlessStatus(3)), (std::vector<std::string>{"CR1", "CR3", "CR4"}));

    // Ascending text order would put "12" before "9", so this pair shows that the list by status
    // is not sorted that way.
    ASSERT_TRUE(client_->insertVideoModelToDb(row("9", 2)));
    ASSERT_TRUE(client_->insertVideoModelToDb(row("12", 2)));
    EXPECT_EQ(ids(client_->loadVideoUploadListByStatus(2)), (std::vector<std::string>{"9", "12"}));

    // A second row of a lesson replaces the first.
    ASSERT_TRUE(client_->insertVideoModelToDb(row("CR1", 2)));
    // CR1 was the one row with status 0, so replacing it with status 2 also empties the list for
    // status 0.
    EXPECT_EQ(client_->getModelByCourseId("CR1")->status(), 2);
    EXPECT_EQ(client_->loadVideoUploadListByStatus(0).size(), 0u);

    auto unknown = row("CR404", 1);
    EXPECT_FALSE(client_->getModelByCourseId("CR404"));
    client_->updateVideoModelToDb(unknown);
    EXPECT_FALSE(client_->getModelByCourseId("CR404")) << "an update creates no row";
}

// A row with status 3 moves back to 2 only when it has a file URL but no file id. CR1 meets both
// conditions; CR2 is held back by file id 7 and CR3 by its missing URL.
TEST_F(RecordingUploadRows, RepairSendsRowsWithoutFileIdBack) {
    auto noId = row("CR1", 3);
    noId->setFileUrl("https://files.invalid/1");
    auto withId = row("CR2", 3);
    withId->setFileUrl("https://files.invalid/2");
    withId->setFileId(7);
    auto noUrl = row("CR3", 3);
    for (auto& r : {noId, withId, noUrl}) ASSERT_TRUE(client_->insertVideoModelToDb(r));
    ASSERT_TRUE(client_->updateVideoWithUploadError());
    EXPECT_EQ(client_->getModelByCourseId("CR1")->status(), 2);
    EXPECT_EQ(client_->getModelByCourseId("CR2")->status(), 3);
    EXPECT_EQ(client_->getModelByCourseId("CR3")->status(), 3);
}

// CR1005 differs from the deleted id only in its last character, so its surviving folder shows
// that the delete goes by the whole name.
TEST_F(RecordingUploadRows, DeletingALessonRemovesItsReplayFiles) {
    ASSERT_TRUE(client_->insertVideoModelToDb(row("CR1004", 3)));
    std::string folder = replayFolder("CR1004");
    std::string other = replayFolder("CR1005");
    ASSERT_TRUE(client_->deleteVideoModelFromDb("CR1004"));
    EXPECT_FALSE(client_->getModelByCourseId("CR1004"));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(folder));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(other));

    // Without an upload row the replay folder still goes.
    client_->deleteVideoModelFromDb("CR1005");
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(other));
}

TEST_F(RecordingUploadRows, LessonIdsThatLeaveTheReplayFolderAreRefused) {
    std::string victim = replayFolder("CR1006");
    ASSERT_TRUE(client_->insertVideoModelToDb(row("CR1006", 3)));
    // Joined to the replay folder, "..", "../PlaybackData", "CR1006/.." and the empty id would
    // point at that folder or its parent, so a delete that accepted them would take other lessons
    // with it. The explicit length 4 keeps the zero byte inside the string; without it the id
    // would end at "CR".
    for (const std::string& id : std::vector<std::string>{"..", "../PlaybackData", "CR1006/..", "a\\b",
                                                          std::string("CR\0x", 4), "", "/CR1006"}) {
        EXPECT_FALSE(PlaybackFileModule::isSafePathName(id)) << id;
        EXPECT_FALSE(client_->deleteVideoModelFromDb(id)) << id;
    }
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(victim));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(documents_ + "/PlaybackData"));
    EXPECT_TRUE(client_->getModelByCourseId("CR1006"));
    // An ordinary id must still pass, otherwise a check that refused everything would satisfy the
    // loop.
    EXPECT_TRUE(PlaybackFileModule::isSafePathName("CR1006"));
}

}  // namespace
}  // namespace kvr::testing
