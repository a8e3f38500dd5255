// Classroom recordings: the folder watch, the merge of a lesson's parts into one file that
// plays, the repair of an unmerged lesson once its folder is quiet, the hand-over to the
// upload queue, and the clean-ups after a send.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>

#include "../Platform/Media/MediaSamples.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "CoupleBase/Views/VideoRecorder/DirectoryWatcher.h"
#include "CoupleBase/Views/VideoRecorder/ScreenRecorderManager.h"
#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/UI/Image.h"
#include "QueueFixture.h"

namespace kvr {
namespace {

using kvr::testing::sampleVideo;
using kvr::testing::writeSample;

struct WatchCounter : DirectoryWatcherDelegate {
    int changes = 0;
    void directoryDidChange(DirectoryWatcher&) override { ++changes; }
};

bool descriptorOpen(int fd) { return fd >= 0 && ::fcntl(fd, F_GETFD) != -1; }

// Waits a little real time in which a notice could arrive.
void recordingQuietWhile() { pf::testing::runUntil([] { return false; }, 0.3); }

TEST(DirectoryWatcher, EntryChangesAreToldAndWritesAreNot) {
    const std::string dir = pf::testing::freshDirectory("DirectoryWatcher/entries");
    std::ofstream(dir + "/kept.txt") << "a";
    auto counter = std::make_shared<WatchCounter>();
    auto watcher = DirectoryWatcher::watchFolderWithPathDelegate(dir, counter);
    ASSERT_TRUE(watcher);

    struct Step {
        const char* what;
        std::function<void()> change;
        int mostNotices;  // a rename is two kernel events, read together or one by one
    };
    const std::vector<Step> steps = {
        {"create", [&] { std::ofstream(dir + "/new.txt") << "b"; }, 1},
        {"rename", [&] { std::filesystem::rename(dir + "/new.txt", dir + "/moved.txt"); }, 2},
        {"delete", [&] { std::filesystem::remove(dir + "/moved.txt"); }, 1},
    };
    for (const auto& step : steps) {
        const int before = counter->changes;
        step.change();
        EXPECT_TRUE(pf::testing::runUntil([&] { return counter->changes > before; }, 5)) << step.what;
        recordingQuietWhile();
        EXPECT_LE(counter->changes, before + step.mostNotices) << step.what;
    }
    const int before = counter->changes;
    std::ofstream(dir + "/kept.txt", std::ios::app) << "more";
    recordingQuietWhile();
    EXPECT_EQ(counter->changes, before);

    // Released: no notices, both descriptors closed.
    const int queue = watcher->kq();
    EXPECT_TRUE(descriptorOpen(queue));
    watcher.reset();
    std::ofstream(dir + "/after.txt") << "c";
    recordingQuietWhile();
    EXPECT_EQ(counter->changes, before);
    EXPECT_FALSE(descriptorOpen(queue));
}

TEST(DirectoryWatcher, NoWatchWithoutAFolderOrADelegate) {
    const std::string dir = pf::testing::freshDirectory("DirectoryWatcher/none");
    auto counter = std::make_shared<WatchCounter>();
    EXPECT_FALSE(DirectoryWatcher::watchFolderWithPathDelegate(dir + "/missing", counter));
    EXPECT_FALSE(DirectoryWatcher::watchFolderWithPathDelegate("", counter));
    EXPECT_FALSE(DirectoryWatcher::watchFolderWithPathDelegate(dir, std::weak_ptr<WatchCounter>()));
    auto watcher = DirectoryWatcher::watchFolderWithPathDelegate(dir, counter);
    ASSERT_TRUE(watcher);
    watcher->invalidate();
    EXPECT_EQ(watcher->kq(), -1);
    EXPECT_EQ(watcher->dirFD(), -1);
    watcher->invalidate();
}

class RecordingMergeTest : public uploadtest::QueueFixture {
protected:
    void SetUp() override {
        QueueFixture::SetUp();
        auto user = testing::makeUser("10001", 1);
        VNTGlobal::sharedVNTGlobal()->setUserModel(user);
        recorder = ScreenRecorderManager::shareScreenRecorderManager();
        recorder->reset();
        folder = recorder->folderPath();
        ASSERT_EQ(folder, documents_ + "/video/10001/new/");
    }
    void TearDown() override {
        recorder->reset();
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        QueueFixture::TearDown();
    }
    std::string part(const std::string& lesson, int n) const {
        return folder + lesson + "_kvr_" + std::to_string(n) + ".mp4";
    }
    void writePart(const std::string& lesson, int n, const std::string& bytes = oneSecond()) {
        std::ofstream(part(lesson, n), std::ios::binary) << bytes;
    }
    static const std::string& oneSecond() { return sampleVideo(160, 120, 1); }
    std::shared_ptr<VideoUploadModel> row(const std::string& lesson, std::int64_t status) {
        auto model = VideoUploadModel::create();
        model->setCourseId(lesson);
        model->setFileTitle("课程" + lesson);
        model->setStatus(status);
        EXPECT_TRUE(CommonalityModuleData::sharedCommonalityModuleData()->insertVideoModelToDb(model));
        return model;
    }
    std::shared_ptr<VideoUploadModel> stored(const std::string& lesson) {
        return CommonalityModuleData::sharedCommonalityModuleData()->getModelByCourseId(lesson);
    }

