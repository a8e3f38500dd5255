// A recorded lesson's replay files through the sandbox: the teacher's tablet stores them
// in the cloud storage and reports them; the student's phone then downloads the lesson.

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "BaseDatas/SandboxClientFixture.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadOperation.h"
#include "CoupleBase/Views/FileUpload/KVRVideoUploadManager.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "TAVDatas/Module/TAVScheduleModuleData.h"

namespace kvr::testing {
namespace {

// The default lesson for folder() and recordLesson(). storeRow() is tied to it, so a test with a
// second lesson builds that row itself.
constexpr const char* kLesson = "CR1004";

// Supplies a storage key pair, a lesson's files on disk and its upload row. The upload and
// download managers are reached through shared accessors, so whatever a test leaves running has to
// be stopped in TearDown.
class ReplayTransferSandbox : public SandboxClientFixture {
protected:
    // The configuration text is saved before the first setString, so TearDown can put back exactly
    // what was there. The key pair goes in ahead of the base SetUp, so anything that starts there
    // finds it already set.
    void SetUp() override {
        before_ = pf::Config::shared().text();
        pf::Config::shared().setString("cloudStorage.accessKey", "AKLTsandboxReplay01");
        pf::Config::shared().setString("cloudStorage.secretKey", "replay-secret-0123456789abcdefghijABCDEF");
        SandboxClientFixture::SetUp();
        // As the app's launch does: the offline list rides on the course client's play info.
        TAVScheduleModuleData::installSharedCourseHooks();
    }
    // Transfers are cancelled first, while the base fixture still stands. The configuration is
    // restored last, which also undoes the wrong secret that some tests put in, even when a failed
    // check ended them early.
    void TearDown() override {
        KVRVideoUploadManager::shareVideoUploadManager()->cancel();
        KVRVideoDownloadManager::shareVideoDownloadManager()->cancelAll();
        SandboxClientFixture::TearDown();
        pf::Config::shared().loadText(before_);
    }
    // Takes the path from the app's own playback code, so the tests follow its folder layout
    // instead of repeating it. Callers that write files create the folder themselves.
    std::string folder(const std::string& lesson = kLesson) {
        return PlaybackManagerBase::initPathWithCourseId(lesson)->playbackFolderPath();
    }
    // What the lesson recorder leaves after class; one file spans several storage parts.
    std::map<std::string, std::string> recordLesson(const std::string& lesson = kLesson) {
        // Maps file name to content. The same map is written to disk and returned, so a test can
        // compare what arrives elsewhere with what was recorded.
        std::map<std::string, std::string> files;
        // Byte i is seed + 13 * i + i / 509, cut to eight bits. The middle term alone would repeat
        // every 256 bytes; the last one grows by one every 509 bytes, so distant blocks do not all
        // look alike. With seed 'a' (97), byte 0 is 97, byte 1 is 110 and byte 509 is 6715 mod 256
        // = 59.
        auto bytes = [](std::size_t n, char seed) {
            std::string s(n, '\0');
            for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 13 + i / 509);
            return s;
        };
        files["doodle_index"] = bytes(2400, 'a');
        // 11,534,353 bytes. The extra 17 keep the size off a whole number of mebibytes, so a file
        // cut into mebibyte-sized parts ends in a short one.
        files["doodle_body_0"] = bytes(11 * 1024 * 1024 + 17, 'b');
        files["doodle_body_1"] = bytes(9000, 'c');
        files["im_index"] = bytes(320, 'd');
        files["im_body"] = bytes(5100, 'e');
        // The explicit length keeps the three zero bytes; built from the literal alone, the string
        // would end after the first byte.
        files["ver"] = std::string("\x02\0\0\0", 4);
        pf::FileManager::createDirectoryAtPath(folder(lesson), true);
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so only
        // compiles in a function returning void. A failed write is reported and the map is still
        // returned.
        for (const auto& [name, body] : files)
            EXPECT_TRUE(pf::FileManager::createFileAtPath(folder(lesson) + "/" + name,
                                                          std::vector<std::uint8_t>(body.begin(), body.end())));
        return files;
    }
    // The lesson's recording-upload row, as the class end stores it.
    static std::shared_ptr<VideoUploadModel> storeRow() {
        // A failed insert gives null, so callers assert the result before they hand the row to the
        // uploader.
        auto row = std::make_shared<VideoUploadModel>();
        row->setCourseId(kLesson);
        return CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row) ? row : nullptr;
    }
    std::string before_;
};

