#pragma once
// The HTTP client. Transfers run on one background thread of their own, or on the main
// thread while its run loop waits for work; completions and progress reports are
// delivered on a chosen dispatch queue (the main queue when none is given). Certificates and host names of https servers are always verified.
// Transfers share one connection cache: a server that keeps connections open is reached
// again over the same connection.
//
// Completion rule: every request sent with `send` gets exactly one completion call,
// also when it fails, times out or is cancelled (error Cancelled). Cancelling a request
// that has already finished does nothing.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Platform/Foundation/Clock.h"
#include "Platform/Foundation/HttpHeaders.h"

namespace pf {

class DispatchQueue;

enum class HttpErrorKind {
    None,
    Timeout,
    Cancelled,
    CannotConnect,
    TlsFailure,
    Other,
};

const char* httpErrorKindName(HttpErrorKind kind);

// One part of a multipart/form-data body: a field (value) or a file (from a path on
// disk, or from bytes in memory when `filePath` is empty).
struct HttpFormPart {
    std::string name;
    std::string value;     // the field's value, or a file's bytes when filePath is empty
    std::string filePath;  // a file read from disk while sending
    std::string fileName;  // non-empty: the part is a file
    std::string mimeType;

    static HttpFormPart field(std::string name, std::string value);
    static HttpFormPart file(std::string name, std::string filePath, std::string fileName, std::string mimeType);
    static HttpFormPart fileData(std::string name, std::string bytes, std::string fileName, std::string mimeType);
};

struct HttpResponse;

struct HttpRequest {
    std::string method = "GET";  // GET, POST, PUT, DELETE, HEAD
    std::string url;
    HttpHeaders headers;
    std::string body;
    // When not empty the body is a multipart form of these parts (`body` is ignored).
    std::vector<HttpFormPart> formParts;
    // Seconds to connect, and seconds with no byte moving either way, before the transfer
    // fails as timed out: a slow but steady upload or download is never cut off.
    TimeInterval timeout = 30;
    // A limit on the whole transfer in seconds; 0: none.
    TimeInterval totalTimeout = 0;
    // A body held in memory that would grow past this fails (error Other, curl's text for
    // an exceeded size) instead of filling memory.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    static constexpr std::size_t kDefaultMaxBodyBytes = 16u << 20;
    // When set, the body is written to this file (created or truncated) instead of
    // memory, with no size limit; the response's body stays empty.
    std::string bodyFilePath;
    // With bodyFilePath: a partial answer (206) is appended to the file as it stands when
    // its Content-Range starts at the file's end (else the transfer fails and the file is
    // kept); any other answer still replaces it. For resuming a download with setRange.
    bool appendToBodyFile = false;
    // With bodyFilePath: a body growing past this many bytes fails (error Other) instead
    // of filling the disk; 0: no limit.
    std::uint64_t maxBodyFileBytes = 0;
    // With bodyFilePath and `send`: told on the completion's queue as the body arrives, with
    // the answer's status and fields and how many body bytes the file holds so far (written
    // through, so another reader of the file sees them), for using a body before it ends.
    // Reports may be merged; they run one at a time with growing counts, all before the
    // completion (on a concurrent queue too), and none begins once cancel() has returned.
    std::function<void(const HttpResponse& head, std::uint64_t bodyFileBytes)> bodyFileProgress;
    // When set, counts the body bytes as they arrive (readable from any thread while
    // the transfer runs), for progress reports of downloads.
    std::shared_ptr<std::atomic<std::int64_t>> bodyBytesReceived;
    // Redirects followed, at most this many hops (0: a 3xx is the answer). Every hop's
    // address must pass `redirectAllowed` when one is set, else the transfer fails before
    // it is asked.
    int maxRedirects = 0;
    std::function<bool(const std::string& url)> redirectAllowed;
    // Requests for a file's own bytes (a body file, a Range) ask for the identity encoding,
    // and a body the server codes anyway (Content-Encoding) fails instead of being taken as
    // the file.

    static HttpRequest get(std::string url);
    static HttpRequest post(std::string url, std::string body, const std::string& contentType);
    static HttpRequest put(std::string url, std::string body, const std::string& contentType);
    static HttpRequest jsonPost(std::string url, const nlohmann::json& body);
    static HttpRequest multipart(std::string url, std::vector<HttpFormPart> parts);
    // Sets "Range: bytes=first-last"; a negative `last` leaves the range open-ended.
    void setRange(std::int64_t first, std::int64_t last = -1);
};

struct HttpResponse {
    int statusCode = 0;  // 0 when no answer arrived
    HttpHeaders headers;
    std::string body;
    HttpErrorKind error = HttpErrorKind::None;
    std::string errorText;
    // An answer came but was refused for what it is (coded, of the wrong range, too large,
    // framed two ways, redirected where it may not go or past the hops allowed): asking
    // again brings the same.
    bool answerRefused = false;

