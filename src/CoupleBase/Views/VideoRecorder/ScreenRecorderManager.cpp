/*
 * Joins the numbered parts of a recorded lesson into one file, hands that file to the upload, and
 * keeps the user's "new" and "old" video folders tidy. Parts and the merged file sit in "new"; a
 * merged file moves to "old" once it is sent, and finding it there later marks the lesson as done.
 * Merges start from a direct call or from the repair check, which runs after the watched folder
 * has been quiet for a while. The heavy work runs on a global queue and its results are posted to
 * the main queue. The handle list keeps those two routes from merging one lesson twice.
 */
#include "CoupleBase/Views/VideoRecorder/ScreenRecorderManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <system_error>
#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Media/MediaFile.h"
#include "Platform/UI/Image.h"
#include "RVUtils/RVFileHelper.h"

namespace kvr {

namespace {

// Counted from the last change in the folder, not the first, because each change restarts the
// wait.
constexpr double kRepairQuietSeconds = 5;
constexpr std::uint64_t kRecorderUploadModule = 8;
constexpr std::uint64_t kRecorderModule = 10;
// Room kept free beside a merged recording.
constexpr std::uint64_t kRecorderSpareBytes = 20u << 20;

// The lesson of a merged file's path ("<lesson>_kvr_ok.mp4"); "" for another name.
std::string recorderLessonOf(const std::string& output) {
    // The last mark is the one that counts, so a lesson id that itself contains the mark stays
    // whole: "a_kvr_b_kvr_ok.mp4" gives "a_kvr_b".
    const std::string name = pf::FileManager::lastPathComponent(output);
    const auto mark = name.rfind("_kvr_");
    return mark == std::string::npos ? "" : name.substr(0, mark);
}

void recorderLog(std::uint64_t level, std::uint64_t module, const std::string& keyword, const std::string& text) {
    LogService::saveLocalLogWithLevelModuleKeywordText(level, module, keyword, text);
}

// A lesson id or user id becomes part of a file name: nothing that leaves the folder.
bool recorderUsableName(const std::string& name) {
    return !name.empty() && pf::FileManager::isSafeFileName(name);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, since an empty string is found at every
// position.
std::string recorderReplaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// ".../new/NAME" as ".../old/NAME".
std::string recorderOldPath(const std::string& path) {
    // Only the last "/new/" is exchanged, and 5 is its length: "video/42/new/a_kvr_ok.mp4" becomes
    // "video/42/old/a_kvr_ok.mp4". A path without it comes back unchanged, which
    // uploadSuccessWithPath reads as "nothing to move".
    const auto at = path.rfind("/new/");
    if (at == std::string::npos) return path;
    return path.substr(0, at) + "/old/" + path.substr(at + 5);
}

// Empty for a missing file, a file that does not open, and one with neither a picture nor a sound
// track; sound alone is enough to count as readable. Decoding is switched off because only the
// facts about the tracks are wanted. This is the one test of readability, used for parts and for
// merged files.
std::optional<pf::MediaFileInfo> recorderFileInfo(const std::string& path) {
    if (!pf::FileManager::fileExistsAtPath(path)) return std::nullopt;
    pf::MediaFileReaderOptions options;
    options.decodeAudio = false;
    options.decodeVideo = false;
    // The index alone is enough for the parts the recorder writes; a file whose index
    // says too little is probed before it counts as unreadable.
    for (bool probe : {false, true}) {
        options.probeStreams = probe;
        auto reader = pf::MediaFileReader::openFile(path, nullptr, options);
        if (reader && (reader->info().hasVideo || reader->info().hasAudio)) return reader->info();
    }
    return std::nullopt;
}

// The frame at 1/60 s, with the reason when there is none.
std::pair<std::shared_ptr<ui::Image>, std::string> recorderThumbnail(const std::string& path) {
    std::string error;
    auto image = pf::mediaThumbnailAtTime(path, 1.0 / 60, &error);
    return {std::move(image), std::move(error)};
}

// The path handed to the info callback is relative to the documents folder, so a stored row does
// not depend on where that folder lies. With documents at "/d", "/d/video/42/new/a.mp4" becomes
// "video/42/new/a.mp4"; the loop takes off the slash left in front.
std::string recorderRelativePath(const std::string& path) {
    const std::string documents = ScreenRecorderManager::documentPath();
    std::string relative = path;
    if (relative.compare(0, documents.size(), documents) == 0) relative = relative.substr(documents.size());
    while (!relative.empty() && relative.front() == '/') relative.erase(relative.begin());
    return relative;
}

}  // namespace

std::shared_ptr<ScreenRecorderManager> ScreenRecorderManager::shareScreenRecorderManager() {
    // The object has to be owned by a shared_ptr: a merge calls shared_from_this, which throws
    // without such an owner, and the timer and the folder watch rely on weak_from_this.
    static auto shared = std::make_shared<ScreenRecorderManager>();
    return shared;
}

ScreenRecorderManager::~ScreenRecorderManager() {
    if (repairCheck_) pf::RunLoop::main().cancel(repairCheck_);
    removeVideoFileObserver();
}

void ScreenRecorderManager::reset() {
    // The pending check goes first, so no repair starts for the state cleared below. A merge
    // already on the global queue holds its own reference to the manager and its own copies of the
    // paths, so it runs on.
    if (repairCheck_) pf::RunLoop::main().cancel(repairCheck_);
    repairCheck_ = 0;
    directoryWatcher_.reset();
    removeVideoFileObserver();
    handleArray_.clear();
    folderChangeCount_ = 0;
    name_.clear();
    part_ = 0;
    sourceView_.reset();
}

std::string ScreenRecorderManager::documentPath() { return RVFileHelper::documentPath(); }

std::string ScreenRecorderManager::identifier() const { return VNTGlobal::sharedVNTGlobal()->getUid(); }

// Worked out anew at each call from the current user, so the answer changes with the account. An
// unusable user id gives "", which path builders must test before they append a file name. The
// closing slash is part of the result because callers append the name directly.
std::string ScreenRecorderManager::getNewFolder() const {
    const std::string uid = identifier();
    if (!recorderUsableName(uid)) return "";
    return documentPath() + "/video/" + uid + "/new/";
}

std::string ScreenRecorderManager::getOldFolder() const {
    const std::string uid = identifier();
    if (!recorderUsableName(uid)) return "";
    return documentPath() + "/video/" + uid + "/old/";
}

bool ScreenRecorderManager::addSkipBackupAttributeToItemAtURL(const std::string& path) {
    // Nothing on this platform backs the documents up: an existing item is all it takes.
    return pf::FileManager::fileExistsAtPath(path);
}

// Unlike getNewFolder, this also creates both folders where they are missing, so it comes before
// anything that writes to them or watches them.
std::string ScreenRecorderManager::folderPath() {
    const std::string fresh = getNewFolder();
    const std::string old = getOldFolder();
    if (fresh.empty()) return "";
    if (!pf::FileManager::isDirectoryAtPath(fresh)) pf::FileManager::createDirectoryAtPath(fresh, true);
    if (!pf::FileManager::isDirectoryAtPath(old)) pf::FileManager::createDirectoryAtPath(old, true);
    const std::string root = documentPath() + "/video";
    if (!addSkipBackupAttributeToItemAtURL(root))
        std::fprintf(stderr, "%s[行号:%d] Error excluding %s from backup %s\n", __func__, __LINE__, "video",
                     "missing");
    return fresh;
}

// Returns the first free number and leaves part_ one past it. With parts 0 and 1 on disk it
// returns "..._kvr_2.mp4" and part_ is 3, the count mergeVideoFileAndFileAndComplete later walks
// from 0 to 2. Nothing is created here, so a second call before the file exists returns the same
// path.
std::string ScreenRecorderManager::videoPath() {
    part_ = 0;
    if (!recorderUsableName(name_)) return "";
    const std::string folder = folderPath();
    if (folder.empty()) return "";
    for (;;) {
        const std::string candidate = folder + name_ + "_kvr_" + std::to_string(part_) + ".mp4";
        ++part_;
        if (!pf::FileManager::fileExistsAtPath(candidate)) return candidate;
    }
}

std::string ScreenRecorderManager::fileOutputWithStatus(bool ok) const {
    if (!recorderUsableName(name_)) return "";
    const std::string folder = getNewFolder();
    if (folder.empty()) return "";
    return folder + name_ + "_kvr_" + (ok ? "ok" : "tmp") + ".mp4";
}

std::string ScreenRecorderManager::fileOutputWithName(const std::string& lessonId) const {
    if (!recorderUsableName(lessonId)) return "";
    const std::string folder = getNewFolder();
    if (folder.empty()) return "";
    return folder + lessonId + "_kvr_ok.mp4";
}

// The marker lies beside its part, "a_kvr_0.mp4" having "a_kvr_0.vie", and its mere existence says
// that the part is not finished. Every "mp4" in the path is exchanged, not just the ending, so
// whoever writes or removes a marker must get its name from here.
std::string ScreenRecorderManager::unfinishedMarkerPath(const std::string& partPath) {
    return recorderReplaceAll(partPath, "mp4", "vie");
}

bool ScreenRecorderManager::unRepaired(const std::string& partPath) {
    return pf::FileManager::fileExistsAtPath(unfinishedMarkerPath(partPath));
}

bool ScreenRecorderManager::checkAVAssetWithPath(const std::string& path) { return recorderFileInfo(path).has_value(); }

// ---- Merge ------------------------------------------------------------------------------

void ScreenRecorderManager::getVideoAndFileAndComplete(StartBlock start, FileInfoBlock info, CompleteBlock complete) {
    // A refused request ends with a log entry alone: none of the three callbacks runs, so a caller
    // must not wait for one.
    const bool handling = isHandle(name_);
    const bool uploading = FileUploadManager::shareFileUploadManager().isExistUpload(name_);
    if (handling || uploading) {
        std::fprintf(stderr, "%s[行号:%d] 该课程视频已经在处理中 或 该课程已经在上传中\n", __func__, __LINE__);
        recorderLog(4, 2, "isHandle", std::to_string(handling ? 1 : 0) + "_" + std::to_string(uploading ? 1 : 0));
        return;
    }
    mergeVideoFileAndFileAndComplete(std::move(start), std::move(info), std::move(complete));
}

void ScreenRecorderManager::mergeVideoFileAndFileAndComplete(StartBlock start, FileInfoBlock info,
                                                             CompleteBlock complete) {
    // The name is copied because name_ may belong to another lesson by the time the callbacks run;
    // the handle has to be released under the name it was taken with.
    const std::string lesson = name_;
    if (!recorderUsableName(lesson)) return;
    addHandle(lesson);
    const std::string folder = folderPath();
    std::vector<std::string> parts;
    // part_ is the count left by videoPath. One part with a marker stops the whole merge, because
    // joining the others would leave a hole in the lesson. Whether a part exists or opens is not
    // asked here; the merge finds that out and leaves such a part out.
    for (std::int64_t n = 0; n < part_; ++n) {
        const std::string path = folder + lesson + "_kvr_" + std::to_string(n) + ".mp4";
        if (unRepaired(path)) {
            removeHandle(lesson);
            pf::dispatchAsyncMain([complete] {
                if (complete) complete(false, "视频文件未修复完成");
            });
            return;
        }
        parts.push_back(path);
    }
    std::weak_ptr<ScreenRecorderManager> weak = weak_from_this();
    auto infoThenRelease = [weak, lesson, info](const std::string& path, const std::shared_ptr<ui::Image>& thumbnail,
                                                std::int64_t duration) {
        // The handle goes before the caller's own callback runs, so that callback already sees the
        // lesson as free.
        if (auto self = weak.lock()) self->removeHandle(lesson);
        if (info) info(path, thumbnail, duration);
    };
    mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(parts, fileOutputWithName(lesson), std::move(start),
                                                                  infoThenRelease, std::move(complete));
}

void ScreenRecorderManager::mergeVideoWithDataArrayStartAndFileInfoAndComplete(const std::vector<std::string>& parts,
                                                                               StartBlock start, FileInfoBlock info,
                                                                               CompleteBlock complete) {
    mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(parts, fileOutputWithStatus(true), std::move(start),
                                                                  std::move(info), std::move(complete));
}

void ScreenRecorderManager::mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(
    const std::vector<std::string>& parts, const std::string& output, StartBlock start, FileInfoBlock info,
    CompleteBlock complete) {
    if (output.empty()) return;
    // A merged file left by an earlier run is used again if it opens. The -1 says that no length
    // is known to compare it with, and "not moved" makes the parts count as copies to be deleted.
    // One that does not open is removed, and the merge starts afresh from the parts.
    if (pf::FileManager::fileExistsAtPath(output)) {
        if (checkAVAssetWithPath(output)) {
            finishMerged(parts, output, -1, false, std::move(info), std::move(complete));
            return;
        }
        pf::FileManager::removeItemAtPath(output);
    } else if (pf::FileManager::fileExistsAtPath(recorderOldPath(output))) {
        // Merged and sent before: what is left are copies.
        removeVideoFileWithArray(parts);
        return;
    }
    if (parts.empty()) return;
    std::fprintf(stderr, "%s[行号:%d] 视频片段合并开始\n", __func__, __LINE__);
    if (start) start();

    auto self = shared_from_this();
    // The strong reference keeps the manager alive until the merge ends, whatever its owner does
    // meanwhile. The lambda is mutable so that the callbacks can be moved out of it on whichever
    // path it leaves by.
    pf::dispatchAsyncGlobal([self, parts, output, info = std::move(info), complete = std::move(complete)]() mutable {
        const auto began = std::chrono::steady_clock::now();
        // Parts that do not open (cut before their index was written) have nothing to give:
        // they are left out, and the log and the lesson's row say so.
        std::vector<std::string> readable, leftOut;
        double expected = 0;
        std::uint64_t bytes = 0;
        bool firstHasVideo = false;
        for (const auto& part : parts) {
            std::fprintf(stderr, "%s[行号:%d] 视频片段 Path:%s\n", "mergeVideo", __LINE__, part.c_str());
            if (auto facts = recorderFileInfo(part)) {
                // Asked of the first readable part, not of part 0: if part 0 does not open, the
                // merged file begins with part 1, and the early thumbnail must come from there.
                if (readable.empty()) firstHasVideo = facts->hasVideo;
                readable.push_back(part);
                expected += facts->duration;
                bytes += pf::FileManager::fileSizeAtPath(part);
            } else {
                leftOut.push_back(pf::FileManager::lastPathComponent(part));
            }
        }
        const std::string lesson = recorderLessonOf(output);
        std::string note;
        if (!leftOut.empty()) {
            note = "有" + std::to_string(leftOut.size()) + "个视频片段无法读取，未合入";
            recorderLog(4, kRecorderModule, "mergeVideo_partLeftOut", note + ":" + nlohmann::json(leftOut).dump());
        }
        // Posted before any result of the merge, and also with an empty note when no part was left
        // out. A file name without the lesson mark gives no lesson to attach it to.
        pf::dispatchAsyncMain([lesson, note] {
            if (!lesson.empty()) FileUploadManager::shareFileUploadManager().setMergeNote(lesson, note);
        });
        // The merged file is about as large as its parts: without room for it the merge
        // would fail half written.
        const bool movesOnly = readable.size() == 1 && parts.size() == 1;
        // A move needs no room, so it skips this test; an unknown amount of free space lets the
        // merge go on. Otherwise the parts' bytes plus 20,971,520 must be free: parts of
        // 300,000,000 bytes need 320,971,520. One readable part out of two is not a move, since
        // both lists must hold exactly one. A move that fails falls through to the remux, which
        // then copies that part.
        if (const auto free = pf::Device::freeDiskBytes(); !movesOnly && free && *free < bytes + kRecorderSpareBytes) {
            std::fprintf(stderr, "%s[行号:%d] 视频片段合并错误: 存储空间不足\n\n", "mergeVideo", __LINE__);
            self->completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(std::move(complete), false,
                                                                      "视频文件合并失败，存储空间不足", parts, output);
            return;
        }
        // One part is moved into place, not copied.
        if (movesOnly && pf::FileManager::moveItemAtPath(readable[0], output)) {
            self->finishMerged(parts, output, expected, true, std::move(info), std::move(complete));
            return;
        }
        // The merged file begins with its first part's packets as they are, times included,
        // so when that part has pictures the frame the thumbnail shows is that part's: it is
        // decoded while the remux runs. Else (or without a thread for it) the frame is taken
        // from the merged file afterwards.
        PendingThumbnail thumbnail;
        // std::async throws system_error when no thread can be started; the future then stays
        // invalid, and finishMerged goes by that. The path is captured by value, independent of
        // the list. A future from std::async waits in its destructor, so a failed remux still
        // waits for the decoding to end before this block is left.
        try {
            if (firstHasVideo)
                thumbnail = std::async(std::launch::async, [first = readable[0]] { return recorderThumbnail(first); });
        } catch (const std::system_error&) {
        }
        const auto result = readable.empty() ? pf::MediaRemuxResult{} : pf::mediaRemuxFiles(readable, output);
        if (result.ok) {
            // What the parts give as the remux joined them: a part cut short gives less than
            // its index claims, and a part's leading gap before its first track is not kept.
            expected = result.duration;
            // Only what went into the merged file goes; an unreadable part stays until the
            // lesson is sent (removeVideoParts).
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
            std::fprintf(stderr, "%s[行号:%d] 视频片段合并成功,耗时:%.2f\n\n", "mergeVideo", __LINE__, seconds);
            self->finishMerged(readable, output, expected, false, std::move(info), std::move(complete),
                               std::move(thumbnail));
            return;
        }
        std::fprintf(stderr, "%s[行号:%d] 视频片段合并错误\n\n", "mergeVideo", __LINE__);
        self->completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(std::move(complete), false, "视频文件合并失败", parts,
                                                                  output);
    });
}

// The finishing step of a merge (off the main thread): the merged file must open and be
// as long as its parts before any part is deleted.
void ScreenRecorderManager::finishMerged(const std::vector<std::string>& parts, const std::string& output,
                                         double expectedDuration, bool moved, FileInfoBlock info,
                                         CompleteBlock complete, PendingThumbnail early) {
    // The info callback is required: without it the file is not checked, no part is deleted and
    // complete is not called.
    if (!info) return;
    if (!pf::FileManager::fileExistsAtPath(output)) {
        completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(std::move(complete), false, "合成的视频文件不存在", parts,
                                                            output);
        return;
    }
    const auto facts = recorderFileInfo(output);
    // The length may differ by 2 percent, but by no less than half a second, which governs below
    // 25 seconds. For 600 expected seconds, 590 passes and 580 does not, the limit being 12; for
    // 10 seconds the limit is 0.5, not 0.2. A negative expectation asks only that the file opens.
    const bool fits = facts && (expectedDuration < 0 ||
                                std::abs(facts->duration - expectedDuration) <= std::max(0.5, expectedDuration * 0.02));
    if (!fits) {
        // A moved part goes back where it was; a merged file is only a copy.
        if (moved && parts.size() == 1) pf::FileManager::moveItemAtPath(output, parts[0]);
        else pf::FileManager::removeItemAtPath(output);
        completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(std::move(complete), false, "合成的视频文件不正确", parts,
                                                            output);
        return;
    }
    // The fraction is cut off, not rounded: 61.9 becomes 61.
    const std::int64_t duration = static_cast<std::int64_t>(facts->duration);
    // This has to come before the parts are deleted, because the early thumbnail is read from the
    // first of them and get() waits until that is done. A missing picture does not fail the merge;
    // the info callback then receives a null image.
    const auto taken = early.valid() ? early.get() : recorderThumbnail(output);
    const std::shared_ptr<ui::Image> thumbnail = taken.first;
    if (!thumbnail) std::fprintf(stderr, "thumbnailImageGenerationError %s\n", taken.second.c_str());
    // A moved part has itself become the output, so there is no copy to delete.
    if (!moved) removeVideoFileWithArray(parts);
    const std::string relative = recorderRelativePath(output);
    // Posted ahead of the completion, so that the path is handed over and the lesson's handle
    // released before complete is queued.
    pf::dispatchAsyncMain([info, relative, thumbnail, duration] { info(relative, thumbnail, duration); });
    completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(std::move(complete), true, "", parts, output);
}

void ScreenRecorderManager::completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(
    CompleteBlock complete, bool success, const std::string& text, const std::vector<std::string>& parts,
    const std::string& output) {
    // Without a callback nothing is logged either. On success the message is the given text, which
    // finishMerged leaves empty; on failure it is widened with the part list, the output and the
    // account, as callers may log it as it stands.
    if (!complete) return;
    recorderLog(1, kRecorderModule, "",
                std::string("视频合并 结果:") + (success ? "成功" : "失败") + " path:" + output + " ");
    std::string message = text;
    if (!success) {
        auto global = VNTGlobal::sharedVNTGlobal();
        message = "error:" + text + "  files:" + nlohmann::json(parts).dump() + "  output:" + output +
                  "  uId:" + global->getUid() + "  uName:" + global->getAccountName();
    }
    pf::dispatchAsyncMain([complete, success, message] { complete(success, message); });
}

// ---- Repair -----------------------------------------------------------------------------

void ScreenRecorderManager::registerVideoFileObserver(std::function<void(bool)> observer) {
    // Drops an earlier registration first, so that at most one observer is held. Registering also
    // starts the folder watch and the first repair check.
    removeVideoFileObserver();
    fileStateChangeObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        FileUploadManager::kVideoFileStatusChange, [observer](const pf::Notification& note) {
            if (observer) observer(note.objectAs<bool>(false));
        });
    repaireFileAll();
}

void ScreenRecorderManager::removeVideoFileObserver() {
    if (fileStateChangeObserver_) pf::NotificationCenter::defaultCenter().removeObserver(*fileStateChangeObserver_);
    fileStateChangeObserver_.reset();
}

void ScreenRecorderManager::repaireFileAll() {
    // The old watch ends before the new one begins, as the folder may now be another user's.
    // folderPath creates the folder first because a watch on a missing one is refused. The check
    // is scheduled even when no watch could start, so rows already waiting are still looked at
    // once.
    directoryWatcher_.reset();
    const std::string folder = folderPath();
    if (!folder.empty()) directoryWatcher_ = DirectoryWatcher::watchFolderWithPathDelegate(folder, weak_from_this());
    scheduleRepairCheck();
}

void ScreenRecorderManager::directoryDidChange(DirectoryWatcher&) {
    std::fprintf(stderr, "%s[行号:%d] 文件有变动\n", __func__, __LINE__);
    // Counts calls, not files: the watcher reads all pending events as one change.
    ++folderChangeCount_;
    scheduleRepairCheck();
}

// Each call replaces the pending check, so parts still being written keep pushing it back: changes
// at 0, 3 and 6 seconds lead to one check at 11. The id returns to 0 before the check runs, 0
// meaning that none is pending, so a finished task is not cancelled later.
void ScreenRecorderManager::scheduleRepairCheck() {
    if (repairCheck_) pf::RunLoop::main().cancel(repairCheck_);
    std::weak_ptr<ScreenRecorderManager> weak = weak_from_this();
    repairCheck_ = pf::RunLoop::main().postAfter(kRepairQuietSeconds, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->repairCheck_ = 0;
        self->repaireCheck();
    });
}