// The round trip against replies in both forms: fields absent or null, numbers as text.
using ReplayTransferReplies = InEveryReplyForm<ReplayTransferSandbox>;

// The map from recordLesson() is the reference for three comparisons: the objects in storage, one
// file fetched with a signature, and the student's download. The local folder is removed before
// each of the two fetches, so the bytes compared cannot be the ones the recorder wrote.
TEST_P(ReplayTransferReplies, TeacherUploadsAndReportsThenStudentDownloads) {
    ASSERT_TRUE(signIn("teacher01"));
    const auto files = recordLesson();
    auto row = std::make_shared<VideoUploadModel>();
    row->setCourseId(kLesson);
    row->setStatus(0);
    auto commonality = CommonalityModuleData::sharedCommonalityModuleData();
    ASSERT_TRUE(commonality->insertVideoModelToDb(row));

    int completions = 0;
    bool success = false;
    std::vector<double> fractions;
    // Atomic, so the count holds whichever thread posts the status change.
    std::atomic<int> changes{0};
    auto token = pf::NotificationCenter::defaultCenter().addObserver(
        KVRVideoUploadManager::kStatusChange, [&](const pf::Notification&) { ++changes; });
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    uploads->uploadProgressCompletion(
        row, [&](double f, double) { fractions.push_back(f); },
        [&](bool ok, const std::string&) {
            ++completions;
            success = ok;
        });
    // The completion and the stored status are waited for separately, since the callback alone
    // does not prove that the row has already reached kReported.
    ASSERT_TRUE(pf::testing::runUntil([&] { return completions > 0; }, 60));
    EXPECT_TRUE(success);
    // Reported: the server now lists the stored files.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto stored = commonality->getModelByCourseId(kLesson);
        return stored && stored->status() == KVRVideoUploadManager::kReported;
    }));
    // The observer writes to a local of this test, so it is removed before that local goes out of
    // scope.
    pf::NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_GE(changes.load(), 2);
    ASSERT_FALSE(fractions.empty());
    for (double f : fractions) EXPECT_LE(f, 1.0);

    for (const auto& [name, body] : files) {
        // The object key is the folder name, the lesson and the file name, for example
        // "PlaybackData/CR1004/im_index".
        auto object = server_->storedObject(std::string("PlaybackData/") + kLesson + "/" + name);
        ASSERT_TRUE(object) << name;
        EXPECT_TRUE(*object == body) << name;
        auto record = PlaybackFileModule::getModelWithCourseIdFileName(kLesson, name);
        ASSERT_TRUE(record) << name;
        // The record must agree with the storage: the bytes counted as uploaded equal the file's
        // size, and the url points at the same key. A missing url becomes an empty text, in which
        // the search fails, instead of an access to an empty optional.
        EXPECT_EQ(record->uploadBuffer(), record->size());
        EXPECT_NE(record->url().value_or("").find("/kvr2/PlaybackData/CR1004/" + name), std::string::npos);
    }
    EXPECT_TRUE(PlaybackFileModule::getWillUploadFilesWithCourseId(kLesson).empty());
    const auto reports = server_->requestsTo("course/syncPlaybackUrl");
    // Six files but one report: the lesson is reported as a whole, not file by file.
    ASSERT_EQ(reports.size(), 1u);

    // The signed way to the same object gives the same bytes.
    ASSERT_TRUE(pf::FileManager::removeItemAtPath(folder()));
    // Success adds 1 and failure 100, so the later check for 1 accepts exactly one successful
    // answer. Two successes would give 2, and a failure followed by a success 101.
    int viaStorage = 0;
    auto signedFetch = KVRVideoDownloadOperation::downloadProgressCompletion(
        PlaybackFileModule::getModelWithCourseIdFileName(kLesson, "im_body"), nullptr,
        [&](bool ok, const std::string& m) { viaStorage += ok ? 1 : 100; EXPECT_TRUE(ok) << m; });
    // The counter is checked on the next line without turning the run loop, so the completion has
    // to be called before downloadByKS3() returns.
    signedFetch->downloadByKS3();
    EXPECT_EQ(viaStorage, 1);
    auto fetched = pf::FileManager::contentsAtPath(folder() + "/im_body");
    ASSERT_TRUE(fetched);
    EXPECT_TRUE(std::string(fetched->begin(), fetched->end()) == files.at("im_body"));

    // The student's phone holds nothing of the lesson yet.
    ASSERT_TRUE(pf::FileManager::removeItemAtPath(folder()));
    ASSERT_TRUE(signIn("student01"));
    int downloaded = 0;
    bool downloadOk = false;
    std::string message;
    // Only the lesson id is passed in, so the names and addresses of the files have to come from
    // what the app can look up for that lesson. The message is kept to explain a failed check.
    KVRVideoDownloadManager::shareVideoDownloadManager()->downLoadProgressCompletion(
        kLesson, nullptr, [&](bool ok, const std::string& m) {
            ++downloaded;
            downloadOk = ok;
            message = m;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return downloaded > 0; }, 60));
    EXPECT_TRUE(downloadOk) << message;
    for (const auto& [name, body] : files) {
        auto bytes = pf::FileManager::contentsAtPath(folder() + "/" + name);
        ASSERT_TRUE(bytes) << name;
        EXPECT_TRUE(std::string(bytes->begin(), bytes->end()) == body) << name;
    }
    auto video = PlaybackFileModule::getCourseVideoModelByCourseId(kLesson);
    ASSERT_TRUE(video);
    EXPECT_EQ(video->status(), KVRVideoDownloadManager::kStatusDone);
}

