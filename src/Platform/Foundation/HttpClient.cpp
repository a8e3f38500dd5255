#include "Platform/Foundation/HttpClient.h"

#include <curl/curl.h>
#include <poll.h>
#include <strings.h>
#include <sys/eventfd.h>
#include <sys/select.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <limits>
#include <list>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/RunLoop.h"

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

// ---------------------------------------------------------------------------------
// One transfer: the request, the curl handle and what has arrived so far.

struct HttpTask::State {
    HttpRequest request;
    std::string caFile;
    HttpClient::Completion completion;
    HttpClient::Progress progress;
    std::shared_ptr<DispatchQueue> queue;
    bool completesOnTransferThread = false;
    // Ended before reaching the multi handle (its response says why): delivered as it is.
    bool settled = false;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> finished{false};

    // Owned by the transfer thread (or the sync caller) while running.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    HttpResponse response;
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    std::int64_t lastSent = -1;
    // Idle time-out: the last moment a byte moved, and the two ways a transfer is cut short.
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    curl_off_t lastUp = 0, lastDown = 0;
    bool idleExpired = false;
    bool tooLarge = false;
    // The length the answer's Content-Length fields give, and whether two of them disagree:
    // a body framed two ways is no answer.
    std::optional<std::uint64_t> contentLength;
    bool conflictingLength = false;
    std::FILE* bodyFile = nullptr;
    bool bodyStarted = false;
    std::uint64_t bodyFileWritten = 0;

    ~State() { release(); }
    void release() {
        if (bodyFile) std::fclose(bodyFile);
        bodyFile = nullptr;
        if (mime) curl_mime_free(mime);
        mime = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
    }
};

bool HttpTask::isCancelled() const { return state_ && state_->cancelled.load(); }
bool HttpTask::isFinished() const { return state_ && state_->finished.load(); }

namespace {

using HttpTaskState = HttpTask::State;

void globalInit() {
    static std::once_flag flag;
    std::call_once(flag, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string trimmed(std::string s) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    return s;
}

void touch(HttpTaskState& s) { s.lastActivity = std::chrono::steady_clock::now(); }

// Whole milliseconds of the idle time-out (at least one).
std::chrono::milliseconds idleLimit(const HttpTaskState& s) {
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.001, s.request.timeout) * 1000.0));
}

bool idleTooLong(HttpTaskState& s) {
    if (s.idleExpired) return true;
    if (std::chrono::steady_clock::now() - s.lastActivity > idleLimit(s)) s.idleExpired = true;
    return s.idleExpired;
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpTaskState*>(user);
    const size_t n = size * count;
    touch(*state);
    if (state->request.bodyBytesReceived) state->request.bodyBytesReceived->fetch_add(static_cast<std::int64_t>(n));
    if (state->bodyFile) {
        if (!state->bodyStarted) {
            state->bodyStarted = true;
            long status = 0;
            curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
            // A server that ignored the range sends the whole body: it replaces the file.
            if (state->request.appendToBodyFile && status != 206 &&
                (std::fflush(state->bodyFile) != 0 || ftruncate(fileno(state->bodyFile), 0) != 0))
                return 0;
        }
        const std::uint64_t limit = state->request.maxBodyFileBytes;
        if (limit && n > limit - std::min<std::uint64_t>(limit, state->bodyFileWritten)) {
            state->tooLarge = true;
            return 0;
        }
        state->bodyFileWritten += n;
        return std::fwrite(data, 1, n, state->bodyFile);
    }
    if (n > state->request.maxBodyBytes - std::min(state->request.maxBodyBytes, state->response.body.size())) {
        state->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    state->response.body.append(data, n);
    return n;
}

// Every length in a Content-Length value ("5" or "5, 5") equals the one seen before.
// False for a value that is not a list of lengths.
bool agreesWithLength(HttpTaskState& s, const std::string& value) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = value.find(',', start);
        const std::string item = trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        std::uint64_t length = 0;
        const char* end = item.data() + item.size();
        auto [ptr, ec] = std::from_chars(item.data(), end, length);
        if (item.empty() || ec != std::errc() || ptr != end) return false;
        if (s.contentLength && *s.contentLength != length) return false;
        s.contentLength = length;
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpTaskState*>(user);
    touch(*state);
    std::string line(data, size * count);
    if (line.rfind("HTTP/", 0) == 0) {
        // A new status line (after an interim answer): the fields start again.
        state->response.headers = HttpHeaders();
        state->contentLength.reset();
        return size * count;
    }
    auto colon = line.find(':');
    if (colon == std::string::npos) return size * count;
    std::string name = trimmed(line.substr(0, colon)), value = trimmed(line.substr(colon + 1));
    if (strcasecmp(name.c_str(), "Content-Length") == 0 && !agreesWithLength(*state, value)) {
        state->conflictingLength = true;
        return 0;  // ends the transfer
    }
    state->response.headers.add(std::move(name), std::move(value));
    return size * count;
}

