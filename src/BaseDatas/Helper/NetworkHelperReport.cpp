#include "BaseDatas/Helper/NetworkHelper.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Json.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

using json = nlohmann::json;

namespace kvr {

namespace {

// A log batch is traced by its size only: its rows are the user's own records.
std::string reportTraceOf(const json& params) {
    if (params.is_object() && (params.contains("logs") || params.contains("reports"))) {
        auto count = [&params](const char* key) {
            auto it = params.find(key);
            return it != params.end() && it->is_array() ? it->size() : std::size_t(0);
        };
        return " logs:" + std::to_string(count("logs")) + " reports:" + std::to_string(count("reports"));
    }
    if (params.is_object() || params.is_array()) return " " + dumpSafely(NetworkHelper::redactedFields(params));
    return "";
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Report server

RequestTaskPtr NetworkHelper::reportForModuleParamsSuccessFailure(const std::string& module, const json& params,
                                                                  ReportSuccessBlock success, FailureBlock failure) {
    std::string url = urlForReportDomainModule(module);
    if (isNetworkKnownUnavailable()) {
        if (failure) onMain([failure] { failure(NetworkText::kNetworkUnavailable); });
        return nullptr;
    }
    auto task = std::make_shared<RequestTask>();
    std::string body;
    try {
        body = params.dump();
    } catch (const std::exception& e) {
        std::string text = e.what();
        if (failure) onMain([failure, text] { failure(text); });
        task->markFinished();
        return task;
    }
    KVR_TRACE("report " + url + reportTraceOf(params));

    auto request = pf::HttpRequest::post(url, std::move(body), "application/json");
    request.timeout = kTimeout;
    request.totalTimeout = requestDeadline();
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto deliverFailure = [task, failure](std::string text) {
        if (!failure) return;
        onMain([task, failure, text = std::move(text)] {
            if (!task->isCancelled()) failure(text);
        });
    };
    auto http = pf::HttpClient::create()->send(
        std::move(request),
        [weak, task, success, deliverFailure, url](const pf::HttpResponse& response) {
            // Finished after the callback is queued, whichever way this returns.
            struct FinishOnExit {
                RequestTaskPtr task;
                ~FinishOnExit() { task->markFinished(); }
            } finishOnExit{task};
            auto self = weak.lock();
            if (!self || task->isCancelled()) return;
            auto failed = failureOf(response, self->isNetworkKnownUnavailable());
            if (failed) {
                KVR_TRACE("report " + url + " failed: " + std::to_string(failed->code) + " " + failed->description);
                // Every push ends in a callback: its caller keeps state until it hears.
                deliverFailure(reactTo(*failed, true).value_or(failed->description));
                return;
            }
            json reply = pf::Json::parse(response.body).value_or(json(json::value_t::discarded));
            if (reply.is_discarded()) {
                deliverFailure(NetworkText::kUnknownError);
                return;
            }
            if (NSDictionaryCategory::getNSStringValueWithKey(reply, "status") == "200") {
                if (success)
                    onMain([task, success, reply] {
                        if (!task->isCancelled()) success(reply);
                    });
                return;
            }
            deliverFailure("");
        },
        pf::DispatchQueue::global());
    task->setCurrent(http);
    return task;
}

}  // namespace kvr
