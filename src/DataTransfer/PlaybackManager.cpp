#include "DataTransfer/PlaybackManager.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <mutex>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Base/BaseHelper/BaseHelper.h"
#include "CourseHandle/DoodleAction.h"
#include "DataTransfer/CourseChat.h"
#include "DataTransfer/LessonBoardState.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDataBase64Additions.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

namespace {

using PlaybackBytes = PlaybackRecordFormat::Bytes;

constexpr std::uint64_t kPlaybackChatShownMs = 10000;
constexpr std::uint64_t kPlaybackMaxPageId = 0xFFFF;
constexpr const char* kPlaybackWriteFailedText = "存储空间不足，课堂记录可能不完整";
constexpr const char* kPlaybackDoodleBodyPrefix = "doodle_body_";
// One read of a page's bodies since its clear; a span larger than this is read body by body.
constexpr std::uint64_t kPlaybackMaxSpanBytes = 16u << 20;
// Stroke bodies parsed for one page since its clear: room for a full page's points in
// plain JSON, a bound on the work a damaged index can ask.
constexpr std::uint64_t kPlaybackMaxPageBodyBytes = 128u << 20;
// Whether one read with `budget` body bytes still takes a record's body of `size` (beyond
// its first), counted into `taken`; a body over the record cap is never parsed and costs
// nothing.
bool playbackReadTakesBody(std::uint64_t& taken, std::uint64_t size, std::uint64_t budget) {
    if (size > PlaybackRecordFormat::kMaxBodyBytes) return true;
    if (taken > 0 && (taken > budget || size > budget - taken)) return false;
    taken += size;
    return true;
}

std::int64_t playbackMillisTruncated(double seconds) {
    const double ms = std::trunc(seconds * 1000.0);
    if (!std::isfinite(ms)) return 0;
    if (ms >= 9.0e18) return INT64_MAX;
    if (ms <= -9.0e18) return INT64_MIN;
    return static_cast<std::int64_t>(ms);
}

// The JSON object a body holds; none for text that is not one.
std::optional<nlohmann::json> playbackBodyObject(std::string_view body) {
    auto parsed = pf::Json::parse(body);
    if (!parsed || !parsed->is_object()) return std::nullopt;
    return parsed;
}

}  // namespace

PlaybackManager::PlaybackManager()
    : pageStrokeLimit_(LessonBoardState::kMaxStrokes), pagePointLimit_(LessonBoardState::kMaxPoints) {}

std::shared_ptr<PlaybackManager> PlaybackManager::initWithCourseId(const std::string& courseId) {
    std::shared_ptr<PlaybackManager> manager(new PlaybackManager());
    manager->setPathWithCourseId(courseId);
    manager->full_ = true;
    manager->doodleRecordQueue_ = pf::DispatchQueue::serial("KVR.doodleRecordQueue");
    manager->imRecordQueue_ = pf::DispatchQueue::serial("KVR.imRecordQueue");
    manager->doodleReadQueue_ = pf::DispatchQueue::serial("KVR.doodleReadQueue");
    manager->imReadQueue_ = pf::DispatchQueue::serial("KVR.imReadQueue");
    return manager;
}

std::shared_ptr<PlaybackManager> PlaybackManager::initOnlyGetFilePathWithCourseId(const std::string& courseId) {
    std::shared_ptr<PlaybackManager> manager(new PlaybackManager());
    manager->setPathWithCourseId(courseId);
    return manager;
}

// ---- Recording ----

void PlaybackManager::startRecordWithSysStartTimeSysCurTime(const std::optional<pf::Date>& classStart,
                                                            const std::optional<pf::Date>& serverNow) {
    if (!full_) return;
    // The time line runs on elapsed time: a wall clock set by the network mid-lesson must
    // not move, or wrap, the offsets.
    startRecordTime_ = pf::Clock::monotonic();
    if (classStart && serverNow)
        hadRecordTimespan_ = playbackMillisTruncated(serverNow->timeIntervalSinceDate(*classStart));
    writeVersion();
    // A recording cut short (a full disk, a kill) may end mid-record: its files go back to
    // whole records before this session appends, or every later record would be misread.
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    doodleRecordQueue_->async([weak] {
        if (auto self = weak.lock()) self->trimDoodleRecording();
    });
    imRecordQueue_->async([weak] {
        if (auto self = weak.lock()) self->trimIMRecording();
    });
    isStart_ = true;
}

namespace {

// A lesson entered again makes a new recorder while the last one's queues may still
// write: each record (its body's offset, the body and its index record) and each trim
// is whole under this lock, so neither cuts or misplaces a record of the other.
std::mutex& playbackRecordFilesMutex() {
    static std::mutex m;
    return m;
}

// The end of a record's body, or none when it cannot be one (a sum that wraps).
std::optional<std::uint64_t> playbackBodyEnd(std::uint64_t offset, std::uint64_t size) {
    if (size > UINT64_MAX - offset) return std::nullopt;
    return offset + size;
}

// The size of a plain file; 0 for anything else (missing, a folder).
std::uint64_t playbackPlainFileSize(const std::string& path) {
    return PlaybackRecordFormat::isPlainFile(path) ? pf::FileManager::fileSizeAtPath(path) : 0;
}

}  // namespace

