/*
 * Checks how recording upload rows are stored, listed, changed and removed, and how the model
 * behind a row handles its path, size, progress and thumbnail. The table tests hand a model to the
 * static adapter calls and read the row back by lesson id or through a list. Paths kept in the
 * model are relative to the fixture's documents folder, where the file tests create real files.
 * The adapter calls take no user argument and work on the rows of whoever is signed in, so the
 * order of sign-in and insert matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"
#include "DbFixture.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/Image.h"

namespace kvr {
namespace {

std::vector<std::string> courseIds(const std::vector<std::shared_ptr<VideoUploadModel>>& list) {
    std::vector<std::string> ids;
    for (auto& v : list) ids.push_back(v->courseId());
    return ids;
}

class RecordingUploadTableTest : public kvr::testing::DbFixture {
protected:
    // Stores the row at once and hands back the same model, so a caller can edit it and insert it
    // again. The path names a file that is not created here.
    std::shared_ptr<VideoUploadModel> row(const std::string& courseId, std::int64_t status,
                                          const std::string& fileUrl = "", std::int64_t fileId = 0) {
        auto v = VideoUploadModel::initWithFilePath("record/" + courseId + ".mp4");
        v->setCourseId(courseId);
        v->setStatus(status);
        v->setFileUrl(fileUrl);
        v->setFileId(fileId);
        EXPECT_TRUE(VideoUploadDataAdapter::insertVideo(v));
        return v;
    }
    // A failed ASSERT leaves only this helper, so the calling test carries on.
    void writeFile(const std::string& relative, std::size_t bytes) {
        std::string path = pf::FileManager::appendingPathComponent(documents_, relative);
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true));
        ASSERT_TRUE(pf::FileManager::createFileAtPath(path, std::vector<std::uint8_t>(bytes, 7)));
    }
    std::string inDocuments(const std::string& relative) {
        return pf::FileManager::appendingPathComponent(documents_, relative);
    }
    static std::shared_ptr<ui::Image> frame() {
        return ui::Image::imageWithBitmap(ui::Bitmap{4, 4, std::vector<std::uint32_t>(16, 0xFF336699u)});
    }
};

TEST_F(RecordingUploadTableTest, OneRowPerLessonAndOneWithoutLesson) {
    row("c1", 0);
    auto second = row("c1", 2);
    // Inserting again under lesson id c1 replaces the row, so the list stays at one entry with the
    // newer status and title.
    second->setFileTitle("Lesson one");
    EXPECT_TRUE(VideoUploadDataAdapter::insertVideo(second));
    ASSERT_EQ(VideoUploadDataAdapter::list().size(), 1u);
    EXPECT_EQ(VideoUploadDataAdapter::getModelByCourseId("c1")->status(), 2);
    EXPECT_EQ(VideoUploadDataAdapter::getModelByCourseId("c1")->fileTitle(), "Lesson one");

    // The empty lesson id is a key of its own, but here a second row is refused instead of
    // replacing the first: a.mp4 stays and b.mp4 is turned away. With c1 that makes two rows.
    auto unnamed = VideoUploadModel::initWithFilePath("record/a.mp4");
    EXPECT_TRUE(VideoUploadDataAdapter::insertVideo(unnamed));
    auto another = VideoUploadModel::initWithFilePath("record/b.mp4");
    EXPECT_FALSE(VideoUploadDataAdapter::insertVideo(another));
    EXPECT_EQ(VideoUploadDataAdapter::getModelByCourseId("")->filePath(), "record/a.mp4");
    EXPECT_EQ(VideoUploadDataAdapter::list().size(), 2u);
}

TEST_F(RecordingUploadTableTest, UnsetTextsReadAsEmptyAndStoreSo) {
    // A missing path is accepted, unlike an unsafe one, which gives no model.
    auto fresh = VideoUploadModel::initWithFilePath(std::nullopt);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status(), 0);
    EXPECT_EQ(fresh->filePath(), "");
    fresh->setCourseId("c1");
    ASSERT_TRUE(VideoUploadDataAdapter::insertVideo(fresh));
    auto stored = VideoUploadDataAdapter::getModelByCourseId("c1");
    ASSERT_TRUE(stored);
    auto dict = stored->toDictionary();
    for (auto key : {"fileTitle", "speed", "thumImagePath", "fileUrl", "filePath"}) EXPECT_EQ(dict[key], "") << key;
    EXPECT_FALSE(dict.contains("thumImage"));
    EXPECT_FALSE(dict.contains("progress"));
}

TEST_F(RecordingUploadTableTest, UploadErrorSendsOnlyRegisteredRowsWithoutFileIdBack) {
    struct Case {
        const char* courseId;
        std::int64_t status;
        const char* fileUrl;
        std::int64_t fileId;
        std::int64_t after;
    };
    // Only row a changes: status 3, a URL and file id 0. Row b has file id 17, c has no URL, and d
    // and e have other statuses, so each of these four fails one condition.
    const Case cases[] = {
        {"a", 3, "http://files/a.mp4", 0, 2},
        {"b", 3, "http://files/b.mp4", 17, 3},
        {"c", 3, "", 0, 3},
        {"d", 5, "http://files/d.mp4", 0, 5},
        {"e", 1, "http://files/e.mp4", 0, 1},
    };
    for (auto& c : cases) row(c.courseId, c.status, c.fileUrl, c.fileId);
    EXPECT_TRUE(VideoUploadDataAdapter::updateVideoWithUploadError());
    for (auto& c : cases)
        EXPECT_EQ(VideoUploadDataAdapter::getModelByCourseId(c.courseId)->status(), c.after) << c.courseId;
}

TEST_F(RecordingUploadTableTest, StatusListsAndTextOrderOfLessonIds) {
    row("9", 2);
    row("10", 2);
    row("11", 3);
    row("100", 2);
    // Lesson ids are compared as text in descending order: "9" comes before anything starting with
    // "1", and "100" before its own prefix "10". By number the order would be 100, 10, 9.
    EXPECT_EQ(courseIds(VideoUploadDataAdapter::getListByStatus(2)), (std::vector<std::string>{"9", "100", "10"}));
    EXPECT_EQ(courseIds(VideoUploadDataAdapter::getListUnlessStatus(2)), (std::vector<std::string>{"11"}));
    EXPECT_TRUE(VideoUploadDataAdapter::getListByStatus(4).empty());
}

TEST_F(RecordingUploadTableTest, UpdateWritesOverItsOwnLessonOnly) {
    row("c1", 2);
    row("c2", 2);
    // This model starts blank and carries no path, so the update also wipes the path record/c1.mp4
    // that row() stored. An update needs a fully filled model, not just the changed fields.
    auto edit = VideoUploadModel::create();
    edit->setCourseId("c1");
    edit->setStatus(5);
    edit->setUploadSize(40);
    edit->setFileUrl("http://files/c1.mp4");
    EXPECT_TRUE(VideoUploadDataAdapter::updateVideo(edit));
    auto c1 = VideoUploadDataAdapter::getModelByCourseId("c1");
    EXPECT_EQ(c1->status(), 5);
    EXPECT_EQ(c1->uploadSize(), 40);
    EXPECT_EQ(c1->filePath(), "");  // every column is written
    EXPECT_EQ(VideoUploadDataAdapter::getModelByCourseId("c2")->status(), 2);

    // An update of an absent lesson creates nothing.
    edit->setCourseId("c3");
    VideoUploadDataAdapter::updateVideo(edit);
    EXPECT_FALSE(VideoUploadDataAdapter::getModelByCourseId("c3"));

    // The quotes are taken as part of the id, so nothing matches and both rows stay. The removal
    // still returns true: its result does not tell whether a row was deleted.
    EXPECT_FALSE(VideoUploadDataAdapter::getModelByCourseId("c1' OR '1'='1"));
    EXPECT_TRUE(VideoUploadDataAdapter::removeVideoWithId("c1' OR '1'='1"));
    EXPECT_EQ(VideoUploadDataAdapter::list().size(), 2u);
    EXPECT_TRUE(VideoUploadDataAdapter::removeVideoWithId("c1"));
    EXPECT_EQ(courseIds(VideoUploadDataAdapter::list()), (std::vector<std::string>{"c2"}));
}

TEST_F(RecordingUploadTableTest, Progress) {
    struct Case {
        std::int64_t uploaded, size;
        double progress;
    };
    // Uploading 50 of 200 gives 0.25. A negative upload size counts as 0, and a file size of 0
    // gives 0 instead of a division by zero.
    for (auto c : {Case{0, 200, 0}, Case{50, 200, 0.25}, Case{200, 200, 1}, Case{-5, 200, 0}, Case{10, 0, 0}}) {
        auto v = VideoUploadModel::create();
        v->setUploadSize(c.uploaded);
        v->setFileSize(c.size);
        EXPECT_DOUBLE_EQ(v->progress(), c.progress) << c.uploaded << "/" << c.size;
    }
}

TEST_F(RecordingUploadTableTest, FilePathTakesTheFileSizeAndRefusesUnsafePaths) {
    // The file has to exist before the path is set, because the model takes the size at that
    // moment.
    writeFile("record/new/c1.mp4", 1234);
    auto v = VideoUploadModel::initWithFilePath("record/new/c1.mp4");
    ASSERT_TRUE(v);
    EXPECT_EQ(v->fileSize(), 1234);
    // A path without a file keeps the size.
    EXPECT_TRUE(v->setFilePath("record/old/c1.mp4"));
    EXPECT_EQ(v->filePath(), "record/old/c1.mp4");
    EXPECT_EQ(v->fileSize(), 1234);

    // These cover parent steps, an absolute path, a backslash, an empty component, a "." component
    // and a zero byte, which the length 7 keeps inside the string. A refused path leaves the
    // earlier one in place.
    const std::vector<std::string> unsafe{"../c1.mp4",      "record/../../c1.mp4", "/record/c1.mp4",
                                          "record\\c1.mp4", "record//c1.mp4",      "./c1.mp4",
                                          std::string("c1\0.mp4", 7)};
    for (auto& bad : unsafe) {
        EXPECT_FALSE(v->setFilePath(bad)) << bad;
        EXPECT_EQ(v->filePath(), "record/old/c1.mp4");
        EXPECT_FALSE(VideoUploadModel::initWithFilePath(bad)) << bad;
    }
    EXPECT_TRUE(v->setFilePath(std::nullopt));
    EXPECT_EQ(v->filePath(), "");
}

TEST_F(RecordingUploadTableTest, FirstFrameBecomesAJpegBesideTheVideo) {
    writeFile("record/c1.mp4", 10);
    auto v = VideoUploadModel::initWithFilePath("record/c1.mp4");
    EXPECT_FALSE(v->setFirstVideoFrame(nullptr));
    EXPECT_EQ(v->thumImagePath(), "");

    auto image = frame();
    ASSERT_TRUE(v->setFirstVideoFrame(image));
    EXPECT_EQ(v->thumImagePath(), "record/c1.jpg");
    EXPECT_EQ(v->thumImage(), image);
    auto written = pf::FileManager::contentsAtPath(inDocuments("record/c1.jpg"));
    ASSERT_TRUE(written);
    ASSERT_GE(written->size(), 3u);
    // FF D8 opens a JPEG stream; decoding the bytes afterwards shows that the rest is an image
    // too.
    EXPECT_EQ((*written)[0], 0xFF);
    EXPECT_EQ((*written)[1], 0xD8);
    EXPECT_TRUE(ui::Image::imageWithData(*written));

    // The folder is gone: the path is still set, no file appears.
    auto lost = VideoUploadModel::initWithFilePath("missing/dir.v2/c2");
    EXPECT_FALSE(lost->setFirstVideoFrame(image));
    EXPECT_EQ(lost->thumImagePath(), "missing/dir.v2/c2.jpg");
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(inDocuments("missing/dir.v2/c2.jpg")));

    // Without a video path there is nowhere to write.
    auto unnamed = VideoUploadModel::create();
    EXPECT_FALSE(unnamed->setFirstVideoFrame(image));
    EXPECT_EQ(unnamed->thumImage(), image);
    EXPECT_EQ(unnamed->thumImagePath(), "");
}

TEST_F(RecordingUploadTableTest, RowsBelongToTheSignedInUser) {
    signIn("7", 1);
    row("c1", 2);
    signIn("8", 1);
    EXPECT_TRUE(VideoUploadDataAdapter::list().empty());
    row("c2", 2);
    signIn("7", 1);
    EXPECT_EQ(courseIds(VideoUploadDataAdapter::list()), (std::vector<std::string>{"c1"}));
    // With nobody signed in the list is empty rather than showing the last user's rows.
    signOut();
    EXPECT_TRUE(VideoUploadDataAdapter::list().empty());
}

}  // namespace
}  // namespace kvr
