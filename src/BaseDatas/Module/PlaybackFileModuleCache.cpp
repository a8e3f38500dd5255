// The replay data the cache screen measures and clears: lesson folders under the replay
// folder, less the lessons whose recording upload is not done.

#include <set>

#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "BaseDatas/Model/VideoUploadModel.h"
#include "BaseDatas/Module/PlaybackFileModule.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"

namespace kvr {

namespace {

constexpr std::int64_t kUploadDone = 3;

// Must name the folder that playbackFolderWithCourseId builds its paths under, or the names listed
// here would be measured and deleted somewhere else.
std::string replayRootFolder() {
    return pf::FileManager::appendingPathComponent(pf::AppFolders::documents(), "PlaybackData");
}

// An id without a usable folder counts as 0 bytes, so one odd name does not spoil a total.
std::int64_t lessonFolderBytes(const std::string& courseId) {
    const std::string folder = PlaybackFileModule::playbackFolderWithCourseId(courseId);
    if (folder.empty()) return 0;
    return static_cast<std::int64_t>(pf::FileManager::folderSizeAtPath(folder));
}

}  // namespace

std::vector<std::string> PlaybackFileModule::getCanDeletePlaybackCacheCourseIds() {
    std::set<std::string> kept;
    // An upload row in any state but done keeps its lesson; a lesson without an upload row is not
    // protected.
    for (const auto& record : VideoUploadDataAdapter::getListUnlessStatus(kUploadDone))
        if (record) kept.insert(record->courseId());
    std::vector<std::string> out;
    const auto names = pf::FileManager::contentsOfDirectoryAtPath(replayRootFolder());
    if (!names) return out;
    for (const auto& name : *names) {
        // The name becomes a lesson id and a path component later, so it has to pass the name
        // check first.
        if (!isSafePathName(name) || kept.count(name)) continue;
        // A stray file in the root, such as ".DS_Store", passes the name check and is stopped
        // here.
        if (!pf::FileManager::isDirectoryAtPath(pf::FileManager::appendingPathComponent(replayRootFolder(), name)))
            continue;
        out.push_back(name);
    }
    return out;
}

void PlaybackFileModule::getCanDeleteFilesSizeCompleteBlock(std::function<void(std::int64_t bytes)> block) {
    if (!block) return;
    pf::DispatchQueue::global()->async([block = std::move(block)] {
        std::int64_t total = 0;
        for (const auto& courseId : getCanDeletePlaybackCacheCourseIds()) total += lessonFolderBytes(courseId);
        block(total);
    });
}

void PlaybackFileModule::getUnUploadFilesSizeCompleteBlock(std::function<void(std::int64_t bytes)> block) {
    if (!block) return;
    pf::DispatchQueue::global()->async([block = std::move(block)] {
        // A set, so that a lesson with several unsent files is measured once.
        std::set<std::string> lessons;
        // A record of 800 bytes with 300 sent selects its lesson; one with all 800 sent or with
        // size 0 does not. The sum then takes the whole lesson folder, not just the unsent rest.
        for (const auto& record : SQLiteMapper::searchAs<PlaybackFileModel>(DbCondition::none()))
            if (record && record->size() != 0 && record->uploadBuffer() < record->size())
                lessons.insert(record->courseId().value_or(""));
        std::int64_t total = 0;
        for (const auto& courseId : lessons) total += lessonFolderBytes(courseId);
        block(total);
    });
}

void PlaybackFileModule::removeCanDeleteFilesCompleteBlock(std::function<void()> block) {
    pf::DispatchQueue::global()->async([block = std::move(block)] {
        // The list is complete before the first deletion, so removing folders and upload rows does
        // not disturb the loop.
        for (const auto& courseId : getCanDeletePlaybackCacheCourseIds()) {
            removeUploadFilesWithCourseId(courseId);
            SQLiteMapper::deleteWhere(PlaybackFileModel::schema(), DbCondition::columnsEqual({{"courseId", courseId}}));
            VideoUploadDataAdapter::removeVideoWithId(courseId);
        }
        // Posted even without a callback; the test inside makes that a no-op.
        pf::DispatchQueue::main()->async([block] {
            if (block) block();
        });
    });
}

}  // namespace kvr
