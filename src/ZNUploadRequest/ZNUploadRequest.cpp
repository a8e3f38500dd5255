/*
 * Uploads a file in resumable blocks over three kinds of request: announce the file, send its
 * blocks one at a time, then have the stored file handed to the cloud. uploadInfo takes size and
 * checksum and continues on the main queue; the announce reply names the block to begin with, each
 * block reply starts the next, and the last one starts the hand-over. A request captures the
 * current generation_, and replies from another generation or during a pause are dropped. Success
 * and failure both end in finishWith, which calls the completion once per start. The callbacks
 * hold a shared_ptr to the object, so it lives as long as a request is out.
 */
#include "ZNUploadRequest/ZNUploadRequest.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"

namespace kvr {

// Shared by the whole process, not by object: each step overwrites its string just before building
// its request, so the strings show the latest request's address, whichever upload made it.
std::string urlString;
std::string uploadString;
std::string cloudStr;

namespace {

// Replies are small JSON objects; anything larger is not the service.
constexpr std::size_t kMaxReplyBytes = 1u << 20;
// Log lines quote replies up to this many bytes.
constexpr std::size_t kMaxQuotedReply = 4096;

std::string addressSetting(const char* key, const char* path) {
    // Trailing slashes are dropped so that a setting written with or without them joins `path` to
    // the same address.
    std::string base = pf::Config::shared().string(std::string("largeFile.") + key);
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + path;
}

std::string fieldsText(const std::vector<std::pair<std::string, std::string>>& fields) {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [key, value] : fields) object[key] = value;
    // The text goes only to logs. Invalid UTF-8, possible in a file extension, is replaced because
    // dump would otherwise throw. The object sorts its keys, so the order can differ from the one
    // in the address.
    return object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string quoted(const std::string& body) {
    if (body.size() <= kMaxQuotedReply) return body;
    return body.substr(0, kMaxQuotedReply) + "...";
}

// The integer a reply writes as a number or as decimal text ("0000000"); none otherwise.
std::optional<std::int64_t> integerOf(const nlohmann::json& value) {
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<std::int64_t>(v);
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        std::int64_t parsed = 0;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        // The number must fill the whole text: "0000000" gives 0, while "12a" and "" give none.
        if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) return parsed;
    }
    return std::nullopt;
}

// Accepts a number as well as a string, so an identifier sent as 42 reads as "42". A missing key,
// null and other kinds all give "", so the caller cannot tell them apart.
std::string textOf(const nlohmann::json& object, const char* key) {
    const auto* found = pf::Json::find(object, key);
    if (!found) return "";
    if (found->is_string()) return found->get<std::string>();
    if (found->is_number()) return found->dump();
    return "";
}

// Splits "start-end" into two offsets; none unless both are plain non-negative numbers.
std::optional<std::pair<std::int64_t, std::int64_t>> parseRange(const std::string& range) {
    // The first dash splits the text. "5-10" gives 5 and 10; "-5-10" fails because the part before
    // the dash is empty, and "5--1" fails because the end is negative.
    auto dash = range.find('-');
    if (dash == std::string::npos) return std::nullopt;
    std::int64_t start = 0, end = 0;
    auto a = std::from_chars(range.data(), range.data() + dash, start);
    auto b = std::from_chars(range.data() + dash + 1, range.data() + range.size(), end);
    if (a.ec != std::errc() || a.ptr != range.data() + dash || b.ec != std::errc() ||
        b.ptr != range.data() + range.size() || start < 0 || end < 0)
        return std::nullopt;
    return std::make_pair(start, end);
}

std::string rangeText(std::int64_t start, std::int64_t end) {
    return std::to_string(start) + "-" + std::to_string(end);
}

// handleBlockReply tests for -999, -1001 and -1009 by number, so both places must change together.
// A reply that did arrive but with an unwanted status becomes -1 with a text such as "HTTP 404".
ZNUploadError transportError(const pf::HttpResponse& response) {
    switch (response.error) {
        case pf::HttpErrorKind::Cancelled: return {-999, response.errorText.empty() ? "cancelled" : response.errorText};
        case pf::HttpErrorKind::Timeout: return {-1001, response.errorText.empty() ? "timed out" : response.errorText};
        case pf::HttpErrorKind::CannotConnect:
            return {-1009, response.errorText.empty() ? "cannot connect" : response.errorText};
        default: break;
    }
    if (response.ok()) return {-1, "HTTP " + std::to_string(response.statusCode)};
    return {-1, response.errorText.empty() ? "network error" : response.errorText};
}

