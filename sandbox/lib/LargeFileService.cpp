/*
 * Runs an HTTP server that takes large files in blocks, resumes broken uploads and checks them by
 * CRC-32. A client announces a file, sends its blocks, then asks for the finished file to be
 * stored; handleFileInfo, handleBlock and handleCloud serve these three steps in that order. Each
 * file has one LargeFileRecord, kept in the files map under the mutex and mirrored in meta.json,
 * so start() can pick up earlier uploads through loadAll. The replies tell the client which blocks
 * are held and where the next one continues.
 */
#include "LargeFileService.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <chrono>
#include <thread>
#include <vector>

#include <httplib.h>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/Json.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

constexpr std::int64_t kSmallBlock = 2097152;
constexpr std::int64_t kLargeBlock = 4194304;
constexpr std::int64_t kLargeFile = 52428800;
constexpr std::int64_t kMaxFileSize = std::int64_t(8) << 30;

// The client must announce this same size, so both sides cut the file alike. 52428799 bytes gives
// 2 MiB blocks, 25 of them; 52428800 gives 4 MiB blocks, 13 of them.
std::int64_t blockSizeFor(std::int64_t size) { return size >= kLargeFile ? kLargeBlock : kSmallBlock; }

// A fid becomes a folder name under root, so nothing but 32 lower-case hex digits passes: no
// slash, no dots, and no clash with the "stored" folder or counter.json beside it.
bool isFid(const std::string& text) {
    return text.size() == 32 &&
           std::all_of(text.begin(), text.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// The whole text must be one number: "12x", "+5", an empty string and a value beyond 64 bits all
// give nullopt. A leading minus is accepted, so callers check the sign themselves.
std::optional<std::int64_t> decimal(const std::string& text) {
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// CRCs travel as decimal text, 0 to 4294967295, not as hex.
std::optional<std::uint32_t> crcText(const std::string& text) {
    auto value = decimal(text);
    if (!value || *value < 0 || *value > 0xFFFFFFFFLL) return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

// The extension ends up in a stored file's path. Anything but 1 to 8 letters or digits is replaced
// by "bin", which keeps separators and dots out of that path.
std::string plainExtension(const std::string& ext) {
    bool plain = !ext.empty() && ext.size() <= 8 &&
                 std::all_of(ext.begin(), ext.end(), [](unsigned char c) { return std::isalnum(c); });
    return plain ? ext : "bin";
}

std::string rangeOf(std::int64_t start, std::int64_t end) { return std::to_string(start) + "-" + std::to_string(end); }

void replyJson(httplib::Response& res, const json& body) {
    // With the replace handler, invalid UTF-8 in a string becomes a replacement character; the
    // default handler would throw in the middle of a reply.
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json;charset=UTF-8");
}

void replyOk(httplib::Response& res, const json& bizData) {
    replyJson(res, {{"rtnCode", "0000000"}, {"msg", "成功"}, {"bizData", bizData}});
}

void replyRefused(httplib::Response& res, const std::string& code, const std::string& msg) {
    replyJson(res, {{"rtnCode", code}, {"msg", msg}});
}

// Reads the region in 64 KiB pieces, so a file of several gigabytes needs no more memory than a
// small one. It returns nullopt if the file can't be read or ends before the region does.
std::optional<std::uint32_t> crcOfRegion(const std::string& path, std::int64_t offset, std::int64_t length) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // An empty region needs no file: the CRC-32 of zero bytes is 0.
    if (fd < 0) return length == 0 ? std::optional<std::uint32_t>(0) : std::nullopt;
    uLong crc = ::crc32(0L, Z_NULL, 0);
    std::vector<unsigned char> buffer(1 << 16);
    std::int64_t done = 0;
    while (done < length) {
        auto want = static_cast<std::size_t>(std::min<std::int64_t>(length - done, std::int64_t(buffer.size())));
        ssize_t n = ::pread(fd, buffer.data(), want, offset + done);
        // A signal can interrupt the read before it delivers anything; the same piece is then
        // asked for again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ::close(fd);
            return std::nullopt;
        }
        crc = ::crc32(crc, buffer.data(), static_cast<uInt>(n));
        done += n;
    }
    ::close(fd);
    return static_cast<std::uint32_t>(crc);
}

// One announced file: its layout, what is held of each block, and its counters.
struct LargeFileRecord {
    std::string fid;
    std::uint32_t fcrc = 0;
    std::string ext;
    std::int64_t fileSize = 0;
    std::int64_t blockSize = kSmallBlock;
    // Always fileSize / blockSize + 1, so a file that is an exact multiple gets an empty last
    // block. 5000000 bytes gives 3 blocks, the last of 805696 bytes; 4194304 bytes also gives 3,
    // the last of 0.
    std::int64_t blockCount = 1;
    // For each block, how many bytes are held, counted without a gap from the block's start. A
    // single number is enough because handleBlock accepts a part only at that point or from 0.
    std::vector<std::int64_t> held;
    bool complete = false;
    // 0 means not stored yet; real ids begin at 1.
    std::int64_t storedId = 0;
    std::string storedPath;
    // Counts every byte written for this file, repeats included, so it can exceed fileSize.
    std::int64_t bytesReceived = 0;
    // Bytes that were held and then given up because the client sent the block again from 0.
    // Blocks dropped for a wrong CRC are counted in refusedBlocks instead.
    std::int64_t duplicateBytes = 0;
    std::int64_t refusedBlocks = 0;
    std::uint64_t writer = 0;  // the block request allowed to write now

    // The subtraction gives what is left of the file from this block on, and the clamp turns it
    // into a full block, a shorter last one, or 0 for the empty block after an exact multiple.
    std::int64_t blockLength(std::int64_t index) const {
        return std::max<std::int64_t>(0, std::min(blockSize, fileSize - index * blockSize));
    }
    std::int64_t heldBytes() const {
        std::int64_t sum = 0;
        for (auto h : held) sum += h;
        return sum;
    }
    // An empty last block has length 0 and held 0, so it counts as held without ever being sent.
    bool allHeld() const {
        for (std::int64_t i = 0; i < blockCount; ++i)
            if (held[static_cast<std::size_t>(i)] != blockLength(i)) return false;
        return true;
    }
    // writer is left out: it orders requests within one run and means nothing after a restart.
    json toJson() const {
        return {{"fid", fid},
                {"fcrc", fcrc},
                {"ext", ext},
                {"fileSize", fileSize},
                {"blockSize", blockSize},
                {"blockCount", blockCount},
                {"held", held},
                {"complete", complete},
                {"storedId", storedId},
                {"storedPath", storedPath},
                {"bytesReceived", bytesReceived},
                {"duplicateBytes", duplicateBytes},
                {"refusedBlocks", refusedBlocks}};
    }
    // Rebuilds a record from disk and accepts it only if its layout agrees with itself. A missing
    // key or a wrong type throws inside and comes out as nullopt, so one bad meta.json can't stop
    // the start.
    static std::optional<LargeFileRecord> fromJson(const json& j) {
        try {
            LargeFileRecord r;
            r.fid = j.at("fid").get<std::string>();
            r.fcrc = j.at("fcrc").get<std::uint32_t>();
            r.ext = plainExtension(j.at("ext").get<std::string>());
            r.fileSize = j.at("fileSize").get<std::int64_t>();
            r.blockSize = j.at("blockSize").get<std::int64_t>();
            r.blockCount = j.at("blockCount").get<std::int64_t>();
            r.held = j.at("held").get<std::vector<std::int64_t>>();
            r.complete = j.at("complete").get<bool>();
            r.storedId = j.at("storedId").get<std::int64_t>();
            r.storedPath = j.at("storedPath").get<std::string>();
            r.bytesReceived = j.at("bytesReceived").get<std::int64_t>();
            r.duplicateBytes = j.at("duplicateBytes").get<std::int64_t>();
            r.refusedBlocks = j.at("refusedBlocks").get<std::int64_t>();
            // The block size is compared first, so the division after it never has a zero divisor.
            // The size of held is checked before the loop below indexes it.
            if (!isFid(r.fid) || r.blockSize != blockSizeFor(r.fileSize) ||
                r.blockCount != r.fileSize / r.blockSize + 1 || r.held.size() != std::size_t(r.blockCount))
                return std::nullopt;
            for (std::int64_t i = 0; i < r.blockCount; ++i)
                if (r.held[std::size_t(i)] < 0 || r.held[std::size_t(i)] > r.blockLength(i)) return std::nullopt;
            return r;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
};

}  // namespace

struct LargeFileService::Impl {
    std::string root;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    // Where it listens, and the host its addresses name.
    std::string listenAddress = "127.0.0.1";
    std::string host = "127.0.0.1";
    std::atomic<bool> running{false};

    // Guards the map, its records and the plain counters below. handleBlock lets go of it while it
    // waits for the network, writes or computes a CRC, so one slow upload doesn't hold up the
    // others.
    mutable std::mutex mutex;
    std::map<std::string, LargeFileRecord> files;
    // Next id for a stored file, kept in counter.json so that ids go on rising after a restart.
    std::int64_t nextId = 1;
    int corruptCount = 0;
    // Limit for used, in bytes; 0 or less means no limit.
    std::int64_t storageLimit = 0;
    std::atomic<double> blockDelay{0};
    // Sum of the held bytes of all files not yet stored. Every change to a held count must change
    // this too, or the storage limit drifts.
    std::int64_t used = 0;
    std::int64_t received = 0;

    std::string folderOf(const std::string& fid) const { return root + "/" + fid; }
    std::string dataOf(const std::string& fid) const { return folderOf(fid) + "/data"; }

    // Data first, then the record: a record on disk never claims bytes not written.
    void persist(const LargeFileRecord& r) {
        std::string text = r.toJson().dump();
        pf::FileManager::writeAtomically(folderOf(r.fid) + "/meta.json", {text.begin(), text.end()});
    }
    void persistCounter() {
        std::string text = json{{"nextId", nextId}}.dump();
        pf::FileManager::writeAtomically(root + "/counter.json", {text.begin(), text.end()});
    }

    // Rebuilds the map and used from disk; the caller holds the mutex. Folders without a valid
    // record are passed over and left in place.
    void loadAll() {
        files.clear();
        used = 0;
        if (auto counter = pf::FileManager::contentsAtPath(root + "/counter.json")) {
            auto j = pf::Json::parse(std::string(counter->begin(), counter->end()));
            // The floor of 1 keeps 0 free for "not stored".
            if (j && j->is_object() && j->contains("nextId") && (*j)["nextId"].is_number_integer())
                nextId = std::max<std::int64_t>(1, (*j)["nextId"].get<std::int64_t>());
        }
        auto names = pf::FileManager::contentsOfDirectoryAtPath(root);
        if (!names) return;
        for (const auto& name : *names) {
            if (!isFid(name)) continue;
            auto bytes = pf::FileManager::contentsAtPath(folderOf(name) + "/meta.json");
            if (!bytes) continue;
            auto j = pf::Json::parse(std::string(bytes->begin(), bytes->end()));
            if (!j) continue;
            auto record = LargeFileRecord::fromJson(*j);
            // A record must name the folder it lies in, since all paths are built from its fid.
            if (!record || record->fid != name) continue;
            // A stored file has left its upload folder, so its bytes no longer count towards the
            // limit.
            if (record->storedId == 0) used += record->heldBytes();
            files.emplace(name, std::move(*record));
        }
    }

    // Status is 0 for nothing held, 1 for complete, 2 for partly held and -1 for a block refused
    // by its CRC. The range runs from where the client should continue to the block's length, both
    // counted from the block's start.
    json entry(const LargeFileRecord& r, std::int64_t index, std::int64_t status, std::int64_t start) const {
        return {{"status", status},
                {"range", rangeOf(start, r.blockLength(index))},
                {"crc", ""},
                {"index", index}};
    }

    // Complete blocks up to the first one still missing bytes, which is listed last (as
    // the highest key) with where it continues.
    json blockMap(const LargeFileRecord& r) const {
        json map = json::object();
        for (std::int64_t i = 0; i < r.blockCount; ++i) {
            std::int64_t held = r.held[std::size_t(i)];
            if (held == r.blockLength(i)) {
                map[std::to_string(i)] = entry(r, i, 1, 0);
                continue;
            }
            map[std::to_string(i)] = entry(r, i, held > 0 ? 2 : 0, held);
            break;
        }
        return map;
    }

    void handleFileInfo(const httplib::Request& req, httplib::Response& res);
    void handleBlock(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader);
    void handleCloud(const httplib::Request& req, httplib::Response& res);
};

// Answers with fstatus 1 for a complete file, 0 when nothing is held and 2 with a block map when
// the upload can resume. An unknown fid gets a new record on the way.
void LargeFileService::Impl::handleFileInfo(const httplib::Request& req, httplib::Response& res) {
    std::string fid = req.get_param_value("fid");
    auto fcrc = crcText(req.get_param_value("fcrc"));
    auto size = decimal(req.get_param_value("fileSize"));
    auto blockSize = decimal(req.get_param_value("blockSize"));
    auto blockCount = decimal(req.get_param_value("blockCount"));
    // The order matters: each value is tested for presence before it is used, and blockSize must
    // equal the computed size before it serves as divisor.
    if (!isFid(fid) || !fcrc || !size || *size <= 0 || *size > kMaxFileSize || !blockSize ||
        *blockSize != blockSizeFor(*size) || !blockCount || *blockCount != *size / *blockSize + 1)
        return replyRefused(res, "1000002", "文件信息不正确");
    std::lock_guard<std::mutex> lock(mutex);
    auto it = files.find(fid);
    // The same fid with another size or CRC is a different content, so an unstored record starts
    // afresh and its bytes leave used. A stored record stays as it is.
    if (it != files.end() && (it->second.fileSize != *size || it->second.fcrc != *fcrc) && it->second.storedId == 0) {
        used -= it->second.heldBytes();
        files.erase(it);
        it = files.end();
    }
    if (it == files.end()) {
        LargeFileRecord r;
        r.fid = fid;
        r.fcrc = *fcrc;
        r.ext = plainExtension(req.get_param_value("fileExt"));
        r.fileSize = *size;
        r.blockSize = *blockSize;
        r.blockCount = *blockCount;
        r.held.assign(std::size_t(r.blockCount), 0);
        // The folder must exist before persist writes meta.json into it.
        pf::FileManager::createDirectoryAtPath(folderOf(fid), true);
        persist(r);
        it = files.emplace(fid, std::move(r)).first;
    }
    const auto& r = it->second;
    if (r.complete) return replyOk(res, {{"fstatus", 1}, {"blockMap", json::object()}});
    if (r.heldBytes() == 0) return replyOk(res, {{"fstatus", 0}, {"blockMap", json::object()}});
    replyOk(res, {{"fstatus", 2}, {"blockMap", blockMap(r)}});
}

// Takes one block, or the rest of one, in three stages: check the request under the lock, write
// the body chunk by chunk, then verify the CRC of what lies on disk. The lock is released between
// these, so after each return to it r.writer shows whether a newer request has taken over.
void LargeFileService::Impl::handleBlock(const httplib::Request& req, httplib::Response& res,
                                         const httplib::ContentReader& reader) {
    // Reads the body to its end and drops it, so the client can finish sending and then see the
    // reply. Callers unlock first, because this lasts as long as the client's sending does.
    auto discard = [&] { reader([](const char*, size_t) { return true; }); };
    std::string fid = req.get_param_value("fid");
    auto index = decimal(req.get_param_value("index"));
    auto crc = crcText(req.get_param_value("crc"));
    std::string range = req.get_param_value("range");
    auto dash = range.find('-');
    auto start = dash == std::string::npos ? std::nullopt : decimal(range.substr(0, dash));
    auto end = dash == std::string::npos ? std::nullopt : decimal(range.substr(dash + 1));
    auto bodyLength = decimal(req.get_header_value("Content-Length"));
    // Without a Content-Length the body counts as empty, which fits only a range whose start
    // equals its end.
    if (!bodyLength) bodyLength = 0;

    std::unique_lock<std::mutex> lock(mutex);
    auto it = files.find(fid);
    // Once a file is stored its data has been moved away, so there is nothing left to write into.
    if (!isFid(fid) || it == files.end() || it->second.storedId > 0) {
        lock.unlock();
        discard();
        return replyRefused(res, "1000002", "文件信息不存在");
    }
    auto& r = it->second;
    if (!index || *index < 0 || *index >= r.blockCount || !crc) {
        lock.unlock();
        discard();
        return replyRefused(res, "1000002", "分块参数不正确");
    }
    const std::int64_t i = *index;
    const std::int64_t length = r.blockLength(i);
    const std::int64_t blockStart = i * r.blockSize;
    std::int64_t& held = r.held[std::size_t(i)];
    // The body must be the block from the range's start to its end, and the start must be
    // where the service stands (or 0: the whole block again).
    if (!start || !end || *end != length || *start > length || *bodyLength != length - *start ||
        (*start != 0 && *start != held)) {
        // A mismatch is no error for the client: the reply says where the block stands, and the
        // client can send again from there.
        json map = {{std::to_string(i), entry(r, i, held > 0 ? 2 : 0, held)}};
        lock.unlock();
        discard();
        return replyOk(res, {{"blockMap", map}});
    }
    // Sending from 0 again replaces what was held, so those bytes are taken out of used before the
    // new ones are added.
    if (*start == 0 && held > 0) {
        r.duplicateBytes += held;
        used -= held;
        held = 0;
    }
    // Takes over the whole file, not just this block. If request A got 1 and B then gets 2, A's
    // next chunk finds 2 and stops, even when the two send different blocks.
    const std::uint64_t writer = ++r.writer;
    bool corrupt = false;
    if (corruptCount > 0 && *bodyLength > 0) {
        --corruptCount;
        corrupt = true;
    }
    const std::string dataPath = dataOf(fid);
    lock.unlock();

    int fd = ::open(dataPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    bool diskFull = false;
    bool failed = fd < 0;
    std::int64_t got = 0;
    bool ok = !failed && reader([&](const char* data, size_t size) {
        if (diskFull || failed) return true;  // the rest is read and dropped, so the reply gets through
        std::string chunk(data, size);
        // Changing the first byte is enough to make the CRC check below fail. The chunk is a copy
        // because the library's buffer is const.
        if (corrupt && got == 0 && !chunk.empty()) chunk[0] = char(chunk[0] ^ 0x5a);
        {
            std::lock_guard<std::mutex> guard(mutex);
            // Returning false makes the reader stop and ok become false.
            if (r.writer != writer) return false;
            // Checked before writing, and for the chunk as a whole: one that would pass the limit
            // is not written at all, while those before it stay held.
            if (storageLimit > 0 && used + std::int64_t(size) > storageLimit) {
                diskFull = true;
                return true;
            }
        }
        std::size_t written = 0;
        while (written < chunk.size()) {
            // pwrite may take fewer bytes than asked, hence the loop. For block 1 with 2 MiB
            // blocks and range "1000000-2097152", the first byte goes to 2097152 + 1000000 =
            // 3097152.
            ssize_t n = ::pwrite(fd, chunk.data() + written, chunk.size() - written,
                                 blockStart + *start + got + std::int64_t(written));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                diskFull = errno == ENOSPC || errno == EDQUOT;
                failed = true;
                return true;
            }
            written += std::size_t(n);
        }
        std::lock_guard<std::mutex> guard(mutex);
        // Asked a second time because the lock was free during the write; an overtaken request
        // must not add to the counts.
        if (r.writer != writer) return false;
        got += std::int64_t(size);
        // Moves on only after the full chunk is written, so a broken connection leaves a correct
        // point to resume from: start 1000000 and a chunk of 16384 bytes give 1016384.
        held = *start + got;
        used += std::int64_t(size);
        received += std::int64_t(size);
        r.bytesReceived += std::int64_t(size);
        return true;
    });
    if (fd >= 0) {
        // Comes before persist below, so the bytes of a write without errors are on disk before
        // the record counts them.
        if (!failed) ::fdatasync(fd);
        ::close(fd);
    }
    lock.lock();
    // Done before the error replies too, so the part that did arrive can be resumed. An overtaken
    // request leaves the record to its successor.
    if (r.writer == writer) persist(r);
    if (diskFull) return replyRefused(res, "9999999", "磁盘空间不足");
    if (failed) return replyRefused(res, "9999999", "文件写入失败");
    if (!ok || r.writer != writer) return;  // cut off, or overtaken by a newer request
    if (held != length) {
        json map = {{std::to_string(i), entry(r, i, held > 0 ? 2 : 0, held)}};
        return replyOk(res, {{"blockMap", map}});
    }
    // Reading the block back takes time, so it happens without the lock. The CRC covers the whole
    // block from disk, including parts sent by earlier requests.
    lock.unlock();
    auto blockCrc = crcOfRegion(dataPath, blockStart, length);
    lock.lock();
    if (r.writer != writer) return;
    if (!blockCrc || *blockCrc != *crc) {
        // A CRC can't tell which byte is wrong, so the whole block is given up and the client is
        // told to start it from 0.
        used -= held;
        held = 0;
        ++r.refusedBlocks;
        persist(r);
        return replyOk(res, {{"blockMap", {{std::to_string(i), entry(r, i, -1, 0)}}}});
    }
    json biz = {{"blockMap", {{std::to_string(i), entry(r, i, 1, 0)}}}};
    // The last block to arrive triggers the check of the whole file, whatever its index.
    if (r.allHeld()) {
        lock.unlock();
        auto fileCrc = crcOfRegion(dataPath, 0, r.fileSize);
        lock.lock();
        if (!fileCrc || *fileCrc != r.fcrc) {
            // Each block matched its own CRC but the file doesn't match the announced one. No
            // single block can be blamed, so all of them must be sent again.
            used -= r.heldBytes();
            std::fill(r.held.begin(), r.held.end(), 0);
            persist(r);
            return replyRefused(res, "9999999", "文件校验失败");
        }
        r.complete = true;
        persist(r);
        biz["furl"] = "/large_file/" + fid;
    }
    replyOk(res, biz);
}

// Moves a complete file into "stored" and returns its address. Asking again for a stored file
// skips the move and gives the same id and address, so a client may repeat the call after a lost
// reply.
void LargeFileService::Impl::handleCloud(const httplib::Request& req, httplib::Response& res) {
    std::string fid = req.get_param_value("fid");
    std::lock_guard<std::mutex> lock(mutex);
    auto it = files.find(fid);
    if (!isFid(fid) || it == files.end() || !it->second.complete)
        return replyRefused(res, "1000002", "文件未上传完成");
    auto& r = it->second;
    if (r.storedId == 0) {
        pf::FileManager::createDirectoryAtPath(root + "/stored", true);
        // The counter is saved before the move: if the process ends in between, an id is skipped
        // rather than given out twice. A failed move leaves storedId at 0, so the next call tries
        // again with a new id.
        std::int64_t id = nextId++;
        persistCounter();
        std::string path = root + "/stored/" + std::to_string(id) + "." + r.ext;
        std::string error;
        if (r.fileSize > 0 && !pf::FileManager::moveItemAtPath(dataOf(fid), path, &error))
            return replyRefused(res, "9999999", "文件保存失败");
        if (r.fileSize == 0) pf::FileManager::createFileAtPath(path);
        used -= r.heldBytes();
        r.storedId = id;
        r.storedPath = path;
        persist(r);
    }
    std::string name = pf::FileManager::lastPathComponent(r.storedPath);
    replyOk(res, {{"result", true},
                  {"des", "上传成功"},
                  {"file", {{"fileUrl", "http://" + host + ":" + std::to_string(port) + "/large_file/files/" + name},
                            {"id", r.storedId}}}});
}

std::shared_ptr<LargeFileService> LargeFileService::create(std::string storageDirectory) {
    return std::shared_ptr<LargeFileService>(new LargeFileService(std::move(storageDirectory)));
}

LargeFileService::LargeFileService(std::string storageDirectory) : impl_(std::make_unique<Impl>()) {
    impl_->root = std::move(storageDirectory);
}

// The thread must be joined before Impl goes, since destroying a joinable std::thread ends the
// process.
LargeFileService::~LargeFileService() { stop(); }

// Returns true at once if already running. Port 0 or less lets the system choose a free port,
// which port() then reports.
bool LargeFileService::start(int port, std::string* error) {
    if (impl_->running) return true;
    pf::FileManager::createDirectoryAtPath(impl_->root, true);
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        // Loaded before the port is bound, so no request can meet a half-filled map.
        impl_->loadAll();
    }
    auto* impl = impl_.get();
    auto& server = impl->server;
    server.set_tcp_nodelay(true);
    server.set_read_timeout(30, 0);
    // A kept connection holds its worker, and stop() waits for every worker: an idle
    // client connection would hold each stop for the library's 5 s.
    server.set_keep_alive_timeout(1);
    server.Post("/rest/v1/large_file/upload_file",
                [impl](const httplib::Request& req, httplib::Response& res) { impl->handleFileInfo(req, res); });
    server.Post("/rest/v1/large_file/upload_block",
                [impl](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
                    impl->handleBlock(req, res, reader);
                    // The library sends the reply after the handler returns, so this sleep holds
                    // back the answer to a block that is already written.
                    if (const double delay = impl->blockDelay.load(); delay > 0)
                        std::this_thread::sleep_for(std::chrono::duration<double>(delay));
                });
    server.Post("/rest/v1/uploadFileForLargeFile",
                [impl](const httplib::Request& req, httplib::Response& res) { impl->handleCloud(req, res); });
    const std::string listen = impl->listenAddress;
    int bound = port > 0 ? (server.bind_to_port(listen, port) ? port : -1) : server.bind_to_any_port(listen);
    if (bound <= 0) {
        if (error) *error = "cannot bind " + listen;
        return false;
    }
    // Set before the thread starts, because handleCloud puts the port into the addresses it
    // returns.
    impl->port = bound;
    impl->running = true;
    impl->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // A stop before the listening loop has begun would be lost (the loop would then accept
    // for ever): return only once it runs.
    for (int i = 0; i < 5000 && !impl->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return true;
}

void LargeFileService::stop() {
    if (!impl_->running) return;
    impl_->server.stop();
    // The thread runs inside the server object, so it has to end before that object is destroyed
    // below.
    if (impl_->thread.joinable()) impl_->thread.join();
    impl_->running = false;
    // A stopped httplib server cannot listen again: a fresh one takes its place.
    impl_->server.~Server();
    // The new server has no routes; start() registers them again each time.
    new (&impl_->server) httplib::Server();
}

bool LargeFileService::isRunning() const { return impl_->running; }
// 0 before the first successful start; after a stop it keeps the last port.
int LargeFileService::port() const { return impl_->port; }
std::string LargeFileService::baseUrl() const { return "http://" + impl_->host + ":" + std::to_string(impl_->port); }

// The listen address is read by start(), so a change takes effect at the next one, while host
// shows in baseUrl at once. An empty host takes the listen address, which is therefore set first.
void LargeFileService::setAddress(std::string listenAddress, std::string host) {
    impl_->listenAddress = listenAddress.empty() ? "127.0.0.1" : std::move(listenAddress);
    impl_->host = host.empty() ? impl_->listenAddress : std::move(host);
}

// All six keys get the same base address. It contains the port, so with a port chosen by the
// system the text is right only after start().
std::string LargeFileService::clientConfigText() const {
    std::string base = baseUrl();
    json settings = json::object();
    for (const char* key : {"GET_FILE_INFORMATIOM_URL_DEV", "GET_FILE_INFORMATIOM_URL_PRO", "UPLOAD_BLOCK_URL_DEV",
                            "UPLOAD_BLOCK_URL_PRO", "UPLOAD_TO_CLOUD_URL_DEV", "UPLOAD_TO_CLOUD_URL_PRO"})
        settings[key] = base;
    return json{{"largeFile", settings}}.dump();
}

// Sets the count rather than adding to it. Each accepted block request with a body uses up one.
void LargeFileService::corruptNextBlocks(int count) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->corruptCount = count;
}

// Applies from the next chunk on. A limit below what is already held deletes nothing; it only
// refuses further chunks.
void LargeFileService::setStorageLimit(std::int64_t bytes) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->storageLimit = bytes;
}

// Atomic because the block route reads it without the mutex.
void LargeFileService::setBlockDelay(double seconds) { impl_->blockDelay.store(seconds); }

// Returns values taken together under the lock, so they agree with each other even during an
// upload.
std::optional<LargeFileService::FileState> LargeFileService::fileState(const std::string& fid) const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto it = impl_->files.find(fid);
    if (it == impl_->files.end()) return std::nullopt;
    const auto& r = it->second;
    return FileState{r.fileSize,      r.heldBytes(),     r.complete,         r.storedId,
                     r.storedPath,    r.bytesReceived,   r.duplicateBytes,   r.refusedBlocks};
}

// Total over all files since this object was created. Unlike the count in each record, it isn't
// saved or reloaded.
std::int64_t LargeFileService::bytesReceived() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->received;
}

}  // namespace kvr::sandbox