    struct Outcome {
        bool infoCame = false, completed = false, success = false;
        bool infoBeforeCompletion = false;
        std::string path, text;
        std::shared_ptr<ui::Image> thumbnail;
        std::int64_t duration = -1;
    };
    // The recorder writes each part under the name it is handed, then merges the lesson.
    Outcome mergeRecorded(const std::string& lesson, const std::vector<std::string>& parts, bool started = true,
                          const std::function<void()>& beforeMerge = nullptr) {
        recorder->setName(lesson);
        for (std::size_t n = 0; n < parts.size(); ++n) {
            const std::string path = recorder->videoPath();
            EXPECT_EQ(path, part(lesson, int(n)));
            std::ofstream(path, std::ios::binary) << parts[n];
        }
        if (beforeMerge) beforeMerge();
        Outcome outcome;
        bool startCame = false;
        recorder->getVideoAndFileAndComplete(
            [&] { startCame = true; },
            [&](const std::string& path, const std::shared_ptr<ui::Image>& thumbnail, std::int64_t duration) {
                outcome.infoCame = true;
                outcome.path = path;
                outcome.thumbnail = thumbnail;
                outcome.duration = duration;
            },
            [&](bool success, const std::string& text) {
                outcome.infoBeforeCompletion = outcome.infoCame;
                outcome.completed = true;
                outcome.success = success;
                outcome.text = text;
            });
        EXPECT_TRUE(pf::testing::runUntil([&] { return outcome.completed; }, 30 * pf::testing::waitScale()));
        EXPECT_EQ(startCame, started);
        return outcome;
    }
    // Runs the clock `seconds` on, each second once the recorder heard what changed.
    void quietFor(double seconds) {
        for (double t = 0; t < seconds; t += 1) pf::testing::runFor(1);
    }