int onProgress(void* user, curl_off_t, curl_off_t dlNow, curl_off_t ulTotal, curl_off_t ulNow) {
    auto* state = static_cast<HttpTaskState*>(user);
    if (state->cancelled.load()) return 1;  // aborts the transfer
    if (ulNow != state->lastUp || dlNow != state->lastDown) {
        state->lastUp = ulNow;
        state->lastDown = dlNow;
        touch(*state);
    }
    if (idleTooLong(*state)) return 1;
    if (state->progress && ulNow != state->lastSent && (ulNow > 0 || ulTotal > 0)) {
        state->lastSent = ulNow;
        auto progress = state->progress;
        auto sent = static_cast<std::int64_t>(ulNow);
        auto total = static_cast<std::int64_t>(ulTotal);
        if (state->queue)
            state->queue->async([progress, sent, total] { progress(sent, total); });
        else
            progress(sent, total);
    }
    return 0;
}

HttpErrorKind kindOf(CURLcode code) {
    switch (code) {
        case CURLE_OK: return HttpErrorKind::None;
        case CURLE_OPERATION_TIMEDOUT: return HttpErrorKind::Timeout;
        case CURLE_ABORTED_BY_CALLBACK: return HttpErrorKind::Cancelled;
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY: return HttpErrorKind::CannotConnect;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_USE_SSL_FAILED: return HttpErrorKind::TlsFailure;
        default: return HttpErrorKind::Other;
    }
}

