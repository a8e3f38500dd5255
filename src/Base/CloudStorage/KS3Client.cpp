#include "Base/CloudStorage/KS3Client.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Text.h"

namespace kvr {
namespace {

std::string xmlEscape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string xmlUnescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&quot;", "\""}, {"&apos;", "'"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities) {
        std::string f = from;
        for (std::size_t at = text.find(f); at != std::string::npos; at = text.find(f, at + 1)) text.replace(at, f.size(), to);
    }
    return text;
}

// Texts of every <tag>...</tag> in `xml` (no nesting of the same tag).
std::vector<std::string> elements(const std::string& xml, const std::string& tag) {
    std::vector<std::string> out;
    const std::string open = "<" + tag + ">", close = "</" + tag + ">";
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        std::size_t start = at + open.size();
        std::size_t end = xml.find(close, start);
        if (end == std::string::npos) break;
        out.push_back(xml.substr(start, end - start));
        at = end + close.size();
    }
    return out;
}

std::string firstElement(const std::string& xml, const std::string& tag) {
    auto all = elements(xml, tag);
    return all.empty() ? std::string() : xmlUnescape(all.front());
}

KS3Request baseRequest(KS3Request::Kind kind, const std::string& method, const std::string& bucket,
                       const std::string& key, const std::string& query, const std::string& resourceQuery) {
    KS3Request r;
    r.kind = kind;
    r.method = method;
    std::string path = "/" + bucket + "/" + KS3Client::urlEncodeKey(key);
    r.url = KS3Client::endpoint() + path + query;
    r.canonicalizedResource = path + resourceQuery;
    r.date = KS3Client::httpDate(KS3Client::signingTime());
    return r;
}

}  // namespace

std::string KS3Client::endpoint() {
    std::string value = pf::Config::shared().string("cloudStorage.endpoint");
    while (!value.empty() && value.back() == '/') value.pop_back();
    return value;
}

namespace {
std::mutex& ks3ServerClockMutex() {
    static std::mutex m;
    return m;
}
struct KS3ServerClock {
    bool known = false;
    pf::TimeInterval server = 0, monotonic = 0;
};
KS3ServerClock& ks3ServerClock() {
    static KS3ServerClock clock;
    return clock;
}
}  // namespace

void KS3Client::setServerTime(pf::TimeInterval serverEpochSeconds) {
    if (!std::isfinite(serverEpochSeconds) || serverEpochSeconds <= 0) return;
    std::lock_guard<std::mutex> lock(ks3ServerClockMutex());
    ks3ServerClock() = {true, serverEpochSeconds, pf::Clock::monotonic()};
}

void KS3Client::resetServerTime() {
    std::lock_guard<std::mutex> lock(ks3ServerClockMutex());
    ks3ServerClock() = {};
}

pf::TimeInterval KS3Client::signingTime() {
    std::lock_guard<std::mutex> lock(ks3ServerClockMutex());
    const auto& clock = ks3ServerClock();
    if (!clock.known) return pf::Clock::now();
    return clock.server + std::max(0.0, pf::Clock::monotonic() - clock.monotonic);
}

std::string KS3Client::httpDate(pf::TimeInterval epochSeconds) {
    static const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s, %d %s %d %02d:%02d:%02d GMT", days[tm.tm_wday], tm.tm_mday,
                  months[tm.tm_mon], tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buffer;
}

std::string KS3Client::urlEncodeKey(const std::string& key) {
    // Each segment escaped on its own, so that "/" stays a separator.
    std::string out;
    std::size_t start = 0;
    for (;;) {
        std::size_t slash = key.find('/', start);
        out += pf::Text::percentEncode(std::string_view(key).substr(start, slash == std::string::npos ? std::string::npos
                                                                                                      : slash - start));
        if (slash == std::string::npos) break;
        out += '/';
        start = slash + 1;
    }
    return out;
}

std::string KS3Client::objectUrl(const std::string& bucket, const std::string& key) {
    return endpoint() + "/" + bucket + "/" + urlEncodeKey(key);
}

KS3Request KS3Client::initiateRequest(const std::string& key, const std::string& bucket, const std::string& acl) {
    KS3Request r = baseRequest(KS3Request::Kind::Initiate, "POST", bucket, key, "?uploads", "?uploads");
    r.kssHeaders.set("x-kss-acl", acl);
    r.canonicalizedKssHeader = "x-kss-acl:" + acl + "\n";
    return r;
}

KS3Request KS3Client::uploadPartRequest(const std::shared_ptr<KS3MultipartUpload>& upload, std::int64_t partNumber,
                                        std::string data) {
    std::string n = std::to_string(partNumber);
    KS3Request r = baseRequest(KS3Request::Kind::UploadPart, "PUT", upload->bucket, upload->key,
                               "?partNumber=" + n + "&uploadId=" + pf::Text::percentEncode(upload->uploadId),
                               "?partNumber=" + n + "&uploadId=" + upload->uploadId);
    r.contentType = "binary/octet-stream";
    r.partNumber = partNumber;
    r.body = std::move(data);
    r.multipartUpload = upload;
    return r;
}

KS3Request KS3Client::listPartsRequest(const std::shared_ptr<KS3MultipartUpload>& upload) {
    KS3Request r = baseRequest(KS3Request::Kind::ListParts, "GET", upload->bucket, upload->key,
                               "?uploadId=" + pf::Text::percentEncode(upload->uploadId), "?uploadId=" + upload->uploadId);
    r.multipartUpload = upload;
    return r;
}

