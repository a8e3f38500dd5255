#pragma once
// The signed-in teacher's classroom recordings: the folders ("video/<uid>/new/" for what
// is not sent yet, ".../old/" for what is), the names of a lesson's part files, the merge
// of the parts into one MPEG-4 file (a remux; a track whose parts differ in size or codec
// is encoded again) with its thumbnail and duration, the repair of lessons left unmerged
// once the new folder has been quiet for 5 s, the hand-over to the recording upload
// queue, and the size and clean-up queries.
// A part is deleted only after the merged file opened and its length matched what the
// parts gave.

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CoupleBase/Views/FileUpload/FileUploadManager.h"
#include "CoupleBase/Views/VideoRecorder/DirectoryWatcher.h"
#include "Platform/Foundation/RunLoop.h"

namespace ui {
class Image;
class View;
}  // namespace ui

namespace kvr {

class VideoUploadModel;

class ScreenRecorderManager : public RecordingFolderHooks,
                              public DirectoryWatcherDelegate,
                              public std::enable_shared_from_this<ScreenRecorderManager> {
public:
    using StartBlock = std::function<void()>;
    // Path relative to the documents folder, thumbnail (or none), whole seconds.
    using FileInfoBlock =
        std::function<void(const std::string& path, const std::shared_ptr<ui::Image>& thumbnail, std::int64_t duration)>;
    using CompleteBlock = std::function<void(bool success, const std::string& text)>;

    static std::shared_ptr<ScreenRecorderManager> shareScreenRecorderManager();

    static std::string documentPath();
    // The signed-in user's id.
    std::string identifier() const;
    // "" while no usable user id is signed in.
    std::string getNewFolder() const;
    std::string getOldFolder() const;
    std::string videoNewFolder() const { return getNewFolder(); }
    std::string videoOldFolder() const { return getOldFolder(); }
    // Makes both folders when missing; the new folder's path ("" without a user).
    std::string folderPath();
    static bool addSkipBackupAttributeToItemAtURL(const std::string& path);

    // The lesson being recorded. A name that cannot be a file name (a "/", "." or "..")
    // names no file.
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    std::int64_t part() const { return part_; }
    const std::shared_ptr<ui::View>& sourceView() const { return sourceView_; }
    void setSourceView(std::shared_ptr<ui::View> view) { sourceView_ = std::move(view); }
    const std::vector<std::string>& handleArray() const { return handleArray_; }

    // Path of the next free part of `name` ("" when it names no file).
    std::string videoPath();
    std::string fileOutputWithStatus(bool ok) const;
    std::string fileOutputWithName(const std::string& lessonId) const;
    // The part's path with every "mp4" as "vie": it exists while the part is written.
    static std::string unfinishedMarkerPath(const std::string& partPath);
    static bool unRepaired(const std::string& partPath);

    // Merges the recording `name` just written, unless it is being merged or uploaded.
    void getVideoAndFileAndComplete(StartBlock start, FileInfoBlock info, CompleteBlock complete);
    void mergeVideoFileAndFileAndComplete(StartBlock start, FileInfoBlock info, CompleteBlock complete);
    void mergeVideoWithDataArrayStartAndFileInfoAndComplete(const std::vector<std::string>& parts, StartBlock start,
                                                            FileInfoBlock info, CompleteBlock complete);
    void mergeVideoWithDataArrayAndFilePathStartAndFileInfoAndComplete(const std::vector<std::string>& parts,
                                                                       const std::string& output, StartBlock start,
                                                                       FileInfoBlock info, CompleteBlock complete);
    // The file opens as a playable video with a video or a sound track.
    static bool checkAVAssetWithPath(const std::string& path);

    // Observes "VideoFileStatusChange" and starts the repair.
    void registerVideoFileObserver(std::function<void(bool)> observer);
    void removeVideoFileObserver();
    // Watches the new folder and checks for repairs 5 s after its last change.
    void repaireFileAll();
    void directoryDidChange(DirectoryWatcher& watcher) override;
    void repaireCheck();
    void repaireFile(const std::shared_ptr<VideoUploadModel>& row) override;

    std::string uploadSuccessWithPath(const std::string& relativePath) override;
    void removeVideoParts() override;

    bool isHandle(const std::string& lessonId) const;
    void addHandle(const std::string& lessonId);
    void removeHandle(const std::string& lessonId);

    // Megabytes (bytes / 1,000,000).
    float getAllFileSize(const std::string& userId);
    float getFileSizeAndHasUpload(const std::string& userId, bool hasUpload);
    static std::uint64_t getSizeWithPath(const std::string& folder);
    void clearVideoTemp(const std::string& userId);
    void removeVideoFileWithArray(const std::vector<std::string>& paths);
    void removeFileWithPath(const std::string& path);

    const std::shared_ptr<DirectoryWatcher>& directoryWatcher() const { return directoryWatcher_; }
    bool repairCheckPending() const { return repairCheck_ != 0; }
    // Changes of the new folder heard so far.
    std::uint64_t folderChangeCount() const { return folderChangeCount_; }
    // Tests: as at first use.
    void reset();

    ScreenRecorderManager() = default;
    ~ScreenRecorderManager() override;

private:
    // Parts 0, 1, ... while each exists; nullopt when one of them is still being written.
    std::optional<std::vector<std::string>> listedParts(const std::string& lessonId) const;
    // A thumbnail being taken on another thread, with the error when there is none.
    using PendingThumbnail = std::future<std::pair<std::shared_ptr<ui::Image>, std::string>>;
    // `thumbnail`, when valid, is the merged file's first frame taken from its first part
    // while the remux ran; else the frame is taken from `output`.
    void finishMerged(const std::vector<std::string>& parts, const std::string& output, double expectedDuration,
                      bool moved, FileInfoBlock info, CompleteBlock complete, PendingThumbnail thumbnail = {});
    void completeWithBlockAndSuccessAndInfoAndFilesAndOutPut(CompleteBlock complete, bool success,
                                                             const std::string& text,
                                                             const std::vector<std::string>& parts,
                                                             const std::string& output);
    void scheduleRepairCheck();

    std::string name_;
    std::int64_t part_ = 0;
    std::vector<std::string> handleArray_;
    std::shared_ptr<ui::View> sourceView_;
    std::shared_ptr<DirectoryWatcher> directoryWatcher_;
    std::optional<std::uint64_t> fileStateChangeObserver_;  // the notification observation
    pf::RunLoop::TaskId repairCheck_ = 0;
    std::uint64_t folderChangeCount_ = 0;
};

}  // namespace kvr
