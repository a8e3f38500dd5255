/*
 * Answers HTTP requests for one bucket: signed multipart uploads go in and finished objects come
 * out. A POST with "uploads" opens an upload, each PUT adds a numbered part that stays in memory,
 * and a second POST joins the listed parts and gives them to put, which writes the object to disk
 * and only then makes its key readable. GET and HEAD look the key up through storedPath, while
 * DELETE drops an open upload. One non-recursive mutex_ covers the open uploads, their counts and
 * the stored keys, so code that holds it must not call put, keys, uploadsBegun or storedPath.
 */
#include "ObjectStorage.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/DateFormatter.h"
#include "Platform/Foundation/HttpServer.h"

namespace kvr::sandbox {

namespace {

constexpr const char* kXml = "application/xml";
// Checked in onPost alone, which is enough: onPut takes only the key of an upload that is already
// open.
constexpr std::size_t kMaxKeyBytes = 1024;

// Returns nothing, so a handler can refuse and leave in one return statement. The code goes into
// the XML unescaped: pass plain names only.
void refuse(pf::HttpServerResponse& res, int status, const std::string& code) {
    res.status = status;
    res.setBody("<Error><Code>" + code + "</Code></Error>", kXml);
}

// Texts of every <tag>...</tag>, in order.
std::vector<std::string> tagged(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    // The search goes on behind each closing tag, and an unclosed one ends it with what was found
    // so far: "<Part>a</Part><Part>b" gives just "a". An opening tag with attributes does not
    // match.
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        const std::size_t start = at + open.size();
        const std::size_t end = xml.find(close, start);
        if (end == std::string::npos) break;
        out.push_back(xml.substr(start, end - start));
        at = end + close.size();
    }
    return out;
}

// The whole text must be the number: "7" gives 7, while "", "7a", "0" and "10001" give nothing.
std::optional<long long> partNumberOf(const std::string& text) {
    long long n = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || n < 1 || n > 10000) return std::nullopt;
    return n;
}

