#include "BaseDatas/Module/PlaybackFileModule.h"

#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/DAL/SQLiteMapper.h"
#include "BaseDatas/Model/AgoraPlayInfoModel.h"
#include "BaseDatas/Model/CourseVideoModel.h"
#include "BaseDatas/Model/CoursewareModel.h"
#include "BaseDatas/Model/CoursewareModels.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Date.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/UI/ImageCache.h"
#include "Platform/UI/ImageDownloader.h"
#include "RVUtils/NSCategory/NSStringCategory.h"

namespace kvr {

namespace {

int groupOfType(std::uint64_t type) {
    switch (type) {
        case 1:
        case 2:
        case 9:
            return 0;
        case 3:
        case 4:
        case 5:
        case 6:
            return 1;
        case 8:
            return 2;
        case 7:
            return 3;
        default:
            return -1;
    }
}

// The cache's bytes for the address, a disk write still pending included; 0 for none.
std::int64_t cachedFileSize(const std::string& url) {
    auto data = ui::ImageCache::sharedImageCache().diskImageDataBySearchingAllPathsForKey(
        ui::ImageDownloader::cacheKeyForURL(url));
    return data ? static_cast<std::int64_t>(data->size()) : 0;
}

}  // namespace

void PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(const std::shared_ptr<AgoraPlayInfoModel>& info) {
    if (!info) return;
    for (auto& item : info->courseDataUrlList()) {
        if (!item || !item->url() || item->url()->empty()) continue;
        saveToDBWithPlaybackFileModel(PlaybackFileModel::createWithAgoraPlayInfoItemModelCourseId(item, info->courseId()));
    }
}

void PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
    const std::shared_ptr<CoursewareModels>& lists, const std::string& courseId, std::uint64_t whiteBoardCount) {
    if (!lists) return;
    std::uint64_t pageId = 0;
    // Only the pages the board keeps, so that ids mean the same pages on the board.
    auto saveList = [&](const std::shared_ptr<CoursewareModel>& list, std::uint64_t type) {
        const std::size_t kept = CoursewareModels::keptPageCount(list);
        for (std::size_t i = 0; i < kept; ++i) {
            const auto& item = list->coursewares()[i];
            // An empty slot still takes its page id, so later pages keep the board's numbering.
            if (item)
                savePlaybackFileAndDownUrl(PlaybackFileModel::createWithCoursewareItemModelCourseIdPlaybackFileTypePageId(
                    item, courseId, type, pageId));
            ++pageId;
        }
    };
    saveList(lists->assistant(), CoursewareModels::kAssistantPage);
    saveList(lists->teacher(), CoursewareModels::kTeacherPage);
    pageId = CoursewareModels::photoBaseWithWhiteBoardCount(lists, whiteBoardCount);
    saveList(lists->pictures(), CoursewareModels::kPicturePage);
}

void PlaybackFileModule::savePlaybackFileAndDownUrl(const std::shared_ptr<PlaybackFileModel>& record) {
    if (!record) return;
    const std::string url = record->url().value_or("");
    if (url.rfind("http", 0) != 0) {
        saveToDBWithPlaybackFileModel(record);
        return;
    }
    // Callers may be on a background queue; the image service is driven from the main one.
    pf::RunLoop::main().post([record, url] {
        ui::ImageDownloader::sharedDownloader().downloadImageWithURLOptionsProgressCompleted(
            url, ui::ImageRetryFailed, nullptr,
            [record](const std::shared_ptr<ui::Image>&, const std::string&, ui::ImageCacheType, bool finished,
                     const std::string& fetched) {
                // A failed fetch still keeps its record, sized by whatever the cache holds.
                if (!finished) return;
                record->setSize(cachedFileSize(fetched));
                saveToDBWithPlaybackFileModel(record);
            });
    });
}

bool PlaybackFileModule::saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record) {
    if (!record) return false;
    record->setCreateTime(pf::Date::now());
    return SQLiteMapper::save(*record);
}

bool PlaybackFileModule::insertCourseVideoToDb(const std::shared_ptr<CourseVideoModel>& video) {
    return CourseVideoDataAdapter::insertVideo(video);
}