namespace {

// A link where a recording file should be is none of the lesson's: it goes (the link, not
// what it points at), so the appends make a plain file of their own.
void playbackDropLink(const std::string& path) {
    if (auto item = pf::FileManager::attributesOfItemAtPath(path); item && item->type == pf::FileType::SymbolicLink)
        ::unlink(path.c_str());
}

}  // namespace

void PlaybackManager::trimDoodleRecording() const {
    std::lock_guard<std::mutex> files(playbackRecordFilesMutex());
    const std::string index = doodelIndexFilePath();
    playbackDropLink(index);
    const std::string prefix = kPlaybackDoodleBodyPrefix;
    for (const auto& name : pf::FileManager::contentsOfDirectoryAtPath(playbackFolderPath()).value_or(std::vector<std::string>{}))
        if (name.compare(0, prefix.size(), prefix) == 0)
            playbackDropLink(pf::FileManager::appendingPathComponent(playbackFolderPath(), name));
    if (!PlaybackRecordFormat::isPlainFile(index)) return;
    const std::uint64_t size = getFileDataSizeWithPath(index);
    const std::uint64_t whole = PlaybackRecordFormat::wholeRecordsSize(size, PlaybackRecordFormat::kDoodleIndexRecordBytes);
    if (whole != size) PlaybackRecordFormat::cutPlainFile(index, whole);
    auto file = PlaybackRecordFormat::readFile(index, PlaybackRecordFormat::kMaxIndexFileBytes);
    if (!file) return;
    auto records = PlaybackRecordFormat::decodeDoodleIndex(*file);
    // A body file cut under its index (a power loss, a damaged disk): the records from the
    // first whose body is not all there go, or the bodies appended next, where the cut
    // ends, would be read as theirs too.
    std::map<std::uint64_t, std::uint64_t> sizes;
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto [size, fresh] = sizes.try_emplace(records[i].pageId, 0);
        if (fresh) size->second = playbackPlainFileSize(getDoodleBodyPathWithPageId(records[i].pageId));
        auto end = playbackBodyEnd(records[i].offset, records[i].size);
        if (end && *end <= size->second) continue;
        PlaybackRecordFormat::cutPlainFile(index, i * PlaybackRecordFormat::kDoodleIndexRecordBytes);
        records.resize(i);
        break;
    }
    // Per page, where its last indexed body ends; bytes past it belong to no record.
    std::map<std::uint64_t, std::optional<std::uint64_t>> ends;
    for (const auto& r : records) {
        auto end = playbackBodyEnd(r.offset, r.size);
        auto [slot, fresh] = ends.try_emplace(r.pageId, end);
        if (!fresh && slot->second) slot->second = end ? std::optional(std::max(*slot->second, *end)) : std::nullopt;
    }
    for (const auto& name : pf::FileManager::contentsOfDirectoryAtPath(playbackFolderPath()).value_or(std::vector<std::string>{})) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string digits = name.substr(prefix.size());
        if (digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const auto page = std::stoull(digits);
        if (page > kPlaybackMaxPageId || getDoodleBodyPathWithPageId(page) != pf::FileManager::appendingPathComponent(playbackFolderPath(), name))
            continue;
        auto found = ends.find(page);
        if (found == ends.end()) {
            PlaybackRecordFormat::cutPlainFile(getDoodleBodyPathWithPageId(page), 0);
        } else if (found->second) {
            PlaybackRecordFormat::cutPlainFile(getDoodleBodyPathWithPageId(page), *found->second);
        }
    }
}

void PlaybackManager::trimIMRecording() const {
    std::lock_guard<std::mutex> files(playbackRecordFilesMutex());
    const std::string index = imIndexFilePath();
    playbackDropLink(index);
    playbackDropLink(imbodyFilePath());
    if (!PlaybackRecordFormat::isPlainFile(index)) return;
    const std::uint64_t size = getFileDataSizeWithPath(index);
    const std::uint64_t whole = PlaybackRecordFormat::wholeRecordsSize(size, PlaybackRecordFormat::kIMIndexRecordBytes);
    if (whole != size) PlaybackRecordFormat::cutPlainFile(index, whole);
    auto file = PlaybackRecordFormat::readFile(index, PlaybackRecordFormat::kMaxIndexFileBytes);
    if (!file) return;
    // As for the board: the records from the first whose body is not all there go.
    const std::uint64_t bodySize = playbackPlainFileSize(imbodyFilePath());
    std::uint64_t last = 0;
    const auto records = PlaybackRecordFormat::decodeIMIndex(*file);
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto end = playbackBodyEnd(records[i].offset, records[i].size);
        if (!end || *end > bodySize) {
            PlaybackRecordFormat::cutPlainFile(index, i * PlaybackRecordFormat::kIMIndexRecordBytes);
            break;
        }
        last = std::max(last, *end);
    }
    PlaybackRecordFormat::cutPlainFile(imbodyFilePath(), last);
}