// A reply the steps can read: a JSON object whose "rtnCode" is there.
struct DecodedReply {
    std::optional<nlohmann::json> object;
    bool hasCode = false;
    bool success = false;            // rtnCode 0 and a bizData object
    // Points into `object`. Moving the struct keeps the pointer good, but a copy's pointer would
    // still aim at the tree of the struct it was copied from.
    const nlohmann::json* bizData = nullptr;
};

DecodedReply decode(const pf::HttpResponse& response) {
    DecodedReply decoded;
    auto value = pf::Json::parse(response.body);
    if (!value || !value->is_object()) return decoded;
    // The value is moved into place before the lookups, because `code` and `bizData` must point
    // into the tree that is returned.
    decoded.object = std::move(value);
    const auto* code = pf::Json::find(*decoded.object, "rtnCode");
    decoded.hasCode = code != nullptr;
    const auto* biz = pf::Json::find(*decoded.object, "bizData");
    if (biz && biz->is_object()) decoded.bizData = biz;
    // integerOf accepts 0, "0" and "0000000" alike. A zero code without a bizData object is no
    // success, so after a success the steps may dereference bizData.
    decoded.success = code && integerOf(*code) == std::int64_t(0) && decoded.bizData;
    return decoded;
}

// The service's own words for a refusal, or `fallback`.
std::string refusalText(const DecodedReply& decoded, const std::string& fallback) {
    if (!decoded.object) return fallback;
    std::string msg = textOf(*decoded.object, "msg");
    return msg.empty() ? fallback : msg;
}

// Entries of a block map by their integer keys; entries with other keys are skipped.
std::vector<std::pair<std::int64_t, const nlohmann::json*>> mapEntries(const nlohmann::json& bizData) {
    std::vector<std::pair<std::int64_t, const nlohmann::json*>> entries;
    const auto* map = pf::Json::find(bizData, "blockMap");
    if (!map || !map->is_object()) return entries;
    // Keys come in text order, in which "10" stands before "2"; highestEntry compares them as
    // numbers. The stored pointers refer into `bizData` and are valid only as long as the decoded
    // reply.
    for (auto it = map->begin(); it != map->end(); ++it) {
        std::int64_t key = 0;
        const auto& text = it.key();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), key);
        if (ec != std::errc() || end != text.data() + text.size() || key < 0) continue;
        entries.emplace_back(key, &it.value());
    }
    return entries;
}

// The defaults write their file on every change: a value already stored is not written again.
void storeSent(const nlohmann::json& value) {
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    if (defaults.hasKey("sent") && defaults.objectForKey("sent") == value) return;
    defaults.setObjectForKey(value, "sent");
}

// The entry under the highest key of a block map, with its key; none for an empty map.
std::pair<std::int64_t, const nlohmann::json*> highestEntry(
    const std::vector<std::pair<std::int64_t, const nlohmann::json*>>& entries) {
    // The null pointer marks "nothing found yet", not the key 0, so an entry under key 0 can still
    // win.
    std::pair<std::int64_t, const nlohmann::json*> best{0, nullptr};
    for (const auto& [key, value] : entries)
        if (!best.second || key > best.first) best = {key, value};
    return best;
}

}  // namespace

bool UploadParameters::has(const std::string& key) const {
    for (const auto& field : fields_)
        if (field.first == key) return true;
    return false;
}

// Returns "" for a missing key and for an empty value alike; has() tells the two apart.
std::string UploadParameters::value(const std::string& key) const {
    for (const auto& field : fields_)
        if (field.first == key) return field.second;
    return "";
}

// Replaces in place, so a key occurs once and keeps its position in the query.
void UploadParameters::set(const std::string& key, const std::string& value) {
    for (auto& field : fields_)
        if (field.first == key) {
            field.second = value;
            return;
        }
    fields_.emplace_back(key, value);
}

// Units are decimal: 999 gives "999 bytes", 45300 gives "45 KB" and 1234567 gives "1.2 MB".
std::string UploadTask::formatByteCount(std::int64_t bytes) {
    char text[32];
    if (bytes < 1000) {
        std::snprintf(text, sizeof text, "%" PRId64 " bytes", bytes);
    } else if (bytes < 1000 * 1000) {
        std::snprintf(text, sizeof text, "%.0f KB", double(bytes) / 1000.0);
    } else {
        std::snprintf(text, sizeof text, "%.1f MB", double(bytes) / 1e6);
    }
    return text;
}

std::string ZNUploadAddresses::fileInformation(bool test) {
    return addressSetting(test ? "GET_FILE_INFORMATIOM_URL_DEV" : "GET_FILE_INFORMATIOM_URL_PRO", kFileInfoPath);
}
std::string ZNUploadAddresses::block(bool test) {
    return addressSetting(test ? "UPLOAD_BLOCK_URL_DEV" : "UPLOAD_BLOCK_URL_PRO", kBlockPath);
}
std::string ZNUploadAddresses::cloud(bool test) {
    return addressSetting(test ? "UPLOAD_TO_CLOUD_URL_DEV" : "UPLOAD_TO_CLOUD_URL_PRO", kCloudPath);
}