std::string xmlText(std::string text) {
    // "&amp;" has to come last. "&amp;lt;" then ends as "&lt;"; decoded first, it would be decoded
    // a second time into "<".
    const std::pair<const char*, const char*> entities[] = {{"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + 1))
            text.replace(at, std::string(from).size(), to);
    return text;
}

}  // namespace

ObjectStorage::ObjectStorage(std::string folder, std::string accessKey, std::string secretKey)
    : folder_(std::move(folder)),
      accessKey_(std::move(accessKey)),
      secretKey_(std::move(secretKey)),
      startedWall_(pf::Clock::now()),
      startedMonotonic_(pf::Clock::monotonic()) {
    std::error_code ec;
    // Wipes the folder with all it holds, to match the empty stored_, so it must belong to this
    // storage alone. Errors do not throw here; if the folder cannot be made, put returns false
    // later.
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::create_directories(folder_, ec);
}

// The handlers keep a bare this, so the storage must outlive the server's use of these routes.
void ObjectStorage::routes(pf::HttpServer& http) {
    const std::string pattern = std::string("/") + kBucket + "/(.+)";
    http.post(pattern, [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) { onPost(req, res); });
    http.put(pattern, [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) { onPut(req, res); });
    http.get(pattern, [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) { onGet(req, res); });
    http.del(pattern, [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) { onDelete(req, res); });
}

// The resourceQuery comes from the handler, which rebuilds the signed parameters in a fixed order;
// a part's text to sign ends in "?partNumber=2&uploadId=upload-1".
bool ObjectStorage::signedByClient(const pf::HttpServerRequest& req, const std::string& resourceQuery) const {
    // Without both keys nothing verifies, since anyone could compute a signature made with an
    // empty secret.
    if (accessKey_.empty() || secretKey_.empty()) return false;
    const std::string acl = req.header("x-kss-acl");
    // Over the path as sent, still percent-encoded, as the service and its clients sign it.
    const std::string toSign = req.method + "\n" + req.header("Content-MD5") + "\n" + req.header("Content-Type") + "\n" +
                               req.header("Date") + "\n" + (acl.empty() ? "" : "x-kss-acl:" + acl + "\n") + req.rawPath +
                               resourceQuery;
    const std::string expected =
        "KSS " + accessKey_ + ":" + pf::Base64::encode(pf::Crypto::hmacSha1(secretKey_, toSign));
    const std::string given = req.header("Authorization");
    // The loop below indexes both texts by one length, so they must be equally long.
    if (given.size() != expected.size()) return false;
    unsigned char diff = 0;  // every byte compared: the time tells nothing of the signature
    for (std::size_t i = 0; i < given.size(); ++i) diff |= static_cast<unsigned char>(given[i] ^ expected[i]);
    return diff == 0;
}

// The storage service's own clock: the wall time at its start moved on by elapsed time, so
// a clock set on the machine meanwhile (a test's device clock) does not move it.
double ObjectStorage::now() const { return startedWall_ + (pf::Clock::monotonic() - startedMonotonic_); }

// Returns null when the request may go on, else the error code to send with a 403. The signature
// covers the Date header, so the date is judged only once the signature holds.
const char* ObjectStorage::refusalOf(const pf::HttpServerRequest& req, const std::string& resourceQuery) const {
    if (!signedByClient(req, resourceQuery)) return "SignatureDoesNotMatch";
    // As the service does: a request dated too far from its clock is refused, signed or not.
    const auto date = pf::DateFormatter::parse(req.header("Date"), "EEE, d MMM yyyy HH:mm:ss 'GMT'", "UTC", "en_US_POSIX");
    // The skew counts both ways, past and future, and a date that does not parse is refused the
    // same way.
    if (!date || std::fabs(date->timeIntervalSince1970 - now()) > kMaxDateSkewSeconds) return "RequestTimeTooSkewed";
    return nullptr;
}

// Keys become file names by their hex digest: no key reaches the file system as a path.
std::string ObjectStorage::filePathOf(const std::string& key) const {
    // The digest also has a fixed length, so a key of 1024 bytes still makes a short file name.
    return folder_ + "/" + pf::Crypto::md5Hex(key);
}

void ObjectStorage::onPost(const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
    // The 2 stands for the slashes around the bucket: with a four-letter bucket, "/abcd/a/b" loses
    // 6 characters and leaves "a/b".
    const std::string key = req.path.substr(std::string(kBucket).size() + 2);
    if (key.size() > kMaxKeyBytes) return refuse(res, 400, "KeyTooLong");
    if (req.hasParam("uploads")) {
        if (const char* refusal = refusalOf(req, "?uploads")) return refuse(res, 403, refusal);
        std::lock_guard<std::mutex> lock(mutex_);
        // A slot frees up when an upload is completed or deleted.
        if (uploads_.size() >= kMaxOpenUploads) return refuse(res, 503, "SlowDown");
        const std::string id = "upload-" + std::to_string(nextUpload_++);
        uploads_[id].key = key;
        // Never lowered again, so uploadsBegun also counts uploads that were completed or dropped.
        ++begun_[key];
        res.setBody("<InitiateMultipartUploadResult><Bucket>kvr2</Bucket><Key>" + key + "</Key><UploadId>" + id +
                        "</UploadId></InitiateMultipartUploadResult>",
                    kXml);
        return;
    }
    const std::string id = req.param("uploadId");
    if (const char* refusal = refusalOf(req, "?uploadId=" + id)) return refuse(res, 403, refusal);
    std::string joined;
    {
        // Held from lookup to erase, so of two completions of one upload just one can succeed. A
        // refusal inside the loop leaves the upload open, and the client can try again.
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = uploads_.find(id);
        if (it == uploads_.end() || it->second.key != key) return refuse(res, 404, "NoSuchUpload");
        long long last = 0;
        for (const auto& part : tagged(req.body, "Part")) {
            auto n = partNumberOf(tagged(part, "PartNumber").empty() ? "" : tagged(part, "PartNumber").front());
            auto etags = tagged(part, "ETag");
            // Numbers must rise but may have gaps: 1, 3, 7 passes, while 2, 2 and 3, 1 are
            // refused. A stored part that is not listed is left out of the object.
            if (!n || *n <= last || etags.empty()) return refuse(res, 400, "InvalidPartOrder");
            auto stored = it->second.parts.find(*n);
            // The stored ETag includes its quotes, which a client may send as "&quot;", hence the
            // decoding before the comparison.
            if (stored == it->second.parts.end() || stored->second.second != xmlText(etags.front()))
                return refuse(res, 400, "InvalidPart");
            joined += stored->second.first;
            last = *n;
        }
        // Part numbers start at 1, so 0 here means that the body listed no part.
        if (last == 0) return refuse(res, 400, "MalformedXML");
        uploads_.erase(it);
    }
    // put locks mutex_ itself, so the block above must have released it.
    if (!put(key, joined)) return refuse(res, 500, "InternalError");
    res.setBody("<CompleteMultipartUploadResult><Bucket>kvr2</Bucket><Key>" + key + "</Key><ETag>\"" +
                    pf::Crypto::md5Hex(joined) + "\"</ETag></CompleteMultipartUploadResult>",
                kXml);
}

void ObjectStorage::onPut(const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
    const std::string key = req.path.substr(std::string(kBucket).size() + 2);
    const std::string id = req.param("uploadId");
    auto n = partNumberOf(req.param("partNumber"));
    if (!n) return refuse(res, 400, "InvalidArgument");
    // Signed with the number as the client wrote it, not as parsed: "07" and "7" are the same part
    // but sign differently.
    if (const char* refusal = refusalOf(req, "?partNumber=" + req.param("partNumber") + "&uploadId=" + id))
        return refuse(res, 403, refusal);
    if (req.body.size() > kMaxPartBytes) return refuse(res, 400, "EntityTooLarge");
    const std::string md5 = req.header("Content-MD5");
    // This header carries the raw digest in Base64, unlike the ETag below, which is the hex digest
    // in quotes.
    if (!md5.empty() && md5 != pf::Base64::encode(pf::Crypto::md5(req.body))) return refuse(res, 400, "BadDigest");
    const std::string etag = "\"" + pf::Crypto::md5Hex(req.body) + "\"";
    // Taken after the hashing, so a large part does not hold up other requests.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = uploads_.find(id);
    if (it == uploads_.end() || it->second.key != key) return refuse(res, 404, "NoSuchUpload");
    // Sending a number again replaces that part, and completion must then name the new ETag.
    it->second.parts[*n] = {req.body, etag};
    res.headers.set("ETag", etag);
}

void ObjectStorage::onGet(const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
    const std::string key = req.path.substr(std::string(kBucket).size() + 2);
    if (req.hasParam("uploadId")) {
        const std::string id = req.param("uploadId");
        if (const char* refusal = refusalOf(req, "?uploadId=" + id)) return refuse(res, 403, refusal);
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = uploads_.find(id);
        if (it == uploads_.end() || it->second.key != key) return refuse(res, 404, "NoSuchUpload");
        std::string xml = "<ListPartsResult>";
        for (const auto& [number, part] : it->second.parts)
            xml += "<Part><PartNumber>" + std::to_string(number) + "</PartNumber><ETag>" + part.second +
                   "</ETag><Size>" + std::to_string(part.first.size()) + "</Size></Part>";
        res.setBody(xml + "</ListPartsResult>", kXml);
        return;
    }
    // onGet answers HEAD too, with the length alone and no body.
    if (req.method == "HEAD") {
        // The length is the stored file's: the object is not read only to be measured.
        auto length = objectLength(key);
        if (!length) return refuse(res, 404, "NoSuchKey");
        res.contentType = "application/octet-stream";
        res.headLength = *length;
        return;
    }
    auto bytes = object(key);
    if (!bytes) return refuse(res, 404, "NoSuchKey");
    // Whole or, for a Range request, the asked part (the server cuts it).
    res.setBody(std::move(*bytes), "application/octet-stream");
}

void ObjectStorage::onDelete(const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
    const std::string id = req.param("uploadId");
    if (const char* refusal = refusalOf(req, "?uploadId=" + id)) return refuse(res, 403, refusal);
    std::lock_guard<std::mutex> lock(mutex_);
    // An unknown or already finished id also gets the 204, so a client can repeat the call.
    uploads_.erase(id);
    res.status = 204;
}

bool ObjectStorage::put(const std::string& key, const std::string& bytes) {
    // Written aside and renamed, so a reader never sees half an object.
    const std::string path = filePathOf(key);
    {
        // The enclosing block closes the stream before the rename, so buffered bytes reach the
        // file under its temporary name.
        std::ofstream out(path + ".new", std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(path + ".new", path, ec);
    if (ec) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    // Recorded last: a key becomes visible only once its file is in place. Storing a key again
    // replaces the file under the same path.
    stored_[key] = path;
    return true;
}

// Finished objects only; open uploads do not appear.
std::vector<std::string> ObjectStorage::keys() const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [key, path] : stored_) out.push_back(key);
    return out;
}

std::size_t ObjectStorage::uploadsBegun(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = begun_.find(key);
    return found == begun_.end() ? 0 : found->second;
}

// Hands out a copy of the path, so callers touch the disk without holding mutex_.
std::optional<std::string> ObjectStorage::storedPath(const std::string& key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = stored_.find(key);
    if (it == stored_.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint64_t> ObjectStorage::objectLength(const std::string& key) const {
    const auto path = storedPath(key);
    if (!path) return std::nullopt;
    std::error_code ec;
    const auto size = std::filesystem::file_size(*path, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(size);
}

std::optional<std::string> ObjectStorage::object(const std::string& key) const {
    const auto found = storedPath(key);
    if (!found) return std::nullopt;
    const std::string& path = *found;
    // Read in one go into a string of the file's size: a GET costs one copy of the
    // object, not several.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return std::nullopt;
    // Opened at the end (ate), so the position is the file's size; the seek to 0 must come before
    // the read.
    const std::streamoff size = in.tellg();
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    // A short read gives nothing, rather than an object padded with zero bytes.
    if (!in.read(bytes.data(), size)) return std::nullopt;
    return bytes;
}

}  // namespace kvr::sandbox