// Builds the curl handle of a transfer. False (with the response's error set) when a
// part of the request cannot be used.
bool prepare(HttpTaskState& s, CURL* easy = nullptr) {
    globalInit();
    s.easy = easy ? easy : curl_easy_init();
    if (!s.easy) {
        s.response.error = HttpErrorKind::Other;
        s.response.errorText = "cannot create a transfer";
        return false;
    }
    const HttpRequest& r = s.request;
    CURL* e = s.easy;
    curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, s.errorBuffer);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // Verification is always on; a trusted CA file only adds to what is trusted.
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!s.caFile.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, s.caFile.c_str());
    // Loopback servers are never reached through a proxy.
    static const std::string noProxy = [] {
        std::string v = "localhost,127.0.0.1,::1";
        if (const char* env = std::getenv("no_proxy"); env && *env) v += std::string(",") + env;
        return v;
    }();
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());

    // Connecting has the time-out of its own; after that only silence ends a transfer
    // (checked by the progress callback and the transfer loop), unless a total is set.
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(idleLimit(s).count()));
    if (r.totalTimeout > 0)
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(0.001, r.totalTimeout) * 1000.0));
    if (!r.bodyFilePath.empty()) {
        s.bodyFile = std::fopen(r.bodyFilePath.c_str(), r.appendToBodyFile ? "ab" : "wb");
        if (!s.bodyFile) {
            s.response.error = HttpErrorKind::Other;
            s.response.errorText = "cannot write the body file";
            return false;
        }
    } else if (r.maxBodyBytes <= static_cast<std::size_t>(std::numeric_limits<curl_off_t>::max())) {
        // Refused before the first byte when the server announces the length.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes));
    }
    touch(s);

    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &s);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &s);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, &s);

    std::string method = r.method;
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
    if (method.empty()) method = "GET";

    if (!r.formParts.empty()) {
        s.mime = curl_mime_init(e);
        for (const auto& p : r.formParts) {
            curl_mimepart* part = curl_mime_addpart(s.mime);
            curl_mime_name(part, p.name.c_str());
            if (!p.filePath.empty()) {
                if (curl_mime_filedata(part, p.filePath.c_str()) != CURLE_OK) {
                    s.response.error = HttpErrorKind::Other;
                    s.response.errorText = "cannot read the file of form part \"" + p.name + "\"";
                    return false;
                }
            } else {
                curl_mime_data(part, p.value.data(), p.value.size());
            }
            // curl_mime_filedata sets the file's own name; an explicit one wins.
            if (!p.fileName.empty()) curl_mime_filename(part, p.fileName.c_str());
            if (!p.mimeType.empty()) curl_mime_type(part, p.mimeType.c_str());
        }
        curl_easy_setopt(e, CURLOPT_MIMEPOST, s.mime);
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    } else if (method == "GET") {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
    }

    bool hasContentType = r.headers.has("Content-Type");
    for (const auto& [name, value] : r.headers.fields())
        s.headerList = curl_slist_append(s.headerList, (name + ": " + value).c_str());
    // curl would otherwise label a raw body as a form.
    if (!hasContentType && r.formParts.empty() && method != "GET" && method != "HEAD")
        s.headerList = curl_slist_append(s.headerList, "Content-Type:");
    // No waiting for "100 Continue" before large bodies.
    s.headerList = curl_slist_append(s.headerList, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, s.headerList);
    return true;
}

void finishResponse(HttpTaskState& s, CURLcode code) {
    if (s.cancelled.load()) {
        s.response.error = HttpErrorKind::Cancelled;
        s.response.errorText = "cancelled";
        s.response.statusCode = 0;
        return;
    }
    long status = 0;
    if (s.easy) curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
    if (s.bodyFile && std::fflush(s.bodyFile) != 0 && code == CURLE_OK) code = CURLE_WRITE_ERROR;
    if (s.tooLarge) code = CURLE_FILESIZE_EXCEEDED;
    if (s.conflictingLength) code = CURLE_WEIRD_SERVER_REPLY;
    if (s.idleExpired) code = CURLE_OPERATION_TIMEDOUT;
    s.response.error = kindOf(code);
    if (code == CURLE_OK) {
        s.response.statusCode = static_cast<int>(status);
    } else {
        s.response.statusCode = 0;
        s.response.body.clear();
        if (s.conflictingLength && !s.idleExpired)
            s.response.errorText = "conflicting Content-Length fields";
        else if (code == CURLE_FILESIZE_EXCEEDED || s.idleExpired || !s.errorBuffer[0])
            s.response.errorText = curl_easy_strerror(code);
        else
            s.response.errorText = s.errorBuffer;
    }
}

constexpr std::size_t kMainThreadCompletionBytes = 64u << 10;

// Delivers the one completion of a transfer.
void deliver(const std::shared_ptr<HttpTaskState>& s) {
    if (s->finished.exchange(true)) return;
    auto completion = std::move(s->completion);
    s->completion = nullptr;
    s->progress = nullptr;
    HttpResponse response = std::move(s->response);
    s->release();
    s->request = HttpRequest();  // a large body need not wait for the task handle to go
    if (!completion) return;
    if (s->completesOnTransferThread) {
        // The driving thread must outlive whatever a completion does wrong.
        auto run = [](const HttpClient::Completion& done, const HttpResponse& r) {
            try {
                done(r);
            } catch (...) {
            }
        };
        // Reading a large body (a parse, a copy) would stall the main thread: it goes to
        // a worker instead. A small one costs less than the hand-over.
        if (response.body.size() > kMainThreadCompletionBytes && RunLoop::isMainThread()) {
            DispatchQueue::global()->async(
                [run, completion = std::move(completion), response = std::move(response)] { run(completion, response); });
            return;
        }
        run(completion, response);
        return;
    }
    auto queue = s->queue ? s->queue : DispatchQueue::main();
    queue->async([completion = std::move(completion), response = std::move(response)] { completion(response); });
}

