// Replay-file records as the replay screen, the upload and the cache clean-up ask for
// them: seek and neighbour pages, the group cache, the upload accounting and the
// deletable lesson folders.

#include <algorithm>
#include <atomic>
#include <map>
#include <tuple>
#include <condition_variable>
#include <mutex>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Adapter/PlaybackFileAdapter.h"
#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "DbFixture.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr::testing {
namespace {

// Builds a record in memory only; the caller saves it. Type and page both go into the address, so
// type 1, page 2 of lesson L has the address ".../L/1_2.png" but the file name "2.png". With the
// default size and sent count of 0 the record has nothing to upload.
std::shared_ptr<PlaybackFileModel> replayRecord(const std::string& lesson, std::uint64_t type, std::uint64_t page,
                                                std::int64_t size = 0, std::int64_t sent = 0) {
    auto r = PlaybackFileModel::create();
    r->setCourseId(lesson);
    r->setType(type);
    r->setPageId(page);
    r->setUrl("http://cdn.test/" + lesson + "/" + std::to_string(type) + "_" + std::to_string(page) + ".png");
    // The name is derived from the address, so the address has to be set first; it is dereferenced
    // here.
    r->setFileName(PlaybackFileModel::getFileNameWithTypePageIdUrl(type, page, *r->url()));
    r->setSize(size);
    r->setUploadBuffer(sent);
    return r;
}

// A record without a name gives an empty entry, so the result keeps the length and order of the
// list.
std::vector<std::string> namesOf(const PlaybackFileModule::RecordList& list) {
    std::vector<std::string> names;
    for (const auto& r : list) names.push_back(r->fileName().value_or(""));
    return names;
}

// Gives each test a signed-in user's database and an empty group cache. The helpers store rows and
// files separately, so a test can have a record without a file or a file without a record.
class ReplayRecordQueries : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        signIn("u1", 4);
        // The cache is reached through static functions and is not tied to a fixture object, so
        // groups left by an earlier test could answer for this one's lessons.
        PlaybackFileModule::clearPlaybackFilesCache();
    }
    void TearDown() override {
        // Cleared again so that records from this test's database do not stay cached after the
        // base class has torn down.
        PlaybackFileModule::clearPlaybackFilesCache();
        DbFixture::TearDown();
    }
    // Data files, a version file, the audio and `pages` teacher pages.
    void storeLesson(const std::string& lesson, int pages) {
        // Six records share page 0: doodle body, doodle index, im body, im index, version and
        // audio. A lesson stored with 3 pages therefore has 9 records, and its teacher pages are
        // numbered 0 to 2.
        for (auto type : {3u, 4u, 5u, 6u, 8u, 7u})
            ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord(lesson, type, 0)));
        for (int p = 0; p < pages; ++p)
            ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord(lesson, 1, p)));
    }
    // Creates the lesson folder before the file, and fills the file with exactly the given number
    // of bytes, since the tests compare sizes read back from disk. It returns void because the
    // ASSERT macros return from the function they stand in.
    void writeFile(const std::string& lesson, const std::string& name, std::size_t size) {
        auto base = PlaybackManagerBase::initPathWithCourseId(lesson);
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(base->playbackFolderPath(), true));
        ASSERT_TRUE(pf::FileManager::createFileAtPath(base->getFullPathWithFileName(name),
                                                      std::vector<std::uint8_t>(size, 'x')));
    }
};

