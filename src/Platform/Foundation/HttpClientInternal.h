// The request engine's own types, shared by the client, the transfer set-up and the
// engine loop. Not for use outside this folder.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/HttpClient.h"

namespace pf {

// ---------------------------------------------------------------------------------
// One transfer: the request, the curl handle and what has arrived so far.

struct HttpTask::State {
    HttpRequest request;
    std::string caFile;
    HttpClient::Completion completion;
    HttpClient::Progress progress;
    std::shared_ptr<DispatchQueue> queue;
    bool completesOnTransferThread = false;
    // The completion only hands the answer to a thread blocked in sendSync: it runs where
    // the transfer ended, whatever the body's size (a worker it went to instead might be
    // the very one that waits).
    bool wakesSyncCaller = false;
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
    // What a request's bodyFileProgress is told: the answer's head, and the bytes written
    // through so far; one report waits on the queue at a time. Reports run one at a time
    // and never go back (a concurrent queue could run two at once, the older last), and
    // none starts once the task is cancelled or its completion is on its way. Made with
    // the task, so cancel() may reach it from any thread.
    struct BodyFileReport {
        HttpResponse head;  // set on the transfer thread before the first report
        std::atomic<std::uint64_t> bytes{0};
        std::atomic<bool> pending{false};
        std::atomic<bool> over{false};
        std::mutex telling;
        std::uint64_t told = 0;  // under `telling`
        std::function<void(const HttpResponse&, std::uint64_t)> tell;
    };
    std::shared_ptr<BodyFileReport> bodyFileReport;
    bool bodyStarted = false;
    std::uint64_t bodyFileWritten = 0;
    // A partial answer that does not start at the end of the file it would extend.
    bool wrongRange = false;
    // A file's bytes were asked for and the answer is coded; a redirect to a refused address.
    bool identityOnly = false;
    bool codedBody = false;
    bool redirectRefused = false;
    // Sent again once on a fresh connection after a kept one died under it unanswered.
    bool resent = false;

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

namespace http_detail {

using HttpTaskState = HttpTask::State;

void globalInit();
// Whole milliseconds of the idle time-out (at least one).
std::chrono::milliseconds idleLimit(const HttpTaskState& s);
bool idleTooLong(HttpTaskState& s);
// Builds the curl handle of a transfer. False (with the response's error set) when a
// part of the request cannot be used.
bool prepare(HttpTaskState& s, CURL* easy = nullptr);
void finishResponse(HttpTaskState& s, CURLcode code);
// A transfer that failed on a kept connection before any byte of its answer came back:
// the server closed the connection as the request went out (its idle time ran out), so
// the request provably was not answered and goes again, once, on a fresh connection.
// Makes the handle ready for that and returns true; false when it must fail as it is.
bool readyToResendFresh(HttpTaskState& s, CURLcode code);
// Delivers the one completion of a transfer.
void deliver(const std::shared_ptr<HttpTaskState>& s);

// The process's engine: takes a transfer to run, or wakes its driver.
void engineAdd(std::shared_ptr<HttpTaskState> s);
void engineWake();
// This thread drives the engine's transfers now (a completion run where a transfer ended):
// waiting here for another transfer would never end.
bool drivingTransfers();

}  // namespace http_detail
}  // namespace pf
