/*
 * Turns a lesson's play information and courseware lists into stored replay records, one per file,
 * and answers queries over them as four fixed groups. Record writes end in
 * saveToDBWithPlaybackFileModel; the seek, near-page and offline lists are rearrangements of one
 * query split by groupOfType. The state shared between calls is a mutex-guarded cache of one
 * lesson's groups. Saving and deleting do not refresh it, so new rows show in cached queries after
 * clearPlaybackFilesCache. The second half keeps the downloaded-lesson rows and works out from
 * upload rows, records and folder names which replay folders may go.
 */
#include "BaseDatas/Module/PlaybackFileModule.h"

#include <algorithm>
#include <mutex>

#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Adapter/CourseVideoDataAdapter.h"
#include "BaseDatas/Adapter/PlaybackFileAdapter.h"
#include "BaseDatas/Adapter/VideoUploadDataAdapter.h"
#include "BaseDatas/Model/AgoraPlayInfoItemModel.h"
#include "BaseDatas/Module/CommonalityModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"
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

// The result is an index into the four-element vector of getPlaybackFilModelListGroupWithCourseId:
// type 9 gives 0, type 6 gives 1. An unlisted type such as 0 gives -1, which callers must test
// before indexing.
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
    // The lookup goes by the downloader's key for the address, not by the address itself. The
    // image's bytes are loaded just to be counted, so the cost grows with the file.
    auto data = ui::ImageCache::sharedImageCache().diskImageDataBySearchingAllPathsForKey(
        ui::ImageDownloader::cacheKeyForURL(url));
    // An entry of no bytes and a missing entry both give 0, so a caller cannot tell them apart.
    return data ? static_cast<std::int64_t>(data->size()) : 0;
}

}  // namespace

void PlaybackFileModule::savePlaybackFileDataWithAgoraPlayInfoModel(const std::shared_ptr<AgoraPlayInfoModel>& info) {
    if (!info) return;
    for (auto& item : info->courseDataUrlList()) {
        if (!item || !item->url() || item->url()->empty()) continue;
        auto record = PlaybackFileModel::createWithAgoraPlayInfoItemModelCourseId(item, info->courseId());
        // The replay of a lesson this device recorded lists the files it sent: the same file
        // at the same size keeps what went, or the lesson would read as unsent again.
        if (auto held = PlaybackFileAdapter::getModelWithCourseIdFileName(record->courseId().value_or(""),
                                                                          record->fileName().value_or(""));
            held && held->size() == record->size())
            record->setUploadBuffer(held->uploadBuffer());
        // The save replaces the row with the same lesson and file name, so the transferred count
        // has to be carried over before it. With 5000 of 5000 bytes sent and a new size of 5000,
        // the count stays 5000; with a new size of 6000 it is not carried over and the file counts
        // as changed.
        saveToDBWithPlaybackFileModel(record);
    }
}

// One counter runs through the assistant's and teacher's lists. With three kept assistant pages
// and four kept teacher pages the ids are 0 to 2 and 3 to 6; the photos then start from a base of
// their own.
void PlaybackFileModule::savePlaybackFileModelsWithCoursewareModelListCourseIdWhiteBoardCount(
    const std::shared_ptr<CoursewareModels>& lists, const std::string& courseId, std::uint64_t whiteBoardCount) {
    if (!lists) return;
    std::uint64_t pageId = 0;
    // Only the pages the board keeps, so that ids mean the same pages on the board.
    auto saveList = [&](const std::shared_ptr<CoursewareModel>& list, std::uint64_t type) {
        // Pages past this count take no id either, so the next list starts right after the last
        // kept page: five assistant pages of which three are kept make the teacher's first id 3.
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
    // The counter is set here, not advanced, because the blank board pages lie between the
    // teacher's pages and the photos and no loop counts them. It has to happen after the teacher's
    // list and before the pictures.
    pageId = CoursewareModels::photoBaseWithWhiteBoardCount(lists, whiteBoardCount);
    saveList(lists->pictures(), CoursewareModels::kPicturePage);
}

// For a web address this returns before anything is stored, so a query made straight afterwards
// may not find the record. The closures share the record with the caller; a change made to it
// before the fetch ends is stored too.
void PlaybackFileModule::savePlaybackFileAndDownUrl(const std::shared_ptr<PlaybackFileModel>& record) {
    if (!record) return;
    // A record without an address becomes an empty string here, fails the prefix test and is
    // stored at once with the size it came with.
    const std::string url = record->url().value_or("");
    // Searching backwards from position 0 can match at the start alone, which makes this a prefix
    // test. It accepts "https" as well and is case-sensitive, so an address beginning "HTTP" is
    // stored without a fetch.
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
                // The size must be set before the save, since the row is written from the record.
                // The lookup uses the address the downloader reports back, and with nothing cached
                // under it the stored size is 0.
                record->setSize(cachedFileSize(fetched));
                saveToDBWithPlaybackFileModel(record);
            });
    });
}