// A seek gives the data files, the version file, then the asked page followed by its neighbours:
// page 1 of 3 gives 1, 0, 2. The neighbour query gives the same pages without the asked one, in
// ascending order.
TEST_F(ReplayRecordQueries, SeekAndNeighbourPages) {
    storeLesson("L3", 3);
    const std::vector<std::string> data{"doodle_body_0", "doodle_index", "im_body", "im_index"};
    struct Case {
        std::string lesson;
        std::uint64_t page;
        std::vector<std::string> pictures;  // after the data and version files
        std::vector<std::string> near;
    };
    storeLesson("L2", 2);
    // The edges differ: the first and last page have one neighbour, and page 9, which does not
    // exist, gives no pictures though the data files still come. In the two-page lesson, asking
    // for page 1 gives 0 then 1, not the asked page first.
    const Case cases[] = {
        {"L3", 0, {"0.png", "1.png"}, {"1.png"}},
        {"L3", 1, {"1.png", "0.png", "2.png"}, {"0.png", "2.png"}},
        {"L3", 2, {"2.png", "1.png"}, {"1.png"}},
        {"L3", 9, {}, {}},
        {"L2", 1, {"0.png", "1.png"}, {"0.png"}},
    };
    for (const auto& c : cases) {
        auto expected = data;
        expected.push_back("ver");
        expected.insert(expected.end(), c.pictures.begin(), c.pictures.end());
        auto seek = namesOf(PlaybackFileModule::getSeekPlaybackFilModelListWithCourseIdPageId(c.lesson, c.page));
        // Only the first four entries are sorted, so the version file's place and the order of the
        // pictures after it are still checked.
        std::sort(seek.begin(), seek.begin() + 4);  // same page id: the database's order
        EXPECT_EQ(seek, expected) << c.lesson << " page " << c.page;
        EXPECT_EQ(namesOf(PlaybackFileModule::getNearPlaybackFilModelsWithCourseIdPageId(c.lesson, c.page)), c.near)
            << c.lesson << " page " << c.page;
    }
    // Of the nine records stored for L3, the online list returns seven.
    EXPECT_EQ(namesOf(PlaybackFileModule::getOnlinePlaybackFilModelListWithCourseId("L3")).size(), 7u);
    // A blank lesson id gives an empty list, not the records of some other lesson.
    EXPECT_TRUE(PlaybackFileModule::getSeekPlaybackFilModelListWithCourseIdPageId(" ", 0).empty());
}

// The last argument chooses the source: true answers from the kept groups, false reads past them.
// The steps depend on one another, because each cached call leaves groups behind for the next.
TEST_F(ReplayRecordQueries, CachedGroupsBelongToTheLessonAsked) {
    storeLesson("A", 2);
    storeLesson("B", 3);
    // This first call fills the cache for A, which sets up the change of lesson that follows.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("A", 0, true)->courseId(), "A");
    // Lesson B is never answered with A's records.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("B", 0, true)->courseId(), "B");
    // Page 2 exists only in B, as A has pages 0 and 1, so the answer can come only from B's own
    // groups.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("B", 2, true)->courseId(), "B");
    // The kept groups are answered until cleared: a page stored since is not seen.
    storeLesson("B", 4);
    // Page 3 is already in the database, but B's groups were kept while it had pages 0 to 2, so
    // the cached query gives null. The next call passes false and finds it.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("B", 3, true), nullptr);
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("B", 3, false)->courseId(), "B");
    PlaybackFileModule::clearPlaybackFilesCache();
    // After clearing, the same cached query loads the groups anew and sees page 3.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("B", 3, true)->courseId(), "B");
    // A still has only pages 0 and 1, so page 3 is null even though B has just been loaded with
    // one.
    EXPECT_EQ(PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache("A", 3, true), nullptr);
}

// The offline query replaces the address with a local path in the records it returns. Reading the
// row again afterwards shows that the stored address is still the server's.
TEST_F(ReplayRecordQueries, OfflinePagesPointAtTheLessonFolderWithoutChangingRows) {
    storeLesson("L", 2);
    auto pages = PlaybackFileModule::getOfflineCourseWaresWithCourseId("L");
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1]->url(), documents_ + "/PlaybackData/L/1.png");
    EXPECT_EQ(PlaybackFileModule::getModelWithCourseIdFileName("L", "1.png")->url(), "http://cdn.test/L/1_1.png");
}

