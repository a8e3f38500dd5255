#include "BaseDatas/Helper/NetworkHelper.h"

#include <atomic>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/SecurityHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/FileUploadModel.h"
#include "BaseDatas/Model/FileUploadParam.h"
#include "BaseDatas/Model/ImageModel.h"
#include "BaseDatas/Model/UserModel.h"
#include "BaseDatas/Module/UserModuleData.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Device.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Reachability.h"
#include "Platform/Foundation/RunLoop.h"
#include "Platform/Foundation/Text.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Image.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"

using json = nlohmann::json;

namespace kvr {

namespace {

constexpr double kTimeout = 30;

// The time-out above only ends silence: a server that trickles its answer a byte at a time
// would keep a request open for ever. Every request also has a limit on the whole of it
// (seconds; the settings may change them).
constexpr double kRequestDeadline = 60;
constexpr double kUploadDeadline = 300;

double deadlineSetting(const char* key, double fallback) {
    const double seconds = pf::Config::shared().number(key, fallback);
    return seconds > 0 ? seconds : fallback;
}
double requestDeadline() { return deadlineSetting("network.requestDeadline", kRequestDeadline); }
double uploadDeadline() { return deadlineSetting("network.uploadDeadline", kUploadDeadline); }

// The reply's "msg" as shown to the user: a text (or a number's digits); a structure there
// is no message, and its JSON is never shown.
std::string replyMessageOf(const json& reply) {
    const json* msg = pf::Json::find(reply, "msg");
    if (msg && (msg->is_object() || msg->is_array())) return NetworkText::kUnknownError;
    return NSDictionaryCategory::getNSStringValueWithKey(reply, "msg");
}

// Long bodies (lists, batches) are cut so that one request stays one readable line.
constexpr std::size_t kTraceLimit = 600;

std::string clipped(const std::string& text) {
    if (text.size() <= kTraceLimit) return text;
    std::size_t cut = kTraceLimit;
    // Never split a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "...(" + std::to_string(text.size()) + " bytes)";
}

// Console trace: the operation, its line, then the (already masked) text.
void trace(const char* function, int line, const std::string& text) {
    std::fprintf(stderr, "%s [行号:%d] %s\n", function, line, clipped(text).c_str());
}

std::atomic<bool> tracesOn{true};

// The text of a request trace is only built while traces are on.
#define KVR_TRACE(text)                                                                  \
    do {                                                                                 \
        if (tracesOn.load(std::memory_order_relaxed)) trace(__func__, __LINE__, (text)); \
    } while (0)

std::mutex& presenterMutex() {
    static std::mutex m;
    return m;
}

NetworkPresenter defaultPresenter() {
    NetworkPresenter p;
    p.showToast = [](const std::string& text) { std::fprintf(stderr, "[toast] %s\n", text.c_str()); };
    // Headless: the alert stays "on screen" until the app plugs in a real one.
    p.showAlert = [](const std::string& message, const std::string&, std::function<void()>) {
        std::fprintf(stderr, "[alert] %s\n", message.c_str());
    };
    p.saveLog = [](std::uint64_t level, std::uint64_t module, const std::string& keyword, const std::string& text) {
        LogService::saveLocalLogWithLevelModuleKeywordText(level, module, keyword, text);
    };
    p.saveSelectedUser = [](const std::shared_ptr<UserModel>&) {};
    p.logoutLocalAccount = [] {
        auto session = VNTGlobal::sharedVNTGlobal();
        session->setUserModel(nullptr);
        session->setUsers({});
    };
    return p;
}

NetworkPresenter& presenterSlot() {
    static NetworkPresenter p = defaultPresenter();
    return p;
}

bool isTruthy(const std::any& value) {
    if (auto p = std::any_cast<bool>(&value)) return *p;
    if (auto p = std::any_cast<int>(&value)) return *p != 0;
    if (auto p = std::any_cast<long>(&value)) return *p != 0;
    if (auto p = std::any_cast<long long>(&value)) return *p != 0;
    if (auto p = std::any_cast<unsigned>(&value)) return *p != 0;
    if (auto p = std::any_cast<unsigned long>(&value)) return *p != 0;
    if (auto p = std::any_cast<unsigned long long>(&value)) return *p != 0;
    if (auto p = std::any_cast<double>(&value)) return *p != 0;
    if (auto p = std::any_cast<json>(&value)) return p->is_boolean() ? p->get<bool>() : false;
    return false;
}

std::optional<std::string> textOf(const std::any& value) {
    if (auto p = std::any_cast<std::string>(&value)) return *p;
    if (auto p = std::any_cast<const char*>(&value)) return *p ? std::optional<std::string>(*p) : std::nullopt;
    return std::nullopt;
}

// What a parse step's list hands to the success callback. A lone flag gives no values.
ResultList successValues(const ResultList& list) {
    std::size_t count = list.size();
    std::size_t n = (count >= 3 && count <= 6) ? count - 1 : (count >= 2 ? 1 : 0);
    return ResultList(list.begin() + 1, list.begin() + 1 + static_cast<std::ptrdiff_t>(n));
}

std::string failureText(const ResultList& list) {
    if (list.size() >= 2)
        if (auto text = textOf(list[1])) return *text;
    return NetworkText::kReadDataError;
}

bool isSensitiveKey(const std::string& key) {
    static const std::set<std::string> keys = {"password",     "oldPassword",  "verifyCode",   "token",
                                               "validToken",   "access_token", "styledData",   "signalingKey",
                                               "channelKey",   "recordingKey", "dynamicKey",   "sign"};
    if (keys.count(key)) return true;
    // Every other password field (new, confirmation) is a password too.
    return key.find("password") != std::string::npos || key.find("Password") != std::string::npos;
}

bool endsWith(const std::string& text, const char* tail) {
    const std::size_t n = std::char_traits<char>::length(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// Phone numbers keep their first three and last four characters.
bool isPhoneKey(const std::string& key) {
    return key == "phone" || key == "mobile" || endsWith(key, "Phone") || endsWith(key, "Mobile");
}

bool acceptedContentType(const std::string& header) {
    if (header.empty()) return true;
    std::string type = header.substr(0, header.find(';'));
    while (!type.empty() && type.back() == ' ') type.pop_back();
    for (auto& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return type == "text/plain" || type == "text/html" || type == "text/txt" || type == "application/json";
}

std::string statusReason(int status) {
    switch (status) {
        case 400: return "bad request";
        case 401: return "unauthorized";
        case 403: return "forbidden";
        case 404: return "not found";
        case 405: return "method not allowed";
        case 407: return "proxy authentication required";
        case 500: return "internal server error";
        case 502: return "bad gateway";
        case 503: return "service unavailable";
        case 504: return "gateway timed out";
        default: return "server error";
    }
}

// Transport failure of a finished response, or none when the body may be read.
std::optional<TransportError> failureOf(const pf::HttpResponse& response, bool knownUnavailable) {
    if (response.ok() && response.isSuccessStatus()) {
        std::string type = response.header("Content-Type");
        if (acceptedContentType(type)) return std::nullopt;
        return TransportError{-1016, "Request failed: unacceptable content-type: " + type};
    }
    return NetworkHelper::transportErrorOf(response.statusCode, static_cast<int>(response.error), response.errorText,
                                           knownUnavailable);
}

std::string dumpSafely(const json& value) {
    try {
        return value.dump();
    } catch (const std::exception&) {
        return "<unprintable>";
    }
}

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

// The request view of the signed-in user, taken on the main queue; none signed out.
std::shared_ptr<const SessionUser> sessionUser() { return VNTGlobal::sharedVNTGlobal()->sessionUser(); }

std::string withToken(std::string url, const SessionUser* who) {
    if (who) url += "?access_token=" + pf::Text::percentEncode(who->accessToken);
    return url;
}

void insertUserInfo(json& params, const SessionUser* who) {
    if (!params.is_object()) params = json::object();
    if (!who) return;
    if (!NSDictionaryCategory::ContainsKey(params, "uid") && who->uid)
        NSMutableDictionaryCategory::setKeyValue(params, "uid", json(*who->uid));
    if (!NSDictionaryCategory::ContainsKey(params, "role"))
        NSMutableDictionaryCategory::setKeyValue(params, "role", json(who->role));
    if (!NSDictionaryCategory::ContainsKey(params, "schoolCode") && who->schoolCode)
        NSMutableDictionaryCategory::setKeyValue(params, "schoolCode", json(*who->schoolCode));
}

void onMain(pf::Task task) { pf::DispatchQueue::main()->async(std::move(task)); }

// Set while the renewal starts its own requests, so that they never wait for it.
thread_local bool tlsStartingRenewal = false;

}  // namespace

// ---------------------------------------------------------------------------------------

void RequestTask::cancel() {
    std::shared_ptr<pf::HttpTask> task;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        cancelled_ = true;
        task = current_;
    }
    if (task) task->cancel();
}

bool RequestTask::isCancelled() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return cancelled_;
}

bool RequestTask::isFinished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void RequestTask::setCurrent(std::shared_ptr<pf::HttpTask> task) {
    bool cancelNow = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        current_ = task;
        cancelNow = cancelled_;
    }
    if (cancelNow && task) task->cancel();
}

void RequestTask::markFinished() {
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
}

// ---------------------------------------------------------------------------------------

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

// ---------------------------------------------------------------------------------------

std::shared_ptr<NetworkHelper> NetworkHelper::sharedNetworkHelper() {
    static std::once_flag flag;
    static std::shared_ptr<NetworkHelper> instance;
    pf::once(flag, [] {
        instance = std::shared_ptr<NetworkHelper>(new NetworkHelper());
        instance->start();
    });
    return instance;
}

NetworkHelper::NetworkHelper() = default;

NetworkHelper::~NetworkHelper() {
    if (reach_) reach_->stopNotifier();
    if (reachObserver_) pf::NotificationCenter::defaultCenter().removeObserver(reachObserver_);
}

void NetworkHelper::start() {
    reach_ = pf::Reachability::reachabilityForInternetConnection();
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    reachObserver_ = pf::NotificationCenter::defaultCenter().addObserver(
        this, pf::kReachabilityChangedNotification, [weak](const pf::Notification& note) {
            auto self = weak.lock();
            if (!self) return;
            auto source = note.objectAs<std::shared_ptr<pf::Reachability>>();
            if (source && source != self->reach_) return;
            self->reachabilityChanged();
        });
    // Probing needs a host to probe; without one the status is only what is set.
    if (!reach_->host().empty()) {
        auto r = reach_;
        pf::runOnMain([r] { r->startNotifier(); });
    }
}

void NetworkHelper::setPresenter(NetworkPresenter presenter) {
    std::lock_guard<std::mutex> lock(presenterMutex());
    NetworkPresenter defaults = defaultPresenter();
    NetworkPresenter& slot = presenterSlot();
    slot.showToast = presenter.showToast ? std::move(presenter.showToast) : defaults.showToast;
    slot.showAlert = presenter.showAlert ? std::move(presenter.showAlert) : defaults.showAlert;
    slot.saveLog = presenter.saveLog ? std::move(presenter.saveLog) : defaults.saveLog;
    slot.saveSelectedUser = presenter.saveSelectedUser ? std::move(presenter.saveSelectedUser) : defaults.saveSelectedUser;
    slot.logoutLocalAccount =
        presenter.logoutLocalAccount ? std::move(presenter.logoutLocalAccount) : defaults.logoutLocalAccount;
}

NetworkPresenter NetworkHelper::presenter() {
    std::lock_guard<std::mutex> lock(presenterMutex());
    return presenterSlot();
}

// ---------------------------------------------------------------------------------------
// Addresses and fields

std::optional<std::string> NetworkHelper::currentToken() const {
    auto who = sessionUser();
    if (!who) return std::nullopt;
    return who->accessToken;
}

std::string NetworkHelper::urlForModule(const std::string& module) const {
    return withToken(DataConfig::GET_BASE_URL() + DataConfig::GET_BASE_PATH() + module, sessionUser().get());
}

std::string NetworkHelper::ipUrlForModule(const std::string& module) const {
    return withToken(DataConfig::GET_BASE_IP_URL() + DataConfig::GET_BASE_PATH() + module, sessionUser().get());
}

std::string NetworkHelper::urlForReportDomainModule(const std::string& module) const {
    return DataConfig::GET_REPORT_BASE_URL() + "rest/" + module;
}

void NetworkHelper::insertUserInfoToDictionary(json& params) const { insertUserInfo(params, sessionUser().get()); }

std::optional<json> NetworkHelper::paramsHandler(json& params, std::string* error) {
    if (!params.is_object()) params = json::object();
    params["system"] = "ios";
    params["model"] = DataConfig::GET_DEVIC_MODEL();
    if (!NSDictionaryCategory::ContainsKey(params, "guid")) params["guid"] = getServerGUID();
    if (!NSDictionaryCategory::ContainsKey(params, "appVersion")) {
        std::string version = pf::Device::appVersion();
        if (!version.empty()) params["appVersion"] = version;
    }
    if (!NSDictionaryCategory::ContainsKey(params, "appChannel")) params["appChannel"] = "appStore";

    std::int64_t style = NSDictionaryCategory::ContainsKey(params, "requestStyle")
                             ? NSDictionaryCategory::getNSIntegerValueWithKey(params, "requestStyle")
                             : 1;
    if (style == 3) {
        auto text = NSDictionaryCategory::toJson(params);
        if (!text) {
            if (error) *error = "The fields cannot be written as JSON.";
            return std::nullopt;
        }
        auto cipher = SecurityHelper::encryptAESData(*text);
        if (!cipher) {
            if (error) *error = "The fields cannot be encrypted.";
            return std::nullopt;
        }
        return json{{"styledData", *cipher}, {"style", "AES"}};
    }
    return json{{"data", params}, {"style", "PLAIN"}};
}

std::string NetworkHelper::getServerGUID() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (serverGuid_.empty()) {
        std::string key = std::string("guid_") + (DataConfig::isProduction() ? "1" : "0");
        serverGuid_ = pf::UserDefaults::standardUserDefaults().stringForKey(key);
    }
    return serverGuid_;
}