std::shared_ptr<ZNUploadRequest> ZNUploadRequest::requestWithSourcePath(const std::string& path) {
    // The steps call shared_from_this, which works only on an object already owned by a
    // shared_ptr; that is why instances are made here.
    return std::shared_ptr<ZNUploadRequest>(new ZNUploadRequest(path));
}

// fileName_ is derived from the member sourcePath_, because the parameter has been moved from by
// then. sourcePath_ must therefore be declared before fileName_.
ZNUploadRequest::ZNUploadRequest(std::string sourcePath)
    : logBlock_([](const std::string&, const std::string&) {}),
      sourcePath_(std::move(sourcePath)),
      fileName_(pf::FileManager::lastPathComponent(sourcePath_)) {}

ZNUploadRequest::~ZNUploadRequest() {
    if (logOpen) std::fprintf(stderr, "对象被销毁\n");
}

void ZNUploadRequest::printUploadLog(LogBlock logBlock) {
    // An empty function is replaced by one that does nothing.
    logBlock_ = logBlock ? std::move(logBlock) : LogBlock([](const std::string&, const std::string&) {});
}

// Replaces only the current callbacks. tempProgress_ and tempCompletion_ keep those given to
// uploadWithParameters, and a resume after a failure hands those on.
void ZNUploadRequest::bindUploadWithProgress(ProgressBlock progress, CompletionBlock completion) {
    uploadProgressBlock_ = std::move(progress);
    uploadCompletionBlock_ = std::move(completion);
}

std::int64_t ZNUploadRequest::getStatus() const {
    // Values outside 1 to 3 are reported as 0.
    return (filestatus_ >= 1 && filestatus_ <= 3) ? filestatus_ : 0;
}

void ZNUploadRequest::log(const std::string& message) {
    if (logOpen) std::fprintf(stderr, "%s\n", message.c_str());
    // fid_ names the log file and is empty until announceFile sets it; before that a message
    // reaches only stderr and the log block.
    if (!fid_.empty()) logPath_ = ZNFileManager::appendLogTo(message, fid_);
    if (logBlock_) logBlock_(message, fid_);
}

// For messages whose log block text differs from the file text: the caller then calls logBlock_
// itself.
void ZNUploadRequest::logToFileOnly(const std::string& message) {
    if (logOpen) std::fprintf(stderr, "%s\n", message.c_str());
    if (!fid_.empty()) ZNFileManager::appendLogTo(message, fid_);
}

void ZNUploadRequest::finishWith(const std::optional<ZNUploadError>& error) {
    // Guards against a second completion for one start; uploadInfo clears the flag when a new
    // start begins.
    if (ended_) return;
    ended_ = true;
    task_.reset();
    // Called through a copy, because the callback may bind new callbacks or start again and so
    // replace the member while it is running.
    auto completion = uploadCompletionBlock_;
    std::optional<std::string> url;
    if (!fileUrl_.empty()) url = fileUrl_;
    if (completion) completion(error, url, error ? 0 : fileId_, logPath_);
}

// State and error are set before the completion runs, so the callback already sees a stopped
// request. The error_ left behind makes a later resume build a new request instead of continuing
// this one.
void ZNUploadRequest::fail(const std::string& message) {
    log(message);
    filestatus_ = kStateStopped;
    error_ = ZNUploadError{0, message};
    finishWith(error_);
}

std::string ZNUploadRequest::queryAddress(const std::string& base,
                                          const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string query;
    for (const auto& [key, value] : fields) {
        query += pf::Text::percentEncode(key) + "=" + pf::Text::percentEncode(value) + "&";
    }
    // Each field adds a closing "&", so the last one is removed. Without fields the address stays
    // bare, with no "?".
    if (!query.empty()) query.pop_back();
    return query.empty() ? base : base + "?" + query;
}

void ZNUploadRequest::uploadWithParameters(std::shared_ptr<UploadParameters> parameters, ProgressBlock progress,
                                           CompletionBlock completion) {
    // An explicit start also ends an earlier pause.
    paused_ = false;
    auto self = shared_from_this();
    // The fields and callbacks are taken on the main queue, where every later step reads them.
    uploadInfo([self, parameters = std::move(parameters), progress = std::move(progress),
                completion = std::move(completion)] {
        // A null argument becomes an empty set, because uploadEntireFileToCloud dereferences
        // parameters_ without a check.
        self->parameters_ = parameters ? parameters : std::make_shared<UploadParameters>();
        self->tempProgress_ = progress;
        self->tempCompletion_ = completion;
        self->uploadProgressBlock_ = progress;
        self->uploadCompletionBlock_ = completion;
    });
}