PlaybackFileModule::RecordList PlaybackFileModule::getModelListWithCourseId(const std::string& courseId) {
    if (NSStringCategory::isNullOrEmpty(courseId)) return {};
    return SQLiteMapper::searchAs<PlaybackFileModel>(DbCondition::columnsEqual({{"courseId", courseId}}),
                                                     "pageId ASC");
}

std::vector<PlaybackFileModule::RecordList> PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId(
    const std::string& courseId) {
    std::vector<RecordList> groups(4);
    for (auto& record : getModelListWithCourseId(courseId)) {
        int group = groupOfType(record->type());
        if (group >= 0) groups[group].push_back(record);
    }
    return groups;
}

PlaybackFileModule::RecordList PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId(
    const std::string& courseId) {
    RecordList all;
    for (auto& group : getPlaybackFilModelListGroupWithCourseId(courseId)) all.insert(all.end(), group.begin(), group.end());
    return all;
}

// ---- The lesson's replay folder ----

namespace {
constexpr const char* kPlaybackFolder = "PlaybackData";
}

bool PlaybackFileModule::isSafePathName(const std::string& name) { return pf::FileManager::isSafeFileName(name); }

std::string PlaybackFileModule::playbackFolderWithCourseId(const std::string& courseId) {
    if (!isSafePathName(courseId)) return "";
    return pf::FileManager::appendingPathComponent(
        pf::FileManager::appendingPathComponent(pf::AppFolders::documents(), kPlaybackFolder), courseId);
}

bool PlaybackFileModule::removeUploadFilesWithCourseId(const std::string& courseId) {
    std::string folder = playbackFolderWithCourseId(courseId);
    if (folder.empty()) return false;
    if (!pf::FileManager::fileExistsAtPath(folder)) return true;
    return pf::FileManager::removeItemAtPath(folder);
}

namespace {

// Kind and page of a replay file from its local name (PlaybackFileModel's naming).
void playbackFileKindFromName(const std::string& name, PlaybackFileModel& record) {
    static const std::string body = "doodle_body_";
    const std::string stem = name.substr(0, name.find('.'));
    if (stem.rfind(body, 0) == 0) {
        record.setType(3);
        const std::string page = stem.substr(body.size());
        if (!page.empty() && page.size() < 10 && page.find_first_not_of("0123456789") == std::string::npos)
            record.setPageId(std::stoull(page));
    } else if (stem == "doodle_index") {
        record.setType(4);
    } else if (stem == "im_body") {
        record.setType(5);
    } else if (stem == "im_index") {
        record.setType(6);
    } else if (stem.rfind("voice", 0) == 0) {
        record.setType(7);
    } else if (stem == "ver") {
        record.setType(8);
    } else if (!stem.empty() && stem.size() < 10 && stem.find_first_not_of("0123456789") == std::string::npos) {
        record.setType(1);
        record.setPageId(std::stoull(stem));
    }
}

}  // namespace

PlaybackFileModule::RecordList PlaybackFileModule::getWillUploadFilesWithCourseId(const std::string& courseId) {
    RecordList out;
    const std::string folder = playbackFolderWithCourseId(courseId);
    if (folder.empty()) return out;
    const auto names = pf::FileManager::contentsOfDirectoryAtPath(folder);
    if (!names) return out;
    const auto groups = getPlaybackFilModelListGroupWithCourseId(courseId);
    RecordList known = groups[1];
    known.insert(known.end(), groups[2].begin(), groups[2].end());
    for (const auto& name : *names) {
        if (name == ".DS_Store") continue;
        const auto size = static_cast<std::int64_t>(
            pf::FileManager::fileSizeAtPath(pf::FileManager::appendingPathComponent(folder, name)));
        std::shared_ptr<PlaybackFileModel> stored;
        for (const auto& record : known)
            if (record && record->fileName().value_or("") == name) {
                stored = record;
                break;
            }
        if (stored) {
            if (stored->uploadBuffer() != size) out.push_back(stored);
            continue;
        }
        auto fresh = PlaybackFileModel::create();
        fresh->setCourseId(courseId);
        fresh->setFileName(name);
        playbackFileKindFromName(name, *fresh);
        fresh->setSize(size);
        fresh->setUploadBuffer(0);
        out.push_back(fresh);
    }
    return out;
}

}  // namespace kvr