// ---------------------------------------------------------------------------------------
// Masking

json NetworkHelper::redactedFields(const json& value, const std::function<bool(const std::string&)>& maskedLikePhone) {
    // A walk with a stack of its own: a reply nested thousands deep must not use up the
    // thread's stack. Each slot is filled once, so the pointers into `out` stay valid.
    json out;
    std::vector<std::pair<const json*, json*>> pending{{&value, &out}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        if (from->is_object()) {
            *to = json::object();
            for (auto it = from->begin(); it != from->end(); ++it) {
                json& slot = (*to)[it.key()];
                if (it->is_null()) continue;
                if (isSensitiveKey(it.key()))
                    slot = "***";
                else if ((isPhoneKey(it.key()) || (maskedLikePhone && maskedLikePhone(it.key()))) &&
                         (it->is_string() || it->is_number()))
                    slot = LogService::maskPhoneNumber(it->is_string() ? it->get<std::string>() : it->dump());
                else
                    pending.emplace_back(&*it, &slot);
            }
        } else if (from->is_array()) {
            *to = json::array();
            to->get_ref<json::array_t&>().resize(from->size());
            for (std::size_t i = 0; i < from->size(); ++i) pending.emplace_back(&(*from)[i], &(*to)[i]);
        } else {
            *to = *from;
        }
    }
    return out;
}