// TEST_P only defines the test; this line creates its runs, one for each reply form.
KVR_IN_EVERY_REPLY_FORM(ReplayTransferReplies);

TEST_F(ReplayTransferSandbox, TwoLessonsHandedOverBothUpload) {
    ASSERT_TRUE(signIn("teacher01"));
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    std::map<std::string, int> completions;
    std::map<std::string, bool> succeeded;
    // The second lesson is handed over without waiting for the first to end, so the uploader has
    // to keep both rows and both callbacks apart.
    for (const char* lesson : {"CR1004", "CR1005"}) {
        recordLesson(lesson);
        auto row = std::make_shared<VideoUploadModel>();
        row->setCourseId(lesson);
        ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
        // Copied for the callback, which can run after the loop variable has moved on. The two
        // maps are captured by reference and collect the answers of both lessons.
        const std::string id = lesson;
        uploads->uploadProgressCompletion(row, nullptr, [&, id](bool ok, const std::string&) {
            ++completions[id];
            succeeded[id] = ok;
        });
    }
    // operator[] creates a missing entry as 0, so asking before a lesson has answered simply reads
    // as not finished.
    ASSERT_TRUE(pf::testing::runUntil([&] { return completions["CR1004"] > 0 && completions["CR1005"] > 0; }, 60));
    for (const char* lesson : {"CR1004", "CR1005"}) {
        SCOPED_TRACE(lesson);
        EXPECT_EQ(completions[lesson], 1);
        EXPECT_TRUE(succeeded[lesson]);
        EXPECT_TRUE(server_->storedObject(std::string("PlaybackData/") + lesson + "/im_body"));
    }

    // Settling a lesson the server now holds: the row and the files go, and that is a success.
    auto commonality = CommonalityModuleData::sharedCommonalityModuleData();
    // Settling is tried on a lesson the server already lists, so the row must show kReported
    // first. A finished upload callback would not be enough to know that.
    ASSERT_TRUE(pf::testing::runUntil([&] {
        auto stored = commonality->getModelByCourseId(kLesson);
        return stored && stored->status() == KVRVideoUploadManager::kReported;
    }));
    // Empty until the callback runs, which keeps "not answered yet" apart from "answered with
    // false".
    std::optional<std::pair<bool, std::string>> settled;
    uploads->handleNeedEndVideoStartEnd(commonality->getModelByCourseId(kLesson), nullptr,
                                        [&](bool ok, const std::string& text) { settled.emplace(ok, text); });
    ASSERT_TRUE(pf::testing::runUntil([&] { return settled.has_value(); }));
    EXPECT_TRUE(settled->first);
    EXPECT_EQ(settled->second, "处理成功");
    // Both halves of the clean-up are checked: the row is gone from the database and the folder
    // from the disk.
    EXPECT_FALSE(commonality->getModelByCourseId(kLesson));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(folder()));
}