    std::shared_ptr<ScreenRecorderManager> recorder;
    std::string folder;
};

TEST_F(RecordingMergeTest, PartsBecomeOneFileOfTheirSummedLengthThatPlays) {
    // The recorder asks for the next free name each time.
    const auto outcome =
        mergeRecorded("C1", {sampleVideo(160, 120, 1), sampleVideo(160, 120, 2), sampleVideo(160, 120, 3)});
    ASSERT_TRUE(outcome.success) << outcome.text;
    EXPECT_TRUE(outcome.infoBeforeCompletion);
    EXPECT_EQ(outcome.path, "video/10001/new/C1_kvr_ok.mp4");
    EXPECT_EQ(outcome.duration, 6);
    ASSERT_TRUE(outcome.thumbnail);
    EXPECT_EQ(outcome.thumbnail->pixelWidth(), 160);
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C1", n)));
    EXPECT_FALSE(recorder->isHandle("C1"));

    auto reader = pf::MediaFileReader::openFile(documents_ + "/" + outcome.path);
    ASSERT_TRUE(reader);
    EXPECT_NEAR(reader->info().duration, 6.0, 0.15);
    int frames = 0;
    pf::MediaVideoFrame frame;
    pf::MediaAudioChunk chunk;
    for (auto step = reader->next(&frame, &chunk); step == pf::MediaFileReader::Step::Video ||
                                                   step == pf::MediaFileReader::Step::Audio;
         step = reader->next(&frame, &chunk))
        frames += step == pf::MediaFileReader::Step::Video;
    EXPECT_EQ(frames, 150);
}

TEST_F(RecordingMergeTest, AOnePartRecordingIsMovedAndASilentPartKeepsItsPicture) {
    auto one = mergeRecorded("C2", {oneSecond()});
    ASSERT_TRUE(one.success) << one.text;
    EXPECT_EQ(one.duration, 1);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C2", 0)));

    auto mixed = mergeRecorded("C3", {sampleVideo(160, 120, 1, true, false), oneSecond()});
    ASSERT_TRUE(mixed.success) << mixed.text;
    EXPECT_EQ(mixed.duration, 2);

    // A part that does not open has nothing to give: it is left out, and kept, since it is
    // not in the merged file.
    auto cut = mergeRecorded("C9", {oneSecond(), std::string(5000, 'x'), oneSecond()});
    ASSERT_TRUE(cut.success) << cut.text;
    EXPECT_EQ(cut.duration, 2);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C9", 0)));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("C9", 1)));
    // The row says one was left out.
    pf::testing::runFor(0.1);
    EXPECT_EQ(FileUploadManager::shareFileUploadManager().failureText("C9"), "有1个视频片段无法读取，未合入");
    EXPECT_EQ(FileUploadManager::shareFileUploadManager().failureText("C3"), "");
}

// The times of the sound in a merged file: where each chunk starts, and where the last ends.
struct MergedSound {
    std::vector<double> starts;
    double end = 0, duration = 0;
    int rotation = 0;
};
MergedSound mergedSound(const std::string& path) {
    MergedSound out;
    auto reader = pf::MediaFileReader::openFile(path);
    EXPECT_TRUE(reader) << path;
    if (!reader) return out;
    out.duration = reader->info().duration;
    out.rotation = reader->info().rotation;
    pf::MediaAudioChunk chunk;
    for (auto step = reader->next(nullptr, &chunk); step == pf::MediaFileReader::Step::Video ||
                                                    step == pf::MediaFileReader::Step::Audio;
         step = reader->next(nullptr, &chunk)) {
        if (step != pf::MediaFileReader::Step::Audio) continue;
        out.starts.push_back(chunk.time);
        out.end = chunk.time + static_cast<double>(chunk.samples.size()) / 48000;
    }
    return out;
}

TEST_F(RecordingMergeTest, EveryTrackGoesOnWhereThePartEnded) {
    // A silent part first: the next part's sound starts when its picture does.
    auto silentFirst = mergeRecorded("C11", {sampleVideo(160, 120, 2, true, false), sampleVideo(160, 120, 2)});
    ASSERT_TRUE(silentFirst.success) << silentFirst.text;
    const auto a = mergedSound(documents_ + "/" + silentFirst.path);
    ASSERT_FALSE(a.starts.empty());
    EXPECT_NEAR(a.starts.front(), 2.0, 0.03);
    EXPECT_NEAR(a.duration, 4.0, 0.05);

    // A silent part between two with sound leaves a silence of its length.
    auto silentBetween = mergeRecorded(
        "C12", {sampleVideo(160, 120, 2), sampleVideo(160, 120, 2, true, false), sampleVideo(160, 120, 2)});
    ASSERT_TRUE(silentBetween.success) << silentBetween.text;
    const auto b = mergedSound(documents_ + "/" + silentBetween.path);
    ASSERT_FALSE(b.starts.empty());
    const auto later = std::find_if(b.starts.begin(), b.starts.end(), [](double t) { return t > 2.5; });
    ASSERT_NE(later, b.starts.end());
    EXPECT_NEAR(*later, 4.0, 0.03);

    // The sound's start-up padding is not copied at each join: 6 s of parts make 6 s.
    auto three = mergeRecorded("C13", {sampleVideo(160, 120, 2), sampleVideo(160, 120, 2), sampleVideo(160, 120, 2)});
    ASSERT_TRUE(three.success) << three.text;
    const auto c = mergedSound(documents_ + "/" + three.path);
    EXPECT_NEAR(c.duration, 6.0, 0.03);
    EXPECT_LT(c.end, 6.03);
    const auto third = std::find_if(c.starts.begin(), c.starts.end(), [](double t) { return t > 3.99; });
    ASSERT_NE(third, c.starts.end());
    EXPECT_NEAR(*third, 4.0, 0.025);

    // A phone's turned picture stays turned.
    kvr::sandbox::SampleVideoShape turned;
    turned.width = 160;
    turned.height = 120;
    turned.seconds = 1;
    turned.rotation = 90;
    const std::string turnedPart = kvr::testing::shapedSample(turned);
    auto phone = mergeRecorded("C14", {turnedPart, turnedPart});
    ASSERT_TRUE(phone.success) << phone.text;
    EXPECT_EQ(mergedSound(documents_ + "/" + phone.path).rotation, 90);
    ASSERT_TRUE(phone.thumbnail);
    EXPECT_EQ(phone.thumbnail->pixelWidth(), 120);

    // A part of sound alone first: the thumbnail is still the merged file's first picture.
    kvr::sandbox::SampleVideoShape soundOnly;
    soundOnly.seconds = 1;
    soundOnly.video = false;
    auto soundFirst = mergeRecorded("C15", {kvr::testing::shapedSample(soundOnly), sampleVideo(160, 120, 1)});
    ASSERT_TRUE(soundFirst.success) << soundFirst.text;
    ASSERT_TRUE(soundFirst.thumbnail);
    EXPECT_EQ(soundFirst.thumbnail->pixelWidth(), 160);
}

// When each picture of a merged file comes, as decoded.
std::vector<double> mergedPictures(const std::string& path) {
    std::vector<double> out;
    auto reader = pf::MediaFileReader::openFile(path);
    EXPECT_TRUE(reader) << path;
    if (!reader) return out;
    pf::MediaVideoFrame frame;
    for (auto step = reader->next(&frame, nullptr); step == pf::MediaFileReader::Step::Video ||
                                                    step == pf::MediaFileReader::Step::Audio;
         step = reader->next(&frame, nullptr))
        if (step == pf::MediaFileReader::Step::Video && frame.bitmap)
            out.push_back(frame.time);
    return out;
}

TEST_F(RecordingMergeTest, ASoundOnlyPartAndAnEmptyPartKeepThePicturesInStep) {
    // A part with sound only: the next part's picture comes where that part ended.
    kvr::sandbox::SampleVideoShape sound;
    sound.seconds = 2;
    sound.video = false;
    auto soundOnly = mergeRecorded("C21", {sampleVideo(160, 120, 2), kvr::testing::shapedSample(sound), sampleVideo(160, 120, 2)});
    ASSERT_TRUE(soundOnly.success) << soundOnly.text;
    const auto a = mergedPictures(documents_ + "/" + soundOnly.path);
    ASSERT_FALSE(a.empty());
    const auto afterGap = std::find_if(a.begin(), a.end(), [](double t) { return t > 2.5; });
    ASSERT_NE(afterGap, a.end());
    EXPECT_NEAR(*afterGap, 4.0, 0.05);
    EXPECT_NEAR(mergedSound(documents_ + "/" + soundOnly.path).duration, 6.0, 0.1);

    // An empty part (the recorder stopped before writing anything) is left out.
    auto empty = mergeRecorded("C23", {sampleVideo(160, 120, 1), std::string(), sampleVideo(160, 120, 1)});
    ASSERT_TRUE(empty.success) << empty.text;
    EXPECT_EQ(empty.duration, 2);
}

TEST_F(RecordingMergeTest, PartsOfDifferentPictureSizesMergeIntoTheFirstPartsSize) {
    // The camera turned between parts: one file of the first part's picture, sent whole.
    auto sizes = mergeRecorded("C31", {sampleVideo(160, 120, 1), sampleVideo(320, 240, 2), sampleVideo(160, 120, 1, false)});
    ASSERT_TRUE(sizes.success) << sizes.text;
    EXPECT_EQ(sizes.duration, 4);
    ASSERT_TRUE(sizes.thumbnail);
    EXPECT_EQ(sizes.thumbnail->pixelWidth(), 160);
    for (int n = 0; n < 3; ++n) EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C31", n))) << n;
    const auto pictures = mergedPictures(documents_ + "/" + sizes.path);
    EXPECT_EQ(pictures.size(), 100u);
    const auto join = std::find_if(pictures.begin(), pictures.end(), [](double t) { return t > 0.99; });
    ASSERT_NE(join, pictures.end());
    EXPECT_NEAR(*join, 1.0, 0.021);
    const auto sound = mergedSound(documents_ + "/" + sizes.path);
    ASSERT_FALSE(sound.starts.empty());
    EXPECT_NEAR(sound.starts.front(), 0, 0.03);
    EXPECT_NEAR(sound.end, 4.0, 0.08);
}

TEST_F(RecordingMergeTest, NoMergeWithoutRoomForTheMergedFile) {
    pf::Device::setFreeDiskBytes(1000);
    auto full = mergeRecorded("C15", {oneSecond(), oneSecond()});
    pf::Device::resetOverrides();
    EXPECT_FALSE(full.success);
    EXPECT_NE(full.text.find("存储空间不足"), std::string::npos) << full.text;
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("C15", n)));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(recorder->fileOutputWithName("C15")));
}