namespace {

// The trace of a reply already read through the one bounded parser (none: not JSON).
std::string replyTraceOfParsed(const std::optional<json>& reply, std::size_t bodySize, bool signIn) {
    if (!reply) return "<not JSON, " + std::to_string(bodySize) + " bytes>";
    // Sign-in replies carry tokens in their data: only their code is traced.
    if (signIn && reply->is_object()) return "rtnCode " + NSDictionaryCategory::getNSStringValueWithKey(*reply, "rtnCode");
    return dumpSafely(NetworkHelper::redactedFields(*reply));
}

}  // namespace

std::string NetworkHelper::replyTraceOf(const std::string& body, bool signIn) {
    return replyTraceOfParsed(pf::Json::parse(body), body.size(), signIn);
}

void NetworkHelper::setTracesEnabled(bool on) { tracesOn.store(on); }

bool NetworkHelper::tracesEnabled() { return tracesOn.load(); }

std::string NetworkHelper::redactedUrl(const std::string& url) {
    std::string out = url;
    for (const char* key : {"access_token=", "token=", "validToken=", "sign="}) {
        std::size_t pos = 0;
        std::string k(key);
        while ((pos = out.find(k, pos)) != std::string::npos) {
            bool atStart = pos == 0 || out[pos - 1] == '?' || out[pos - 1] == '&';
            std::size_t start = pos + k.size();
            if (!atStart) {
                pos = start;
                continue;
            }
            std::size_t end = out.find_first_of("&#", start);
            if (end == std::string::npos) end = out.size();
            out.replace(start, end - start, "***");
            pos = start + 3;
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Requests

RequestTaskPtr NetworkHelper::requestForModuleParamsHandleSuccessFailure(const std::string& module,
                                                                         const json& params, HandleBlock handle,
                                                                         SuccessBlock success, FailureBlock failure) {
    return sharedNetworkHelper()->requestForModuleDomainOrIpParamsHandleSuccessFailure(
        module, 0, params, std::move(handle), std::move(success), std::move(failure));
}

RequestTaskPtr NetworkHelper::requestForModule(const std::string& module, const json& params, HandleBlock handle,
                                               SuccessBlock success, FailureBlock failure) {
    return requestForModuleDomainOrIpParamsHandleSuccessFailure(module, 0, params, std::move(handle),
                                                                std::move(success), std::move(failure));
}

RequestTaskPtr NetworkHelper::requestForModuleDomainOrIpParamsHandleSuccessFailure(const std::string& module,
                                                                                   std::int64_t, const json& params,
                                                                                   HandleBlock handle,
                                                                                   SuccessBlock success,
                                                                                   FailureBlock failure) {
    auto call = std::make_shared<Call>();
    call->module = module;
    call->params = params.is_object() ? params : json::object();
    call->handle = std::move(handle);
    call->success = std::move(success);
    call->failure = std::move(failure);
    call->neverWaits = tlsStartingRenewal || NSDictionaryCategory::getNSIntegerValueWithKey(call->params, "requestStyle") == 3;
    send(call);
    return call->task;
}

void NetworkHelper::send(const std::shared_ptr<Call>& call) {
    if (call->task->isCancelled()) {
        call->deliverNothing();
        return;
    }
    // One view of the user for the whole request: address, fields and renewal check.
    auto who = sessionUser();
    call->tokenSent = who ? who->accessToken : "";
    call->generation = who ? who->generation : VNTGlobal::sharedVNTGlobal()->generation();
    call->url = withToken(DataConfig::GET_BASE_URL() + DataConfig::GET_BASE_PATH() + call->module, who.get());
    json fields = call->params;
    insertUserInfo(fields, who.get());
    std::string error;
    auto envelope = paramsHandler(fields, &error);
    std::string body;
    if (envelope) {
        try {
            body = envelope->dump();
        } catch (const std::exception& e) {
            error = e.what();
            envelope.reset();
        }
    }
    if (!envelope) {
        KVR_TRACE("request " + redactedUrl(call->url) + " not sent: " + error);
        call->deliverFailure(error);
        return;
    }
    call->envelope = std::move(*envelope);
    KVR_TRACE("request " + redactedUrl(call->url) + " " + dumpSafely(redactedFields(call->envelope)));

    auto request = pf::HttpRequest::post(call->url, std::move(body), "application/json");
    request.timeout = kTimeout;
    request.totalTimeout = requestDeadline();
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    // The reply is read where it arrives; only the callback goes on to the main queue.
    auto task = pf::HttpClient::create()->sendCompletingOnTransferThread(
        std::move(request), [weak, call](const pf::HttpResponse& response) {
            auto self = weak.lock();
            if (!self) return;
            auto failed = failureOf(response, self->isNetworkKnownUnavailable());
            if (failed)
                self->onTransportError(call, *failed);
            else
                self->onReply(call, response.body);
        });
    call->task->setCurrent(task);
}

namespace {

// The reply stage of a reply already read (none: the body was not JSON).
NetworkHelper::ReplyOutcome outcomeOfReply(const std::optional<json>& parsed, const HandleBlock& handle) {
    using ReplyOutcome = NetworkHelper::ReplyOutcome;
    ReplyOutcome outcome;
    if (!parsed || !parsed->is_object()) {
        outcome.kind = ReplyOutcome::Failure;
        outcome.message = NetworkText::kUnknownError;
        return outcome;
    }
    const json& reply = *parsed;
    outcome.code = NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode");
    std::string msg = replyMessageOf(reply);
    if (outcome.code == kCodeSuccess) {
        auto found = reply.find("bizData");
        json bizData = found != reply.end() ? *found : json();
        if (!handle) {
            outcome.kind = ReplyOutcome::Success;
            return outcome;
        }
        ResultList list;
        try {
            list = handle(bizData);
        } catch (const std::exception& e) {
            trace("parseReply", __LINE__, std::string("parse step raised: ") + e.what());
            outcome.kind = ReplyOutcome::Failure;
            outcome.message = NetworkText::kReadDataError;
            return outcome;
        } catch (...) {
            trace("parseReply", __LINE__, "parse step raised");
            outcome.kind = ReplyOutcome::Failure;
            outcome.message = NetworkText::kReadDataError;
            return outcome;
        }
        if (!list.empty() && isTruthy(list[0])) {
            outcome.kind = ReplyOutcome::Success;
            outcome.results = successValues(list);
        } else {
            outcome.kind = ReplyOutcome::Failure;
            outcome.message = failureText(list);
        }
        return outcome;
    }
    if (outcome.code == kCodeTokenExpired) {
        outcome.kind = ReplyOutcome::TokenExpired;
        outcome.message = msg;
        return outcome;
    }
    outcome.kind = ReplyOutcome::Failure;
    outcome.message = msg;
    return outcome;
}

}  // namespace

NetworkHelper::ReplyOutcome NetworkHelper::parseReply(const std::string& body, const HandleBlock& handle) {
    return outcomeOfReply(pf::Json::parse(body), handle);
}

void NetworkHelper::onReply(const std::shared_ptr<Call>& call, const std::string& body) {
    if (call->task->isCancelled()) {
        call->deliverNothing();
        return;
    }
    // Parsed once: the trace shows the same reading the outcome comes from.
    const std::optional<json> reply = pf::Json::parse(body);
    bool signIn = NSDictionaryCategory::getNSIntegerValueWithKey(call->params, "requestStyle") == 3;
    KVR_TRACE("reply " + redactedUrl(call->url) + " " + replyTraceOfParsed(reply, body.size(), signIn));

    ReplyOutcome outcome = outcomeOfReply(reply, call->handle);
    switch (outcome.kind) {
        case ReplyOutcome::Success: call->deliverSuccess(std::move(outcome.results)); return;
        case ReplyOutcome::TokenExpired: {
            if (call->neverWaits || call->resent) {
                handleSessionExpireResponStateMsg(outcome.code, outcome.message);
                call->deliverFailure("");
                return;
            }
            waitForRenewal(call);
            return;
        }
        case ReplyOutcome::Failure:
        case ReplyOutcome::Nothing:
            if (outcome.code == kCodeSessionVerifyFail) {
                std::string text = outcome.code + ":" + outcome.message + "\n " +
                                   dumpSafely(redactedFields(call->envelope)) + " ,module:[" + call->module + "]";
                presenter().saveLog(1, 9, "CodeSessionVerifyFail", text);
            }
            call->deliverFailure(outcome.message);
            return;
    }
}

// ---------------------------------------------------------------------------------------
// Transport failures

std::string NetworkHelper::handleErrorResponse(const std::string& description) {
    if (description.find("The network connection was lost") != std::string::npos) return NetworkText::kConnectionLost;
    if (description.find("The request timed out") != std::string::npos) return NetworkText::kTimedOut;
    return description;
}

TransportError NetworkHelper::transportErrorOf(int statusCode, int errorKind, const std::string& errorText,
                                               bool networkKnownUnavailable) {
    switch (static_cast<pf::HttpErrorKind>(errorKind)) {
        case pf::HttpErrorKind::None:
            if (statusCode == 401 || statusCode == 407)
                return {-1013, "Request failed: " + statusReason(statusCode) + " (" + std::to_string(statusCode) + ")"};
            return {-1011, "Request failed: " + statusReason(statusCode) + " (" + std::to_string(statusCode) + ")"};
        case pf::HttpErrorKind::Cancelled: return {-999, "cancelled"};
        case pf::HttpErrorKind::Timeout: return {-1001, "The request timed out."};
        case pf::HttpErrorKind::CannotConnect:
            if (networkKnownUnavailable) return {-1009, "The Internet connection appears to be offline."};
            if (errorText.find("resolve") != std::string::npos)
                return {-1003, "A server with the specified hostname could not be found."};
            return {-1004, "Could not connect to the server."};
        case pf::HttpErrorKind::TlsFailure:
            return {-1200, "An SSL error has occurred and a secure connection to the server cannot be made."};
        case pf::HttpErrorKind::Other:
        default: break;
    }
    for (const char* lost : {"Empty reply", "Recv failure", "Send failure", "receiving data", "sending data",
                             "Connection reset", "Connection died", "transfer closed"})
        if (errorText.find(lost) != std::string::npos) return {-1005, "The network connection was lost."};
    return {-1, errorText.empty() ? std::string("An unknown error occurred.") : errorText};
}

NetworkHelper::TransportReaction NetworkHelper::transportReactionOf(const TransportError& error, bool reportServer) {
    TransportReaction reaction;
    if (error.code == -999) return reaction;
    if (error.code == -1009 && !reportServer) {
        reaction.toast = NetworkText::kConnectFailed;
        reaction.failure = "";
        return reaction;
    }
    if (error.code == -1012 || error.code == -1013) {
        reaction.toast = NetworkText::kNetworkError;
        reaction.logRow = !reportServer;
        // A log push must still hear that it ended, or its uploader waits for ever.
        reaction.failure = reportServer ? std::string(NetworkText::kNetworkError) : std::string();
        return reaction;
    }
    std::string text = handleErrorResponse(error.description);
    if (text != error.description) reaction.toast = text;
    reaction.failure = std::move(text);
    return reaction;
}

namespace {

// Shows the toast and writes the log row of a transport failure; the failure text to
// deliver, if any.
std::optional<std::string> reactTo(const TransportError& error, bool reportServer) {
    auto reaction = NetworkHelper::transportReactionOf(error, reportServer);
    if (reaction.toast || reaction.logRow)
        onMain([reaction, error] {
            auto presenter = NetworkHelper::presenter();
            if (reaction.logRow) presenter.saveLog(4, 9, std::to_string(error.code), error.description);
            if (reaction.toast) presenter.showToast(*reaction.toast);
        });
    return reaction.failure;
}

}  // namespace

void NetworkHelper::onTransportError(const std::shared_ptr<Call>& call, const TransportError& error) {
    KVR_TRACE("request " + redactedUrl(call->url) + " failed: " + std::to_string(error.code) + " " +
              error.description);
    if (call->task->isCancelled()) {
        call->deliverNothing();
        return;
    }
    if (auto text = reactTo(error, false))
        call->deliverFailure(std::move(*text));
    else
        call->deliverNothing();
}

// ---------------------------------------------------------------------------------------
// Token renewal

void NetworkHelper::waitForRenewal(const std::shared_ptr<Call>& call) {
    enum { Fail, Resend, Wait, Start } step = Wait;
    std::shared_ptr<const SessionUser> who;
    {
        // The session, its token and the renewal state are read in one step: a refusal
        // or a renewal that ends in between must not start a second one.
        std::lock_guard<std::mutex> lock(renewalMutex_);
        who = sessionUser();
        if (!who || who->generation != call->generation || who->generation == refusedGeneration_) {
            step = Fail;
        } else if (!isAutoLogin_.load() && who->accessToken != call->tokenSent) {
            // Renewed since this request left: send it again with the new token.
            step = Resend;
        } else {
            waitingForRenewal_.push_back(call);
            if (!isAutoLogin_.exchange(true)) {
                renewalGeneration_ = who->generation;
                step = Start;
            }
        }
    }
    switch (step) {
        case Fail: call->deliverFailure(""); return;
        case Resend:
            call->resent = true;
            send(call);
            return;
        case Start: startRenewal(*who); return;
        case Wait: return;
    }
}

void NetworkHelper::handleSessionExpireResponStateMsg(const std::string& code, const std::string&) {
    if (code != kCodeTokenExpired) return;
    std::shared_ptr<const SessionUser> who;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        who = sessionUser();
        if (!who || who->generation == refusedGeneration_) return;
        if (isAutoLogin_.exchange(true)) return;
        renewalGeneration_ = who->generation;
    }
    startRenewal(*who);
}

void NetworkHelper::startRenewal(const SessionUser& who) {
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    const std::uint64_t generation = who.generation;
    const std::string whoText = " uid:" + who.uid.value_or("") + " role:" + std::to_string(who.role);
    bool outer = tlsStartingRenewal;
    tlsStartingRenewal = true;
    UserModuleData::sharedUserModuleData()->requestLoginWithUidPasswordRoleWillRequestInfoStartSuccessFailure(
        who.uid.value_or(""), who.validToken, static_cast<std::int64_t>(who.role), false,
        [weak] {
            if (auto self = weak.lock()) self->setIsAutoLogin(true);
        },
        [weak, generation](const std::string& token) {
            if (auto self = weak.lock()) self->renewalSucceeded(generation, token);
        },
        [weak, generation, whoText](const std::string& message) {
            if (auto self = weak.lock()) self->renewalFailed(generation, whoText, message);
        });
    tlsStartingRenewal = outer;
}

void NetworkHelper::renewalSucceeded(std::uint64_t generation, const std::string& token) {
    std::vector<std::shared_ptr<Call>> waiting;
    std::shared_ptr<UserModel> user;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        isAutoLogin_.store(false);
        waiting.swap(waitingForRenewal_);
        // A sign-out or a switch of user since the renewal started makes it void.
        auto session = VNTGlobal::sharedVNTGlobal();
        user = session->userModelOfGeneration(generation);
        if (user) {
            user->setAccess_token(token);
            session->userModelChanged();
        }
    }
    if (!user) {
        settleVoidRenewal(waiting);
        return;
    }
    presenter().saveSelectedUser(user);
    pf::NotificationCenter::defaultCenter().postNotificationName(kRenewalTokenSucNotification);
    for (auto& call : waiting) {
        call->resent = true;
        send(call);
    }
}

void NetworkHelper::renewalFailed(std::uint64_t generation, const std::string& who, const std::string& message) {
    std::vector<std::shared_ptr<Call>> waiting;
    bool current = false;
    {
        std::lock_guard<std::mutex> lock(renewalMutex_);
        waiting.swap(waitingForRenewal_);
        // The refused session ends before the flag is released, so no request of it
        // can start another renewal.
        refusedGeneration_ = generation;
        auto session = VNTGlobal::sharedVNTGlobal();
        current = session->userModelOfGeneration(generation) != nullptr;
        if (current) session->setUserModel(nullptr);
        isAutoLogin_.store(false);
    }
    presenter().saveLog(1, 9, "token续约失败", message + who);
    if (!current) {
        settleVoidRenewal(waiting);
        return;
    }
    showLoginAlertView(message == "账号/密码错误" ? NetworkText::kWrongPasswordAlert : NetworkText::kExpiredAlert);
    for (auto& call : waiting) call->deliverFailure("");
}

void NetworkHelper::settleVoidRenewal(const std::vector<std::shared_ptr<Call>>& waiting) {
    // Requests of the session now signed in met their own expiry: they get a renewal of
    // their own; those of an ended session fail.
    const std::uint64_t now = VNTGlobal::sharedVNTGlobal()->generation();
    for (auto& call : waiting) {
        if (call->generation == now)
            waitForRenewal(call);
        else
            call->deliverFailure("");
    }
}

void NetworkHelper::showLoginAlertView(const std::string& message) {
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto show = [weak, message] {
        auto self = weak.lock();
        if (!self) return;
        VNTGlobal::sharedVNTGlobal()->setUserModel(nullptr);
        std::string shown;
        {
            std::lock_guard<std::mutex> lock(self->mutex_);
            if (!self->timeoutAlert_) self->timeoutAlert_ = TimeoutAlert{message, false};
            if (self->timeoutAlert_->visible) return;
            self->timeoutAlert_->visible = true;
            shown = self->timeoutAlert_->message;
        }
        presenter().showAlert(shown, NetworkText::kAlertButton, [weak] {
            auto helper = weak.lock();
            if (!helper) return;
            {
                std::lock_guard<std::mutex> lock(helper->mutex_);
                if (helper->timeoutAlert_) helper->timeoutAlert_->visible = false;
            }
            presenter().logoutLocalAccount();
        });
    };
    if (pf::RunLoop::isMainThread())
        show();
    else
        onMain(show);
}

std::optional<NetworkHelper::TimeoutAlert> NetworkHelper::timeoutAlert() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeoutAlert_;
}