// The creation time is overwritten on the caller's own object at each save, so it tells when the
// row was last written, not when the file first appeared.
bool PlaybackFileModule::saveToDBWithPlaybackFileModel(const std::shared_ptr<PlaybackFileModel>& record) {
    if (!record) return false;
    record->setCreateTime(pf::Date::now());
    return PlaybackFileAdapter::saveToDBWithPlaybackFileModel(record);
}

bool PlaybackFileModule::insertCourseVideoToDb(const std::shared_ptr<CourseVideoModel>& video) {
    return CourseVideoDataAdapter::insertVideo(video);
}

PlaybackFileModule::RecordList PlaybackFileModule::getModelListWithCourseId(const std::string& courseId) {
    return PlaybackFileAdapter::getModelListWithCourseId(courseId);
}

std::shared_ptr<PlaybackFileModel> PlaybackFileModule::getModelWithCourseIdFileName(const std::string& courseId,
                                                                                    const std::string& fileName) {
    return PlaybackFileAdapter::getModelWithCourseIdFileName(courseId, fileName);
}

std::vector<PlaybackFileModule::RecordList> PlaybackFileModule::getPlaybackFilModelListGroupWithCourseId(
    const std::string& courseId) {
    // All four groups exist even for a lesson without records, so callers may index 0 to 3
    // unchecked.
    std::vector<RecordList> groups(4);
    for (auto& record : getModelListWithCourseId(courseId)) {
        int group = groupOfType(record->type());
        // Records keep the query's page order inside their group. One with an unknown type is
        // dropped here, and so is missing from the lists built on the groups, while
        // getUpdateForServerPlaybackFilesWithCourseId reads the plain list and still reports it.
        if (group >= 0) groups[group].push_back(record);
    }
    return groups;
}

namespace {

// The groups of one lesson, kept from the first cached query until cleared or until
// another lesson is asked for.
struct GroupCache {
    // Guards both fields below, which must change together: the groups belong to the lesson named
    // by courseId.
    std::mutex mutex;
    std::string courseId;
    // No value means nothing is kept. A lesson without records is kept as four empty groups, so it
    // is not read again at each query.
    std::optional<std::vector<PlaybackFileModule::RecordList>> groups;
};

GroupCache& groupCache() {
    // Created at first use and never destroyed, so a background queue still running while the
    // process exits cannot meet a dead mutex.
    static GroupCache& cache = *new GroupCache();
    return cache;
}

// Copies the pointers, not the records, so both lists refer to the same objects.
void append(PlaybackFileModule::RecordList& to, const PlaybackFileModule::RecordList& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// Calls `each` with the position of every picture of the page.
template <typename Each>
void forPagePictures(const PlaybackFileModule::RecordList& pictures, std::uint64_t pageId, Each each) {
    // The scan does not stop at the first match: several pictures with one page id are reported in
    // list order.
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (pictures[i]->pageId() == pageId) each(i);
}

// Neighbours go by position in the list, not by page number. For pictures on pages 0, 1 and 4, the
// one on page 1 gets those on 0 and 4.
void appendNeighbours(PlaybackFileModule::RecordList& to, const PlaybackFileModule::RecordList& pictures,
                      std::size_t i) {
    if (i > 0) to.push_back(pictures[i - 1]);
    // Written as i + 1 rather than size() - 1, which would wrap around for an empty list because
    // the size is unsigned.
    if (i + 1 < pictures.size()) to.push_back(pictures[i + 1]);
}

}  // namespace

std::vector<PlaybackFileModule::RecordList> PlaybackFileModule::getPlaybackFilModelListGroupWithCourseIdCache(
    const std::string& courseId, bool cache) {
    // An uncached query neither reads nor fills the kept groups, so it leaves them as old as they
    // were.
    if (!cache) return getPlaybackFilModelListGroupWithCourseId(courseId);
    auto& kept = groupCache();
    // Held through the database read as well: a second caller asking for the same lesson waits and
    // then finds the groups ready, instead of reading them again.
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.groups || kept.courseId != courseId) {
        // The read comes before the id is changed. If it throws, the old groups still stand beside
        // their own id.
        kept.groups = getPlaybackFilModelListGroupWithCourseId(courseId);
        kept.courseId = courseId;
    }
    // The lists are copied but the records in them are shared with the cache, so changing a
    // returned record changes what later cached queries see.
    return *kept.groups;
}