// U has one file half sent (50 of 100) and one whole (10 of 10), so it appears both as not
// uploaded and as having uploads. D is whole and appears only in the second list. Z has size 0 and
// nothing sent, and appears in neither.
TEST_F(ReplayRecordQueries, ServerReportListsEveryRecordAndUploadStateIsPerLesson) {
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("U", 4, 0, 100, 50)));
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("U", 5, 0, 10, 10)));
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("D", 8, 0, 4, 4)));
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("Z", 12, 3, 0, 0)));
    // A teacher's uploaded lesson keeps its page images as the classroom stored them: at
    // their addresses, sized from the picture cache, never sent by the uploader.
    for (auto [type, page] : {std::pair{9, 0}, std::pair{1, 1}, std::pair{2, 3}})
        ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("T", type, page, 4000, 0)));
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("T", 5, 0, 30, 30)));
    // T is absent although its three page images show 0 of 4000 sent: those kinds do not count as
    // outstanding. Its im body, 30 of 30, is what puts it in the uploaded list below.
    EXPECT_EQ(PlaybackFileAdapter::getUnUploadCourseIds(), std::vector<std::string>{"U"});
    auto had = PlaybackFileAdapter::getHadUploadedCourseIds();
    std::sort(had.begin(), had.end());
    EXPECT_EQ(had, (std::vector<std::string>{"D", "T", "U"}));
    PlaybackFileAdapter::removeWithCourseId("T");

    // A kind outside every group still goes to the server.
    auto report = PlaybackFileModule::getUpdateForServerPlaybackFilesWithCourseId("Z");
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0]->type(), 12u);
    EXPECT_EQ(report[0]->pageId(), 3);
    // The same record is left out of the offline list, so the server report cannot be built from
    // that list without losing it.
    EXPECT_TRUE(PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId("Z").empty());
}