void NetworkHelper::setTimeoutAlert(std::optional<TimeoutAlert> alert) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeoutAlert_ = std::move(alert);
}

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

// ---------------------------------------------------------------------------------------
// Uploads

std::vector<std::uint8_t> NetworkHelper::compressImage(const std::shared_ptr<ui::Image>& image, int* encodings) {
    int count = 0;
    int tenths = 9;
    std::vector<std::uint8_t> data;
    if (image) {
        data = image->jpegData(tenths / 10.0);
        ++count;
        while (data.size() > 1000000 && tenths > 1) {
            --tenths;
            data = image->jpegData(tenths / 10.0);
            ++count;
        }
    }
    if (encodings) *encodings = count;
    return data;
}

namespace {

std::string fieldText(const json& value) {
    if (value.is_string()) return value.get<std::string>();
    return dumpSafely(value);
}

std::vector<pf::HttpFormPart> formFields(const json& fields) {
    std::vector<pf::HttpFormPart> parts;
    if (!fields.is_object()) return parts;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (it->is_null()) continue;
        parts.push_back(pf::HttpFormPart::field(it.key(), fieldText(*it)));
    }
    return parts;
}

json fileServerFields(const std::string& uid, bool randomName) {
    return json{{"userId", uid}, {"dirId", 0}, {"productCode", "kvr"}, {"bizSystem", "kvr"},
                {"isRandomName", randomName ? 1 : 0}};
}

}  // namespace

