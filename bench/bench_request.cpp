// links: BaseDatas Base RVUtils PlatformFoundation
// One app-server round trip through the request engine (common fields, envelope, JSON,
// HTTP, reply parse, main-queue delivery) beside a bare HTTP POST of the same body to
// the same loopback server. The ratio of the two is the engine's overhead.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/NetworkHelper.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/HttpClient.h"
#include "Platform/Foundation/HttpServer.h"
#include "Platform/Foundation/RunLoop.h"

namespace {

using nlohmann::json;

const char* kReply = R"({"rtnCode":"0000000","msg":"","bizData":{"result":"ok","items":[1,2,3]}})";

struct Loopback {
    std::shared_ptr<pf::HttpServer> server = pf::HttpServer::create();
    std::string body;

    Loopback() {
        pf::RunLoop::main().bindToCurrentThread();
        auto home = std::filesystem::temp_directory_path() / ("kvr-bench-request-" + std::to_string(::getpid()));
        pf::AppFolders::setHome(home.string());
        server->post("/.*", [](const pf::HttpServerRequest&, pf::HttpServerResponse& response) {
            response.setBody(kReply, "application/json");
        });
        server->start();
        json settings = {{"server", {{"test", {{"appBaseUrl", server->baseUrl() + "/app/"}}}}}};
        pf::Config::shared().mergeText(settings.dump());
        // Quiet presenter: the bench measures requests, not the console.
        kvr::NetworkHelper::setPresenter({});
        json fields = params();
        auto envelope = kvr::NetworkHelper::sharedNetworkHelper()->paramsHandler(fields);
        body = envelope->dump();
    }
    static json params() { return json{{"courseId", "c-1"}, {"pageNo", 1}, {"pageSize", 20}}; }
};

Loopback& loopback() {
    static Loopback instance;
    return instance;
}

void BM_EngineRoundTrip(benchmark::State& state) {
    auto& lb = loopback();
    auto& main = pf::RunLoop::main();
    json fields = Loopback::params();
    for (auto _ : state) {
        bool done = false;
        kvr::NetworkHelper::requestForModuleParamsHandleSuccessFailure(
            "course/list", fields,
            [](const json& biz) { return kvr::ResultList{true, biz["result"].get<std::string>()}; },
            [&](const kvr::ResultList&) { done = true; }, [&](const std::string&) { done = true; });
        while (!done) {
            main.waitForWork(0.05);
            main.runReady();
        }
    }
    (void)lb;
}
BENCHMARK(BM_EngineRoundTrip)->UseRealTime();

void BM_BareHttpPost(benchmark::State& state) {
    auto& lb = loopback();
    std::string url = lb.server->baseUrl() + "/app/v1.0.3/rest/course/list";
    for (auto _ : state) {
        auto request = pf::HttpRequest::post(url, lb.body, "application/json");
        auto response = pf::HttpClient::create()->sendSync(request);
        benchmark::DoNotOptimize(response.body.size());
    }
}
BENCHMARK(BM_BareHttpPost)->UseRealTime();

}  // namespace
