#include "Platform/Foundation/HttpClient.h"

#include <strings.h>

#include <cctype>
#include <charconv>
#include <condition_variable>
#include <optional>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClientInternal.h"

namespace pf {

const char* httpErrorKindName(HttpErrorKind kind) {
    switch (kind) {
        case HttpErrorKind::None: return "none";
        case HttpErrorKind::Timeout: return "timeout";
        case HttpErrorKind::Cancelled: return "cancelled";
        case HttpErrorKind::CannotConnect: return "cannot connect";
        case HttpErrorKind::TlsFailure: return "TLS failure";
        case HttpErrorKind::Other: return "other";
    }
    return "other";
}

HttpFormPart HttpFormPart::field(std::string name, std::string value) {
    HttpFormPart p;
    p.name = std::move(name);
    p.value = std::move(value);
    return p;
}

HttpFormPart HttpFormPart::file(std::string name, std::string filePath, std::string fileName, std::string mimeType) {
    HttpFormPart p;
    p.name = std::move(name);
    p.filePath = std::move(filePath);
    p.fileName = std::move(fileName);
    p.mimeType = std::move(mimeType);
    return p;
}

HttpFormPart HttpFormPart::fileData(std::string name, std::string bytes, std::string fileName, std::string mimeType) {
    HttpFormPart p;
    p.name = std::move(name);
    p.value = std::move(bytes);
    p.fileName = std::move(fileName);
    p.mimeType = std::move(mimeType);
    return p;
}

HttpRequest HttpRequest::get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::post(std::string url, std::string body, const std::string& contentType) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.body = std::move(body);
    if (!contentType.empty()) r.headers.set("Content-Type", contentType);
    return r;
}

HttpRequest HttpRequest::put(std::string url, std::string body, const std::string& contentType) {
    HttpRequest r = post(std::move(url), std::move(body), contentType);
    r.method = "PUT";
    return r;
}

HttpRequest HttpRequest::jsonPost(std::string url, const nlohmann::json& body) {
    return post(std::move(url), body.dump(), "application/json");
}

HttpRequest HttpRequest::multipart(std::string url, std::vector<HttpFormPart> parts) {
    HttpRequest r;
    r.method = "POST";
    r.url = std::move(url);
    r.formParts = std::move(parts);
    return r;
}

void HttpRequest::setRange(std::int64_t first, std::int64_t last) {
    std::string value = "bytes=" + std::to_string(first) + "-";
    if (last >= 0) value += std::to_string(last);
    headers.set("Range", value);
}

bool HttpTask::isCancelled() const { return state_ && state_->cancelled.load(); }
bool HttpTask::isFinished() const { return state_ && state_->finished.load(); }

namespace {

using http_detail::HttpTaskState;

}  // namespace

void HttpTask::cancel() {
    if (!state_) return;
    // No report begins once this returns (the completion may be on its way already).
    if (state_->bodyFileReport) state_->bodyFileReport->over.store(true);
    if (state_->finished.load()) return;
    state_->cancelled.store(true);
    http_detail::engineWake();
}

std::shared_ptr<HttpClient> HttpClient::shared() {
    static auto* client = new std::shared_ptr<HttpClient>(std::make_shared<HttpClient>());
    return *client;
}

std::shared_ptr<HttpClient> HttpClient::create() { return std::make_shared<HttpClient>(); }

void HttpClient::setTrustedCaFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    caFile_ = path;
}

std::string HttpClient::trustedCaFile() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return caFile_;
}

namespace {

std::shared_ptr<HttpTask> start(std::shared_ptr<HttpTaskState> s) {
    auto task = std::make_shared<HttpTask>(s);
    http_detail::engineAdd(std::move(s));
    return task;
}

}  // namespace

std::shared_ptr<HttpTask> HttpClient::send(HttpRequest request, Completion completion, std::shared_ptr<DispatchQueue> queue,
                                           Progress uploadProgress) {
    auto s = std::make_shared<HttpTaskState>();
    s->request = std::move(request);
    s->caFile = trustedCaFile();
    s->completion = std::move(completion);
    s->progress = std::move(uploadProgress);
    s->queue = queue ? std::move(queue) : DispatchQueue::main();
    if (s->request.bodyFileProgress && !s->request.bodyFilePath.empty())
        s->bodyFileReport = std::make_shared<HttpTaskState::BodyFileReport>();
    return start(std::move(s));
}

std::shared_ptr<HttpTask> HttpClient::sendCompletingOnTransferThread(HttpRequest request, Completion completion) {
    auto s = std::make_shared<HttpTaskState>();
    s->request = std::move(request);
    s->caFile = trustedCaFile();
    s->completion = std::move(completion);
    s->completesOnTransferThread = true;
    return start(std::move(s));
}