// A teacher opening the replay of a lesson it taught and uploaded: the play info lists the
// very files the device sent, the relay's voice and the page pictures. None of it is left
// to upload, so the cache screen warns of nothing; a file the server holds at another size
// than the device's is another file and is counted again.
TEST_F(ReplayRecordQueries, PlayInfoOfALessonUploadedHereLeavesNothingToUpload) {
    // Pairs of type and size. Each record is stored with its sent count equal to its size, which
    // is what marks it as fully uploaded.
    const std::pair<std::uint64_t, std::int64_t> sent[] = {{3, 300}, {4, 40}, {5, 50}, {6, 24}, {8, 4}};
    for (auto [type, size] : sent)
        ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("T", type, 0, size, size)));
    auto info = AgoraPlayInfoModel::create();
    info->setCourseId("T");
    std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> items;
    // Appends to the items list, so a second report needs the list cleared first and then set on
    // the info again.
    const auto item = [&](std::uint64_t type, std::int64_t size, const std::string& url) {
        auto i = AgoraPlayInfoItemModel::create();
        i->setType(type);
        i->setSize(size);
        i->setUrl(url);
        items.push_back(i);
    };
    for (auto [type, size] : sent) item(type, size, "http://cdn.test/T/" + std::to_string(type));
    item(7, 200000, "http://cdn.test/T/voice.mp4");
    item(9, 3400, "http://cdn.test/T/0.png");
    info->setCourseDataUrlList(items);
    // The report carries seven items: the five sent files at their stored sizes, plus a voice and
    // a picture that had no record before. Neither new one may make the lesson count as not
    // uploaded.
    PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(info);
    EXPECT_TRUE(PlaybackFileAdapter::getUnUploadCourseIds().empty());
    // Saving the play info must keep the sent count of a file whose size is unchanged; a reset to
    // 0 would make the lesson look unsent.
    EXPECT_EQ(PlaybackFileAdapter::getModelWithCourseIdFileName("T", "ver")->uploadBuffer(), 4);

    items.clear();
    // The im body was stored as 50 of 50, and the server now reports 60, so the old sent count no
    // longer covers it.
    item(5, 60, "http://cdn.test/T/5");
    info->setCourseDataUrlList(items);
    PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(info);
    EXPECT_EQ(PlaybackFileAdapter::getUnUploadCourseIds(), std::vector<std::string>{"T"});
}
// The upload list starts from the files on disk, takes kind and page from each name and the size
// from the file, and then uses the stored records to drop or resume files.
TEST_F(ReplayRecordQueries, FilesStillToUpload) {
    writeFile("T", "doodle_index", 40);
    writeFile("T", "doodle_body_2", 30);
    writeFile("T", "im_index", 20);
    writeFile("T", "ver", 4);
    // The version a replay download keeps beside its part is no file of the lesson.
    writeFile("T", ".tmp_ver.validator", 8);
    auto fresh = PlaybackFileModule::getWillUploadFilesWithCourseId("T");
    // Five files were written; the one starting with ".tmp_" is left out, which leaves four.
    ASSERT_EQ(fresh.size(), 4u);
    std::map<std::string, std::tuple<std::uint64_t, std::uint64_t, std::int64_t>> seen;
    for (const auto& r : fresh) seen[*r->fileName()] = {r->type(), r->pageId(), r->size()};
    EXPECT_EQ(seen["doodle_index"], std::make_tuple(4u, 0u, std::int64_t{40}));
    EXPECT_EQ(seen["doodle_body_2"], std::make_tuple(3u, 2u, std::int64_t{30}));
    EXPECT_EQ(seen["im_index"], std::make_tuple(6u, 0u, std::int64_t{20}));
    EXPECT_EQ(seen["ver"], std::make_tuple(8u, 0u, std::int64_t{4}));

    // A record that says the file went whole at its size leaves it out; half of it does not.
    auto whole = replayRecord("T", 4, 0, 40, 40);
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(whole));
    // Type 8 is ver, with 2 of 4 bytes sent, so it stays in the list.
    auto half = replayRecord("T", 8, 0, 4, 2);
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(half));
    auto again = PlaybackFileModule::getWillUploadFilesWithCourseId("T");
    // Four files less the complete doodle_index. The files without a record are still listed.
    EXPECT_EQ(again.size(), 3u);
    for (const auto& r : again) {
        EXPECT_NE(r->fileName(), "doodle_index");
        // The entry carries the stored progress of 2, not 0, so the bytes already sent are not
        // forgotten.
        if (r->fileName() == "ver") EXPECT_EQ(r->uploadBuffer(), 2);
    }
    // A lesson without a folder and a blank id both give an empty list rather than an error.
    EXPECT_TRUE(PlaybackFileModule::getWillUploadFilesWithCourseId("none").empty());
    EXPECT_TRUE(PlaybackFileModule::getWillUploadFilesWithCourseId(" ").empty());
}

// Waits on the test thread for a callback from the background queue.
template <typename T>
struct QueueAnswer {
    // Guards value, which is written by the callback's thread and read by the test's.
    std::mutex mutex;
    std::condition_variable cv;
    std::optional<T> value;
    // Stores the value under the lock before notifying, so a woken waiter finds it there.
    void set(T v) {
        std::lock_guard<std::mutex> lock(mutex);
        value = v;
        cv.notify_all();
    }
    T wait() {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers a callback that ran before the wait began, as well as spurious
        // wake-ups. There is no time limit: the wait ends only when set is called.
        cv.wait(lock, [&] { return value.has_value(); });
        return *value;
    }
};