void ZNUploadRequest::uploadInfo(std::function<void()> onMain) {
    // The whole-file checksum runs on the calling thread; everything that touches the
    // request's state runs on the main queue.
    const std::int64_t size = ZNFileManager::fileSizeAt(sourcePath_);
    // A file of size 0 skips the checksum; the step on the main queue turns it into a failure.
    const std::string fcrc = size > 0 ? std::to_string(CCCrc32::crc32WithFileAtPath(sourcePath_)) : "";
    auto self = shared_from_this();
    auto announce = [self, size, fcrc, onMain] {
        // Comes before the pause check: a pause made during the checksum stops the start, but
        // fields and callbacks are stored already, and a resume, which passes no onMain, finds
        // them.
        if (onMain) onMain();
        if (self->paused_) return;
        self->ended_ = false;
        // From here on, replies to requests of an earlier start carry an old number and are
        // ignored.
        const std::uint64_t generation = ++self->generation_;
        self->fileSize_ = size;
        self->fcrc_ = fcrc;
        if (self->sourcePath_.empty() || size == 0) {
            if (self->logOpen) std::fprintf(stderr, "上传的文件不能为空!\n");
            // Ends with a failure rather than silently, so that a queue waiting on it moves on.
            self->filestatus_ = kStateStopped;
            self->error_ = ZNUploadError{0, "上传的文件不能为空!"};
            self->finishWith(self->error_);
            return;
        }
        self->announceFile(generation);
    };
    // On the main thread this runs before uploadInfo returns, so for an empty file the completion
    // can fire inside the caller's own call.
    if (pf::RunLoop::isMainThread())
        announce();
    else
        pf::DispatchQueue::main()->async(announce);
}

void ZNUploadRequest::announceFile(std::uint64_t generation) {
    auto self = shared_from_this();
    urlString = ZNUploadAddresses::fileInformation(testEnvironment);
    blockSize_ = ZNFileManager::blockSizeForFileSize(fileSize_);
    blockCount_ = ZNFileManager::blockCountForFileSize(fileSize_);
    // Uses the checksum uploadInfo already took; getFileFID would read the whole file again, here
    // on the main queue.
    fid_ = ZNFileManager::fidForCrc(fcrc_);
    std::vector<std::pair<std::string, std::string>> fields = {
        {"fid", fid_},
        {"fcrc", fcrc_},
        {"fileExt", files_.getFileExtension(sourcePath_)},
        {"fileSize", std::to_string(fileSize_)},
        {"createDate", std::to_string(files_.getFileCreateDate(sourcePath_))},
        {"lastModifyDate", std::to_string(files_.getFileMofidyDate(sourcePath_))},
        {"blockCount", std::to_string(blockCount_)},
        {"blockSize", std::to_string(blockSize_)},
    };
    std::string first = "第一次访问服务器的请求参数是 ----> " + fieldsText(fields);
    // Creates the log, replacing an earlier one for the same fid. log() can only append to an
    // existing file, so this message is written out by hand and has to come first.
    logPath_ = ZNFileManager::writeLogTo(first, fid_);
    if (logOpen) std::fprintf(stderr, "%s\n", first.c_str());
    if (logBlock_) logBlock_(first, fid_);

    pf::HttpRequest request;
    request.method = "POST";
    request.timeout = kTimeOut;
    request.maxBodyBytes = kMaxReplyBytes;
    // The fields travel in the address; the body holds nothing but a closing boundary line.
    request.body = std::string("--") + ZNFileBoundary + "--" + ZNNewLine;
    request.url = queryAddress(urlString, fields);
    log("请求获取文件参数的访问地址  -----------> " + request.url);
    task_ = pf::HttpClient::shared()->send(
        std::move(request),
        [self, generation](const pf::HttpResponse& response) { self->handleInfoReply(generation, response); });
}


// Resets everything first, so nothing of the previous block survives. A null entry is accepted and
// leaves status 0 with the fallback index. An "index" in the entry wins over the fallback. False
// means that status or index is present but no integer.
bool ZNUploadRequest::takeEntry(const nlohmann::json& entry, std::int64_t fallbackIndex) {
    status_ = 0;
    range_.clear();
    crc_.clear();
    index_ = fallbackIndex;
    if (!entry.is_object()) return true;
    if (const auto* s = pf::Json::find(entry, "status")) {
        auto value = integerOf(*s);
        if (!value) return false;
        status_ = *value;
    }
    range_ = textOf(entry, "range");
    crc_ = textOf(entry, "crc");
    if (const auto* i = pf::Json::find(entry, "index")) {
        auto value = integerOf(*i);
        if (!value) return false;
        index_ = *value;
    }
    return true;
}