void PlaybackManager::tellWriteFailure() {
    if (writeFailureTold_.exchange(true)) return;
    std::fprintf(stderr, "%s: 课堂记录写入失败\n", __func__);
    pf::dispatchAsyncMain([] { BaseHelper::showProgressHudWithText(kPlaybackWriteFailedText); });
}

std::uint64_t PlaybackManager::getStartTimeOffsetTs() const {
    const std::int64_t elapsed = std::max<std::int64_t>(
        0, playbackMillisTruncated(pf::Clock::monotonic() - startRecordTime_.load()));
    const std::int64_t base = hadRecordTimespan_.load();
    // A server start after its own now (or a sum past the range) is held at the ends
    // instead of wrapping to an offset no replay reaches.
    if (base > 0 && elapsed > INT64_MAX - base) return static_cast<std::uint64_t>(INT64_MAX);
    const std::int64_t ts = elapsed + base;
    return ts > 0 ? static_cast<std::uint64_t>(ts) : 0;
}

void PlaybackManager::recordDoodleWithDoodleDicPageIdCmdType(const nlohmann::json& envelope, std::int64_t pageId,
                                                             std::int64_t kind) {
    if (!full_) return;
    if (!isStart_) {
        std::fprintf(stderr, "%s[行号:%d] 还没开始记录\n", __func__, __LINE__);
        return;
    }
    // The index holds 16 bits of page id and the reader opens the body file it names;
    // a page id it cannot hold would point at another page's file.
    if (pageId < 0 || static_cast<std::uint64_t>(pageId) > kPlaybackMaxPageId) {
        std::fprintf(stderr, "%s[行号:%d] 页码超出范围:%lld\n", __func__, __LINE__, static_cast<long long>(pageId));
        return;
    }
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    doodleRecordQueue_->async([weak, envelope, pageId, kind] {
        auto self = weak.lock();
        if (!self) return;
        auto body = NSDataBase64Additions::serializationDataWithDic(envelope);
        if (!body || body->empty()) return;
        const auto page = static_cast<std::uint64_t>(pageId);
        PlaybackDoodleIndexRecord record;
        record.ts = self->getStartTimeOffsetTs();
        record.size = body->size();
        record.pageId = static_cast<std::uint16_t>(page % 65536);
        record.cmdType = static_cast<std::uint16_t>(static_cast<std::uint64_t>(kind) % 65536);
        bool written = false;
        {
            std::lock_guard<std::mutex> files(playbackRecordFilesMutex());
            record.offset = getFileDataSizeWithPath(self->getDoodleBodyPathWithPageId(page));
            // A body without its index record is never read; the next start trims it.
            written = self->writeDoodleBodyDataPageId(*body, page) &&
                      self->writeDoodleIndexData(PlaybackRecordFormat::encodeDoodleIndex(record));
        }
        if (!written) self->tellWriteFailure();
    });
}

void PlaybackManager::recordIMWithMessageDic(const nlohmann::json& chat) {
    if (!full_) return;
    if (!isStart_) {
        std::fprintf(stderr, "%s[行号:%d] 还没开始记录\n", __func__, __LINE__);
        return;
    }
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    imRecordQueue_->async([weak, chat] {
        auto self = weak.lock();
        if (!self) return;
        auto body = NSDataBase64Additions::serializationDataWithDic(chat);
        if (!body || body->empty()) return;
        PlaybackIMIndexRecord record;
        record.ts = self->getStartTimeOffsetTs();
        record.size = body->size();
        bool written = false;
        {
            std::lock_guard<std::mutex> files(playbackRecordFilesMutex());
            record.offset = getFileDataSizeWithPath(self->imbodyFilePath());
            written = self->writeIMBodyData(*body) && self->writeIMIndexData(PlaybackRecordFormat::encodeIMIndex(record));
        }
        if (!written) self->tellWriteFailure();
    });
}

void PlaybackManager::recordCleanCommandOnExistDoodleFileWithDataDicPageId(const nlohmann::json& envelope,
                                                                           std::int64_t) {
    if (!full_) return;
    if (NSDictionaryCategory::getNSStringValueWithKey(envelope, "ActionTypeKey") != "data_name_clean") return;
    const nlohmann::json* data = pf::Json::find(envelope, "data");
    if (!data || !NSDictionaryCategory::ContainsKey(*data, "PageIdKey")) return;
    const std::uint64_t page = NSDictionaryCategory::getNSUIntWithKey(*data, "PageIdKey");
    if (!pf::FileManager::fileExistsAtPath(getDoodleBodyPathWithPageId(page))) return;
    const std::string key = std::to_string(page);
    if (isHandleReInClassRomeForCleanCommandDic_.count(key)) {
        std::fprintf(stderr, "%s[行号:%d] 已处理过重进后的清屏指令\n", __func__, __LINE__);
        return;
    }
    recordDoodleWithDoodleDicPageIdCmdType(envelope, static_cast<std::int64_t>(page), kClean);
    isHandleReInClassRomeForCleanCommandDic_.insert(key);
}

