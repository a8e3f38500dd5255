/*
 * Runs an HTTP server that plays the app's backend, its report and file servers and its web pages
 * from one local database and data folder. start() prepares the folder, store and context,
 * registers the routes, listens, seeds the sample rows and starts a second server for large files.
 * API, report and upload requests pass through handleApp or handleRaw, which first apply an
 * injected fault, then run the endpoint's handler and log the outcome; picture, page and video
 * routes answer directly. Handlers run beside the control methods, so Impl's mutex guards the
 * state they share. It is not recursive and must not be held while calling a method that takes it.
 */
#include "SandboxServer.h"

#include "ObjectStorage.h"
#include "SamplePictures.h"
#include "SampleReplay.h"
#include "SampleVideos.h"
#include "SandboxWebPages.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Base64.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/Crypto.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/Url.h"
#include "LargeFileService.h"
#include "SandboxEndpoints.h"
#include "SandboxStore.h"

namespace kvr::sandbox {

using nlohmann::json;

namespace {

constexpr const char* kApiPath = "/v1.0.3/rest/";
// Beyond this count the oldest entries are dropped, so a long run does not grow without bound.
constexpr std::size_t kMaxLogEntries = 10000;
constexpr const char* kJsonType = "application/json;charset=UTF-8";

// The first 16 bytes of the setting, zero-filled: the client's key rule.
pf::Crypto::Bytes keyBytes(const std::string& text) {
    // Text shorter than 16 bytes is padded with zeros and longer text is cut: "abc" gives 61 62 63
    // followed by 13 zero bytes.
    pf::Crypto::Bytes key(16, 0);
    for (std::size_t i = 0; i < text.size() && i < 16; ++i) key[i] = static_cast<std::uint8_t>(text[i]);
    return key;
}

// Text never stops a reply or its log entry: bytes that are not UTF-8 become U+FFFD.
std::string logText(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

// Compares whole path segments from the end. The key "user/login" becomes "/user/login", which
// matches "/v1.0.3/rest/user/login" but not "/v1.0.3/rest/superuser/login". The key "*" matches
// any path.
bool pathMatches(const std::string& requestPath, const std::string& key) {
    if (key == "*") return true;
    std::string tail = key.empty() || key.front() != '/' ? "/" + key : key;
    // The length test must come first: without it the subtraction would wrap around for a path
    // shorter than the key.
    return requestPath.size() >= tail.size() &&
           requestPath.compare(requestPath.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// The log keeps the fields as JSON text, so each lookup parses them again. Text that does not
// parse counts as having no fields.
bool RequestRecord::hasField(const std::string& key) const {
    return kvr::sandbox::hasField(parseJson(fieldsJson).value_or(json()), key);
}

std::string RequestRecord::field(const std::string& key) const {
    return textField(parseJson(fieldsJson).value_or(json()), key);
}

// The state behind the public class. Config, store, context and storage are set up by start()
// before the server listens; what changes while requests run is either atomic or guarded by the
// mutex.
struct SandboxServer::Impl {
    SandboxOptions options;
    pf::Config config;
    SandboxStore store;
    std::unique_ptr<SandboxContext> ctx;
    std::shared_ptr<pf::HttpServer> http;
    // The file server's resumable large-file service, on a port of its own.
    std::shared_ptr<LargeFileService> largeFiles;
    std::unique_ptr<ObjectStorage> storage;
    EndpointTable endpoints = allEndpoints();

    mutable std::mutex mutex;  // faults, log, lifetime, stopping
    // Wakes handlers sleeping in applyFault when stop() sets stopping.
    std::condition_variable wake;
    bool stopping = false;
    double lifetime = 7200;
    // Guarded by the mutex too; the context reads it through a callback.
    std::string filesPublicBase;
    // Searched from the front, so the order in which faults were set decides which one applies.
    std::vector<std::pair<std::string, Fault>> faults;
    std::deque<RequestRecord> log;
    // Guarded by the mutex as well, since requests to one endpoint may run at the same time.
    std::map<std::string, std::uint64_t> replyTurns;  // per endpoint, in the varied form
    std::atomic<int> inFlight{0};
    SampleVideoCounter videoCounter;

    // The shape of the next reply of `endpoint`: in the varied form its replies alternate.
    ReplyShape nextShape(const std::string& endpoint) {
        // Outside the varied form the default shape is returned and no turn is counted.
        ReplyShape shape;
        if (options.replyForm != ReplyForm::Varied) return shape;
        std::uint64_t turn = 0;
        {
            std::lock_guard<std::mutex> lock(mutex);
            turn = replyTurns[endpoint]++;
        }
        shape.varied = true;
        // The first reply of an endpoint has turn 0 and the flag off, the second has turn 1 and
        // the flag on, and so on. Counting per endpoint keeps the alternation predictable whatever
        // else is called in between.
        shape.nullForUnset = turn % 2 == 1;
        return shape;
    }

    // Counts a request for as long as its handler runs.
    struct InFlight {
        std::atomic<int>& count;
        explicit InFlight(std::atomic<int>& c) : count(c) { ++count; }
        ~InFlight() { --count; }
    };

    void record(RequestRecord entry) {
        std::lock_guard<std::mutex> lock(mutex);
        log.push_back(std::move(entry));
        while (log.size() > kMaxLogEntries) log.pop_front();
    }

    // Picks the first fault whose key matches and uses up one of its turns. With a count of 2 it
    // applies to two requests and is then removed; a negative count is never used up.
    std::optional<Fault> takeFault(const std::string& requestPath) {
        std::lock_guard<std::mutex> lock(mutex);
        for (auto it = faults.begin(); it != faults.end(); ++it) {
            if (!pathMatches(requestPath, it->first)) continue;
            // Copied before the count changes, because erasing the entry invalidates the iterator.
            Fault fault = it->second;
            if (it->second.count > 0 && --it->second.count == 0) faults.erase(it);
            return fault;
        }
        return std::nullopt;
    }

    // Waits out a delay and answers for a fault that replaces the reply; true then.
    bool applyFault(const std::string& requestPath, pf::HttpServerResponse& res, RequestRecord& entry) {
        // The lock taken inside takeFault is released by now, so the wait below can take the same
        // mutex again.
        auto fault = takeFault(requestPath);
        if (!fault) return false;
        if (fault->delaySeconds > 0) {
            std::unique_lock<std::mutex> lock(mutex);
            // The predicate guards against spurious wake-ups and ends the wait early on shutdown.
            // The mutex is released while waiting, so other requests go on.
            wake.wait_for(lock, std::chrono::duration<double>(fault->delaySeconds), [this] { return stopping; });
        }
        if (fault->cutConnection) {
            // Promise a chunked body and close without sending it: the client sees the
            // connection end in the middle of the reply.
            res.headers.set("Transfer-Encoding", "chunked");
            res.headers.set("Connection", "close");
            res.setBody("", kJsonType);
            // A status of 0 marks in the log that no complete reply was sent.
            entry.httpStatus = 0;
        } else if (fault->httpStatus > 0) {
            res.status = fault->httpStatus;
            res.setBody("Internal Server Error", "text/plain");
            entry.httpStatus = fault->httpStatus;
        } else if (fault->malformedJson) {
            // The JSON breaks off inside an array while the HTTP status stays untouched, so the
            // client's parser has to notice the damage.
            res.setBody(R"({"rtnCode": "0000000", "msg": "", "bizData": {"items": [)", kJsonType);
        } else {
            // A fault with only a delay ends here: the request is then handled and logged as
            // usual, just later.
            return false;
        }
        record(entry);
        return true;
    }

    // Fields of a PLAIN or AES envelope; null when the envelope does not read.
    json openEnvelope(const std::string& body, std::string* style) {
        // The style is written out as soon as it is known, even when opening fails later, because
        // the caller checks it and logs it.
        json envelope = parseJson(body).value_or(json());
        if (!envelope.is_object()) return json(nullptr);
        *style = textField(envelope, "style");
        if (*style == "PLAIN") {
            // Absent or null data counts as an empty object, so an endpoint without parameters can
            // be called. Other values that are not objects are refused.
            json data = envelope.value("data", json::object());
            if (data.is_null()) data = json::object();
            return data.is_object() ? data : json(nullptr);
        }
        if (*style != "AES") return json(nullptr);
        auto cipher = pf::Base64::decode(textField(envelope, "styledData"));
        if (!cipher) return json(nullptr);
        // Decoding, decryption and parsing can each fail, and each failure gives the same null,
        // which handleApp answers as a bad request.
        auto plain = pf::Crypto::aes128CbcDecrypt(keyBytes(config.string("crypto.aesKey")),
                                                  keyBytes(config.string("crypto.aesIv")), *cipher);
        if (!plain) return json(nullptr);
        json fields =
            parseJson(std::string_view(reinterpret_cast<const char*>(plain->data()), plain->size())).value_or(json());
        return fields.is_object() ? fields : json(nullptr);
    }

    // An expired token has a code of its own, apart from a missing or invalid one. Those two share
    // a code and differ only in the message.
    static void tokenRefusal(TokenState state, EndpointCall& call) {
        if (state == TokenState::Expired)
            call.fail(kCodeTokenExpired, "登录已过期，请重新登录");
        else if (state == TokenState::Missing)
            call.fail(kCodeSessionRefused, "请先登录");
        else
            call.fail(kCodeSessionRefused, "会话校验失败，请重新登录");
    }

    // The checks run in a fixed order and the first that fails decides the reply: injected fault,
    // known endpoint, envelope, token, listener rights, signature. Only then does the handler run.
    // A request that a fault has answered is logged by applyFault, hence the plain return.
    void handleApp(const pf::HttpServerRequest& req, pf::HttpServerResponse& res, const std::string& endpoint) {
        InFlight counted(inFlight);
        RequestRecord entry;
        entry.server = "app";
        entry.path = endpoint;
        entry.hasToken = req.hasParam("access_token");
        if (applyFault(req.path, res, entry)) return;

        const std::string token = req.param("access_token");
        // The image upload comes as a form rather than an envelope, so it takes its own path ahead
        // of the endpoint table.
        if (endpoint == "upload/image") {
            json logFields = formFieldsOf(req);
            RawExchange exchange{req, res, logFields, entry.fileNames, ""};
            SessionUser user;
            TokenState state = entry.hasToken ? ctx->checkAccessToken(token, &user) : TokenState::Missing;
            // The token is optional here: without one the upload runs with no user, but a token
            // that is given must be valid.
            if (entry.hasToken && state != TokenState::Valid) {
                json reply;
                EndpointCall call{*ctx, logFields, nullptr, reply};
                tokenRefusal(state, call);
                exchange.code = reply["rtnCode"].get<std::string>();
                res.setBody(logText(reply), kJsonType);
            } else {
                handleImageUpload(*ctx, state == TokenState::Valid ? &user : nullptr, exchange);
            }
            entry.rtnCode = exchange.code;
            entry.fieldsJson = logText(redacted(logFields));
            record(std::move(entry));
            return;
        }

        json reply;
        json fields = openEnvelope(req.body, &entry.style);
        const Endpoint* found = nullptr;
        for (const auto& e : endpoints)
            if (e.path == endpoint) found = &e;
        // A named object, so that the conditional below has an lvalue on both sides and neither
        // copies the fields nor yields a temporary.
        json noFields = json::object();
        SessionUser user;
        EndpointCall call{*ctx, fields.is_object() ? fields : noFields, nullptr, reply};
        if (!found) {
            res.status = 404;
            call.fail(kCodeNoSuchEndpoint, "接口不存在");
            entry.httpStatus = 404;
        } else if (fields.is_null() || (found->style == Style::Aes && entry.style != "AES")) {
            call.fail(kCodeBadRequest, "请求格式错误");
        } else if (TokenState state =
                       found->access == Access::SignedIn ? ctx->checkAccessToken(token, &user) : TokenState::Valid;
                   state != TokenState::Valid) {
            tokenRefusal(state, call);
        } else if (user.isListener() && !listenerMayCall(endpoint)) {
            call.fail(kCodeRefused, "没有权限");
        } else if (found->sign == Sign::Fixed && textField(fields, "sign") != fixedSign(*ctx)) {
            call.fail(kCodeBadSign, "签名错误");
        } else {
            // For an endpoint open to anyone the user stays null, even if the request carried a
            // token.
            if (found->access == Access::SignedIn) call.user = &user;
            call.shape = nextShape(endpoint);
            try {
                // A standard exception from a handler becomes an error reply instead of leaving
                // this method, so the request is still logged.
                found->handler(call);
            } catch (const std::exception&) {
                call.fail(kCodeServerError, "服务器内部错误");
            }
            // Catches a handler that returned without filling in the reply; otherwise the body
            // would be the bare word null.
            if (reply.is_null()) call.fail(kCodeServerError, "服务器内部错误");
        }
        entry.rtnCode = textField(reply, "rtnCode");
        // Fields pass through redacted() before they reach the log, and unreadable ones are logged
        // as an empty object.
        entry.fieldsJson = logText(redacted(fields.is_object() ? fields : noFields));
        res.setBody(logText(reply), kJsonType);
        record(std::move(entry));
    }

    // The shared frame for routes that read the raw request instead of an envelope. It only notes
    // whether a token came along; the handler writes the reply itself and leaves its result code
    // and loggable fields in the exchange.
    void handleRaw(const pf::HttpServerRequest& req, pf::HttpServerResponse& res, const std::string& server,
                   const std::string& path, const std::function<void(RawExchange&)>& handler) {
        InFlight counted(inFlight);
        RequestRecord entry;
        entry.server = server;
        entry.path = path;
        entry.hasToken = req.hasParam("access_token");
        // Faults are matched against the real request path, while the log stores the short name
        // given by the route.
        if (applyFault(req.path, res, entry)) return;
        json logFields = json::object();
        RawExchange exchange{req, res, logFields, entry.fileNames, ""};
        handler(exchange);
        entry.rtnCode = exchange.code;
        entry.fieldsJson = logText(redacted(logFields));
        record(std::move(entry));
    }

    // Called by start() once the context and storage exist and before the server listens, as the
    // routes use both. The handlers capture this, so Impl must outlive the running server.
    void routes() {
        if (storage) storage->routes(*http);
        http->post(std::string(kApiPath) + "(.+)",
                   [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                       // Cuts the prefix off: "/v1.0.3/rest/user/login" becomes "user/login", the
                       // form in which the endpoint table is searched.
                       handleApp(req, res, req.path.substr(std::string(kApiPath).size()));
                   });
        http->post("/rest/report/(init|push)", [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            std::string endpoint = req.path.substr(std::string("/rest/report/").size());
            handleRaw(req, res, "report", "report/" + endpoint,
                      [this, endpoint](RawExchange& exchange) { handleReport(*ctx, endpoint, exchange); });
        });
        http->post("/rest/v1/uploadFile", [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
            handleRaw(req, res, "file", "rest/v1/uploadFile",
                      [this](RawExchange& exchange) { handleFileServerUpload(*ctx, exchange); });
        });
        http->get("/files/([a-z0-9-]+\\.[a-z0-9]{1,8})",
                  [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                      serveStoredFile(*ctx, req.path.substr(std::string("/files/").size()), res);
                  });
        http->get("/sample/ads/[A-Za-z0-9-]+\\.jpg|/sample/homework/[A-Za-z0-9-]+\\.jpg|/static/(avatar|cover|qr)/[A-Za-z0-9-]+\\.png|/static/notice-2001\\.png|/static/notice-card-[0-9]{4}\\.png",
                  [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) { serveSamplePicture(req.path, res); });
        http->get("/static/courseware/([A-Za-z0-9_-]{1,64})/([a-z0-9_]{1,48}\\.png)",
                  [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                      // The last slash parts lesson and file: "/static/courseware/CR1001/p1.png"
                      // gives "CR1001" and "p1.png". If the lesson has no such page, the file name
                      // alone is looked up.
                      const auto slash = req.path.find_last_of('/');
                      const std::string lesson = req.path.substr(19, slash - 19);  // after "/static/courseware/"
                      const std::string file = req.path.substr(slash + 1);
                      if (!serveSampleLessonPage(lesson, file, res)) serveSampleCourseware(file, res);
                  });
        // The pages the app opens from the replies: ads', notices' and help pages.
        http->get("/h5/(activity|help)/[a-z0-9-]{1,40}\\.html",
                  [](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                      const std::string file = req.path.substr(req.path.find_last_of('/') + 1);
                      // Drops the five characters of ".html", which the route's pattern requires:
                      // "faq.html" becomes "faq".
                      const std::string name = file.substr(0, file.size() - 5);
                      // rfind with position 0 looks only at the start of the path, so this tests
                      // for a prefix.
                      const std::string markup = req.path.rfind("/h5/help/", 0) == 0
                                                     ? SandboxWebPages::helpMarkup(name)
                                                     : SandboxWebPages::activityMarkup(name);
                      if (markup.empty()) {
                          res.status = 404;
                          return;
                      }
                      res.setBody(markup, "text/html;charset=UTF-8");
                  });
        http->get("/static/playback/[A-Za-z0-9_-]{1,64}/[a-z0-9_]{1,48}(\\.png|\\.mp4)?",
                  [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                      // A lesson taught here replays with the voice the media relay recorded.
                      if (serveRecordedVoice(req, res, ctx->recordingsDirectory)) return;
                      serveSampleReplay(req, res);
                  });
        http->get("/static/video/[A-Za-z0-9-]{1,40}\\.mp4",
                  [this](const pf::HttpServerRequest& req, pf::HttpServerResponse& res) {
                      serveSampleVideo(req, res, videoCounter);
                  });
        http->get("/h5/intro.html", [](const pf::HttpServerRequest&, pf::HttpServerResponse& res) {
            res.setBody(
                "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>功能介绍</title></head>"
                "<body><h1>功能介绍</h1><p>一对一在线辅导：预约课程、进入课堂、回放与作业。</p></body></html>",
                "text/html;charset=UTF-8");
        });
    }
};

std::string sandboxUrlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// The defaults depend on their order: an empty host takes the listen address, which may itself
// have just become the loopback address. The lifetime is copied before the options are moved away.
SandboxServer::SandboxServer(SandboxOptions options) : impl_(std::make_unique<Impl>()) {
    if (options.listenAddress.empty()) options.listenAddress = "127.0.0.1";
    if (options.host.empty()) options.host = options.listenAddress;
    impl_->lifetime = options.tokenLifetime;
    impl_->options = std::move(options);
}

std::shared_ptr<SandboxServer> SandboxServer::create(SandboxOptions options) {
    return std::shared_ptr<SandboxServer>(new SandboxServer(std::move(options)));
}

SandboxServer::~SandboxServer() {
    // Requests are stopped before the store closes, so that no handler is left working on a closed
    // database.
    stop();
    impl_->store.close();
}

// Each start begins with a new database and empty files and recordings folders; what an earlier
// run kept there is gone. Port 0 lets the system choose a free port. Returns false, with the
// reason in error if given, when a step fails.
bool SandboxServer::start(int port, std::string* error) {
    auto& d = *impl_;
    if (d.http && d.http->isRunning()) {
        if (error) *error = "already running";
        return false;
    }
    if (d.options.dataDirectory.empty()) {
        if (error) *error = "no data folder given";
        return false;
    }
    // The process-wide configuration is used only when the options bring no text of their own.
    std::string text = d.options.configText.empty() ? pf::Config::shared().text() : d.options.configText;
    if (!d.config.loadText(text, error)) return false;

    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path root(d.options.dataDirectory);
    fs::create_directories(root, ec);
    const fs::path files = root / "files";
    fs::remove_all(files, ec);
    fs::create_directories(files, ec);
    // The media relay's recordings of an earlier run are not this run's lessons.
    fs::remove_all(root / "recordings", ec);
    if (ec) {
        if (error) *error = "cannot make the data folder: " + ec.message();
        return false;
    }
    if (!d.store.createFresh((root / "sandbox.db").string(), error)) return false;
    d.storage = std::make_unique<ObjectStorage>((root / "objects").string(),
                                                d.config.secret("cloudStorage.accessKey").value_or(""),
                                                d.config.secret("cloudStorage.secretKey").value_or(""));

    d.http = pf::HttpServer::create();
    // Address, token lifetime and public base are passed as callbacks, so the context sees their
    // current values. The address is known only once the server listens, and the other two can
    // change while it runs. These callbacks take the mutex or ask the server, so they must not be
    // called with the mutex held.
    d.ctx.reset(new SandboxContext{d.store, d.config,
                                   [this] { return baseUrl(); },
                                   files.string(), [this] { return tokenLifetime(); },
                                   [this] {
                                       std::lock_guard<std::mutex> lock(impl_->mutex);
                                       return impl_->filesPublicBase;
                                   },
                                   (root / "recordings").string()});
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        // Reset for a start after a stop(); left at true, it would cut delayed faults short.
        d.stopping = false;
    }
    d.routes();
    if (!d.http->start(port, d.options.listenAddress, error)) return false;
    // Seeded after listening, so that addresses in the sample rows carry the real port;
    // nobody knows the port before start() returns.
    if (!seedSampleData(*d.ctx, error)) {
        d.http->stop();
        return false;
    }
    d.largeFiles = LargeFileService::create((root / "large_files").string());
    d.largeFiles->setAddress(d.options.listenAddress, d.options.host);
    // This service gets a free port of its own. If it cannot start, the main server is stopped as
    // well, so a failed start leaves neither listening.
    if (!d.largeFiles->start(0, error)) {
        d.http->stop();
        return false;
    }
    return true;
}

// The flag is set and the sleepers are woken before the servers stop; otherwise a handler in a
// delayed fault would sleep on for its full delay. The store and the object storage stay in place,
// so their contents can still be read afterwards.
void SandboxServer::stop() {
    auto& d = *impl_;
    {
        std::lock_guard<std::mutex> lock(d.mutex);
        d.stopping = true;
    }
    d.wake.notify_all();
    if (d.http) d.http->stop();
    if (d.largeFiles) d.largeFiles->stop();
}

bool SandboxServer::isRunning() const { return impl_->http && impl_->http->isRunning(); }

std::uint64_t SandboxServer::sampleVideoBytesServed() const { return impl_->videoCounter.bytes; }
std::uint64_t SandboxServer::sampleVideoRequests() const { return impl_->videoCounter.requests; }

// The port really bound, which matters after start(0); 0 before the first start.
int SandboxServer::port() const { return impl_->http ? impl_->http->port() : 0; }

// Empty unless the server is running. There is no slash at the end, so callers add their own.
std::string SandboxServer::baseUrl() const {
    if (!impl_->http || !impl_->http->isRunning()) return std::string();
    return "http://" + sandboxUrlHost(impl_->options.host) + ":" + std::to_string(impl_->http->port());
}

const std::string& SandboxServer::listenAddress() const { return impl_->options.listenAddress; }
const std::string& SandboxServer::host() const { return impl_->options.host; }

// Meaningful only while the server runs, because the addresses are built from baseUrl().
std::string SandboxServer::clientConfigText() const {
    const std::string base = baseUrl() + "/";
    json servers = {{"appBaseUrl", base},
                    {"classAppBaseUrl", base},
                    {"reportBaseUrl", base},
                    {"fileBaseUrl", base},
                    {"ipBaseUrl", base}};
    // The device test pings the sandbox's host: the sandbox's network is the service's.
    json config = {{"server", {{"test", servers}}},
                   {"cloudStorage", {{"endpoint", baseUrl()}}},
                   {"deviceTest", {{"pingHost", impl_->options.host}}},
                   // Its files are served without TLS, from the file server's host.
                   {"media", {{"hostsOverHttp", true}}}};
    // update() replaces whole top-level keys rather than merging into them, so a section the
    // large-file service also names would take the place of the one above.
    if (impl_->largeFiles && impl_->largeFiles->isRunning())
        config.update(json::parse(impl_->largeFiles->clientConfigText()));
    return config.dump();
}

// Extends clientConfigText() with settings for running the client against this sandbox, and like
// it needs a running server.
std::string SandboxServer::runClientConfigText() const {
    json config = json::parse(clientConfigText());
    // The sandbox stands for the service's network: reaching it over loopback is this
    // machine's link, which counts as Wi-Fi.
    config["reachability"] = {{"host", sandboxUrlHost(impl_->options.host) + ":" + std::to_string(port())}};
    config["fileTransfer"] = {{"port", 0}};
    // Its own host is the service's web host, trusted over plain http on loopback, so its
    // pages' bridge answers them as the service's would (tests choose their trusted hosts).
    // Its own port only: any program on the machine can serve pages on loopback.
    if (auto url = pf::Url::parse(baseUrl()))
        config["web"] = {{"trustedHosts", {url->host + ":" + std::to_string(url->effectivePort())}},
                         {"trustedHostsOverHttp", true}};
    return config.dump();
}

std::vector<std::string> SandboxServer::storedObjectKeys() const {
    return impl_->storage ? impl_->storage->keys() : std::vector<std::string>{};
}

bool SandboxServer::storeMessage(const std::string& receiverUid, int receiverRole, const std::string& msgId,
                                 const std::string& senderId, const std::string& text, std::int64_t tsMillis) {
    // No columns are named, so the nine values must follow the table's column order; the sender's
    // id fills two of them. A failure shows only in the returned false, as no error text is asked
    // for.
    return impl_->store.execute("INSERT INTO sandbox_message VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                                nlohmann::json::array({msgId, receiverUid, receiverRole, senderId, senderId, "", 3,
                                                       text, tsMillis}),
                                nullptr);
}

bool SandboxServer::storeObject(const std::string& key, const std::string& bytes) {
    // Storage exists only from start() on; before that the answer is false.
    return impl_->storage && impl_->storage->put(key, bytes);
}

std::optional<std::string> SandboxServer::storedObject(const std::string& key) const {
    if (!impl_->storage) return std::nullopt;
    return impl_->storage->object(key);
}

std::size_t SandboxServer::storageUploadsBegun(const std::string& key) const {
    return impl_->storage ? impl_->storage->uploadsBegun(key) : 0;
}

// Null until start() has come as far as creating the service.
std::shared_ptr<LargeFileService> SandboxServer::largeFileService() const { return impl_->largeFiles; }

void SandboxServer::setFilesPublicBase(std::string base) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // Takes effect without a restart, because the context asks for the value through its callback.
    impl_->filesPublicBase = std::move(base);
}

void SandboxServer::setTokenLifetime(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->lifetime = seconds;
}

double SandboxServer::tokenLifetime() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->lifetime;
}