TEST_F(ReplayTransferSandbox, PausingOneLessonLetsTheNextOneUploadAndContinueFinishesIt) {
    ASSERT_TRUE(signIn("teacher01"));
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    auto commonality = CommonalityModuleData::sharedCommonalityModuleData();
    // Lesson A: two large files, so that a tenth of the way in one is on its way and the
    // other waits behind it, in whatever order the folder lists them.
    std::map<std::string, std::map<std::string, std::string>> lessons;
    // Each large file is 6 << 20 = 6,291,456 bytes and the lesson 12,583,612 in all. The 700 bytes
    // of im_body are about 0.006% of that, too few to count as a tenth of the way even if they go
    // first.
    lessons["CR1004"] = {{"doodle_body_0", std::string(6u << 20, 'a')}, {"doodle_body_1", std::string(6u << 20, 'b')},
                         {"im_body", std::string(700, 'c')}};
    lessons["CR1005"] = {{"doodle_index", std::string(900, 'd')}, {"im_body", std::string(500, 'e')}};
    std::map<std::string, std::shared_ptr<VideoUploadModel>> rows;
    // Held by the callbacks too: a failed check ends the test while uploads still answer.
    auto completionsHeld = std::make_shared<std::map<std::string, int>>();
    auto fractionHeld = std::make_shared<std::map<std::string, double>>();
    auto& completions = *completionsHeld;
    auto& fraction = *fractionHeld;
    for (const auto& [lesson, files] : lessons) {
        ASSERT_TRUE(pf::FileManager::createDirectoryAtPath(folder(lesson), true));
        for (const auto& [name, body] : files)
            ASSERT_TRUE(pf::FileManager::createFileAtPath(folder(lesson) + "/" + name,
                                                          std::vector<std::uint8_t>(body.begin(), body.end())));
        auto row = std::make_shared<VideoUploadModel>();
        row->setCourseId(lesson);
        row->setStatus(1);
        ASSERT_TRUE(commonality->insertVideoModelToDb(row));
        rows[lesson] = row;
    }
    // Reads the row from the database, not the object held in rows, so it shows what the uploader
    // has stored. -1 marks a row that is not there.
    auto status = [&](const std::string& lesson) {
        auto stored = commonality->getModelByCourseId(lesson);
        return stored ? stored->status() : -1;
    };
    // A is sent; B, as the upload manager binds a row it lists, waits its turn.
    for (const auto& [lesson, row] : rows) {
        const std::string id = lesson;
        auto progress = [fractionHeld, id](double f, double) { (*fractionHeld)[id] = f; };
        auto completion = [completionsHeld, id](bool ok, const std::string&) { (*completionsHeld)[id] += ok ? 1 : 100; };
        if (lesson == "CR1004")
            uploads->uploadProgressCompletion(row, progress, completion);
        else
            uploads->bindUploadProgressCompletion(row, progress, completion);
    }
    // Progress has to be seen before the pause, otherwise the test would only pause a lesson that
    // had not started. The upper limit below rules out the opposite case, a lesson that is nearly
    // done.
    ASSERT_TRUE(pf::testing::runUntil([&] { return fraction["CR1004"] > 0.1; }, 60));
    // Still on its way (a loaded machine reports in larger steps).
    ASSERT_LT(fraction["CR1004"], 0.9);
    // Paused as the upload manager pauses a row: A waits, B goes on.
    rows["CR1004"]->setStatus(2);
    // The new status is stored before pause() is called, so the database already marks A as
    // waiting when the uploader moves on to the next lesson.
    ASSERT_TRUE(commonality->updateVideoModelToDb(rows["CR1004"]));
    uploads->pause();
    ASSERT_TRUE(pf::testing::runUntil([&] { return status("CR1005") == KVRVideoUploadManager::kReported; }, 60))
        << "the other lesson stalled at " << status("CR1005");
    // A must still be at 2 once B is reported: finishing B may not restart the paused lesson.
    EXPECT_EQ(status("CR1004"), 2);

    // Continuing mirrors the pause: the row goes back to 1 and is stored before the uploader is
    // asked to resume it.
    rows["CR1004"]->setStatus(1);
    ASSERT_TRUE(commonality->updateVideoModelToDb(rows["CR1004"]));
    uploads->resumeProgressCompletion(rows["CR1004"], nullptr,
                                      [completionsHeld](bool ok, const std::string&) { (*completionsHeld)["continue"] += ok ? 1 : 100; });
    ASSERT_TRUE(pf::testing::runUntil([&] { return status("CR1004") == KVRVideoUploadManager::kReported; }, 60));
    // Lets callbacks already queued on the main thread run, so that a second answer would show in
    // the counts below.
    pf::testing::drainMain();
    // The first caller of the paused lesson, too, hears its end.
    EXPECT_EQ(completions["CR1004"], 1);
    // "continue" is the key for the caller that resumed. It is counted apart from the first caller
    // of CR1004, and each must hear one success.
    EXPECT_EQ(completions["continue"], 1);
    EXPECT_EQ(completions["CR1005"], 1);
    for (const auto& [lesson, files] : lessons)
        for (const auto& [name, body] : files) {
            const std::string key = "PlaybackData/" + lesson + "/" + name;
            auto object = server_->storedObject(key);
            ASSERT_TRUE(object) << key;
            EXPECT_TRUE(*object == body) << key;
            // One upload begun per key shows that the interrupted file went on where it was; had
            // it been started afresh after the pause, its count would be 2.
            EXPECT_EQ(server_->storageUploadsBegun(key), 1u) << key;
        }
}

