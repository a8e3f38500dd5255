#pragma once
// The lesson recorder: appends one lesson's board commands and chat lines to its
// recording files while class runs (the teacher's tablet), and reads them back by
// time for the replay. Recording calls come on the main queue; each stream's file work
// runs on its own serial queue, and every read completes on the main queue.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Base/Playback/PlaybackManagerBase.h"
#include "DataTransfer/LessonRecorder.h"
#include "DataTransfer/PlaybackRecordFormat.h"
#include "Platform/Foundation/Date.h"

namespace pf {
class DispatchQueue;
}

namespace kvr {

class CourseChat;
class DoodleAction;

// One board record as the replay gets it.
class PlaybackDoodleBaseModel {
public:
    virtual ~PlaybackDoodleBaseModel() = default;
    std::int64_t cmdType = 0;
    std::int64_t pageId = 0;
    std::int64_t ts = 0;
    std::int64_t index = 0;
};

// A stroke record; no stroke when the envelope's data did not hold one.
class PlaybackDoodleModel : public PlaybackDoodleBaseModel {
public:
    std::shared_ptr<DoodleAction> doodleAction;
};

// Any other board record: the whole envelope, its name and its data (none when the
// body was not a JSON object).
class PlaybackDoodleCommandModel : public PlaybackDoodleBaseModel {
public:
    std::shared_ptr<const nlohmann::json> data;
    std::string actionKey;
    std::shared_ptr<const nlohmann::json> actionKeyData;
};

class PlaybackManager : public PlaybackManagerBase,
                        public LessonRecorder,
                        public std::enable_shared_from_this<PlaybackManager> {
public:
    using DoodleModels = std::vector<std::shared_ptr<PlaybackDoodleBaseModel>>;
    using Strokes = std::vector<std::shared_ptr<DoodleAction>>;
    using Chats = std::vector<std::shared_ptr<CourseChat>>;

    // A full recorder with its queues and read caches.
    static std::shared_ptr<PlaybackManager> initWithCourseId(const std::string& courseId);
    // Paths only: its recording and reading calls do nothing.
    static std::shared_ptr<PlaybackManager> initOnlyGetFilePathWithCourseId(const std::string& courseId);

    // ---- Recording (main queue) ----
    // Either date may be absent: the timeline base is then kept.
    void startRecordWithSysStartTimeSysCurTime(const std::optional<pf::Date>& classStart,
                                               const std::optional<pf::Date>& serverNow);
    void recordDoodleWithDoodleDicPageIdCmdType(const nlohmann::json& envelope, std::int64_t pageId,
                                                std::int64_t kind) override;
    void recordIMWithMessageDic(const nlohmann::json& chat) override;
    void recordCleanCommandOnExistDoodleFileWithDataDicPageId(const nlohmann::json& envelope,
                                                              std::int64_t pageId) override;
    // Ends the recording: later commands and chat lines are not recorded until a start.
    void stopRecord() override { isStart_ = false; }
    // Milliseconds of the lesson timeline now.
    std::uint64_t getStartTimeOffsetTs() const;
    bool isStart() const { return isStart_; }
    std::int64_t hadRecordTimespan() const { return hadRecordTimespan_.load(); }

    // ---- Reading (main queue; completions on the main queue) ----
    void asyncGetDoodleDataListBetweenLastTsWithCurrentTsCompleteBlock(std::uint64_t ts,
                                                                       std::function<void(const DoodleModels&)> done);
    void asyncGetOnePageDoodleListSeekTsCompleteBlock(std::uint64_t ts,
                                                      std::function<void(const Strokes&, std::uint64_t pageId)> done);
    // The strokes of one page since its last clear, up to the last board record delivered
    // so far (after every read asked before this one): the page as the reads have drawn it.
    // The delivered position stays, so later reads hand only what comes after it.
    void asyncGetDeliveredPageDoodleListWithPageIdCompleteBlock(std::uint64_t pageId,
                                                               std::function<void(const Strokes&)> done);
    void asyncGetImDataWithSeekTsCompleteBlock(std::uint64_t ts,
                                               std::function<void(const std::shared_ptr<CourseChat>&)> done);
    void asyncGetIMDataListBetweenLastTsWithCurrentTsCompleteBlock(std::uint64_t ts,
                                                                   std::function<void(const Chats&)> done);
    // Every chat line at or before `ts`, in order: the replay's chat list as it stood at that
    // moment. The delivered chat position stays where it is.
    void asyncGetIMDataListUntilSeekTsCompleteBlock(std::uint64_t ts, std::function<void(const Chats&)> done);
    void resetIMIndexState() {
        lastIMIndex_ = -1;
        imLookedAt_ = -1;
    }
    // The time of the lesson's first record, board or chat; none for a lesson without one.
    // A teacher who entered late leaves minutes of silence before it.
    void asyncGetFirstRecordTsCompleteBlock(std::function<void(std::optional<std::uint64_t>)> done);
    // The page the board shows before the first board record (a teacher who entered late
    // records nothing for minutes): the lesson's first page, which need not be page 0.
    void setFirstPageId(std::uint64_t pageId) {
        firstPageId_ = pageId;
        if (lastDoodleIndex_.load() < 0) currentPageId_ = pageId;
    }
    // What one page shows at most since its clear, strokes and their points; a live board's
    // bounds unless set (before the first read).
    void setPageLimits(std::size_t strokes, std::size_t points) {
        pageStrokeLimit_ = strokes;
        pagePointLimit_ = points;
    }
    // Records one read of what became due looks at, at most (board and chat each); the
    // rest come in the next reads, in order. kReadRecordLimit unless set (before the
    // first read).
    static constexpr std::size_t kReadRecordLimit = 8192;
    void setReadRecordLimit(std::size_t records) { readRecordLimit_ = records > 0 ? records : 1; }
    // Body bytes one such read parses at most beyond its first record's: with the count of
    // records, what bounds a read of many records at one moment. kReadBodyBytes unless set.
    static constexpr std::uint64_t kReadBodyBytes = 16u << 20;
    void setReadBodyBytes(std::uint64_t bytes) { readBodyBytes_ = bytes; }
    std::int32_t getPlaybackVersion() const;
    bool isSuportCurrentPlaybackVersion() const {
        return PlaybackRecordFormat::isReadableVersion(getPlaybackVersion());
    }
    bool voiceIsExistWithUrl(const std::string& url);

    std::int64_t lastDoodleIndex() const { return lastDoodleIndex_.load(); }
    std::int64_t lastIMIndex() const { return lastIMIndex_.load(); }
    std::uint64_t currentPageId() const { return currentPageId_.load(); }
    // The serial queues; tests wait on them. Null for a path-only instance.
    const std::shared_ptr<pf::DispatchQueue>& doodleRecordQueue() const { return doodleRecordQueue_; }
    const std::shared_ptr<pf::DispatchQueue>& imRecordQueue() const { return imRecordQueue_; }
    const std::shared_ptr<pf::DispatchQueue>& doodleReadQueue() const { return doodleReadQueue_; }
    const std::shared_ptr<pf::DispatchQueue>& imReadQueue() const { return imReadQueue_; }

    static std::int64_t getNearTsIndexOfDataWithTsDataSource(std::uint64_t ts,
                                                             const std::vector<PlaybackDoodleIndexRecord>& records) {
        return PlaybackRecordFormat::nearTsIndex(records, ts);
    }
    static std::int64_t getNearTsIndexOfDataWithTsDataSource(std::uint64_t ts,
                                                             const std::vector<PlaybackIMIndexRecord>& records) {
        return PlaybackRecordFormat::nearTsIndex(records, ts);
    }

private:
    PlaybackManager();

    // Writing (record queues).
    static std::uint64_t getFileDataSizeWithPath(const std::string& path);
    static bool appendToPath(const std::string& path, const PlaybackRecordFormat::Bytes& data);
    bool writeDoodleBodyDataPageId(const PlaybackRecordFormat::Bytes& data, std::uint64_t pageId) const;
    bool writeDoodleIndexData(const PlaybackRecordFormat::Bytes& data) const;
    bool writeIMBodyData(const PlaybackRecordFormat::Bytes& data) const;
    bool writeIMIndexData(const PlaybackRecordFormat::Bytes& data) const;
    bool writeVerData(const PlaybackRecordFormat::Bytes& data) const;
    void writeVersion() const;
    // Cut each index back to whole records and its body files to the bodies it indexes.
    void trimDoodleRecording() const;
    void trimIMRecording() const;
    // The first failed write of this recorder tells the teacher; later ones stay quiet.
    void tellWriteFailure();

    // Board reads (doodleReadQueue).
    const std::vector<PlaybackDoodleIndexRecord>& doodleIndexPacketDataList();
    void findCurrentPagIdWithTs(std::uint64_t ts);
    // Bytes of a page body file from `offset`, read once for several records.
    struct BodySpan {
        std::uint64_t offset = 0;
        std::string bytes;
    };
    std::shared_ptr<PlaybackDoodleBaseModel> getDoodleDataWithDoodleIndexDataCurIndex(
        const PlaybackDoodleIndexRecord& record, std::int64_t index, const BodySpan* span = nullptr);
    // `reached`: the last record looked at, where the next read goes on.
    DoodleModels getDoodleDataListBetweenLastTsWithCurrentTsLastDoodleIndex(std::uint64_t ts, std::int64_t last,
                                                                          std::int64_t& reached);
    Strokes getOnePageDoodleListSeekTsLastDoodleIndexPageId(std::uint64_t ts, std::int64_t& last,
                                                            std::uint64_t& pageId);
    // What the screen holds of one page since its clear. A page takes at most what a live
    // board does; once a stroke does not fit the page is full and later strokes on it are
    // not read until it is cleared or turned to again. A stroke record counts whether or
    // not its body gives a stroke, and its body's bytes count too, so that many records
    // pointing at one damaged body cannot be parsed without end.
    struct PageLoad {
        std::uint16_t page = 0;
        std::size_t strokes = 0, points = 0;
        std::uint64_t bytes = 0;
        bool full = false;
    };
    bool pageLoadAdmitsRecord(PageLoad& load, const PlaybackDoodleIndexRecord& record) const;
    bool pageLoadAdmitsStroke(PageLoad& load, const DoodleAction& stroke) const;
    // The page's strokes after its latest clear at or before record `at`, up to `at`, as
    // many as a page takes; `load` is left as the page holds them.
    Strokes pageStrokesThroughRecord(std::uint16_t page, std::int32_t at, PageLoad& load);
    // Chat reads (imReadQueue).
    const std::vector<PlaybackIMIndexRecord>& imIndexPacketDataList();
    std::shared_ptr<CourseChat> getIMDataWithIndexDataCurrentIndex(const PlaybackIMIndexRecord& record,
                                                                   std::int64_t index);
    // The line of one record, or none for a body that is missing or not a chat line.
    std::shared_ptr<CourseChat> chatOfRecord(const PlaybackIMIndexRecord& record);
    std::shared_ptr<CourseChat> getImDataWithSeekTs(std::uint64_t ts);
    Chats getIMDataListUntilSeekTs(std::uint64_t ts);
    Chats getIMDataListBetweenLastTsWithCurrentTs(std::uint64_t ts);

    bool full_ = false;
    // Monotonic seconds of the last start; read on the record queues.
    std::atomic<double> startRecordTime_{0};
    std::atomic<std::int64_t> hadRecordTimespan_{0};
    std::shared_ptr<pf::DispatchQueue> doodleRecordQueue_, imRecordQueue_, doodleReadQueue_, imReadQueue_;
    std::optional<std::string> imBodyFileData_;
    bool imBodyFileRead_ = false;
    std::atomic<std::int64_t> lastIMIndex_{-1};
    // The last record a regular read looked at, past the last one it handed; -1 for none
    // (a seek or a reset starts from the delivered position again).
    std::atomic<std::int64_t> imLookedAt_{-1};
    bool isStart_ = false;
    std::atomic<bool> writeFailureTold_{false};
    std::optional<std::vector<PlaybackDoodleIndexRecord>> doodleIndexPacketDataList_;
    // Made with the board index, so a seek reads only its page since that page's last
    // clear: per record the last page turn at or before it, and per page its records and
    // its clears, in index order.
    std::vector<std::int32_t> selectAtOrBefore_;
    std::map<std::uint16_t, std::vector<std::int32_t>> pageRecords_, pageCleans_;
    std::optional<std::vector<PlaybackIMIndexRecord>> imIndexPacketDataList_;
    // The chat list's lines by record, read once each (a seek rebuilds the list from them).
    std::vector<std::shared_ptr<CourseChat>> imListLines_;
    std::vector<bool> imListLineRead_;
    std::set<std::string> isHandleReInClassRomeForCleanCommandDic_;
    std::atomic<std::uint64_t> currentPageId_{0};
    std::atomic<std::uint64_t> firstPageId_{0};
    std::atomic<std::int64_t> lastDoodleIndex_{-1};
    std::int64_t doodleLookedAt_ = -1;  // doodleReadQueue
    // The current page's load as the reads have handed it (doodleReadQueue).
    PageLoad shownLoad_;
    std::size_t pageStrokeLimit_, pagePointLimit_;
    std::size_t readRecordLimit_ = kReadRecordLimit;
    std::uint64_t readBodyBytes_ = kReadBodyBytes;
};

}  // namespace kvr