bool ZNUploadRequest::endedByTransport(const pf::HttpResponse& response, const std::string& logPrefix) {
    // Returns true when the upload has been ended here, and the caller must then return at once:
    // the completion has already run.
    if (response.ok() && response.statusCode == 200) return false;
    auto error = transportError(response);
    log(logPrefix + error.message);
    filestatus_ = kStateStopped;
    error_ = error;
    finishWith(error_);
    return true;
}

void ZNUploadRequest::handleInfoReply(std::uint64_t generation, const pf::HttpResponse& response) {
    if (generation != generation_ || paused_) return;
    task_.reset();
    if (endedByTransport(response, "文件信息网络错误! 错误原因 --------> ")) return;
    auto decoded = decode(response);
    if (!decoded.object) return fail("服务器返回数据有错误");
    if (const auto* error = pf::Json::find(*decoded.object, "error")) {
        std::string text = error->is_string() ? error->get<std::string>() : error->dump();
        return fail("请求获取文件信息失败! 错误原因 --------> " + text);
    }
    log("请求文件信息成功! 结果 --------> " + quoted(response.body));
    if (!decoded.hasCode) return fail("服务器返回数据有错误");
    if (!decoded.success) {
        log("请求获取文件信息失败! 服务器错误");
        return fail(refusalText(decoded, "请求获取文件信息失败! 服务器错误"));
    }
    const auto& biz = *decoded.bizData;
    auto entries = mapEntries(biz);
    // The highest block the service lists is where the upload goes on; with an empty map it begins
    // at block 0.
    const nlohmann::json* entry = highestEntry(entries).second;
    // A null value that outlives the call, so that takeEntry has something to refer to when no
    // block is listed.
    static const nlohmann::json kNoEntry;
    if (!takeEntry(entry ? *entry : kNoEntry, 0)) return fail("服务器返回数据有错误");
    log("self.status ---> " + std::to_string(status_) + "\n self.range ---> " + range_ + "\n self.crc ---> " + crc_ +
        "\n self.index ---> " + std::to_string(index_));
    const auto* fstatusValue = pf::Json::find(biz, "fstatus");
    auto fstatus = fstatusValue ? integerOf(*fstatusValue) : std::nullopt;
    if (!fstatus) return fail("服务器返回数据有错误");
    switch (*fstatus) {
        case -1:
            log("整个文件上传异常");
            filestatus_ = kStateUploading;
            uploadBlock(index_);
            break;
        case 0:
            log("整个文件上传未开始");
            filestatus_ = kStateIdle;
            // takeEntry may have left the status of a listed block. Cleared here, it makes
            // uploadBlock send block 0 whole instead of from a range.
            status_ = 0;
            uploadBlock(0);
            break;
        case 1:
            log("整个文件已经上传成功!");
            filestatus_ = kStateFinished;
            // The service already holds all blocks, so only the hand-over is left and no block
            // progress is reported.
            uploadEntireFileToCloud();
            break;
        case 2:
            log("整个文件上传未完成，继续上传...");
            filestatus_ = kStateUploading;
            uploadBlock(index_);
            break;
        default:
            // A status the client does not know: stop with a failure rather than wait forever.
            fail("服务器返回数据有错误");
            break;
    }
}

