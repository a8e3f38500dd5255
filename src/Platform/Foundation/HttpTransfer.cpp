// Setting up one transfer's curl handle, reading what arrives, and ending it.

#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClientInternal.h"
#include "Platform/Foundation/RunLoop.h"

namespace pf::http_detail {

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

const char* const kNoSchemeAndHost = "refused: the address has no scheme and host";

void touch(HttpTaskState& s) { s.lastActivity = std::chrono::steady_clock::now(); }

namespace {

// "scheme://host:port" of an address, lower-cased: the servers whose kept connections are
// told apart.
std::string originOf(const std::string& url) {
    const auto scheme = url.find("://");
    if (scheme == std::string::npos) return {};
    const auto end = url.find_first_of("/?#", scheme + 3);
    std::string origin = url.substr(0, end);
    for (auto& c : origin) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

// The idle time each server announced for its kept connections (Keep-Alive: timeout=N),
// by origin. Few servers: a small list.
class KeepAliveTimes {
public:
    static KeepAliveTimes& shared() {
        static auto* times = new KeepAliveTimes();
        return *times;
    }
    void set(const std::string& origin, long seconds) {
        if (origin.empty()) return;
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& [o, t] : times_)
            if (o == origin) {
                t = seconds;
                return;
            }
        if (times_.size() >= kKept) times_.erase(times_.begin());
        times_.emplace_back(origin, seconds);
    }
    // -1 when the server announced none.
    long get(const std::string& origin) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& [o, t] : times_)
            if (o == origin) return t;
        return -1;
    }

private:
    static constexpr std::size_t kKept = 64;
    std::mutex mutex_;
    std::vector<std::pair<std::string, long>> times_;
};

// The seconds of "timeout=N" in a Keep-Alive value; -1 when it names none.
long keepAliveTimeout(const std::string& value) {
    std::size_t at = 0;
    while ((at = value.find('=', at)) != std::string::npos) {
        std::size_t name = value.find_last_of(", ", at);
        name = name == std::string::npos ? 0 : name + 1;
        if (strncasecmp(value.c_str() + name, "timeout", at - name) == 0 && at - name == 7) {
            long seconds = -1;
            const char* first = value.data() + at + 1;
            const char* last = value.data() + value.size();
            while (first < last && *first == ' ') ++first;
            auto [end, ec] = std::from_chars(first, last, seconds);
            if (ec != std::errc() || end == first || seconds < 0) return -1;
            return std::min(seconds, 24L * 3600);
        }
        ++at;
    }
    return -1;
}

}  // namespace

// A kept connection is used again only while the server still keeps it: a second short of
// the idle time it announced, so that its close cannot cross our request on a long line.
// libcurl counts idle time in whole seconds: a limit of N takes a connection idle for less
// than N + 1 s.
long reuseAgeLimit(long announced) { return std::max(0L, announced - 2); }

// Whole milliseconds of the idle time-out (at least one).
std::chrono::milliseconds idleLimit(const HttpTaskState& s) {
    return std::chrono::milliseconds(static_cast<long long>(std::max(0.001, s.request.timeout) * 1000.0));
}

bool idleTooLong(HttpTaskState& s) {
    if (s.idleExpired) return true;
    if (std::chrono::steady_clock::now() - s.lastActivity > idleLimit(s)) s.idleExpired = true;
    return s.idleExpired;
}

// The first byte a 206 answer's Content-Range ("bytes F-L/T") names is the file's length.
bool startsAtFileEnd(HttpTaskState& s) {
    const std::int64_t first = contentRangeStart(trimmed(s.response.headers.get("Content-Range")));
    struct stat file {};
    return first >= 0 && std::fflush(s.bodyFile) == 0 && fstat(fileno(s.bodyFile), &file) == 0 &&
           static_cast<std::int64_t>(file.st_size) == first;
}

