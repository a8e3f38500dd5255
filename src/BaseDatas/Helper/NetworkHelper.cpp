#include "BaseDatas/Helper/NetworkHelper.h"

#include <atomic>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "BaseDatas/ApplicationService/LogService.h"
#include "BaseDatas/Helper/DataConfig.h"
#include "BaseDatas/Helper/NetworkHelperInternal.h"
#include "BaseDatas/Helper/SecurityHelper.h"
#include "BaseDatas/Helper/VNTGlobal.h"
#include "BaseDatas/Model/UserModel.h"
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
#include "RVUtils/NSCategory/NSDictionaryCategory.h"
#include "RVUtils/NSCategory/NSMutableDictionaryCategory.h"

using json = nlohmann::json;

namespace kvr {

namespace {

// The time-out (kTimeout) only ends silence: a server that trickles its answer a byte at a time
// would keep a request open for ever. Every request also has a limit on the whole of it
// (seconds; the settings may change them). A request's is a little above the service's own
// 30 s, so a trickled answer never keeps the user waiting twice that; uploads move more.
constexpr double kRequestDeadline = 40;
constexpr double kUploadDeadline = 300;

double deadlineSetting(const char* key, double fallback) {
    const double seconds = pf::Config::shared().number(key, fallback);
    return seconds > 0 ? seconds : fallback;
}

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

}  // namespace

namespace networkhelper {

double requestDeadline() { return deadlineSetting("network.requestDeadline", kRequestDeadline); }
double uploadDeadline() { return deadlineSetting("network.uploadDeadline", kUploadDeadline); }

// The reply's "msg" as shown to the user: a text (or a number's digits); a structure there
// is no message, and its JSON is never shown.
std::string replyMessageOf(const json& reply) {
    const json* msg = pf::Json::find(reply, "msg");
    if (msg && (msg->is_object() || msg->is_array())) return NetworkText::kUnknownError;
    return NSDictionaryCategory::getNSStringValueWithKey(reply, "msg");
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

std::string failureText(const ResultList& list) {
    if (list.size() >= 2)
        if (auto text = textOf(list[1])) return *text;
    return NetworkText::kReadDataError;
}

// The request view of the signed-in user, taken on the main queue; none signed out.
std::shared_ptr<const SessionUser> sessionUser() { return VNTGlobal::sharedVNTGlobal()->sessionUser(); }

void onMain(pf::Task task) { pf::DispatchQueue::main()->async(std::move(task)); }

// Set while the renewal starts its own requests, so that they never wait for it.
thread_local bool tlsStartingRenewal = false;

}  // namespace networkhelper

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