TEST_F(ReplayTransferSandbox, EveryCallerBoundToALessonIsAnsweredOnce) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    auto row = storeRow();
    ASSERT_TRUE(row);
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    // The class end hands the lesson over; the upload screen binds it twice while it runs.
    std::map<std::string, std::vector<bool>> answers;
    // Makes a callback that files its result under the caller's name. The name is copied because
    // the argument is gone when the callback runs.
    auto answer = [&](const std::string& who) {
        return [&answers, who](bool ok, const std::string&) { answers[who].push_back(ok); };
    };
    uploads->uploadProgressCompletion(row, nullptr, answer("hand-over"));
    uploads->bindUploadProgressCompletion(row, nullptr, answer("first bind"));
    uploads->bindUploadProgressCompletion(row, nullptr, answer("second bind"));
    ASSERT_TRUE(pf::testing::runUntil([&] { return answers["second bind"].size() > 0; }, 60));
    // Waiting for one answer is not enough to prove there is no second. The queue is left to empty
    // and the main thread drained, so late answers are in the lists before they are compared.
    pf::testing::runUntil([&] { return uploads->operationQueueMain()->operationCount() == 0; });
    pf::testing::drainMain();
    for (const char* who : {"hand-over", "first bind", "second bind"}) {
        SCOPED_TRACE(who);
        // Comparing the whole list checks count and result together: a silent caller gives {}, one
        // answered twice {true, true}.
        EXPECT_EQ(answers[who], std::vector<bool>{true});
    }
}

// A role switch empties the uploader while a file is on its way: the lesson's caller is
// still answered, once, with a failure.
TEST_F(ReplayTransferSandbox, CancellingTheUploaderAnswersTheLessonsCaller) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    auto row = storeRow();
    ASSERT_TRUE(row);
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    std::vector<bool> answers;
    double fraction = 0;
    uploads->uploadProgressCompletion(row, [&](double f, double) { fraction = f; },
                                      [&](bool ok, const std::string&) { answers.push_back(ok); });
    // Any progress above 0 shows that the transfer has started, so cancel() meets a running upload
    // and not just a queued one.
    ASSERT_TRUE(pf::testing::runUntil([&] { return fraction > 0; }, 60));
    uploads->cancel();
    pf::testing::runUntil([&] { return uploads->operationQueueMain()->operationCount() == 0; }, 60);
    pf::testing::drainMain();
    // Exactly one false: neither silence nor a second answer when the cancelled operation winds
    // down.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// The wrong secret is set after sign-in and before the hand-over, so the storage requests are what