void PlaybackFileModule::clearPlaybackFilesCache() {
    auto& kept = groupCache();
    std::lock_guard<std::mutex> lock(kept.mutex);
    kept.groups.reset();
    kept.courseId.clear();
}

PlaybackFileModule::RecordList PlaybackFileModule::getOfflinePlaybackFilModelListWithCourseId(
    const std::string& courseId) {
    RecordList all;
    // Joining the groups, instead of returning the plain list, puts the audio last and leaves out
    // types that groupOfType does not know.
    for (auto& group : getPlaybackFilModelListGroupWithCourseId(courseId)) append(all, group);
    return all;
}

PlaybackFileModule::RecordList PlaybackFileModule::getOfflineCourseWaresWithCourseId(const std::string& courseId) {
    auto base = PlaybackManagerBase::initPathWithCourseId(courseId);
    RecordList pages;
    const auto groups = getPlaybackFilModelListGroupWithCourseId(courseId);
    for (const auto& stored : groups[0]) {
        // A copy, so the stored row and any shared record keep their address.
        auto page = std::make_shared<PlaybackFileModel>(*stored);
        // The path is composed from the stored file name; whether the file is there is not checked
        // here.
        page->setUrl(base->getFullPathWithFileName(page->fileName().value_or("")));
        pages.push_back(page);
    }
    return pages;
}

// The page's own picture comes before its neighbours. With pictures on pages 0 to 4, page 2 adds
// those of 2, 1 and 3 in that order; a page without a picture adds none.
PlaybackFileModule::RecordList PlaybackFileModule::getSeekPlaybackFilModelListWithCourseIdPageId(
    const std::string& courseId, std::uint64_t pageId) {
    const auto groups = getPlaybackFilModelListGroupWithCourseId(courseId);
    RecordList list;
    append(list, groups[1]);
    append(list, groups[2]);
    const auto& pictures = groups[0];
    // At most two pictures are returned whole, which also serves a page that has no picture of its
    // own.
    if (pictures.size() <= 2) {
        append(list, pictures);
        return list;
    }
    // When two adjacent pictures share the page id, each is also the other's neighbour, so a
    // record can appear more than once in the list.
    forPagePictures(pictures, pageId, [&](std::size_t i) {
        list.push_back(pictures[i]);
        appendNeighbours(list, pictures, i);
    });
    return list;
}

PlaybackFileModule::RecordList PlaybackFileModule::getOnlinePlaybackFilModelListWithCourseId(
    const std::string& courseId) {
    // Starts from page 0: with more than two pictures and the first one on page 0, this gives that
    // picture and the one after it.
    return getSeekPlaybackFilModelListWithCourseIdPageId(courseId, 0);
}

std::shared_ptr<PlaybackFileModel> PlaybackFileModule::getSeekPlaybackFilModelWithCourseIdPageIdCache(
    const std::string& courseId, std::uint64_t pageId, bool cache) {
    const auto groups = getPlaybackFilModelListGroupWithCourseIdCache(courseId, cache);
    // The first picture with the page id wins when several share it. With the cache on, the
    // returned record is the cache's own object.
    for (const auto& picture : groups[0])
        if (picture->pageId() == pageId) return picture;
    return nullptr;
}

PlaybackFileModule::RecordList PlaybackFileModule::getNearPlaybackFilModelsWithCourseIdPageId(
    const std::string& courseId, std::uint64_t pageId) {
    // Copied out of the temporary result; a reference to its first element would dangle before the
    // scan below starts.
    const auto pictures = getPlaybackFilModelListGroupWithCourseId(courseId)[0];
    RecordList near;
    forPagePictures(pictures, pageId, [&](std::size_t i) { appendNeighbours(near, pictures, i); });
    return near;
}