// Spent handles of the transfer thread, reset and used again, so that a transfer does
// not build a handle's buffers and caches anew. Used by the engine's driving thread only.
class HandlePool {
public:
    CURL* take() {
        if (free_.empty()) return nullptr;
        CURL* easy = free_.back();
        free_.pop_back();
        return easy;
    }
    // Takes the handle of a transfer that has left the multi handle.
    void giveBack(HttpTaskState& s) {
        CURL* easy = std::exchange(s.easy, nullptr);
        if (!easy) return;
        curl_easy_reset(easy);
        if (free_.size() < kKept)
            free_.push_back(easy);
        else
            curl_easy_cleanup(easy);
    }

private:
    static constexpr std::size_t kKept = 8;
    std::vector<CURL*> free_;
};

// Set while this thread holds the engine's multi handle (a completion may send again).
thread_local bool tDriving = false;

// The multi handle and who drives it; lives for the process. Connections stay in the
// multi handle's cache for the next transfer to the same server.
//
// Transfers are driven by the transfer thread, or by the main thread while it waits for
// work in its run loop: then it waits on the transfers' sockets itself, and a reply that
// arrives is read and delivered on it with no hand-over between threads. The transfer
// thread stands aside (parked) while the main thread drives. Only the multi handle's
// calls hold multiMutex_; both wait on the sockets outside it.
class Engine {
public:
    static Engine& shared() {
        static Engine* engine = new Engine();
        return *engine;
    }

    void add(std::shared_ptr<HttpTaskState> s) {
        inFlight_.fetch_add(1);
        // Sent from here when the multi handle is free: the request leaves now, not when
        // the driving thread has woken up. Completions wait for the driving thread.
        if (!tDriving && multiMutex_.try_lock()) {
            std::lock_guard<std::mutex> drive(multiMutex_, std::adopt_lock);
            if (!s->cancelled.load() && prepare(*s, handles_.take())) {
                curl_multi_add_handle(multi_, s->easy);
                active_.push_back(std::move(s));
                int running = 0;
                curl_multi_perform(multi_, &running);
            } else {
                handles_.giveBack(*s);
                s->settled = true;
            }
        }
        bool unpark;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (s) pending_.push_back(std::move(s));
            unpark = transferParked_ && !mainDriving_;
            if (unpark) unparkedByMain_ = RunLoop::isMainThread();
        }
        // A parked transfer thread steps as it resumes; a driver that waits on sockets
        // must look again.
        if (unpark)
            parked_.notify_one();
        else
            wake();
    }

    // Wakes whichever thread drives the transfers.
    void wake() {
        // One write until the driver has read it.
        if (wakeFd_ < 0 || wakeSignalled_.exchange(true)) return;
        const std::uint64_t one = 1;
        // A full counter still reads as readable: nothing to do when the write fails.
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }

private:
    Engine() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        globalInit();
        multi_ = curl_multi_init();
        std::thread([this] { loop(); }).detach();
        if (wakeFd_ >= 0) RunLoop::main().setIdleWaiter(&Engine::waitOnMain);
    }

    static bool waitOnMain(TimeInterval seconds, int loopFd) { return shared().driveFromMain(seconds, loopFd); }

    void loop() {
        std::vector<pollfd> fds;
        for (;;) {
            {
                // Parked while the main thread drives, and while nothing is in flight.
                std::unique_lock<std::mutex> lock(mutex_);
                transferParked_ = true;
                parked_.wait(lock, [this] { return !mainDriving_ && inFlight_.load() > 0; });
                // Sent from the main thread, which mostly goes on to wait for it: a moment
                // for it to take the transfers over, so that two threads do not wait on
                // the same sockets. Its request has mostly left already.
                if (std::exchange(unparkedByMain_, false) &&
                    parked_.wait_for(lock, std::chrono::milliseconds(1), [this] { return mainDriving_; }))
                    continue;
                transferParked_ = false;
            }
            int timeoutMs = 0;
            {
                std::lock_guard<std::mutex> drive(multiMutex_);
                tDriving = true;
                step();
                tDriving = false;
                collect(fds, timeoutMs);
            }
            waitOn(fds, -1, timeoutMs);
        }
    }

    // The main thread's wait for work (a RunLoop idle waiter): drives the transfers until
    // the run loop is woken or `seconds` pass. False when no transfer is in flight.
    bool driveFromMain(TimeInterval seconds, int loopFd) {
        if (inFlight_.load() == 0) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mainDriving_ = true;
        }
        static thread_local std::vector<pollfd> fds;
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(std::max(0.0, seconds)));
        bool loopWoken = false;
        for (;;) {
            int timeoutMs = 0;
            bool ended = false;
            std::unique_lock<std::mutex> drive(multiMutex_, std::try_to_lock);
            const bool stepped = drive.owns_lock();
            if (stepped) {
                tDriving = true;
                ended = step() > 0;
                tDriving = false;
                collect(fds, timeoutMs);
                drive.unlock();
            } else {
                // The transfer thread is in a round (short), or in a completion that waits
                // on the main queue: look at the loop's wake-up, then try again soon.
                fds.clear();
                timeoutMs = 0;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // A transfer that ended ends the wait (its completion may have run right here, or
            // be queued on the main queue) without another poll.
            if (loopWoken || ended || left.count() <= 0 || RunLoop::main().hasReadyWork()) break;
            timeoutMs = static_cast<int>(std::min<long long>(timeoutMs, left.count()));
            // What arrived with the loop's wake-up is read in the next round before leaving.
            loopWoken = waitOn(fds, loopFd, timeoutMs, stepped);
            if (!stepped && !loopWoken) std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        bool unpark;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mainDriving_ = false;
            unpark = transferParked_ && inFlight_.load() > 0;
        }
        if (unpark)
            parked_.notify_one();
        else if (inFlight_.load() > 0)
            wake();  // the transfer thread may wait on sockets this thread has since changed
        return true;
    }

    // One round under multiMutex_: new transfers in, cancelled and silent ones out, the
    // sockets served, finished transfers delivered. Returns how many were delivered.
    int step() {
        delivered_ = 0;
        drainWake();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.swap(pending_);
        }
        for (auto& s : incoming_) {
            if (s->settled) {
                if (s->cancelled.load()) finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                done(s);
                continue;
            }
            if (s->cancelled.load()) {
                finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                done(s);
                continue;
            }
            if (!prepare(*s, handles_.take())) {
                handles_.giveBack(*s);
                done(s);
                continue;
            }
            curl_multi_add_handle(multi_, s->easy);
            active_.push_back(s);
        }
        incoming_.clear();
        // Cancelled and silent transfers leave at once rather than at their next
        // progress call.
        for (auto it = active_.begin(); it != active_.end();) {
            if ((*it)->cancelled.load() || idleTooLong(**it)) {
                auto s = *it;
                it = active_.erase(it);
                curl_multi_remove_handle(multi_, s->easy);
                finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                handles_.giveBack(*s);
                done(s);
            } else {
                ++it;
            }
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& s) { return s->easy == easy; });
            if (it == active_.end()) continue;
            auto s = *it;
            active_.erase(it);
            curl_multi_remove_handle(multi_, easy);
            finishResponse(*s, code);
            handles_.giveBack(*s);
            done(s);
        }
        return delivered_;
    }

    void done(const std::shared_ptr<HttpTaskState>& s) {
        deliver(s);
        inFlight_.fetch_sub(1);
        ++delivered_;
    }

    void drainWake() {
        if (wakeFd_ < 0) return;
        // Read even when no write is known: one may land just after the flag was cleared.
        wakeSignalled_.store(false);
        std::uint64_t count;
        [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
    }

    // Under multiMutex_: the sockets the transfers wait on, and for how long at most.
    void collect(std::vector<pollfd>& fds, int& timeoutMs) const {
        fds.clear();
        fd_set readable, writable, failed;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        int maxFd = -1;
        curl_multi_fdset(multi_, &readable, &writable, &failed, &maxFd);
        for (int fd = 0; fd <= maxFd; ++fd) {
            short events = 0;
            if (FD_ISSET(fd, &readable)) events |= POLLIN;
            if (FD_ISSET(fd, &writable)) events |= POLLOUT;
            if (FD_ISSET(fd, &failed)) events |= POLLPRI;
            if (events) fds.push_back(pollfd{fd, events, 0});
        }
        long curlMs = -1;
        curl_multi_timeout(multi_, &curlMs);
        int wait = pollMilliseconds();
        if (curlMs >= 0) wait = static_cast<int>(std::min<long>(wait, curlMs));
        // A transfer that shows no socket (a name being resolved, a socket past the
        // select range) is looked at again soon.
        if (maxFd < 0 && !active_.empty()) wait = std::min(wait, 10);
        if (wakeFd_ < 0) wait = std::min(wait, 10);
        timeoutMs = wait;
    }

    // Waits on the sockets, the engine's wake-up (unless `withWake` is false: it may stay
    // set until the next round) and (>= 0) the run loop's; true when the run loop's fired.
    bool waitOn(std::vector<pollfd>& fds, int loopFd, int timeoutMs, bool withWake = true) const {
        if (withWake && wakeFd_ >= 0) fds.push_back(pollfd{wakeFd_, POLLIN, 0});
        if (loopFd >= 0) fds.push_back(pollfd{loopFd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        return ready > 0 && loopFd >= 0 && (fds.back().revents & POLLIN);
    }

    // Until the nearest idle deadline, at most a second.
    int pollMilliseconds() const {
        auto wait = std::chrono::milliseconds(1000);
        const auto now = std::chrono::steady_clock::now();
        for (const auto& s : active_) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(s->lastActivity + idleLimit(*s) - now);
            wait = std::min(wait, std::max(left + std::chrono::milliseconds(1), std::chrono::milliseconds(1)));
        }
        return static_cast<int>(wait.count());
    }

    std::mutex mutex_;                          // pending_, mainDriving_, transferParked_
    std::condition_variable parked_;            // the transfer thread, while it has nothing to drive
    bool mainDriving_ = false;
    bool transferParked_ = false;
    bool unparkedByMain_ = false;
    std::deque<std::shared_ptr<HttpTaskState>> pending_;
    std::atomic<int> inFlight_{0};              // sent and not yet delivered
    const int wakeFd_;                          // eventfd: new transfers, cancels, a change of driver
    std::atomic<bool> wakeSignalled_{false};    // wakeFd_ written and not read yet

    std::mutex multiMutex_;                     // the right to call the multi handle
    CURLM* multi_ = nullptr;
    std::deque<std::shared_ptr<HttpTaskState>> incoming_;  // under multiMutex_
    std::list<std::shared_ptr<HttpTaskState>> active_;     // under multiMutex_
    HandlePool handles_;                           // under multiMutex_
    int delivered_ = 0;                            // under multiMutex_: by the running step
};

}  // namespace

void HttpTask::cancel() {
    if (!state_ || state_->finished.load()) return;
    state_->cancelled.store(true);
    Engine::shared().wake();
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
    Engine::shared().add(std::move(s));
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
    HttpTaskState s;
    s.request = request;
    s.caFile = trustedCaFile();
    if (!prepare(s)) return std::move(s.response);
    CURLcode code = curl_easy_perform(s.easy);
    finishResponse(s, code);
    return std::move(s.response);
}

}  // namespace pf