void ScreenRecorderManager::repaireCheck() {
    for (const auto& row :
         CommonalityModuleData::sharedCommonalityModuleData()->loadVideoUploadListByStatus(kVideoUploadNeedsRepair))
        repaireFile(row);
}

// The two kinds of "nothing" differ: no value means that a part is still marked unfinished and the
// lesson must wait, while an empty list means that there are no parts. Counting stops at the first
// missing number, so with 0, 1 and 3 on disk the list holds 0 and 1.
std::optional<std::vector<std::string>> ScreenRecorderManager::listedParts(const std::string& lessonId) const {
    const std::string folder = getNewFolder();
    std::vector<std::string> parts;
    if (folder.empty() || !recorderUsableName(lessonId)) return parts;
    for (int n = 0;; ++n) {
        const std::string path = folder + lessonId + "_kvr_" + std::to_string(n) + ".mp4";
        if (!pf::FileManager::fileExistsAtPath(path)) break;
        if (unRepaired(path)) return std::nullopt;
        parts.push_back(path);
    }
    return parts;
}

void ScreenRecorderManager::repaireFile(const std::shared_ptr<VideoUploadModel>& row) {
    if (!row) return;
    const std::string lesson = row->courseId();
    // A merge can outlast the quiet time, and the next check would then meet the same row again;
    // the handle turns it away.
    if (!recorderUsableName(lesson) || isHandle(lesson)) return;
    addHandle(lesson);
    folderPath();
    const auto parts = listedParts(lesson);
    if (!parts) {
        // Still being written: the next check tries again.
        removeHandle(lesson);
        return;
    }
    std::weak_ptr<ScreenRecorderManager> weak = weak_from_this();
    auto stored = [weak, row, lesson](const std::string& path, const std::shared_ptr<ui::Image>& thumbnail,
                                      std::int64_t duration) {
        // Runs on the main queue once the merged file has passed its checks. The row is changed
        // and saved before the upload receives it, and its new status takes it out of later repair
        // checks. The handle is released last, after all that. The row is held strongly and the
        // manager weakly, so the file is stored and sent even if the manager is gone.
        row->setStatus(kVideoUploadWaiting);
        row->setFilePath(path);
        row->setFileId(0);
        row->setDuration(duration);
        row->setFirstVideoFrame(thumbnail);
        CommonalityModuleData::sharedCommonalityModuleData()->updateVideoModelToDb(row);
        FileUploadManager::shareFileUploadManager().upload(
            row, nullptr, [](const std::optional<ZNUploadError>&, const std::string&, std::int64_t) {});
        pf::NotificationCenter::defaultCenter().postNotificationName(FileUploadManager::kVideoFileStatusChange, true);
        if (auto self = weak.lock()) self->removeHandle(lesson);
    };
    auto failed = [](bool success, const std::string& text) {
        if (success) return;
        recorderLog(1, 9, "mergeVideo_fail", text);
        LogService::crashReportLogLogText("mergeVideo_fail", text);
    };
    mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(*parts, fileOutputWithName(lesson), nullptr, stored,
                                                                  failed);
}