std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> PlaybackFileModule::getUpdateForServerPlaybackFilesWithCourseId(
    const std::string& courseId) {
    std::vector<std::shared_ptr<AgoraPlayInfoItemModel>> items;
    // Reads the ungrouped list, so audio and unknown types are reported too. An item carries page,
    // type, address and size, but neither lesson id nor file name.
    for (const auto& record : getModelListWithCourseId(courseId)) {
        auto item = std::make_shared<AgoraPlayInfoItemModel>();
        item->setPageId(static_cast<std::int64_t>(record->pageId()));
        item->setType(record->type());
        item->setUrl(record->url());
        item->setSize(record->size());
        items.push_back(item);
    }
    return items;
}

// ---- The lesson's replay folder ----

bool PlaybackFileModule::isSafePathName(const std::string& name) { return PlaybackManagerBase::isSafeName(name); }

std::string PlaybackFileModule::playbackFolderWithCourseId(const std::string& courseId) {
    return PlaybackManagerBase::initPathWithCourseId(courseId)->playbackFolderPath();
}

bool PlaybackFileModule::removeUploadFilesWithCourseId(const std::string& courseId) {
    std::string folder = playbackFolderWithCourseId(courseId);
    // An empty path means the id was refused. Returning here keeps the delete from running on a
    // path that is not a lesson's own folder.
    if (folder.empty()) return false;
    // A folder that is already gone counts as removed, so a repeated call still succeeds.
    bool removed = !pf::FileManager::fileExistsAtPath(folder) || pf::FileManager::removeItemAtPath(folder);
    // The records go whatever became of the folder; the result speaks for the folder alone.
    PlaybackFileAdapter::removeWithCourseId(courseId);
    return removed;
}

// The folder listing leads and the records are matched to it by file name, so a record whose file
// is no longer on disk is not returned.
PlaybackFileModule::RecordList PlaybackFileModule::getWillUploadFilesWithCourseId(const std::string& courseId) {
    RecordList out;
    const std::string folder = playbackFolderWithCourseId(courseId);
    if (folder.empty()) return out;
    const auto names = pf::FileManager::contentsOfDirectoryAtPath(folder);
    if (!names) return out;
    const auto groups = getPlaybackFilModelListGroupWithCourseId(courseId);
    RecordList known = groups[1];
    known.insert(known.end(), groups[2].begin(), groups[2].end());
    // Names that are not replay files are dropped before any size is read. The length test counts
    // the leading dot and the ten characters of ".validator", so a name must stand between them:
    // ".a.validator" has 12 characters and is skipped, while "..validator" has 11 and is not.
    for (const auto& name : *names) {
        if (name == ".DS_Store") continue;
        // The version a replay download keeps beside its partial file (".<name>.validator").
        if (name.size() > 11 && name.front() == '.' && name.compare(name.size() - 10, 10, ".validator") == 0) continue;
        // Measured on disk now, not taken from the record, so a file that grew since its record
        // was written is noticed.
        const auto size = static_cast<std::int64_t>(
            pf::FileManager::fileSizeAtPath(pf::FileManager::appendingPathComponent(folder, name)));
        std::shared_ptr<PlaybackFileModel> stored;
        for (const auto& record : known)
            if (record && record->fileName().value_or("") == name) {
                stored = record;
                break;
            }
        if (stored) {
            // With 4096 bytes sent and 6000 on disk the record is returned; with 6000 sent it is
            // left out. Testing for a difference rather than for less also catches a file that has
            // become shorter.
            if (stored->uploadBuffer() != size) out.push_back(stored);
            continue;
        }
        // Built in memory and not stored here. Type and page id come from the file name, the one
        // source left for a file without a matching record.
        auto fresh = PlaybackFileModel::create();
        fresh->setCourseId(courseId);
        fresh->setFileName(name);
        fresh->setType(PlaybackManagerBase::getPlaybackFileTypeWithFileName(name));
        fresh->setPageId(PlaybackManagerBase::getDoodleBodyPageIdWithFileName(name));
        fresh->setSize(size);
        fresh->setUploadBuffer(0);
        out.push_back(fresh);
    }
    return out;
}

}  // namespace kvr

// ---- Downloaded lessons ----