// Four lessons cover the cases: Waiting is still uploading (10 of 1000), Done is reported and
// fully sent (300 of 300), Unsent is reported but has 0 of 200 sent, and Student was downloaded.
// Sizes, the deletable ids and the clearing itself must agree on which of them may go.
TEST_F(ReplayRecordQueries, CacheSizesAndClearingKeepWhatUploadsNeed) {
    // Adds the upload row of a lesson. The row's status and the sent counts in the file records
    // are separate facts, and Done and Unsent differ only in the latter.
    auto upload = [&](const std::string& lesson, std::int64_t status) {
        auto row = std::make_shared<VideoUploadModel>();
        row->setCourseId(lesson);
        row->setStatus(status);
        ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
    };
    writeFile("Waiting", "im_body", 1000);
    writeFile("Done", "im_body", 300);
    writeFile("Student", "ver", 4);
    writeFile("Unsent", "im_body", 200);
    upload("Waiting", 5);
    upload("Done", 3);
    upload("Unsent", 3);
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("Waiting", 5, 0, 1000, 10)));
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("Done", 5, 0, 300, 300)));
    // Reported as done, yet a file never went up: it stays.
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("Unsent", 5, 0, 200, 0)));
    // Student has a downloaded-lesson row in place of an upload row, and that is what makes it
    // deletable although its record shows 0 of 4.
    auto video = std::make_shared<CourseVideoModel>();
    video->setCourseId("Student");
    video->setStatus(3);
    ASSERT_TRUE(PlaybackFileModule::insertCourseVideoToDb(video));
    // A downloaded lesson's records count downloads, not uploads: they keep nothing.
    ASSERT_TRUE(PlaybackFileModule::saveToDBWithPlaybackFileModel(replayRecord("Student", 8, 0, 4, 0)));

    const auto folderOf = [](const std::string& id) { return PlaybackFileModule::playbackFolderWithCourseId(id); };
    // The total is compared with the folder's own size, so files are counted whether or not they
    // have a record.
    EXPECT_EQ(PlaybackFileModule::getAllPlaybackFilesSize(),
              pf::FileManager::folderSizeAtPath(documents_ + "/PlaybackData"));
    EXPECT_GE(PlaybackFileModule::getAllPlaybackFilesSize(), 1304u);

    // The callback captures this object by reference, so it has to outlive the call; the wait
    // below makes sure of that. As the wait blocks the test thread, the callback must arrive on
    // another one.
    QueueAnswer<std::uint64_t> waiting;
    PlaybackFileModule::getUnUploadFilesSizeCompleteBlock([&](std::uint64_t n) { waiting.set(n); });
    // Student is in this sum because its record has 0 of 4 sent, and it is in the deletable sum
    // too. The two figures overlap and do not add up to the whole cache.
    EXPECT_EQ(waiting.wait(), pf::FileManager::folderSizeAtPath(folderOf("Waiting")) +
                                  pf::FileManager::folderSizeAtPath(folderOf("Unsent")) +
                                  pf::FileManager::folderSizeAtPath(folderOf("Student")));
    QueueAnswer<std::uint64_t> deletable;
    PlaybackFileModule::getCanDeleteFilesSizeCompleteBlock([&](std::uint64_t n) { deletable.set(n); });
    // Done and Student only: 300 and 4 bytes of files. Unsent stays out despite having the same
    // upload status as Done.
    EXPECT_EQ(deletable.wait(), pf::FileManager::folderSizeAtPath(folderOf("Done")) +
                                    pf::FileManager::folderSizeAtPath(folderOf("Student")));
    // A null callback is accepted, so a caller may leave it out.
    PlaybackFileModule::getUnUploadFilesSizeCompleteBlock(nullptr);

    auto ids = PlaybackFileModule::getCanDeletePlaybackCacheCourseIds();
    // Sorted because the order of the ids is not part of what is checked.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"Done", "Student"}));

    std::atomic<bool> cleared{false};
    PlaybackFileModule::removeCanDeleteFilesCompleteBlock([&] { cleared = true; });
    // The check is repeated until the callback has set the flag. The removal has to be finished
    // before the folders and rows below are looked at, so the test stops if it is not.
    pf::testing::runUntil([&] { return cleared.load(); });
    ASSERT_TRUE(cleared);
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(folderOf("Waiting")));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(folderOf("Unsent")));
    // For a kept lesson the folder, the file records and the upload row all stay; without the
    // records the unsent 200 bytes would no longer be known.
    EXPECT_EQ(PlaybackFileModule::getModelListWithCourseId("Unsent").size(), 1u);
    EXPECT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId("Unsent"));
    // For a deleted lesson everything goes together: the folder, the file records, and the upload
    // or downloaded-lesson row.
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(folderOf("Done")));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(folderOf("Student")));
    EXPECT_TRUE(PlaybackFileModule::getModelListWithCourseId("Done").empty());
    EXPECT_EQ(PlaybackFileModule::getModelListWithCourseId("Waiting").size(), 1u);
    EXPECT_FALSE(CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId("Done"));
    // The downloaded-lesson row goes with its files: the offline list offers no lesson
    // that cannot play.
    EXPECT_FALSE(PlaybackFileModule::getCourseVideoModelByCourseId("Student"));
    EXPECT_TRUE(PlaybackFileModule::getModelListWithCourseId("Student").empty());
}