TEST_F(RecordingMergeTest, NoPartIsDeletedUnlessTheMergedFileIsGood) {
    // A part still being written refuses the merge.
    auto refused = mergeRecorded("C4", {oneSecond(), oneSecond()}, false, [&] {
        std::ofstream(ScreenRecorderManager::unfinishedMarkerPath(part("C4", 1))) << "";
    });
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.text, "视频文件未修复完成");
    EXPECT_FALSE(recorder->isHandle("C4"));

    // A merge that cannot write its file ends in a failure that names the parts; all stay.
    auto failed = mergeRecorded("C5", {oneSecond(), sampleVideo(160, 120, 1, false)}, true, [&] {
        std::filesystem::create_directories(recorder->fileOutputWithName("C5") + ".part/x");
    });
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.infoCame);
    EXPECT_EQ(failed.text.rfind("error:视频文件合并失败  files:[", 0), 0u) << failed.text;
    EXPECT_NE(failed.text.find("uId:10001"), std::string::npos);
    for (int n = 0; n < 2; ++n) EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("C5", n)));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(recorder->fileOutputWithName("C5")));

    // A lesson being merged or queued for upload is not merged again.
    recorder->addHandle("C6");
    recorder->setName("C6");
    std::ofstream(recorder->videoPath()) << oneSecond();
    bool called = false;
    recorder->getVideoAndFileAndComplete([&] { called = true; }, nullptr, [&](bool, const std::string&) { called = true; });
    pf::testing::runFor(0.5);
    EXPECT_FALSE(called);
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("C6", 0)));
}