void ZNUploadRequest::uploadBlock(std::int64_t index) {
    startDate_ = pf::Clock::now();
    if (sourcePath_.empty()) {
        if (logOpen) std::fprintf(stderr, "Upload file cannot be nil!\n");
        return fail("Upload file cannot be nil!");
    }
    uploadString = ZNUploadAddresses::block(testEnvironment);
    // The index can come from the service's reply, so it is checked before it enters the offset
    // calculation.
    if (index < 0 || index >= blockCount_) return fail("服务器返回数据有错误");
    // For 5000000 bytes in blocks of 2097152, block 2 has 5000000 - 4194304 = 805696 bytes. An
    // exact multiple ends with length 0.
    const std::int64_t blockLength = std::min(blockSize_, fileSize_ - index * blockSize_);

    std::int64_t start = 0;
    std::string range;
    switch (status_) {
        case -1:
        case 0:
        case 1: range = rangeText(0, blockLength); break;
        case 2: {
            // For a block of 805696 bytes and the range "300000-805696", start becomes 300000 and
            // 505696 bytes are sent.
            auto parsed = parseRange(range_);
            if (!parsed || parsed->first >= parsed->second) {
                log("range参数错误");
                // An unreadable or empty range falls back to the whole block. range_ is rewritten
                // too, because both the request and didSendBodyData read it.
                range_ = rangeText(0, blockLength);
                parsed = std::make_pair(std::int64_t(0), blockLength);
            }
            // The service speaks of this block: its offsets must lie inside it.
            if (parsed->first > blockLength || parsed->second != blockLength) return fail("服务器返回数据有错误");
            start = parsed->first;
            range = range_;
            break;
        }
        default: return fail("服务器返回数据有错误");
    }
    // The crc covers the whole block also when only its remainder goes.
    auto block = files_.readBlock(sourcePath_, fileSize_, index);
    // No value means the file no longer matches its announced size or cannot be read. An empty
    // block is a valid value and is sent.
    if (!block) return fail("上传的文件已被删除或改动，无法继续上传");
    // Taken before the next line, which may move the bytes out of `block`.
    std::string crc = std::to_string(CCCrc32::crc32WithData(*block));
    std::string body = start == 0 ? std::move(*block) : block->substr(static_cast<std::size_t>(start));

    std::vector<std::pair<std::string, std::string>> fields = {
        {"fid", fid_}, {"index", std::to_string(index)}, {"range", range}, {"crc", crc}};
    log("上传文件请求的参数是 ---------------> " + fieldsText(fields));
    pf::HttpRequest request;
    request.method = "POST";
    request.timeout = kTimeOut;
    request.maxBodyBytes = kMaxReplyBytes;
    request.headers.set("Content-Type", "application/octet-stream");
    request.body = std::move(body);
    request.url = queryAddress(uploadString, fields);
    log("文件上传的请求地址是 -----------> " + request.url);
    // The transport counts from 0 for each request, so the base for the differences starts again
    // as well.
    lastSentBytes_ = 0;
    totalBytesSent_ = 0;
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    task_ = pf::HttpClient::shared()->send(
        std::move(request),
        [self, generation, index](const pf::HttpResponse& response) {
            self->handleBlockReply(generation, index, response);
        },
        nullptr,
        [self, generation](std::int64_t sent, std::int64_t total) {
            if (generation != self->generation_ || self->paused_) return;
            // `sent` is a running total: after 1000 and then 2500 the difference is 1500, which
            // the speed measurement adds up.
            std::int64_t delta = sent - self->lastSentBytes_;
            self->lastSentBytes_ = sent;
            self->didSendBodyData(delta, sent, total);
        });
}