std::uint64_t PlaybackManager::getFileDataSizeWithPath(const std::string& path) {
    return path.empty() ? 0 : pf::FileManager::fileSizeAtPath(path);
}

bool PlaybackManager::appendToPath(const std::string& path, const PlaybackBytes& data) {
    if (path.empty() || data.empty()) return false;
    if (!pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true)) return false;
    // A failed write takes its part back (a new file goes again), so a file only ever holds
    // whole records.
    // Never through a link: the lesson's files are plain files of its folder.
    if (auto item = pf::FileManager::attributesOfItemAtPath(path); item && item->type != pf::FileType::Regular)
        return false;
    if (!pf::FileManager::fileExistsAtPath(path)) {
        if (pf::FileManager::createFileAtPath(path, data)) return true;
        pf::FileManager::removeItemAtPath(path);
        return false;
    }
    return pf::FileManager::appendToFile(path, data);
}

bool PlaybackManager::writeDoodleBodyDataPageId(const PlaybackBytes& data, std::uint64_t pageId) const {
    return appendToPath(getDoodleBodyPathWithPageId(pageId), data);
}
bool PlaybackManager::writeDoodleIndexData(const PlaybackBytes& data) const {
    return appendToPath(doodelIndexFilePath(), data);
}
bool PlaybackManager::writeIMBodyData(const PlaybackBytes& data) const { return appendToPath(imbodyFilePath(), data); }
bool PlaybackManager::writeIMIndexData(const PlaybackBytes& data) const { return appendToPath(imIndexFilePath(), data); }

bool PlaybackManager::writeVerData(const PlaybackBytes& data) const {
    const std::string& path = verFilePath();
    if (path.empty() || data.empty()) return false;
    if (!pf::FileManager::createDirectoryAtPath(pf::FileManager::parentPath(path), true)) return false;
    return pf::FileManager::writeAtomically(path, data);
}

void PlaybackManager::writeVersion() const {
    auto self = std::static_pointer_cast<const PlaybackManager>(shared_from_this());
    pf::dispatchAsyncGlobal([self] {
        if (self->getPlaybackVersion() != PlaybackRecordFormat::kVersion)
            self->writeVerData(PlaybackRecordFormat::encodeVersion(PlaybackRecordFormat::kVersion));
    });
}

std::int32_t PlaybackManager::getPlaybackVersion() const {
    return PlaybackRecordFormat::versionOf(PlaybackRecordFormat::readFile(verFilePath(), 64));
}

bool PlaybackManager::voiceIsExistWithUrl(const std::string& url) {
    if (url.empty()) return false;
    const std::string& path = getAudioPathWithUrl(url);
    return PlaybackRecordFormat::isPlainFile(path);
}

// ---- Board reads (doodleReadQueue) ----

const std::vector<PlaybackDoodleIndexRecord>& PlaybackManager::doodleIndexPacketDataList() {
    if (!doodleIndexPacketDataList_) {
        auto file = PlaybackRecordFormat::readFile(doodelIndexFilePath(), PlaybackRecordFormat::kMaxIndexFileBytes);
        doodleIndexPacketDataList_ = file ? PlaybackRecordFormat::orderedByTime(PlaybackRecordFormat::decodeDoodleIndex(*file))
                                          : std::vector<PlaybackDoodleIndexRecord>{};
        const auto& records = *doodleIndexPacketDataList_;
        // The index cap keeps the count far inside 32 bits.
        selectAtOrBefore_.assign(records.size(), -1);
        std::int32_t lastSelect = -1;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const auto at = static_cast<std::int32_t>(i);
            if (records[i].cmdType == kSelect) lastSelect = at;
            selectAtOrBefore_[i] = lastSelect;
            pageRecords_[records[i].pageId].push_back(at);
            if (records[i].cmdType == kClean) pageCleans_[records[i].pageId].push_back(at);
        }
    }
    return *doodleIndexPacketDataList_;
}

void PlaybackManager::findCurrentPagIdWithTs(std::uint64_t ts) {
    const auto& records = doodleIndexPacketDataList();
    const std::int64_t i = PlaybackRecordFormat::nearTsIndex(records, ts);
    // Before the first record the board is on its first page.
    if (i < 0) {
        currentPageId_ = firstPageId_.load();
        return;
    }
    const std::int32_t select = selectAtOrBefore_[static_cast<std::size_t>(i)];
    currentPageId_ = records[static_cast<std::size_t>(select >= 0 ? select : i)].pageId;
}