std::optional<std::string> NetworkHelper::postImageSync(const std::string& url, const json& fields,
                                                        const std::shared_ptr<ui::Image>& image) {
    if (isNetworkKnownUnavailable()) {
        onMain([] { presenter().showToast(NetworkText::kNetworkUnavailable); });
        return std::nullopt;
    }
    auto jpeg = compressImage(image);
    auto parts = formFields(fields);
    parts.push_back(pf::HttpFormPart::fileData("file", std::string(jpeg.begin(), jpeg.end()), "image.jpg",
                                               "image/jpeg"));
    auto request = pf::HttpRequest::multipart(url, std::move(parts));
    request.timeout = kTimeout;
    request.totalTimeout = uploadDeadline();

    // Performed on this (background) thread: waiting for a completion posted to the
    // shared pool could starve it when every worker is itself uploading.
    pf::HttpResponse result = pf::HttpClient::create()->sendSync(request);
    if (auto failed = failureOf(result, isNetworkKnownUnavailable())) {
        KVR_TRACE("upload " + redactedUrl(url) + " failed: " + std::to_string(failed->code) + " " +
                  failed->description);
        return std::nullopt;
    }
    return result.body;
}

std::shared_ptr<ImageModel> NetworkHelper::requestForUploadImageSyncParams(const std::shared_ptr<ui::Image>& image,
                                                                           json* params) {
    return sharedNetworkHelper()->uploadImageSync(image, params);
}