// ---- After the upload ---------------------------------------------------------------------

std::string ScreenRecorderManager::uploadSuccessWithPath(const std::string& relativePath) {
    // On any failure the old path is returned, so the answer names the place where the file still
    // is. Once the move has succeeded, a later merge of the lesson finds the file under "old" and
    // does not join the parts again.
    const std::string old = recorderOldPath(relativePath);
    if (old == relativePath) return relativePath;
    const std::string from = FileUploadManager::filePath(relativePath);
    const std::string to = FileUploadManager::filePath(old);
    if (!pf::FileManager::fileExistsAtPath(from)) return relativePath;
    pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(to), true);
    if (!pf::FileManager::moveItemAtPath(from, to)) return relativePath;
    recorderLog(0, kRecorderUploadModule, "", "视频上传成功 移动文件 from:" + relativePath + " to:" + old);
    return old;
}

void ScreenRecorderManager::removeVideoParts() {
    const std::string folder = getNewFolder();
    if (folder.empty()) return;
    for (const auto& row : CommonalityModuleData::sharedCommonalityModuleData()->loadVideoUploadListByStatus(kVideoUploadDone)) {
        if (!recorderUsableName(row->courseId())) continue;
        for (int n = 0;; ++n) {
            const std::string path = folder + row->courseId() + "_kvr_" + std::to_string(n) + ".mp4";
            // Stops at the first number that has no file or still has a marker, so an unfinished
            // part and those after it are kept. The merged file has no number in its name and is
            // not touched.
            if (!pf::FileManager::fileExistsAtPath(path) || unRepaired(path)) break;
            removeFileWithPath(path);
        }
    }
}