std::shared_ptr<PlaybackDoodleBaseModel> PlaybackManager::getDoodleDataWithDoodleIndexDataCurIndex(
    const PlaybackDoodleIndexRecord& record, std::int64_t index, const BodySpan* span) {
    if (record.cmdType == 0) return nullptr;
    // Bodies are read by range, never a page's whole file: a three-hour lesson's pages
    // hold tens of megabytes that no moment needs at once.
    std::optional<std::string> own;
    std::optional<std::string_view> body;
    if (span && record.offset >= span->offset) {
        body = PlaybackRecordFormat::bodySlice(span->bytes, record.offset - span->offset, record.size);
    } else {
        own = PlaybackRecordFormat::readRange(getDoodleBodyPathWithPageId(record.pageId), record.offset, record.size,
                                              PlaybackRecordFormat::kMaxBodyBytes);
        if (own) body = *own;
    }
    auto envelope = body ? playbackBodyObject(*body) : std::nullopt;
    // A page turn is whole in the index: its page turns even when its body is lost.
    if (record.cmdType == kSelect && !envelope)
        envelope = nlohmann::json{{"ActionTypeKey", "data_name_select"}, {"data", {{"PageIdKey", record.pageId}}}};
    if (!body && !envelope) return nullptr;

    std::shared_ptr<PlaybackDoodleBaseModel> model;
    if (record.cmdType == kStroke) {
        auto stroke = std::make_shared<PlaybackDoodleModel>();
        if (envelope)
            if (const nlohmann::json* data = pf::Json::find(*envelope, "data"))
                stroke->doodleAction = DoodleAction::initWithDictionary(*data);
        model = stroke;
    } else {
        auto command = std::make_shared<PlaybackDoodleCommandModel>();
        if (envelope) {
            command->data = std::make_shared<const nlohmann::json>(*envelope);
            command->actionKey = NSDictionaryCategory::getNSStringValueWithKey(*envelope, "ActionTypeKey");
            if (const nlohmann::json* data = pf::Json::find(*envelope, "data"))
                command->actionKeyData = std::make_shared<const nlohmann::json>(*data);
        }
        model = command;
    }
    model->cmdType = record.cmdType;
    model->pageId = record.pageId;
    model->ts = static_cast<std::int64_t>(record.ts);
    model->index = index;
    return model;
}

bool PlaybackManager::pageLoadAdmitsRecord(PageLoad& load, const PlaybackDoodleIndexRecord& record) const {
    // A body over the cap is never read: it costs nothing and fills nothing.
    if (load.full || record.size > PlaybackRecordFormat::kMaxBodyBytes) return false;
    if (load.strokes >= pageStrokeLimit_ || record.size > kPlaybackMaxPageBodyBytes - load.bytes) {
        load.full = true;
        return false;
    }
    ++load.strokes;
    load.bytes += record.size;
    return true;
}

bool PlaybackManager::pageLoadAdmitsStroke(PageLoad& load, const DoodleAction& stroke) const {
    const std::size_t points = stroke.pointsArr() ? stroke.pointsArr()->size() : 0;
    if (load.full || points > pagePointLimit_ - load.points) {
        load.full = true;
        return false;
    }
    load.points += points;
    return true;
}

PlaybackManager::DoodleModels PlaybackManager::getDoodleDataListBetweenLastTsWithCurrentTsLastDoodleIndex(
    std::uint64_t ts, std::int64_t last, std::int64_t& reached) {
    reached = last;
    const auto& records = doodleIndexPacketDataList();
    if (records.empty()) return {};
    const std::int64_t due = PlaybackRecordFormat::nearTsIndex(records, ts);
    if (due < 0 || due <= last) return {};
    // A slice of what is due, however many records share one moment (so many records, so
    // many body bytes): the next reads go on from where this one stopped.
    const std::int64_t from = std::max<std::int64_t>(last + 1, 0);
    const std::int64_t end = std::min<std::int64_t>(due, from + static_cast<std::int64_t>(readRecordLimit_) - 1);
    std::uint64_t bodyBytes = 0;
    DoodleModels models;
    std::int64_t i = from;
    for (; i <= end; ++i) {
        const auto& r = records[static_cast<std::size_t>(i)];
        const bool shown = r.cmdType == kSelect || r.pageId == currentPageId_.load();
        if (shown && r.cmdType != 0 && !playbackReadTakesBody(bodyBytes, r.size, readBodyBytes_)) break;
        if (r.cmdType == kSelect) currentPageId_ = r.pageId;
        if (!shown) continue;
        // A turn is redrawn from the page's clear (which sets the load again), a clear
        // empties the page.
        if (r.cmdType == kSelect || r.cmdType == kClean || shownLoad_.page != r.pageId) shownLoad_ = {r.pageId};
        if (r.cmdType == kStroke) {
            if (!pageLoadAdmitsRecord(shownLoad_, r)) continue;
            auto model = getDoodleDataWithDoodleIndexDataCurIndex(r, i);
            auto stroke = std::dynamic_pointer_cast<PlaybackDoodleModel>(model);
            if (stroke && stroke->doodleAction && !pageLoadAdmitsStroke(shownLoad_, *stroke->doodleAction)) continue;
            if (model) models.push_back(model);
            continue;
        }
        if (auto model = getDoodleDataWithDoodleIndexDataCurIndex(r, i)) models.push_back(model);
    }
    reached = i - 1;
    // Delivered up to where the slice stopped, as a whole read is up to its end.
    for (auto& model : models) model->index = reached;
    return models;
}