HttpResponse HttpClient::sendSync(const HttpRequest& request) {
    // Through the engine, so that a blocking caller's requests share its kept connections.
    if (!http_detail::drivingTransfers()) {
        struct Waiter {
            std::mutex mutex;
            std::condition_variable done;
            std::optional<HttpResponse> response;
        };
        auto waiter = std::make_shared<Waiter>();
        auto s = std::make_shared<HttpTaskState>();
        s->request = request;
        s->caFile = trustedCaFile();
        s->completesOnTransferThread = true;
        s->wakesSyncCaller = true;
        s->completion = [waiter](const HttpResponse& response) {
            {
                std::lock_guard<std::mutex> lock(waiter->mutex);
                waiter->response = response;
            }
            waiter->done.notify_all();
        };
        start(std::move(s));
        std::unique_lock<std::mutex> lock(waiter->mutex);
        waiter->done.wait(lock, [&] { return waiter->response.has_value(); });
        return std::move(*waiter->response);
    }
    HttpTaskState s;
    s.request = request;
    s.caFile = trustedCaFile();
    if (!http_detail::prepare(s)) return std::move(s.response);
    CURLcode code = curl_easy_perform(s.easy);
    if (code != CURLE_OK && http_detail::readyToResendFresh(s, code)) code = curl_easy_perform(s.easy);
    http_detail::finishResponse(s, code);
    return std::move(s.response);
}

bool isAbsoluteHttpUrl(const std::string& url) {
    std::size_t hostAt = 0;
    if (url.size() > 7 && strncasecmp(url.c_str(), "http://", 7) == 0)
        hostAt = 7;
    else if (url.size() > 8 && strncasecmp(url.c_str(), "https://", 8) == 0)
        hostAt = 8;
    else
        return false;
    const char first = url[hostAt];
    return first != '/' && first != '?' && first != '#' && first != ':' && first != '@' &&
           !std::isspace(static_cast<unsigned char>(first));
}

std::int64_t contentRangeTotal(const std::string& value) {
    const auto slash = value.rfind('/');
    if (slash == std::string::npos || slash + 1 >= value.size()) return -1;
    std::int64_t total = -1;
    const char* first = value.data() + slash + 1;
    const char* last = value.data() + value.size();
    auto [end, ec] = std::from_chars(first, last, total);
    if (ec != std::errc() || end != last || total < 0) return -1;
    return total;
}

std::int64_t contentRangeStart(const std::string& value) {
    constexpr std::string_view unit = "bytes ";
    if (value.rfind(unit, 0) != 0) return -1;
    std::int64_t start = -1;
    const char* first = value.data() + unit.size();
    const char* last = value.data() + value.size();
    auto [end, ec] = std::from_chars(first, last, start);
    if (ec != std::errc() || end == last || *end != '-' || start < 0) return -1;
    return start;
}

std::int64_t contentRangeBytes(const std::string& value) {
    const std::int64_t start = contentRangeStart(value);
    if (start < 0) return -1;
    const auto dash = value.find('-');
    const auto slash = value.find('/', dash);
    if (slash == std::string::npos) return -1;
    std::int64_t last = -1;
    auto [end, ec] = std::from_chars(value.data() + dash + 1, value.data() + slash, last);
    if (ec != std::errc() || end != value.data() + slash || last < start ||
        last == std::numeric_limits<std::int64_t>::max())
        return -1;
    return last - start + 1;
}

std::string resumeValidator(const HttpResponse& response) {
    const std::string etag = response.header("ETag");
    // A weak tag may name equal meaning, not equal bytes: If-Range takes only a strong one,
    // and a date only from an answer that names no tag at all (weak or strong).
    if (!etag.empty()) return etag.rfind("W/", 0) != 0 && etag.size() <= 256 ? etag : std::string();
    const std::string modified = response.header("Last-Modified");
    return modified.size() <= 256 ? modified : std::string();
}

std::string ResourceVersion::ifRange() const {
    if (!etag.empty()) return etag.rfind("W/", 0) != 0 ? etag : std::string();
    return lastModified;
}

ResourceVersion resourceVersion(const HttpResponse& response) {
    ResourceVersion version;
    const auto fits = [](const std::string& value) { return value.size() <= 256 ? value : std::string(); };
    version.etag = fits(response.header("ETag"));
    version.lastModified = fits(response.header("Last-Modified"));
    if (response.statusCode == 206) {
        version.length = contentRangeTotal(response.header("Content-Range"));
    } else if (response.statusCode >= 200 && response.statusCode < 300 && response.header("Content-Encoding").empty()) {
        const std::string text = response.header("Content-Length");
        std::int64_t length = -1;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), length);
        if (!text.empty() && ec == std::errc() && end == text.data() + text.size() && length >= 0)
            version.length = length;
    }
    return version;
}

bool sameVersion(const ResourceVersion& kept, const ResourceVersion& now) {
    const auto opaque = [](const std::string& tag) { return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag; };
    const bool tags = !kept.etag.empty() && !now.etag.empty();
    const bool dates = !kept.lastModified.empty() && !now.lastModified.empty();
    if (tags && opaque(kept.etag) != opaque(now.etag)) return false;
    if (dates && kept.lastModified != now.lastModified) return false;
    if (kept.length >= 0 && now.length >= 0 && kept.length != now.length) return false;
    return tags || dates;
}

}  // namespace pf