// ---- Lessons being merged ------------------------------------------------------------------

bool ScreenRecorderManager::isHandle(const std::string& lessonId) const {
    return std::find(handleArray_.begin(), handleArray_.end(), lessonId) != handleArray_.end();
}

// Adds without looking for a duplicate; removeHandle erases every entry of the lesson, so one
// release is enough. No lock guards the list: the releases after a merge come on the main queue,
// so other callers belong there too.
void ScreenRecorderManager::addHandle(const std::string& lessonId) { handleArray_.push_back(lessonId); }

void ScreenRecorderManager::removeHandle(const std::string& lessonId) {
    handleArray_.erase(std::remove(handleArray_.begin(), handleArray_.end(), lessonId), handleArray_.end());
}

// ---- Sizes and clean-up ---------------------------------------------------------------------

float ScreenRecorderManager::getAllFileSize(const std::string& userId) {
    return getFileSizeAndHasUpload(userId, true) + getFileSizeAndHasUpload(userId, false);
}

float ScreenRecorderManager::getFileSizeAndHasUpload(const std::string&, bool hasUpload) {
    folderPath();
    const std::string folder = hasUpload ? getOldFolder() : getNewFolder();
    // Decimal megabytes: 1,500,000 bytes give 1.5. The division is done in double and narrowed
    // only at the end.
    return static_cast<float>(static_cast<double>(getSizeWithPath(folder)) / 1000000.0);
}