PlaybackManager::Strokes PlaybackManager::getOnePageDoodleListSeekTsLastDoodleIndexPageId(std::uint64_t ts,
                                                                                         std::int64_t& last,
                                                                                         std::uint64_t& pageId) {
    last = -1;
    pageId = firstPageId_.load();
    const auto& records = doodleIndexPacketDataList();
    if (records.empty()) return {};
    if (ts == 0) lastDoodleIndex_ = -1;  // resetReadDataStatus
    findCurrentPagIdWithTs(ts);
    const std::int64_t i = PlaybackRecordFormat::nearTsIndex(records, ts);
    if (i < 0) return {};
    pageId = currentPageId_;
    last = i;
    return pageStrokesThroughRecord(static_cast<std::uint16_t>(pageId), static_cast<std::int32_t>(i), shownLoad_);
}

PlaybackManager::Strokes PlaybackManager::pageStrokesThroughRecord(std::uint16_t page, std::int32_t at,
                                                                   PageLoad& load) {
    load = {page};
    const auto& records = doodleIndexPacketDataList();
    if (at < 0 || static_cast<std::size_t>(at) >= records.size()) return {};
    // The page's latest clear at or before the record, then its strokes after that clear.
    std::int32_t from = -1;
    if (auto cleans = pageCleans_.find(page); cleans != pageCleans_.end()) {
        auto after = std::upper_bound(cleans->second.begin(), cleans->second.end(), at);
        if (after != cleans->second.begin()) from = *std::prev(after);
    }
    Strokes strokes;
    auto own = pageRecords_.find(page);
    if (own == pageRecords_.end()) return strokes;
    auto first = std::upper_bound(own->second.begin(), own->second.end(), from);
    auto end = std::upper_bound(own->second.begin(), own->second.end(), at);
    // Only the records a page can take are read at all: the span and the parse below stop
    // where the count and the bytes do (the points, known only once parsed, may stop it
    // sooner).
    {
        PageLoad counted{page};
        auto j = first;
        for (; j != end; ++j) {
            const auto& r = records[static_cast<std::size_t>(*j)];
            if (r.cmdType == kStroke && !pageLoadAdmitsRecord(counted, r) && counted.full) break;
        }
        end = j;
    }
    // The page's bodies since its clear lie together in its file: one read of their span.
    BodySpan span;
    bool spanRead = false;
    std::uint64_t low = UINT64_MAX, high = 0;
    for (auto j = first; j != end; ++j) {
        const auto& r = records[static_cast<std::size_t>(*j)];
        if (r.cmdType != kStroke || r.size > PlaybackRecordFormat::kMaxBodyBytes || r.offset > UINT64_MAX - r.size)
            continue;
        low = std::min(low, r.offset);
        high = std::max(high, r.offset + r.size);
    }
    if (low < high && high - low <= kPlaybackMaxSpanBytes) {
        if (auto bytes = PlaybackRecordFormat::readRange(getDoodleBodyPathWithPageId(page), low, high - low,
                                                         kPlaybackMaxSpanBytes)) {
            span.offset = low;
            span.bytes = std::move(*bytes);
            spanRead = true;
        }
    }
    for (auto j = first; j != end; ++j) {
        const auto& r = records[static_cast<std::size_t>(*j)];
        if (r.cmdType != kStroke || !pageLoadAdmitsRecord(load, r)) continue;
        auto model = std::dynamic_pointer_cast<PlaybackDoodleModel>(
            getDoodleDataWithDoodleIndexDataCurIndex(r, *j, spanRead ? &span : nullptr));
        if (!model || !model->doodleAction) continue;
        if (!pageLoadAdmitsStroke(load, *model->doodleAction)) break;
        strokes.push_back(model->doodleAction);
    }
    // Records past the first that did not fit are not read, but the page is as full.
    if (end != std::upper_bound(own->second.begin(), own->second.end(), at)) load.full = true;
    return strokes;
}

void PlaybackManager::asyncGetDoodleDataListBetweenLastTsWithCurrentTsCompleteBlock(
    std::uint64_t ts, std::function<void(const DoodleModels&)> done) {
    if (!full_) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    doodleReadQueue_->async([weak, ts, done = std::move(done)]() mutable {
        DoodleModels models;
        if (auto self = weak.lock()) {
            // Records a slice passed over without handing any (another page's) are not
            // looked at again; the delivered position stays where the last record handed.
            const std::int64_t delivered = self->lastDoodleIndex_;
            std::int64_t reached = -1;
            models = self->getDoodleDataListBetweenLastTsWithCurrentTsLastDoodleIndex(
                ts, std::max(delivered, self->doodleLookedAt_), reached);
            if (!models.empty()) self->lastDoodleIndex_ = models.back()->index;
            self->doodleLookedAt_ = reached;
        }
        if (done) pf::dispatchAsyncMain([done = std::move(done), models = std::move(models)] { done(models); });
    });
}