TEST_F(RecordingMergeTest, AnExistingMergedFileIsUsedAndASentOneLeavesOnlyCopies) {
    std::ofstream(recorder->fileOutputWithName("C7"), std::ios::binary) << sampleVideo(160, 120, 2);
    auto reused = mergeRecorded("C7", {oneSecond()}, false);
    ASSERT_TRUE(reused.success);
    EXPECT_EQ(reused.duration, 2);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C7", 0)));

    pf::FileManager::createDirectoryAtPath(recorder->getOldFolder(), true);
    std::ofstream(recorder->getOldFolder() + "C8_kvr_ok.mp4") << "sent";
    recorder->setName("C8");
    std::ofstream(recorder->videoPath()) << oneSecond();
    bool called = false;
    recorder->getVideoAndFileAndComplete(nullptr, [&](auto&&...) { called = true; }, [&](bool, auto&) { called = true; });
    pf::testing::runFor(0.5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("C8", 0)));
}

TEST_F(RecordingMergeTest, AnUnmergedLessonIsRepairedOnceTheFolderIsQuietAndQueued) {
    // The quiet spells before the check are counted on the virtual clock, exactly; the
    // folder's notices, the merge and the upload take the real time they need.
    pf::testing::VirtualClockScope clock;
    // The service holds its answers until the repaired row has been looked at, so a fast
    // upload cannot move it on first (the look follows the change with no pause between).
    service->setBlockDelay(1);
    auto repair = row("R1", kVideoUploadNeedsRepair);
    writePart("R1", 0);
    writePart("R1", 1);
    writePart("R1", 3);  // after a gap: not part of the recording
    std::ofstream(ScreenRecorderManager::unfinishedMarkerPath(part("R1", 1))) << "";
    bool toldChanged = false;
    recorder->registerVideoFileObserver([&](bool changed) { toldChanged = changed; });
    ASSERT_TRUE(recorder->directoryWatcher());

    // Still being written: the check passes it over.
    quietFor(6);
    EXPECT_EQ(stored("R1")->status(), kVideoUploadNeedsRepair);
    EXPECT_FALSE(recorder->isHandle("R1"));

    // The marker goes, then four more changes a second apart: one check, 5 s after the last.
    const auto heard = recorder->folderChangeCount();
    std::filesystem::remove(ScreenRecorderManager::unfinishedMarkerPath(part("R1", 1)));
    for (int n = 0; n < 5; ++n) {
        if (n > 0) std::ofstream(folder + "note" + std::to_string(n) + ".txt") << n;
        ASSERT_TRUE(pf::testing::runUntil([&] { return recorder->folderChangeCount() > heard + n; }, 5));
        pf::testing::runFor(1);
        EXPECT_EQ(stored("R1")->status(), kVideoUploadNeedsRepair) << n;
    }
    pf::testing::runFor(3.9);
    EXPECT_FALSE(recorder->isHandle("R1"));
    EXPECT_TRUE(recorder->repairCheckPending());
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(recorder->fileOutputWithName("R1")));
    pf::testing::runFor(0.2);
    ASSERT_TRUE(pf::testing::runUntil([&] { return stored("R1")->status() != kVideoUploadNeedsRepair; },
                                      30 * pf::testing::waitScale()));
    EXPECT_FALSE(recorder->isHandle("R1"));

    auto repaired = stored("R1");
    EXPECT_EQ(repaired->filePath(), "video/10001/new/R1_kvr_ok.mp4");
    EXPECT_EQ(repaired->duration(), 2);
    EXPECT_EQ(repaired->fileId(), 0);
    EXPECT_TRUE(toldChanged);
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(documents_ + "/video/10001/new/R1_kvr_ok.jpg"));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("R1", 0)));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("R1", 1)));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("R1", 3)));

    // On the upload queue: sent, then moved to the old folder.
    auto& queue = FileUploadManager::shareFileUploadManager();
    EXPECT_TRUE(queue.isExistUpload("R1"));
    service->setBlockDelay(0);
    ASSERT_TRUE(pf::testing::runUntil([&] { return !queue.isExistUpload("R1"); }, 60 * pf::testing::waitScale()));
    EXPECT_GE(stored("R1")->status(), kVideoUploadDone);
    EXPECT_EQ(stored("R1")->filePath(), "video/10001/old/R1_kvr_ok.mp4");
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(documents_ + "/video/10001/old/R1_kvr_ok.mp4"));
}