std::shared_ptr<ImageModel> NetworkHelper::uploadImageSync(const std::shared_ptr<ui::Image>& image, json* params) {
    json local = json::object();
    json& fields = params ? *params : local;
    insertUserInfoToDictionary(fields);
    auto body = postImageSync(urlForModule(DataConfig::GET_UPLOAD_IMAGE_PATH()), fields, image);
    if (!body) return nullptr;
    json reply = pf::Json::parse(*body).value_or(json(json::value_t::discarded));
    if (reply.is_discarded() || !reply.is_object()) return nullptr;
    if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) return nullptr;
    if (!NSDictionaryCategory::ContainsKey(reply, "bizData")) return nullptr;
    const json& bizData = reply["bizData"];
    auto model = ImageModel::create();
    model->setOriginal(NSDictionaryCategory::getNSStringValueWithKey(bizData, "originalUrl"));
    model->setThumb(NSDictionaryCategory::getNSStringValueWithKey(bizData, "thumbUrl"));
    return model;
}

std::shared_ptr<ImageModel> NetworkHelper::requestUploadImageToVivoSync(const std::shared_ptr<ui::Image>& image) {
    return sharedNetworkHelper()->uploadImageToVivoSync(image);
}

std::shared_ptr<ImageModel> NetworkHelper::uploadImageToVivoSync(const std::shared_ptr<ui::Image>& image) {
    // The file server files everything under the signed-in user.
    auto who = sessionUser();
    if (!who) return nullptr;
    auto body = postImageSync(DataConfig::GET_BASE_VIVO_URL() + DataConfig::GET_VIVO_UPLOAD_FILE_PATH(),
                              fileServerFields(who->uid.value_or(""), true), image);
    if (!body) return nullptr;
    json reply = pf::Json::parse(*body).value_or(json(json::value_t::discarded));
    if (reply.is_discarded() || !reply.is_object()) return nullptr;
    if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) return nullptr;
    auto biz = reply.find("bizData");
    if (biz == reply.end() || !biz->is_object() || !biz->contains("file")) return nullptr;
    auto record = BaseModel::modelWithJson<FileUploadModel>((*biz)["file"]);
    if (!record) return nullptr;
    auto model = ImageModel::create();
    model->setOriginal(record->fileUrl());
    model->setThumb(record->fileUrl());
    return model;
}