// The token rows stay in the table; only their expiry moves back to zero.
void SandboxServer::expireAccessTokens() { impl_->store.execute("UPDATE accessTokens SET expiresAt = 0"); }

// One fault per key: a new one replaces the old and goes to the end of the list. As the first
// match wins, a "*" set earlier hides a later "user/login". A count of 0 only removes, and a
// negative count lasts until the fault is replaced or cleared.
void SandboxServer::setFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    auto& faults = impl_->faults;
    for (auto it = faults.begin(); it != faults.end(); ++it)
        if (it->first == path) {
            faults.erase(it);
            break;
        }
    if (fault.count != 0) faults.emplace_back(path, fault);
}

void SandboxServer::clearFaults() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->faults.clear();
}

std::vector<RequestRecord> SandboxServer::requestLog() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    // A copy made under the lock, so the caller can go through it while new requests are being
    // logged.
    return {impl_->log.begin(), impl_->log.end()};
}

// Compares the logged name exactly, unlike the matching of faults: "report/init" finds entries,
// "init" does not. Works on a copy of the log, so the mutex is not held during the search.
std::vector<RequestRecord> SandboxServer::requestsTo(const std::string& path) const {
    std::vector<RequestRecord> out;
    for (auto& entry : requestLog())
        if (entry.path == path) out.push_back(entry);
    return out;
}