    // An answer arrived (whatever its status).
    bool ok() const { return error == HttpErrorKind::None; }
    bool isSuccessStatus() const { return ok() && statusCode >= 200 && statusCode < 300; }
    std::string header(const std::string& name) const { return headers.get(name); }
};

// A request in flight; cancel() may be called from any thread.
class HttpTask {
public:
    struct State;
    explicit HttpTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void cancel();
    bool isCancelled() const;
    bool isFinished() const;

private:
    std::shared_ptr<State> state_;
};

class HttpClient {
public:
    using Completion = std::function<void(const HttpResponse&)>;
    // Bytes of the request body sent so far and in all (0 when unknown).
    using Progress = std::function<void(std::int64_t sent, std::int64_t total)>;

    static std::shared_ptr<HttpClient> shared();
    static std::shared_ptr<HttpClient> create();

    // Also trust the certificates of this PEM file for https (besides the system's);
    // "" trusts the system's only. Verification itself can never be turned off.
    void setTrustedCaFile(const std::string& path);
    std::string trustedCaFile() const;

    // Sends asynchronously. `completion` and `uploadProgress` run on `queue` (main when
    // null); on a serial queue every progress report comes before the completion.
    std::shared_ptr<HttpTask> send(HttpRequest request, Completion completion,
                                   std::shared_ptr<DispatchQueue> queue = nullptr, Progress uploadProgress = nullptr);
    // As send, but `completion` runs the moment the transfer ends on the thread that
    // drives the transfers, saving a queue hop: the transfer thread, or the main thread
    // while it waits for work in its run loop (a body over 64 KiB is then handed to a
    // worker of the global queue instead). It holds up every other transfer while it
    // runs: keep it short, and never wait in it for another transfer. An exception it
    // throws is swallowed.
    std::shared_ptr<HttpTask> sendCompletingOnTransferThread(HttpRequest request, Completion completion);
    // Sends and waits on the calling thread, over the connections the other transfers keep.
    // For background callers only: it blocks.
    HttpResponse sendSync(const HttpRequest& request);

    HttpClient() = default;

private:
    mutable std::mutex mutex_;
    std::string caFile_;
};

// The address names its scheme (http or https, in any case) and a host. Any other address
// (a path, "v1.0.3/rest/...", an empty base address) is refused before a name is looked up:
// a guess at what was meant would send it elsewhere.
bool isAbsoluteHttpUrl(const std::string& url);

// The total after the "/" of a Content-Range value ("bytes 100-999/1000" gives 1000); -1
// when absent, "*" or not a number.
std::int64_t contentRangeTotal(const std::string& value);
// The first byte of a Content-Range value ("bytes 100-999/1000" gives 100); -1 when it is
// not of that form.
std::int64_t contentRangeStart(const std::string& value);
// How many bytes a Content-Range value names ("bytes 100-999/1000" gives 900); -1 when it
// is not of that form or its last byte comes before its first.
std::int64_t contentRangeBytes(const std::string& value);
// What names the version of an answer's body for resuming it with If-Range: its ETag when
// strong, its Last-Modified date when it has no ETag at all; "" otherwise (a weak tag).
std::string resumeValidator(const HttpResponse& response);

// What an answer tells of the version of the file it is of: its tag (weak or strong, as
// sent), its date and the whole file's length (a 206's Content-Range total, else the
// Content-Length of an uncoded answer; -1 when unknown).
struct ResourceVersion {
    std::string etag;
    std::string lastModified;
    std::int64_t length = -1;

    // A tag or a date is named: there is something to compare.
    bool named() const { return !etag.empty() || !lastModified.empty(); }
    // What If-Range may carry for it: a strong tag, else the date when there is no tag.
    std::string ifRange() const;
};
ResourceVersion resourceVersion(const HttpResponse& response);
// Two answers are of one version when every validator both name agrees (tags compared
// without their weak mark, so a tag that turned strong as its file aged still matches) and
// they share a tag or a date. Nothing to compare is no proof: false.
bool sameVersion(const ResourceVersion& kept, const ResourceVersion& now);

}  // namespace pf