TEST_F(ReplayRecordQueries, DownloadedLessonListsAndSubjects) {
    // The entry for all subjects, 全部, is there even when no lesson is stored.
    EXPECT_EQ(PlaybackFileModule::getVideoSubjectFromDb(), std::vector<std::string>{"全部"});
    // Only a row with status 3 gets a completion date; the others have none, so the lists must
    // cope with its absence.
    auto row = [](const std::string& id, std::int64_t status, double completed, const std::string& subject) {
        auto v = std::make_shared<CourseVideoModel>();
        v->setCourseId(id);
        v->setStatus(status);
        v->setSubjectName(subject);
        v->setCreateDate(pf::Date{1000.0 + completed});
        if (status == 3) v->setComplateDate(pf::Date{completed});
        return v;
    };
    for (auto& v : {row("a", 3, 10, "数学"), row("b", 1, 0, "数学"), row("c", 3, 30, "语文"), row("d", 5, 0, "数学")})
        ASSERT_TRUE(PlaybackFileModule::insertCourseVideoToDb(v));
    auto subjects = PlaybackFileModule::getVideoSubjectFromDb();
    // The all entry plus two subjects: 数学 is on three rows but is listed once.
    ASSERT_EQ(subjects.size(), 3u);
    EXPECT_EQ(subjects[0], "全部");

    auto ids = [](const std::vector<std::shared_ptr<CourseVideoModel>>& list) {
        std::vector<std::string> out;
        for (auto& v : list) out.push_back(*v->courseId());
        return out;
    };
    // The result holds two lists: index 0 has the unfinished lessons, b and d, and index 1 the
    // finished ones, newest first, so c (30) comes before a (10).
    auto all = PlaybackFileModule::getCourseVideoListFromDbWithSubjectNameAndDate("全部", std::nullopt);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(ids(all[1]), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(all[0].size(), 2u);
    auto chinese = PlaybackFileModule::getCourseVideoListFromDbWithSubjectNameAndDate("语文", std::nullopt);
    // Both lists are returned even when one is empty, so the indexes keep their meaning for a
    // subject with no unfinished lesson.
    EXPECT_TRUE(chinese[0].empty());
    EXPECT_EQ(ids(chinese[1]), std::vector<std::string>{"c"});
    // An empty subject name does not filter, so both lessons with status 3 come back.
    EXPECT_EQ(ids(PlaybackFileModule::getCourseVideoListFromDbWithStatusSubjectName(3, "")).size(), 2u);

    std::atomic<bool> done{false};
    PlaybackFileModule::repairCourseVideoAtDb();
    // The repair may finish after the call returns, so both rows are read afresh on each pass
    // until they show status 2.
    pf::testing::runUntil([&] {
        auto b = PlaybackFileModule::getCourseVideoModelByCourseId("b");
        auto d = PlaybackFileModule::getCourseVideoModelByCourseId("d");
        done = b->status() == 2 && d->status() == 2;
        return done.load();
    });
    EXPECT_TRUE(done);
    // Repair moves statuses 1 and 5 to 2 but must leave a finished lesson at 3, or it would drop
    // out of the finished list.
    EXPECT_EQ(PlaybackFileModule::getCourseVideoModelByCourseId("a")->status(), 3);

    PlaybackFileModule::deleteCourseVideoWithCourseId("a");
    EXPECT_FALSE(PlaybackFileModule::courseVideoDownTaskExistsAtDbWithCourseId("a"));
}

}  // namespace
}  // namespace kvr::testing