void ZNUploadRequest::handleBlockReply(std::uint64_t generation, std::int64_t i, const pf::HttpResponse& response) {
    if (generation != generation_ || paused_) return;
    task_.reset();
    if (!response.ok() || response.statusCode != 200) {
        auto error = transportError(response);
        // Does not go through endedByTransport, because a broken block also records how many bytes
        // had gone out.
        previousBytesSent_ = static_cast<std::int64_t>(totalBytesSent_);
        error_ = error;
        storeSent(std::to_string(previousBytesSent_));
        filestatus_ = kStateStopped;
        std::string coded = "文件上传网络错误! 错误代码: " + std::to_string(error.code) + "\n错误原因 --------> " +
                            error.message;
        // The file gets the detailed text only for the three codes with a meaning of their own;
        // the log block gets it in any case.
        bool known = error.code == -999 || error.code == -1009 || error.code == -1001;
        logToFileOnly(known ? coded : "文件上传网络错误! 未知错误");
        if (logBlock_) logBlock_(coded, fid_);
        finishWith(error_);
        return;
    }
    auto decoded = decode(response);
    if (!decoded.object) return fail("服务器返回数据有错误");
    log("请求文件上传成功! 结果 --------> " + quoted(response.body));
    if (!decoded.hasCode) return fail("服务器返回数据有错误");
    if (!decoded.success) {
        log("服务器返回数据有错误");
        return fail(refusalText(decoded, "服务器返回数据有错误"));
    }
    const auto& biz = *decoded.bizData;
    auto entries = mapEntries(biz);
    const std::int64_t listedLast = entries.empty() ? 0 : entries.back().first;
    const nlohmann::json* lastEntry = entries.empty() ? nullptr : entries.back().second;
    std::int64_t lastStatus = 0;
    if (lastEntry && lastEntry->is_object()) {
        if (const auto* s = pf::Json::find(*lastEntry, "status")) lastStatus = integerOf(*s).value_or(0);
    }

    // The same block once more, for at most a few refusals in a row.
    auto retry = [this](std::int64_t index) {
        // The count belongs to one block: a refusal of another block starts again at 1.
        // uploadBlock uses status_ and range_, so the caller sets them before calling this.
        if (refusedIndex_ == index) {
            ++refusals_;
        } else {
            refusedIndex_ = index;
            refusals_ = 1;
        }
        if (refusals_ > kMaxBlockRetries) return fail("第" + std::to_string(index) + "块多次上传失败");
        uploadBlock(index);
    };

    if (lastStatus != 1) {
        // A refused block goes again as the service now describes it: whole when it
        // found it faulty or has none of it, from its range when it holds a part.
        if (lastEntry && !takeEntry(*lastEntry, listedLast)) return fail("服务器返回数据有错误");
        // With no entry at all the block is 0, and this status has it sent from its first byte.
        if (!lastEntry) status_ = 0;
        return retry(listedLast);
    }
    // lastStatus 1 requires an entry, so the list is not empty here and the pointer is not null.
    const auto [highest, entry] = highestEntry(entries);
    if (!takeEntry(*entry, highest)) return fail("服务器返回数据有错误");
    const std::int64_t entryIndex = index_;
    // Moved on before the next block starts, because didSendBodyData counts index_ full blocks as
    // done. The branches that repeat a block set it back.
    index_ = entryIndex + 1;
    switch (status_) {
        case 1:
            log("第" + std::to_string(i) + "块上传成功");
            // An accepted block ends the row of refusals, so the limit applies to each block anew.
            refusals_ = 0;
            refusedIndex_ = -1;
            // Blocks count from 0: with 3 blocks, the reply for block 2 is the last and leads to
            // the hand-over.
            if (i + 1 == blockCount_) {
                furl_ = textOf(biz, "furl");
                storeSent(0);
                uploadEntireFileToCloud();
            } else {
                // status_ is still 1 here, which uploadBlock treats as a whole block, so the old
                // range does not carry over.
                uploadBlock(i + 1);
                storeSent(0);
            }
            break;
        case 2:
        case 0:
        case -1:
            log("第" + std::to_string(i) +
                (status_ == 2 ? "块未完成，部分上传" : status_ == 0 ? "块还没开始" : "块文件异常，重新上传"));
            index_ = entryIndex;
            retry(i);
            break;
        default: fail("服务器返回数据有错误"); break;
    }
}

void ZNUploadRequest::uploadEntireFileToCloud() {
    cloudStr = ZNUploadAddresses::cloud(testEnvironment);
    // parameters_ is the caller's own object if one was passed, so "dirId" and "fid" also appear
    // there. A folder the caller has set is kept.
    if (!parameters_->has("dirId")) parameters_->set("dirId", "0");
    parameters_->set("fid", fid_);
    pf::HttpRequest request;
    request.method = "POST";
    request.timeout = kTimeOut;
    request.maxBodyBytes = kMaxReplyBytes;
    request.url = queryAddress(cloudStr, parameters_->fields());
    log("上传金山云的参数和地址是 ---------------> " + fieldsText(parameters_->fields()) + ", " + request.url);
    auto self = shared_from_this();
    const std::uint64_t generation = generation_;
    task_ = pf::HttpClient::shared()->send(std::move(request), [self, generation](const pf::HttpResponse& response) {
        self->handleCloudReply(generation, response);
    });
}

void ZNUploadRequest::handleCloudReply(std::uint64_t generation, const pf::HttpResponse& response) {
    if (generation != generation_ || paused_) return;
    task_.reset();
    if (endedByTransport(response, "上传金山云网络错误! 错误原因 --------> ")) return;
    auto decoded = decode(response);
    if (!decoded.object) return fail("请求上传金山失败，请重新上传");
    if (pf::Json::find(*decoded.object, "error")) return fail("请求上传金山失败，请重新上传");
    if (!decoded.hasCode || !decoded.success) return fail("请求上传金山失败，请重新上传");
    log("请求上传金山云成功! 结果 --------> " + quoted(response.body));
    const auto& biz = *decoded.bizData;
    bool result = false;
    // Only a JSON true counts; 1 or "true" as text leaves the result false and ends in a failure.
    if (const auto* r = pf::Json::find(biz, "result"); r && r->is_boolean()) result = r->get<bool>();
    log("结果是否正确:" + std::to_string(result ? 1 : 0) + ", 操作结果:" + textOf(biz, "des"));
    // A reply that says the hand-over did not happen is no stored file, whatever else it holds.
    if (!result) return fail("请求上传金山失败，请重新上传");
    // The file object is optional: without one the upload still succeeds, and an empty address
    // reaches the completion as no value.
    if (const auto* file = pf::Json::find(biz, "file"); file && file->is_object()) {
        fileUrl_ = textOf(*file, "fileUrl");
        if (const auto* id = pf::Json::find(*file, "id")) fileId_ = integerOf(*id).value_or(0);
    }
    auto& defaults = pf::UserDefaults::standardUserDefaults();
    defaults.setStringForKey(fileUrl_, "address");
    defaults.setIntegerForKey(fileId_, "fileid");
    filestatus_ = kStateFinished;
    // Cleared so that a later resume does not take this finished request for a failed one and
    // start a new upload.
    error_.reset();
    finishWith(std::nullopt);
}

