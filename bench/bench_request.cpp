// links: BaseDatas Base RVUtils PlatformFoundation kvr::curl
// One app-server round trip through the request engine (common fields, envelope, JSON,
// HTTP, reply parse, main-queue delivery) beside a bare libcurl POST of the same body to
// the same loopback server, the two timed in turn in the same program. Two servers: one
// that closes each connection after its reply (both sides connect anew every time) and
// one that keeps connections open (the engine's kept connection against one reused curl
// handle); and the HTTP client alone on the kept connection, the client's share of the
// engine's time. While the main queue waits here, the main thread reads the reply itself
// (no hand-over from the transfer thread). The counter "vs_curl" is the median time over
// the bare POST's median.

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/RunLoop.h"
#include "anchor.h"
#include "scratch.h"

namespace {

using nlohmann::json;

const char* kReply = R"({"rtnCode":"0000000","msg":"","bizData":{"result":"ok","items":[1,2,3]}})";
const char* kPath = "/app/v1.0.3/rest/course/list";

std::shared_ptr<pf::HttpServer> replyingServer(bool keepAlive) {
    auto server = pf::HttpServer::create();
    server->post("/.*", [keepAlive](const pf::HttpServerRequest&, pf::HttpServerResponse& response) {
        if (!keepAlive) response.headers.set("Connection", "close");
        response.setBody(kReply, "application/json");
    });
    if (!server->start()) throw std::runtime_error("the loopback server did not start");
    return server;
}

struct Loopback {
    std::shared_ptr<pf::HttpServer> closing;
    std::shared_ptr<pf::HttpServer> keeping;
    std::string body;

    Loopback() {
        pf::RunLoop::main().bindToCurrentThread();
        auto home = std::filesystem::path(bench::scratchFolder("kvr-bench-request"));
        pf::AppFolders::setHome(home.string());
        curl_global_init(CURL_GLOBAL_DEFAULT);
        closing = replyingServer(false);
        keeping = replyingServer(true);
        // Quiet: the bench measures requests, not the console.
        kvr::NetworkHelper::setPresenter({});
        kvr::NetworkHelper::setTracesEnabled(false);
        json fields = params();
        auto envelope = kvr::NetworkHelper::sharedNetworkHelper()->paramsHandler(fields);
        body = envelope->dump();
    }
    static json params() { return json{{"courseId", "c-1"}, {"pageNo", 1}, {"pageSize", 20}}; }

    // The engine's requests go to this server.
    void pointAt(const pf::HttpServer& server) const {
        json settings = {{"server", {{"test", {{"appBaseUrl", server.baseUrl() + "/app/"}}}}}};
        pf::Config::shared().mergeText(settings.dump());
    }
};

Loopback& loopback() {
    static Loopback instance;
    return instance;
}

size_t discard(char*, size_t size, size_t count, void* sink) {
    static_cast<std::string*>(sink)->append(size * count, '\0');
    return size * count;
}

// Bare libcurl POSTs of the engine's body to one address: on one kept handle (its
// connection reused while the server keeps it), or on a new handle every time.
class BarePost {
public:
    BarePost(std::string url, const std::string& body, bool keepHandle)
        : url_(std::move(url)), body_(body), kept_(keepHandle ? curl_easy_init() : nullptr) {
        headers_ = curl_slist_append(nullptr, "Content-Type: application/json");
        headers_ = curl_slist_append(headers_, "Expect:");
    }
    ~BarePost() {
        if (kept_) curl_easy_cleanup(kept_);
        curl_slist_free_all(headers_);
    }
    BarePost(const BarePost&) = delete;
    BarePost& operator=(const BarePost&) = delete;

    void operator()() {
        CURL* easy = kept_ ? kept_ : curl_easy_init();
        std::string reply;
        curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &reply);
        const CURLcode code = curl_easy_perform(easy);
        if (!kept_) curl_easy_cleanup(easy);
        if (code != CURLE_OK) throw std::runtime_error("the bare POST failed");
        benchmark::DoNotOptimize(reply.size());
    }

private:
    std::string url_;
    const std::string& body_;
    CURL* kept_;
    curl_slist* headers_ = nullptr;
};

// Runs the main queue until `done` holds.
void pumpMainUntil(const bool& done) {
    auto& main = pf::RunLoop::main();
    while (!done) {
        main.waitForWork(0.05);
        main.runReady();
    }
}

void engineRoundTrip() {
    static const json fields = Loopback::params();
    bool done = false;
    kvr::NetworkHelper::requestForModuleParamsHandleSuccessFailure(
        "course/list", fields,
        [](const json& biz) { return kvr::ResultList{true, biz["result"].get<std::string>()}; },
        [&](const kvr::ResultList&) { done = true; }, [&](const std::string&) { done = true; });
    pumpMainUntil(done);
}

// Engine and bare POST against one server, in turn; kept alive, the bare side reuses
// one handle, else each bare POST has a handle (and a connection) of its own.
void compare(benchmark::State& state, bool keepAlive) {
    auto& lb = loopback();
    const auto& server = keepAlive ? *lb.keeping : *lb.closing;
    BarePost bare(server.baseUrl() + kPath, lb.body, keepAlive);
    lb.pointAt(server);
    // Both sides have their first connection before timing.
    bare();
    engineRoundTrip();
    const std::size_t connectionsBefore = server.connectionCount();
    bench::loopInterleavedWithRatio(state, "vs_curl", bare, engineRoundTrip);
    // Connections opened per iteration by both sides: 2 when the server closes them,
    // 0.02 on the kept ones (the server ends a connection after 100 requests).
    if (state.iterations() > 0)
        state.counters["connects"] =
            double(server.connectionCount() - connectionsBefore) / double(state.iterations());
}

// The HTTP client alone (its multi handle, main-queue delivery) on the kept connection:
// what of the engine's time is the client's rather than the engine's own work.
void BM_HttpClientRoundTrip_KeptConnection(benchmark::State& state) {
    auto& lb = loopback();
    const std::string url = lb.keeping->baseUrl() + kPath;
    BarePost bare(url, lb.body, true);
    auto client = pf::HttpClient::create();
    auto viaClient = [&] {
        bool done = false;
        client->send(pf::HttpRequest::post(url, lb.body, "application/json"),
                     [&](const pf::HttpResponse& response) {
                         benchmark::DoNotOptimize(response.body.size());
                         done = true;
                     });
        pumpMainUntil(done);
    };
    bare();
    viaClient();
    bench::loopInterleavedWithRatio(state, "vs_curl", bare, viaClient);
}
BENCHMARK(BM_HttpClientRoundTrip_KeptConnection)->UseManualTime();

// Two seconds of the engine's round trips (some 3,000 on a quiet machine, each beside a
// bare POST): the medians of one run then move by a few hundredths, not by a tenth.
void BM_EngineRoundTrip_NewConnections(benchmark::State& state) { compare(state, false); }
BENCHMARK(BM_EngineRoundTrip_NewConnections)->UseManualTime()->MinTime(bench::minTime(2.0));

void BM_EngineRoundTrip_KeptConnection(benchmark::State& state) { compare(state, true); }
BENCHMARK(BM_EngineRoundTrip_KeptConnection)->UseManualTime()->MinTime(bench::minTime(2.0));

}  // namespace
