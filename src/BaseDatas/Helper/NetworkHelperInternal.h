#pragma once

// Private to the request engine's source files: the file-scope helpers and the call record
// they share.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "Platform/Foundation/RunLoop.h"

namespace pf {
struct HttpResponse;
}

using json = nlohmann::json;

namespace kvr {

namespace networkhelper {

constexpr double kTimeout = 30;

double requestDeadline();
double uploadDeadline();
std::string replyMessageOf(const json& reply);
void trace(const char* function, int line, const std::string& text);
extern std::atomic<bool> tracesOn;

// The text of a request trace is only built while traces are on.
#define KVR_TRACE(text)                                                                  \
    do {                                                                                 \
        if (tracesOn.load(std::memory_order_relaxed)) trace(__func__, __LINE__, (text)); \
    } while (0)

bool isTruthy(const std::any& value);
std::string failureText(const ResultList& list);
std::optional<TransportError> failureOf(const pf::HttpResponse& response, bool knownUnavailable);
std::string dumpSafely(const json& value);
std::string replyTraceOfParsed(const std::optional<json>& reply, std::size_t bodySize, bool signIn);
std::optional<std::string> reactTo(const TransportError& error, bool reportServer);
std::shared_ptr<const SessionUser> sessionUser();
void onMain(pf::Task task);
extern thread_local bool tlsStartingRenewal;

}  // namespace networkhelper

using namespace networkhelper;

struct NetworkHelper::Call {
    std::string module;
    json params;  // the caller's fields, kept to build the request again
    HandleBlock handle;
    SuccessBlock success;
    FailureBlock failure;
    RequestTaskPtr task = std::make_shared<RequestTask>();
    bool resent = false;         // sent again after a renewal: never waits a second time
    bool neverWaits = false;     // sign-in calls and the renewal's own requests
    std::string tokenSent;       // the access token of the last send
    std::uint64_t generation = 0;  // the session of the last send
    std::string url;             // the last address (for traces, masked when printed)
    json envelope;               // the last envelope (for the session-check log row)
    std::atomic<bool> delivered{false};

    // Exactly one delivery; skipped when cancelled or not given.
    void deliverSuccess(ResultList values) {
        if (delivered.exchange(true)) return;
        pf::Task run;
        if (auto cb = std::move(success))
            run = [cb = std::move(cb), values = std::move(values), t = task] {
                if (t->isCancelled()) return;
                try {
                    cb(values);
                } catch (const std::exception& e) {
                    trace("deliverSuccess", __LINE__, std::string("success callback raised: ") + e.what());
                }
            };
        finish(std::move(run));
    }
    void deliverFailure(std::string message) {
        if (delivered.exchange(true)) return;
        pf::Task run;
        if (auto cb = std::move(failure))
            run = [cb = std::move(cb), message = std::move(message), t = task] {
                if (!t->isCancelled()) cb(message);
            };
        finish(std::move(run));
    }
    void deliverNothing() {
        delivered.store(true);
        finish(nullptr);
    }

private:
    // The task is finished only once its callback is queued: a main-loop drain after
    // isFinished() then runs it.
    void finish(pf::Task callback) {
        success = nullptr;
        failure = nullptr;
        if (callback) onMain(std::move(callback));
        task->markFinished();
    }
};

}  // namespace kvr