void ZNUploadRequest::didSendBodyData(std::int64_t bytesSent, std::int64_t totalBytesSent,
                                      std::int64_t totalBytesExpected) {
    const double sent = double(totalBytesSent);
    const double expected = double(totalBytesExpected);
    progress_ = expected > 0 ? sent / expected : 0;
    const double size = fileSize_ > 0 ? double(fileSize_) : 1;
    // With 5000000 bytes, index_ 1 and 1000000 bytes sent: (2097152 + 1000000) / 5000000, about
    // 0.62. A size of 0 is replaced by 1 to avoid dividing by zero.
    totalProgress_ = (double(index_) * double(blockSize_) + sent) / size;
    filestatus_ = kStateUploading;

    uploadTask_.totalRead += bytesSent;
    const double now = pf::Clock::now();
    // Measures from the later of the block's start and the last measurement. 600000 bytes over 1.5
    // clock units give 400000; until a full unit has passed, the old speed stays.
    const double since = std::max(startDate_, uploadTask_.date.value_or(startDate_));
    if (now - since >= 1.0) {
        uploadTask_.speed = static_cast<std::int64_t>(double(uploadTask_.totalRead) / (now - since));
        uploadTask_.totalRead = 0;
        uploadTask_.date = now;
        speed_ = double(uploadTask_.speed);
    }
    // For a resumed block `sent` covers only the remainder, so the bytes before the range's start
    // are added. Block 2 resumed at 300000 with 100000 sent gives 4594304 / 5000000, about 0.92.
    if (status_ == 2) {
        previousBytesSent_ = ZNFileManager::getPreviousBytesSent(range_);
        totalProgress_ = (double(index_) * double(blockSize_) + double(previousBytesSent_) + sent) / size;
        storeSent(previousBytesSent_);
    }
    if (totalProgress_ > 1) totalProgress_ = 1;
    // Stored before the progress callback, so that a pause from inside it records the current
    // count.
    totalBytesSent_ = sent;
    totalBytesExpectedToSend_ = expected;
    if (uploadProgressBlock_) uploadProgressBlock_(logPath_, totalProgress_, speed_);
    const double block = double(blockSize_);
    // Once the body has gone out completely the count returns to 0, so a pause or failure after
    // that does not record a finished body as a partial one.
    if ((expected < block && sent >= expected) || (expected >= block && sent >= block)) totalBytesSent_ = 0;
}

void ZNUploadRequest::pauseUpload() {
    filestatus_ = kStateStopped;
    storeSent(std::to_string(static_cast<std::int64_t>(totalBytesSent_)));
    // Set before the cancel, so that the cancelled request's reply meets the pause check and is
    // dropped instead of being reported as a failure.
    paused_ = true;
    // The transport cannot hold a transfer: the block in flight is stopped, and the service
    // keeps what reached it, so a resume sends only the rest.
    if (task_) {
        task_->cancel();
        task_.reset();
    }
}

void ZNUploadRequest::resumeUploadWithLogOpen(bool logOpenFlag, bool testEnvironmentFlag) {
    // A failed request is not revived: a new one takes over path, log block, fields and the
    // original callbacks, and successor_ keeps it reachable. Status and progress must then be read
    // from that one.
    if (error_) {
        filestatus_ = kStateIdle;
        auto next = requestWithSourcePath(sourcePath_);
        next->logOpen = logOpenFlag;
        next->testEnvironment = testEnvironmentFlag;
        next->logBlock_ = logBlock_;
        successor_ = next;
        next->uploadWithParameters(parameters_, tempProgress_, tempCompletion_);
        return;
    }
    // Does nothing unless the upload was paused before it finished, so a repeated resume starts no
    // second run.
    if (!paused_ || filestatus_ == kStateFinished) return;
    filestatus_ = kStateUploading;
    // Must be cleared before uploadInfo, whose main-queue part returns early while it is set. The
    // file is then announced again, and the service's reply, not the stored "sent" value, decides
    // where the upload goes on.
    paused_ = false;
    // The checksum of a large recording takes a while: off the main queue.
    auto self = shared_from_this();
    pf::DispatchQueue::global()->async([self] { self->uploadInfo(); });
}

}  // namespace kvr