// The body file's bytes so far, flushed, told on the request's queue; a report already
// waiting there reads the newest count when it runs.
void reportBodyFile(HttpTaskState& s) {
    if (std::fflush(s.bodyFile) != 0) return;
    auto report = s.bodyFileReport;
    if (!report || report->over.load()) return;
    if (!report->tell) {
        long status = 0;
        curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
        report->head.statusCode = static_cast<int>(status);
        report->head.headers = s.response.headers;
        report->tell = s.request.bodyFileProgress;
    }
    report->bytes.store(s.bodyFileWritten);
    if (report->pending.exchange(true)) return;
    s.queue->async([report] {
        std::lock_guard<std::mutex> lock(report->telling);
        report->pending.store(false);
        const std::uint64_t bytes = report->bytes.load();
        if (report->over.load() || bytes <= report->told) return;
        report->told = bytes;
        report->tell(report->head, bytes);
    });
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* state = static_cast<HttpTaskState*>(user);
    const size_t n = size * count;
    touch(*state);
    if (state->request.bodyBytesReceived) state->request.bodyBytesReceived->fetch_add(static_cast<std::int64_t>(n));
    if (state->identityOnly && !state->bodyStarted && !state->codedBody) {
        // Coded bytes are not the file, nor a part of it that others can be joined to.
        const std::string coding = trimmed(state->response.headers.get("Content-Encoding"));
        if (!coding.empty() && strcasecmp(coding.c_str(), "identity") != 0) {
            state->codedBody = true;
            return 0;
        }
    }
    if (state->bodyFile) {
        if (!state->bodyStarted) {
            state->bodyStarted = true;
            long status = 0;
            curl_easy_getinfo(state->easy, CURLINFO_RESPONSE_CODE, &status);
            // A server that ignored the range sends the whole body: it replaces the file.
            if (state->request.appendToBodyFile && status != 206 &&
                (std::fflush(state->bodyFile) != 0 || ftruncate(fileno(state->bodyFile), 0) != 0))
                return 0;
            // A part from elsewhere than the file's end would join two pieces that do not meet.
            if (state->request.appendToBodyFile && status == 206 && !startsAtFileEnd(*state)) {
                state->wrongRange = true;
                return 0;
            }
        }
        const std::uint64_t limit = state->request.maxBodyFileBytes;
        if (limit && n > limit - std::min<std::uint64_t>(limit, state->bodyFileWritten)) {
            state->tooLarge = true;
            return 0;
        }
        state->bodyFileWritten += n;
        if (std::fwrite(data, 1, n, state->bodyFile) != n) return 0;
        if (state->request.bodyFileProgress && state->queue) reportBodyFile(*state);
        return n;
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

// The address a redirect's Location names (resolved against the address asked) passes the
// request's rule. Only a 3xx answer's Location is a hop.
bool redirectPasses(HttpTaskState& s, const std::string& location) {
    long status = 0;
    curl_easy_getinfo(s.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status < 300 || status > 399) return true;
    char* current = nullptr;
    curl_easy_getinfo(s.easy, CURLINFO_EFFECTIVE_URL, &current);
    CURLU* url = curl_url();
    if (!url) return false;
    char* resolved = nullptr;
    bool pass = current && curl_url_set(url, CURLUPART_URL, current, 0) == CURLUE_OK &&
                curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
                curl_url_get(url, CURLUPART_URL, &resolved, 0) == CURLUE_OK && resolved;
    // Never from https down to http, whoever's rule it is.
    if (pass && current && strncasecmp(current, "https:", 6) == 0) pass = strncasecmp(resolved, "https:", 6) == 0;
    if (pass && s.request.redirectAllowed) pass = s.request.redirectAllowed(resolved);
    if (resolved) curl_free(resolved);
    curl_url_cleanup(url);
    return pass;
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
    if (strcasecmp(name.c_str(), "Keep-Alive") == 0) {
        if (const long seconds = keepAliveTimeout(value); seconds >= 0)
            KeepAliveTimes::shared().set(originOf(state->request.url), seconds);
    }
    if (strcasecmp(name.c_str(), "Location") == 0 && state->request.maxRedirects > 0 &&
        !redirectPasses(*state, value)) {
        state->redirectRefused = true;
        return 0;  // ends the transfer before the hop is asked
    }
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
bool prepare(HttpTaskState& s, CURL* easy) {
    globalInit();
    if (!isAbsoluteHttpUrl(s.request.url)) {
        // No query in the line: it may carry a token.
        const std::string shown = s.request.url.substr(0, std::min<std::size_t>(s.request.url.find('?'), 200));
        std::fprintf(stderr, "HTTP request refused: the address \"%s\" has no scheme and host (is a server configured?)\n",
                     shown.c_str());
        s.easy = easy;  // handed back to the pool unused
        s.response.error = HttpErrorKind::Other;
        s.response.errorText = kNoSchemeAndHost;
        return false;
    }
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
    if (const long announced = KeepAliveTimes::shared().get(originOf(r.url)); announced >= 0)
        curl_easy_setopt(e, CURLOPT_MAXAGE_CONN, reuseAgeLimit(announced));
    if (r.maxRedirects > 0) {
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(r.maxRedirects));
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    }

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
        // A file's body arrives in large reads, each written at once: far fewer calls and
        // writes than curl's 16 KB default.
        curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L << 10);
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
    s.identityOnly = !r.bodyFilePath.empty() || r.headers.has("Range");
    if (s.identityOnly && !r.headers.has("Accept-Encoding"))
        s.headerList = curl_slist_append(s.headerList, "Accept-Encoding: identity");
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
    if (s.wrongRange) code = CURLE_RANGE_ERROR;
    if (s.codedBody) code = CURLE_BAD_CONTENT_ENCODING;
    if (s.redirectRefused) code = CURLE_TOO_MANY_REDIRECTS;
    if (s.idleExpired) code = CURLE_OPERATION_TIMEDOUT;
    s.response.error = kindOf(code);
    // Past the hops allowed (a loop among them) the same address leads the same way again.
    s.response.answerRefused =
        code != CURLE_OK && !s.idleExpired &&
        (s.tooLarge || s.conflictingLength || s.wrongRange || s.codedBody || s.redirectRefused ||
         code == CURLE_TOO_MANY_REDIRECTS);
    if (code == CURLE_OK) {
        s.response.statusCode = static_cast<int>(status);
    } else {
        s.response.statusCode = 0;
        s.response.body.clear();
        if (s.conflictingLength && !s.idleExpired)
            s.response.errorText = "conflicting Content-Length fields";
        else if (s.wrongRange && !s.idleExpired)
            s.response.errorText = "the answer's range is not the part asked for";
        else if (s.codedBody && !s.idleExpired)
            s.response.errorText = "the answer is coded (" + s.response.headers.get("Content-Encoding") + "), not the file itself";
        else if (s.redirectRefused && !s.idleExpired)
            s.response.errorText = "redirected to an address not allowed";
        else if (code == CURLE_FILESIZE_EXCEEDED || s.idleExpired || !s.errorBuffer[0])
            s.response.errorText = curl_easy_strerror(code);
        else
            s.response.errorText = s.errorBuffer;
    }
}

bool readyToResendFresh(HttpTaskState& s, CURLcode code) {
    if (s.resent || s.cancelled.load() || !s.easy) return false;
    if (code != CURLE_SEND_ERROR && code != CURLE_RECV_ERROR && code != CURLE_GOT_NOTHING) return false;
    if (s.idleExpired || s.tooLarge || s.conflictingLength || s.wrongRange || s.codedBody || s.redirectRefused)
        return false;
    // Not one byte of an answer: no status line, no header, no body.
    long headerBytes = 0, connects = 0;
    curl_off_t bodyBytes = 0;
    curl_easy_getinfo(s.easy, CURLINFO_HEADER_SIZE, &headerBytes);
    curl_easy_getinfo(s.easy, CURLINFO_SIZE_DOWNLOAD_T, &bodyBytes);
    curl_easy_getinfo(s.easy, CURLINFO_NUM_CONNECTS, &connects);
    if (headerBytes != 0 || bodyBytes != 0 || s.bodyStarted || s.bodyFileWritten != 0 || !s.response.headers.empty())
        return false;
    // A connection of its own that failed is the line's or the server's fault, not a race
    // with a kept one (libcurl's own fresh try also counts as one).
    if (connects != 0) return false;
    s.resent = true;
    s.errorBuffer[0] = '\0';
    s.response = HttpResponse();
    s.contentLength.reset();
    s.lastSent = -1;
    s.lastUp = s.lastDown = 0;
    touch(s);
    curl_easy_setopt(s.easy, CURLOPT_FRESH_CONNECT, 1L);
    return true;
}

constexpr std::size_t kMainThreadCompletionBytes = 64u << 10;

// Delivers the one completion of a transfer.
void deliver(const std::shared_ptr<HttpTaskState>& s) {
    if (s->finished.exchange(true)) return;
    // A report running on a concurrent queue ends first; none starts after.
    if (auto report = s->bodyFileReport) {
        std::lock_guard<std::mutex> lock(report->telling);
        report->over.store(true);
    }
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
        if (!s->wakesSyncCaller && response.body.size() > kMainThreadCompletionBytes && RunLoop::isMainThread()) {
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

}  // namespace pf::http_detail