void PlaybackManager::asyncGetOnePageDoodleListSeekTsCompleteBlock(
    std::uint64_t ts, std::function<void(const Strokes&, std::uint64_t)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    doodleReadQueue_->async([weak, ts, done = std::move(done)]() mutable {
        Strokes strokes;
        std::uint64_t page = 0;
        if (auto self = weak.lock()) {
            std::int64_t last = -1;
            strokes = self->getOnePageDoodleListSeekTsLastDoodleIndexPageId(ts, last, page);
            self->lastDoodleIndex_ = last;
            self->doodleLookedAt_ = -1;
        }
        pf::dispatchAsyncMain(
            [done = std::move(done), strokes = std::move(strokes), page] { done(strokes, page); });
    });
}

void PlaybackManager::asyncGetDeliveredPageDoodleListWithPageIdCompleteBlock(
    std::uint64_t pageId, std::function<void(const Strokes&)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    doodleReadQueue_->async([weak, pageId, done = std::move(done)]() mutable {
        Strokes strokes;
        auto self = weak.lock();
        if (self && pageId <= kPlaybackMaxPageId) {
            const std::int64_t last = self->lastDoodleIndex_;
            const auto count = static_cast<std::int64_t>(self->doodleIndexPacketDataList().size());
            // The screen redraws the page with these: when it is the page the reads are on,
            // their load goes on from what it now holds.
            PageLoad load;
            strokes = self->pageStrokesThroughRecord(static_cast<std::uint16_t>(pageId),
                                                     static_cast<std::int32_t>(std::min(last, count - 1)), load);
            if (pageId == self->currentPageId_.load()) self->shownLoad_ = load;
        }
        pf::dispatchAsyncMain([done = std::move(done), strokes = std::move(strokes)] { done(strokes); });
    });
}

void PlaybackManager::asyncGetFirstRecordTsCompleteBlock(std::function<void(std::optional<std::uint64_t>)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    // Each index on its own stream's queue: the board's first, then the chat's.
    doodleReadQueue_->async([weak, done = std::move(done)]() mutable {
        auto self = weak.lock();
        if (!self) return pf::dispatchAsyncMain([done = std::move(done)] { done(std::nullopt); });
        std::optional<std::uint64_t> first;
        if (const auto& board = self->doodleIndexPacketDataList(); !board.empty()) first = board.front().ts;
        self->imReadQueue_->async([weak, first, done = std::move(done)]() mutable {
            std::optional<std::uint64_t> earliest = first;
            if (auto self = weak.lock())
                if (const auto& chats = self->imIndexPacketDataList(); !chats.empty())
                    earliest = std::min(earliest.value_or(UINT64_MAX), chats.front().ts);
            pf::dispatchAsyncMain([done = std::move(done), earliest] { done(earliest); });
        });
    });
}

// ---- Chat reads (imReadQueue) ----

const std::vector<PlaybackIMIndexRecord>& PlaybackManager::imIndexPacketDataList() {
    if (!imIndexPacketDataList_) {
        auto file = PlaybackRecordFormat::readFile(imIndexFilePath(), PlaybackRecordFormat::kMaxIndexFileBytes);
        imIndexPacketDataList_ = file ? PlaybackRecordFormat::orderedByTime(PlaybackRecordFormat::decodeIMIndex(*file))
                                      : std::vector<PlaybackIMIndexRecord>{};
    }
    return *imIndexPacketDataList_;
}

std::shared_ptr<CourseChat> PlaybackManager::chatOfRecord(const PlaybackIMIndexRecord& record) {
    if (!imBodyFileRead_) {
        imBodyFileRead_ = true;
        imBodyFileData_ = PlaybackRecordFormat::readFile(imbodyFilePath(), PlaybackRecordFormat::kMaxBodyFileBytes);
    }
    if (!imBodyFileData_) return nullptr;
    auto body = PlaybackRecordFormat::bodySlice(*imBodyFileData_, record.offset, record.size);
    if (!body) return nullptr;
    auto object = playbackBodyObject(*body);
    return object ? CourseChat::initWithDictionary(*object) : nullptr;
}

std::shared_ptr<CourseChat> PlaybackManager::getIMDataWithIndexDataCurrentIndex(const PlaybackIMIndexRecord& record,
                                                                                std::int64_t index) {
    if (!imBodyFileRead_) {
        imBodyFileRead_ = true;
        imBodyFileData_ = PlaybackRecordFormat::readFile(imbodyFilePath(), PlaybackRecordFormat::kMaxBodyFileBytes);
    }
    // A record whose body lies outside the file is not delivered.
    if (!imBodyFileData_ || !PlaybackRecordFormat::bodySlice(*imBodyFileData_, record.offset, record.size)) return nullptr;
    lastIMIndex_ = index;
    return chatOfRecord(record);
}