void SandboxServer::clearRequestLog() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->log.clear();
}

// Counts requests inside handleApp and handleRaw, including those held by a delayed fault;
// pictures, pages and videos are not counted.
int SandboxServer::requestsInFlight() const { return impl_->inFlight.load(); }

std::vector<std::string> SandboxServer::reportRows(const std::string& kind) const {
    std::vector<std::string> out;
    // Devices have a table of their own, sorted by creation time; the other kinds share one table
    // and come in order of insertion.
    json rows = kind == "device"
                    ? impl_->store.query("SELECT body FROM devices ORDER BY createTime", json(nullptr))
                    : impl_->store.query("SELECT body FROM reportRows WHERE kind = ? ORDER BY id", json::array({kind}));
    for (const auto& row : rows) out.push_back(row["body"].get<std::string>());
    return out;
}

std::vector<std::string> SandboxServer::storedFiles() const {
    std::vector<std::string> out;
    // Gives the names under which the files are stored, in order of their row ids.
    for (const auto& row : impl_->store.query("SELECT storedName FROM files ORDER BY id", json(nullptr)))
        out.push_back(row["storedName"].get<std::string>());
    return out;
}

const std::string& SandboxServer::dataDirectory() const { return impl_->options.dataDirectory; }

}  // namespace kvr::sandbox