RequestTaskPtr NetworkHelper::requestUploadFileHandleProgressSuccessFailure(
    const std::shared_ptr<FileUploadParam>& param, HandleBlock handle, ProgressBlock progress, SuccessBlock success,
    FailureBlock failure) {
    return sharedNetworkHelper()->requestUploadFile(param, std::move(handle), std::move(progress),
                                                    std::move(success), std::move(failure));
}

RequestTaskPtr NetworkHelper::requestUploadFile(const std::shared_ptr<FileUploadParam>& param, HandleBlock handle,
                                                ProgressBlock progress, SuccessBlock success, FailureBlock failure) {
    if (isNetworkKnownUnavailable()) {
        onMain([] { presenter().showToast(NetworkText::kNetworkUnavailable); });
        return nullptr;
    }
    auto call = std::make_shared<Call>();
    call->handle = std::move(handle);
    call->success = std::move(success);
    call->failure = std::move(failure);
    auto who = sessionUser();
    if (!who || !param) {
        // Nothing to file the upload under: fail without sending.
        call->deliverFailure(!who ? "用户未登录" : NetworkText::kReadDataError);
        return nullptr;
    }
    call->url = DataConfig::GET_BASE_VIVO_URL() + DataConfig::GET_VIVO_UPLOAD_FILE_PATH();
    auto parts = formFields(fileServerFields(who->uid.value_or(""), param->isRandomName()));
    parts.push_back(pf::HttpFormPart::fileData("file", param->data(), param->fileName(),
                                               FileUploadParam::getFileMineTypeString(param->mineType())));
    auto request = pf::HttpRequest::multipart(call->url, std::move(parts));
    request.timeout = kTimeout;
    request.totalTimeout = uploadDeadline();
    KVR_TRACE("upload " + call->url + " " + param->fileName());

    pf::HttpClient::Progress onProgress;
    if (progress) {
        auto task = call->task;
        onProgress = [progress, task](std::int64_t sent, std::int64_t total) {
            onMain([progress, task, sent, total] {
                if (!task->isCancelled()) progress(sent, total);
            });
        };
    }
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto http = pf::HttpClient::create()->send(
        std::move(request),
        [weak, call](const pf::HttpResponse& response) {
            auto self = weak.lock();
            if (!self) return;
            if (call->task->isCancelled()) {
                call->deliverNothing();
                return;
            }
            if (auto failed = failureOf(response, self->isNetworkKnownUnavailable())) {
                if (failed->code == -999) {
                    call->deliverNothing();
                    return;
                }
                call->deliverFailure(failed->description);
                return;
            }
            json reply = pf::Json::parse(response.body).value_or(json(json::value_t::discarded));
            if (reply.is_discarded() || !reply.is_object()) {
                call->deliverFailure(NetworkText::kUnknownError);
                return;
            }
            if (NSDictionaryCategory::getNSStringValueWithKey(reply, "rtnCode") != kCodeSuccess) {
                call->deliverFailure(replyMessageOf(reply));
                return;
            }
            auto biz = reply.find("bizData");
            json bizData = biz != reply.end() ? *biz : json();
            ResultList list;
            try {
                list = call->handle ? call->handle(bizData) : ResultList{true};
            } catch (...) {
                call->deliverFailure(NetworkText::kReadDataError);
                return;
            }
            if (!list.empty() && isTruthy(list[0])) {
                ResultList values;
                if (list.size() == 3)
                    values = {list[1], list[2]};
                else if (list.size() >= 2)
                    values = {list[1]};
                call->deliverSuccess(std::move(values));
                return;
            }
            call->deliverFailure(failureText(list));
        },
        pf::DispatchQueue::global(), onProgress);
    call->task->setCurrent(http);
    return call->task;
}