// fails. One refusal must end the lesson with one answer, not one for each of its six files.
TEST_F(ReplayTransferSandbox, AStorageRefusalStopsTheLessonOnce) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    // A key pair the storage does not know: every signature is refused.
    pf::Config::shared().setString("cloudStorage.secretKey", "not-the-storage-secret-0123456789abcdef");
    auto row = std::make_shared<VideoUploadModel>();
    row->setCourseId(kLesson);
    ASSERT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(row));
    int completions = 0;
    // Starts as true, so the check for false passes only if the callback has set it.
    bool success = true;
    KVRVideoUploadManager::shareVideoUploadManager()->uploadProgressCompletion(
        row, nullptr, [&](bool ok, const std::string&) {
            ++completions;
            success = ok;
        });
    ASSERT_TRUE(pf::testing::runUntil([&] { return completions > 0; }, 30));
    // Leaves time for the remaining files to fail too; an answer for each of them would raise the
    // count above 1.
    pf::testing::runUntil([&] { return KVRVideoUploadManager::shareVideoUploadManager()->operationQueueMain()->operationCount() == 0; });
    pf::testing::drainMain();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(success);
    EXPECT_EQ(CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(kLesson)->status(),
              KVRVideoUploadManager::kFailed);
    // Nothing may be stored, and nothing reported either: the server must not list files that the
    // storage refused.
    EXPECT_TRUE(server_->storedObjectKeys().empty());
    EXPECT_TRUE(server_->requestsTo("course/syncPlaybackUrl").empty());
}

// The upload screen binds a failed lesson's row while nothing else waits: the bind is a
// subscription, so its caller hears how the lesson ends once "继续" has sent it.
TEST_F(ReplayTransferSandbox, ABindOnAFailedLessonHearsItsNextEnd) {
    ASSERT_TRUE(signIn("teacher01"));
    recordLesson();
    // Kept so the second half can sign correctly again; the wrong secret is only there to bring
    // the lesson to kFailed.
    const std::string secret = pf::Config::shared().string("cloudStorage.secretKey");
    pf::Config::shared().setString("cloudStorage.secretKey", "not-the-storage-secret-0123456789abcdef");
    auto row = storeRow();
    ASSERT_TRUE(row);
    auto uploads = KVRVideoUploadManager::shareVideoUploadManager();
    auto idle = [&] { return uploads->operationQueueMain()->operationCount() == 0; };
    // One list per caller: the failed hand-over, the bind made afterwards, and the resume. Each
    // should end with a single entry.
    std::vector<bool> first, bound, resumed;
    uploads->uploadProgressCompletion(row, nullptr, [&](bool ok, const std::string&) { first.push_back(ok); });
    ASSERT_TRUE(pf::testing::runUntil([&] { return !first.empty(); }, 30));
    pf::testing::runUntil(idle);
    pf::testing::drainMain();
    // The precondition of the bind. It is read from the row object itself, which is the one passed
    // on to the bind and the resume.
    ASSERT_EQ(row->status(), KVRVideoUploadManager::kFailed);

    uploads->bindUploadProgressCompletion(row, nullptr, [&](bool ok, const std::string&) { bound.push_back(ok); });
    pf::testing::drainMain();
    EXPECT_TRUE(bound.empty()) << "a failed lesson does not restart by itself";

    // The right secret must be back before the resume, or the second attempt would be refused like
    // the first.
    pf::Config::shared().setString("cloudStorage.secretKey", secret);
    uploads->resumeProgressCompletion(row, nullptr, [&](bool ok, const std::string&) { resumed.push_back(ok); });
    ASSERT_TRUE(pf::testing::runUntil([&] { return !resumed.empty(); }, 60));
    pf::testing::runUntil(idle);
    pf::testing::drainMain();
    // The first caller was answered by the failed attempt and must not hear the second one. The
    // bound caller, silent until now, gets the same success as the one that resumed.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(resumed, std::vector<bool>{true});
    EXPECT_EQ(bound, std::vector<bool>{true});
}

}  // namespace
}  // namespace kvr::testing