TEST_F(RecordingMergeTest, CleanUpsAfterTheSendAndSizes) {
    // The queue's rebuild deletes the parts of sent lessons, up to one still being written.
    row("D1", kVideoUploadDone);
    for (int n = 0; n < 4; ++n) writePart("D1", n, "x");
    std::ofstream(ScreenRecorderManager::unfinishedMarkerPath(part("D1", 2))) << "";
    FileUploadManager::shareFileUploadManager().autoUpload(true);
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("D1", 0)));
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(part("D1", 1)));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("D1", 2)));
    EXPECT_TRUE(pf::FileManager::fileExistsAtPath(part("D1", 3)));

    EXPECT_EQ(recorder->uploadSuccessWithPath("video/10001/new/none.mp4"), "video/10001/new/none.mp4");
    std::ofstream(recorder->getOldFolder() + "big.bin", std::ios::binary) << std::string(2500000, 'b');
    EXPECT_FLOAT_EQ(recorder->getFileSizeAndHasUpload("10001", true), 2.5f);
    recorder->clearVideoTemp("10001");
    EXPECT_FALSE(pf::FileManager::fileExistsAtPath(recorder->getOldFolder()));

    // A lesson id that is no file name names no file.
    recorder->setName("../x");
    EXPECT_EQ(recorder->videoPath(), "");
    EXPECT_EQ(recorder->fileOutputWithName("a/b"), "");
}

}  // namespace
}  // namespace kvr