PlaybackManager::Chats PlaybackManager::getIMDataListUntilSeekTs(std::uint64_t ts) {
    const auto& records = imIndexPacketDataList();
    const std::int64_t end = PlaybackRecordFormat::nearTsIndex(records, ts);
    if (end < 0) return {};
    if (imListLines_.size() != records.size()) {
        imListLines_.assign(records.size(), nullptr);
        imListLineRead_.assign(records.size(), false);
    }
    Chats chats;
    for (std::size_t j = 0; j <= static_cast<std::size_t>(end); ++j) {
        if (!imListLineRead_[j]) {
            imListLineRead_[j] = true;
            imListLines_[j] = chatOfRecord(records[j]);
        }
        if (imListLines_[j]) chats.push_back(imListLines_[j]);
    }
    return chats;
}

std::shared_ptr<CourseChat> PlaybackManager::getImDataWithSeekTs(std::uint64_t ts) {
    // A seek's moment is where the reads go on from, whatever a read looked at before it.
    imLookedAt_ = -1;
    const auto& records = imIndexPacketDataList();
    if (records.empty()) return nullptr;
    const std::int64_t i = PlaybackRecordFormat::nearTsIndex(records, ts);
    if (i < 0) return nullptr;
    lastIMIndex_ = i;
    const auto& r = records[static_cast<std::size_t>(i)];
    // Signed, as the near index compares: a record "after" t by its sign shows.
    if (static_cast<std::int64_t>(ts) - static_cast<std::int64_t>(r.ts) > static_cast<std::int64_t>(kPlaybackChatShownMs))
        return nullptr;
    return getIMDataWithIndexDataCurrentIndex(r, i);
}

PlaybackManager::Chats PlaybackManager::getIMDataListBetweenLastTsWithCurrentTs(std::uint64_t ts) {
    const auto& records = imIndexPacketDataList();
    if (records.empty()) return {};
    const std::int64_t i = PlaybackRecordFormat::nearTsIndex(records, ts);
    if (i < 0) return {};
    const std::int64_t last = lastIMIndex_;
    if (i == last) {
        std::fprintf(stderr, "%s[行号:%d] 同一条IM数据:%ld\n", __func__, __LINE__, static_cast<long>(i));
        return {};
    }
    // A slice, as the board's reads take; records whose body is not a line are not looked
    // at again.
    const std::int64_t from = std::max<std::int64_t>(std::max(last, imLookedAt_.load()) + 1, 0);
    const std::int64_t end = std::min<std::int64_t>(i, from + static_cast<std::int64_t>(readRecordLimit_) - 1);
    std::uint64_t bodyBytes = 0;
    std::int64_t j = from;
    std::vector<const PlaybackIMIndexRecord*> slice;
    for (; j <= end; ++j) {
        const auto& r = records[static_cast<std::size_t>(j)];
        if (!playbackReadTakesBody(bodyBytes, r.size, readBodyBytes_)) break;
        slice.push_back(&r);
    }
    const std::int64_t reached = j - 1;
    Chats chats;
    for (const auto* r : slice)
        if (auto chat = getIMDataWithIndexDataCurrentIndex(*r, reached)) chats.push_back(chat);
    imLookedAt_ = reached;
    return chats;
}

void PlaybackManager::asyncGetImDataWithSeekTsCompleteBlock(std::uint64_t ts,
                                                            std::function<void(const std::shared_ptr<CourseChat>&)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    imReadQueue_->async([weak, ts, done = std::move(done)]() mutable {
        std::shared_ptr<CourseChat> chat;
        if (auto self = weak.lock()) chat = self->getImDataWithSeekTs(ts);
        pf::dispatchAsyncMain([done = std::move(done), chat] { done(chat); });
    });
}

void PlaybackManager::asyncGetIMDataListUntilSeekTsCompleteBlock(std::uint64_t ts,
                                                                 std::function<void(const Chats&)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    imReadQueue_->async([weak, ts, done = std::move(done)]() mutable {
        Chats chats;
        if (auto self = weak.lock()) chats = self->getIMDataListUntilSeekTs(ts);
        pf::dispatchAsyncMain([done = std::move(done), chats = std::move(chats)] { done(chats); });
    });
}

void PlaybackManager::asyncGetIMDataListBetweenLastTsWithCurrentTsCompleteBlock(std::uint64_t ts,
                                                                                std::function<void(const Chats&)> done) {
    if (!full_ || !done) return;
    std::weak_ptr<PlaybackManager> weak = shared_from_this();
    imReadQueue_->async([weak, ts, done = std::move(done)]() mutable {
        Chats chats;
        if (auto self = weak.lock()) chats = self->getIMDataListBetweenLastTsWithCurrentTs(ts);
        pf::dispatchAsyncMain([done = std::move(done), chats = std::move(chats)] { done(chats); });
    });
}

}  // namespace kvr