KS3Request KS3Client::completeRequest(const std::shared_ptr<KS3MultipartUpload>& upload) {
    KS3Request r = baseRequest(KS3Request::Kind::Complete, "POST", upload->bucket, upload->key,
                               "?uploadId=" + pf::Text::percentEncode(upload->uploadId), "?uploadId=" + upload->uploadId);
    r.contentType = "text/xml";
    r.multipartUpload = upload;
    return r;
}

KS3Request KS3Client::abortRequest(const std::shared_ptr<KS3MultipartUpload>& upload) {
    KS3Request r = baseRequest(KS3Request::Kind::Abort, "DELETE", upload->bucket, upload->key,
                               "?uploadId=" + pf::Text::percentEncode(upload->uploadId), "?uploadId=" + upload->uploadId);
    // No upload record: a paused or cancelled upload must not stop its own abort.
    return r;
}

void KS3Client::addPart(KS3Request& complete, std::int64_t partNumber, const std::string& etag) {
    complete.completeParts.push_back({partNumber, etag});
}

pf::HttpRequest KS3Client::httpRequestOf(const KS3Request& r) {
    pf::HttpRequest h;
    h.method = r.method;
    h.url = r.url;
    h.headers.set("Date", r.date);
    if (!r.authorization.empty()) h.headers.set("Authorization", r.authorization);
    if (!r.contentMd5.empty()) h.headers.set("Content-MD5", r.contentMd5);
    if (!r.contentType.empty()) h.headers.set("Content-Type", r.contentType);
    for (const auto& [name, value] : r.kssHeaders.fields()) h.headers.set(name, value);
    if (r.kind == KS3Request::Kind::Complete) {
        std::string xml = "<CompleteMultipartUpload>";
        for (const auto& p : r.completeParts)
            xml += "<Part><PartNumber>" + std::to_string(p.partNumber) + "</PartNumber><ETag>" + xmlEscape(p.etag) +
                   "</ETag></Part>";
        xml += "</CompleteMultipartUpload>";
        h.body = std::move(xml);
    } else {
        h.body = r.body;
    }
    return h;
}

pf::HttpResponse KS3Client::sendSync(const KS3Request& request) {
    return pf::HttpClient::shared()->sendSync(httpRequestOf(request));
}

std::shared_ptr<pf::HttpTask> KS3Client::sendAsync(KS3Request request, std::weak_ptr<KS3RequestDelegate> delegate,
                                                   std::shared_ptr<pf::DispatchQueue> queue) {
    pf::HttpRequest http = httpRequestOf(request);
    // The part's bytes now live in the HTTP request only.
    request.body.clear();
    request.body.shrink_to_fit();
    auto shared = std::make_shared<KS3Request>(std::move(request));
    // Progress may run on another thread before send() has returned the task.
    struct TaskHolder {
        std::mutex mutex;
        std::weak_ptr<pf::HttpTask> task;
    };
    auto task = std::make_shared<TaskHolder>();
    auto stopped = [shared] {
        auto& u = shared->multipartUpload;
        return u && (u->isPaused.load() || u->isCancelled.load());
    };
    auto started = pf::HttpClient::shared()->send(
        std::move(http),
        [shared, delegate, stopped](const pf::HttpResponse& response) {
            if (response.error == pf::HttpErrorKind::Cancelled && stopped()) return;
            auto d = delegate.lock();
            if (!d) return;
            if (response.ok())
                d->requestDidCompleteWithResponse(*shared, response);
            else
                d->requestDidFailWithError(*shared, response);
        },
        queue,
        [shared, delegate, stopped, task, last = std::make_shared<std::int64_t>(0)](std::int64_t sent, std::int64_t total) {
            if (stopped()) {
                std::lock_guard<std::mutex> lock(task->mutex);
                if (auto t = task->task.lock()) t->cancel();
                return;
            }
            std::int64_t bytes = sent - *last;
            *last = sent;
            if (auto d = delegate.lock())
                d->requestDidSendBodyDataTotalBytesWrittenTotalBytesExpectedToWrite(*shared, bytes, sent, total);
        });
    {
        std::lock_guard<std::mutex> lock(task->mutex);
        task->task = started;
    }
    return started;
}

std::shared_ptr<KS3MultipartUpload> KS3Client::multipartUploadFromResponse(const pf::HttpResponse& response,
                                                                         const std::string& bucket,
                                                                         const std::string& key) {
    if (!response.ok() || response.statusCode != 200) return nullptr;
    std::string uploadId = firstElement(response.body, "UploadId");
    if (uploadId.empty()) return nullptr;
    auto upload = std::make_shared<KS3MultipartUpload>();
    upload->bucket = bucket;
    upload->key = key;
    upload->uploadId = uploadId;
    return upload;
}

std::vector<KS3Part> KS3Client::partsFromListResponse(const std::string& body) {
    std::vector<KS3Part> parts;
    for (const auto& xml : elements(body, "Part")) {
        KS3Part p;
        try {
            p.partNumber = std::stoll(firstElement(xml, "PartNumber"));
        } catch (...) {
            continue;
        }
        p.etag = firstElement(xml, "ETag");
        parts.push_back(std::move(p));
    }
    return parts;
}

}  // namespace kvr