// ---------------------------------------------------------------------------------------
// Reachability

void NetworkHelper::reachabilityChanged() {
    if (!reach_) return;
    auto status = static_cast<std::int64_t>(reach_->currentReachabilityStatus());
    currentReachabilityStatus_.store(status);
    std::weak_ptr<NetworkHelper> weak = weak_from_this();
    auto apply = [weak, status] {
        auto self = weak.lock();
        if (!self) return;
        if (status == 0 && self->oldReachStatus_.load() != 0) presenter().showToast(NetworkText::kNetworkDisconnected);
        self->readyToCheckReach_.store(true);
        self->oldReachStatus_.store(status);
        self->isNetworkAvailable_.store(self->reach_ && self->reach_->isReachable());
    };
    if (pf::RunLoop::isMainThread())
        apply();
    else
        onMain(apply);
}

bool NetworkHelper::isNetworkAvailable() const {
    return readyToCheckReach_.load() && reach_ && reach_->isReachable();
}

bool NetworkHelper::isNetworkWifi() const { return reach_ && reach_->isReachableViaWiFi(); }

bool NetworkHelper::isNetworkKnownUnavailable() const {
    return readyToCheckReach_.load() && reach_ && !reach_->isReachable();
}

// ---------------------------------------------------------------------------------------
// Small helpers nothing calls

std::string NetworkHelper::removeUnescapedCharacter(const std::string& text) {
    std::u16string units = pf::Text::toUTF16(text);
    std::u16string out;
    out.reserve(units.size());
    bool removed = false;
    for (char16_t c : units) {
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F)) {
            removed = true;
            continue;
        }
        out.push_back(c);
    }
    return removed ? pf::Text::fromUTF16(out) : text;
}

std::optional<std::string> NetworkHelper::uncompressZippedData(const std::string& data) {
    if (data.empty()) return data;
    auto out = pf::Gzip::decompress(data.data(), data.size());
    if (!out) return std::nullopt;
    return std::string(out->begin(), out->end());
}

}  // namespace kvr