// A missing folder counts as 0, and an entry whose attributes cannot be read adds nothing, so a
// file that vanishes during the walk does not spoil the sum.
std::uint64_t ScreenRecorderManager::getSizeWithPath(const std::string& folder) {
    if (folder.empty() || !pf::FileManager::isDirectoryAtPath(folder)) return 0;
    std::uint64_t total = 0;
    for (const auto& sub : pf::FileManager::subpathsOfDirectoryAtPath(folder).value_or(std::vector<std::string>{}))
        if (auto facts = pf::FileManager::attributesOfItemAtPath(pf::FileManager::appendingPathComponent(folder, sub)))
            total += facts->size;
    return total;
}

void ScreenRecorderManager::clearVideoTemp(const std::string&) {
    const std::string old = getOldFolder();
    // Removes the folder itself along with the sent videos; folderPath creates it again when it is
    // next called.
    if (!old.empty()) removeFileWithPath(old);
}

void ScreenRecorderManager::removeVideoFileWithArray(const std::vector<std::string>& paths) {
    for (const auto& path : paths) removeFileWithPath(path);
}

void ScreenRecorderManager::removeFileWithPath(const std::string& path) {
    // A path that is already gone is passed over without a word, so lists may name files deleted
    // before. The log entry is written only after a removal that succeeded.
    if (path.empty() || !pf::FileManager::fileExistsAtPath(path)) return;
    if (!pf::FileManager::removeItemAtPath(path)) return;
    std::fprintf(stderr, "%s[行号:%d] 删除视频片段:%s\n", __func__, __LINE__, path.c_str());
    recorderLog(1, kRecorderModule, "", "删除视频片段:" + path);
}

}  // namespace kvr