namespace kvr {

namespace {

// Status values of the downloaded-lesson rows. They are stored in the database, so changing a
// number would change the meaning of existing rows.
constexpr std::int64_t kVideoDownloading = 1;
constexpr std::int64_t kVideoPaused = 2;
constexpr std::int64_t kVideoDone = 3;
constexpr std::int64_t kVideoWaiting = 5;
// Belongs to the upload rows, a separate scale from the four above, although kVideoDone is 3 as
// well.
constexpr std::int64_t kUploadReported = 3;

// An empty name becomes no value, the same argument repairCourseVideoAtDb passes to reach rows of
// whatever subject. Other text is passed on unchanged.
std::optional<std::string> subjectFilter(const std::string& subjectName) {
    if (subjectName.empty()) return std::nullopt;
    return subjectName;
}

// An id without a usable folder adds nothing, and an id listed twice is counted twice.
std::uint64_t folderSizeOfLessons(const std::vector<std::string>& courseIds) {
    std::uint64_t total = 0;
    for (const auto& id : courseIds) {
        const std::string folder = PlaybackFileModule::playbackFolderWithCourseId(id);
        if (!folder.empty()) total += pf::FileManager::folderSizeAtPath(folder);
    }
    return total;
}

}  // namespace

bool PlaybackFileModule::courseVideoDownTaskExistsAtDbWithCourseId(const std::string& courseId) {
    return CourseVideoDataAdapter::isExistVideoWithCourseId(courseId);
}

bool PlaybackFileModule::updateCourseVideoToDb(const std::shared_ptr<CourseVideoModel>& video) {
    return CourseVideoDataAdapter::updateVideo(video);
}

bool PlaybackFileModule::isExistUnReadCourseVideo() { return CourseVideoDataAdapter::isExistUnReadCourseVideo(); }

bool PlaybackFileModule::markAllCourseVideoIsRead() { return CourseVideoDataAdapter::markAllCourseVideoIsRead(); }

std::shared_ptr<CourseVideoModel> PlaybackFileModule::getCourseVideoModelByCourseId(const std::string& courseId) {
    return CourseVideoDataAdapter::getCourseVideoModelByCourseId(courseId);
}

std::vector<std::string> PlaybackFileModule::getVideoSubjectFromDb() {
    // The label leads even when no subject is stored, so the list is never empty.
    std::vector<std::string> subjects{CourseVideoDataAdapter::kAllSubjects};
    for (auto& name : CourseVideoDataAdapter::getCourseNameList()) subjects.push_back(std::move(name));
    return subjects;
}

std::vector<std::shared_ptr<CourseVideoModel>> PlaybackFileModule::getCourseVideoListFromDbWithStatusSubjectName(
    std::int64_t status, const std::string& subjectName) {
    return CourseVideoDataAdapter::getListByStatusSubjectName(status, subjectFilter(subjectName));
}

std::vector<std::vector<std::shared_ptr<CourseVideoModel>>>
PlaybackFileModule::getCourseVideoListFromDbWithSubjectNameAndDate(const std::string& subjectName,
                                                                   const std::optional<pf::Date>& date) {
    std::vector<std::shared_ptr<CourseVideoModel>> others, done;
    for (auto& row : CourseVideoDataAdapter::getListWithCourseNameAndDate(subjectFilter(subjectName), date))
        (row->status() == kVideoDone ? done : others).push_back(row);
    // Rows without a completion date go last.
    std::stable_sort(done.begin(), done.end(), [](const auto& a, const auto& b) {
        // A dated row precedes an undated one, and two undated rows compare as equal. Without this
        // test the comparison below would read a missing date, and the sort needs a consistent
        // order. Equal rows keep the order they were read in.
        if (!a->complateDate() || !b->complateDate()) return a->complateDate().has_value() && !b->complateDate();
        return b->complateDate()->timeIntervalSince1970 < a->complateDate()->timeIntervalSince1970;
    });
    // Both lists are returned even when empty, so index 0 is the unfinished rows and index 1 the
    // done ones.
    return {others, done};
}

void PlaybackFileModule::repairCourseVideoAtDb() {
    pf::DispatchQueue::global()->async([] {
        // Nothing here can tell a download that was cut short from one running now, so this
        // belongs before the first download of a run. Rows with status 1 or 5 become 2; paused and
        // done rows stay.
        for (std::int64_t status : {kVideoDownloading, kVideoWaiting})
            for (auto& row : CourseVideoDataAdapter::getListByStatusSubjectName(status, std::nullopt)) {
                row->setStatus(kVideoPaused);
                CourseVideoDataAdapter::updateVideo(row);
            }
    });
}

// Leaves an upload row of the same lesson in place, just as deleteUploadVideoWithCourseId leaves
// the downloaded-lesson row. The replay folder and its records are shared by both and go in either
// case.
void PlaybackFileModule::deleteCourseVideoWithCourseId(const std::string& courseId) {
    CourseVideoDataAdapter::removeVideoWithId(courseId);
    removeUploadFilesWithCourseId(courseId);
}

void PlaybackFileModule::deleteUploadVideoWithCourseId(const std::string& courseId) {
    VideoUploadDataAdapter::removeVideoWithId(courseId);
    removeUploadFilesWithCourseId(courseId);
}

// Adds six sample rows with ids 100 to 105. Their status 0 is not kVideoDone, so they are listed
// among the unfinished ones.
void PlaybackFileModule::insertDbCourseVideoForTest() {
    const char* subjects[] = {"语文", "数学", "物理", "政治", "语文", "数学"};
    for (int i = 0; i < 6; ++i) {
        auto row = std::make_shared<CourseVideoModel>();
        const std::string id = std::to_string(100 + i);
        row->setCourseId(id);
        row->setTitle("示例课程" + id);
        row->setSubjectName(std::string(subjects[i]));
        row->setVideoURL("http://127.0.0.1/sample/" + id + ".aac");
        row->setStatus(0);
        row->setCreateDate(pf::Date::now());
        insertCourseVideoToDb(row);
    }
}

// ---- Replay caches ----

std::uint64_t PlaybackFileModule::getAllPlaybackFilesSize() {
    // Measured on the caller's own thread, unlike the two sizes below, and counts needed and
    // deletable folders alike.
    return pf::FileManager::folderSizeAtPath(PlaybackManagerBase::getFolderPath());
}

void PlaybackFileModule::getUnUploadFilesSizeCompleteBlock(std::function<void(std::uint64_t)> complete) {
    if (!complete) return;
    // The callback runs on the background queue, so a caller that updates the screen has to move
    // to the main queue itself.
    pf::DispatchQueue::global()->async(
        [complete] { complete(folderSizeOfLessons(PlaybackFileAdapter::getUnUploadCourseIds())); });
}

// Each name in the replay root is taken as a lesson id and is deletable unless one of the tests
// below keeps it.
std::vector<std::string> PlaybackFileModule::getCanDeletePlaybackCacheCourseIds() {
    auto uploads = CommonalityModuleData::sharedCommonalityModuleData();
    std::vector<std::string> needed;
    for (const auto& row : uploads->loadVideoUploadListUnlessStatus(kUploadReported))
        if (row) needed.push_back(row->courseId());
    // A lesson reported as uploaded may still hold files that never went (an upload row
    // is the device's own recording; elsewhere records only count downloads).
    const auto unsent = PlaybackFileAdapter::getUnUploadCourseIds();
    const auto contains = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<std::string> deletable;
    const auto names = pf::FileManager::contentsOfDirectoryAtPath(PlaybackManagerBase::getFolderPath());
    // A root that cannot be listed yields an empty result, so nothing is offered for deletion.
    if (!names) return deletable;
    for (const auto& name : *names) {
        if (name.size() >= 9 && name.compare(name.size() - 9, 9, ".DS_Store") == 0) continue;
        if (contains(needed, name)) continue;
        // Both conditions are needed. A reported lesson with unsent files and an upload row is
        // kept; one whose unsent records have no upload row was downloaded, can be fetched again,
        // and is deletable.
        if (contains(unsent, name) && uploads->getModelByCourseId(name)) continue;
        deletable.push_back(name);
    }
    return deletable;
}

void PlaybackFileModule::getCanDeleteFilesSizeCompleteBlock(std::function<void(std::uint64_t)> complete) {
    if (!complete) return;
    // Uses the same selection as removeCanDeleteFilesCompleteBlock, but each works it out afresh,
    // so the figure can differ from what is later freed if an upload ends in between.
    pf::DispatchQueue::global()->async([complete] { complete(folderSizeOfLessons(getCanDeletePlaybackCacheCourseIds())); });
}

// Unlike the size queries, this does its work without a callback too.
void PlaybackFileModule::removeCanDeleteFilesCompleteBlock(std::function<void()> complete) {
    pf::DispatchQueue::global()->async([complete] {
        // The upload row and a downloaded lesson's row go with the files: neither may
        // offer a lesson that can no longer play.
        for (const auto& id : getCanDeletePlaybackCacheCourseIds()) {
            deleteUploadVideoWithCourseId(id);
            CourseVideoDataAdapter::removeVideoWithId(id);
        }
        // Posted after the loop, so every selected lesson has been handled by then. Whether a
        // folder could not be removed is not passed on.
        if (complete) pf::DispatchQueue::main()->async(complete);
    });
}

}  // namespace kvr
