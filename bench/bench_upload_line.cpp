// links: Base Sandbox PlatformFoundation kvr::curl
// A lesson's replay files uploaded to the sandbox's object storage through the multipart
// uploader (initiate, the part, list, complete for each file, one file at a time) over a
// long line: a loopback proxy that delays every byte 100 ms each way (a 200 ms round
// trip). Beside it libcurl makes the same requests in turn on one connection over the same
// line, the two timed in turn. "vs_curl" is the uploader's pace over curl's: the median
// time of curl's requests over the median time of the uploader's (goal: at least 0.8);
// "connections" counts the new connections the uploader opened for the last lesson (the
// one it keeps serves the next lesson too).

#include <benchmark/benchmark.h>

#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../sandbox/lib/SandboxServer.h"
#include "Base/CloudStorage/KS3Client.h"
#include "Base/CloudStorage/KS3Upload.h"
#include "Base/CloudStorage/KS3Util.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/RunLoop.h"
#include "anchor.h"
// The test library brings a main of its own: its line proxy is compiled in here.
#include "../src/Platform/Testing/LineProxy.cpp"
#include "scratch.h"

namespace {

constexpr auto kOneWay = std::chrono::milliseconds(100);

size_t keepBody(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

size_t keepHeader(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

struct UploadLine {
    std::shared_ptr<kvr::sandbox::SandboxServer> sandbox;
    std::unique_ptr<pf::testing::LineProxy> line;
    std::vector<std::pair<std::string, std::string>> files;  // path, key
    CURL* curl = nullptr;
    int round = 0;
    int lastConnections = 0;

    UploadLine() {
        pf::RunLoop::main().bindToCurrentThread();
        auto home = std::filesystem::path(bench::scratchFolder("kvr-bench-upload-line"));
        pf::AppFolders::setHome(home.string());
        curl_global_init(CURL_GLOBAL_DEFAULT);
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = (home / "sandbox").string();
        options.configText = R"({"cloudStorage":{"accessKey":"AKLTbench","secretKey":"bench-secret-0123456789"}})";
        sandbox = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        if (!sandbox->start(0, &error)) throw std::runtime_error("sandbox: " + error);
        line = std::make_unique<pf::testing::LineProxy>(sandbox->port(), kOneWay);
        auto& config = pf::Config::shared();
        config.setString("cloudStorage.endpoint", line->baseUrl());
        config.setString("cloudStorage.accessKey", "AKLTbench");
        config.setString("cloudStorage.secretKey", "bench-secret-0123456789");
        // What a lesson's replay folder holds besides its sound: board bodies and indexes,
        // chat and the version.
        const std::vector<std::pair<std::string, std::size_t>> sizes = {
            {"doodle_body_0", 600u << 10}, {"doodle_index", 48u << 10}, {"im_body", 96u << 10},
            {"im_index", 8u << 10},        {"ver", 4}};
        for (const auto& [name, size] : sizes) {
            std::string bytes(size, '\0');
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4093);
            const std::string path = (home / name).string();
            std::ofstream(path, std::ios::binary) << bytes;
            files.emplace_back(path, name);
        }
        curl = curl_easy_init();
    }
    ~UploadLine() {
        curl_easy_cleanup(curl);
        line.reset();
        sandbox->stop();
    }

    std::string keyOf(const std::string& name, const char* who) const {
        return "PlaybackData/BENCH" + std::to_string(round) + who + "/" + name;
    }

    // One storage request with curl's one handle; the answer's status, body and ETag.
    pf::HttpResponse curlSend(const kvr::KS3Request& storage) {
        const pf::HttpRequest r = kvr::KS3Client::httpRequestOf(storage);
        std::string body, head;
        curl_slist* headers = nullptr;
        for (const auto& [name, value] : r.headers.fields()) headers = curl_slist_append(headers, (name + ": " + value).c_str());
        headers = curl_slist_append(headers, "Expect:");
        if (!r.headers.has("Content-Type")) headers = curl_slist_append(headers, "Content-Type:");
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, keepBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, keepHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &head);
        if (r.method == "GET") {
            curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
            if (r.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        }
        const CURLcode code = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        pf::HttpResponse answer;
        if (code != CURLE_OK) throw std::runtime_error(std::string("curl: ") + curl_easy_strerror(code));
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        answer.statusCode = static_cast<int>(status);
        answer.body = std::move(body);
        const auto at = head.find("ETag: ");
        if (at != std::string::npos) answer.headers.set("ETag", head.substr(at + 6, head.find('\r', at) - at - 6));
        return answer;
    }

    // The same requests as the uploader's, in turn, on curl's one kept connection.
    double curlRequests() {
        ++round;
        const auto start = bench::Clock::now();
        for (const auto& [path, name] : files) {
            const std::string key = keyOf(name, "c");
            auto initiate = kvr::KS3Client::initiateRequest(key, kvr::KS3Upload::kBucket, "public-read");
            initiate.authorization = kvr::KS3Util::getAuthorization(initiate);
            auto record = kvr::KS3Client::multipartUploadFromResponse(curlSend(initiate), kvr::KS3Upload::kBucket, key);
            if (!record) throw std::runtime_error("curl's initiate was refused");
            std::ifstream in(path, std::ios::binary);
            std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            auto part = kvr::KS3Client::uploadPartRequest(record, 1, std::move(data));
            part.contentMd5 = kvr::KS3Util::contentMd5(part.body);
            part.authorization = kvr::KS3Util::getAuthorization(part);
            const std::string etag = curlSend(part).header("ETag");
            auto list = kvr::KS3Client::listPartsRequest(record);
            list.authorization = kvr::KS3Util::getAuthorization(list);
            curlSend(list);
            auto complete = kvr::KS3Client::completeRequest(record);
            kvr::KS3Client::addPart(complete, 1, etag);
            complete.authorization = kvr::KS3Util::getAuthorization(complete);
            if (curlSend(complete).statusCode != 200) throw std::runtime_error("curl's complete was refused");
        }
        return bench::nanosSince(start);
    }

    // The lesson's files through the uploader, one after another, as the upload manager
    // sends them.
    double uploads() {
        const int connectionsBefore = line->connections();
        const auto start = bench::Clock::now();
        for (const auto& [path, name] : files) {
            bool done = false, ok = false;
            std::string info;
            auto upload = kvr::KS3Upload::initWithPathAndKeyAndProgressAndComplete(
                path, keyOf(name, "u"), nullptr, [&](bool success, const std::optional<std::string>&, const std::string& text) {
                    done = true;
                    ok = success;
                    info = text;
                });
            upload->upload();
            while (!done) {
                pf::RunLoop::main().waitForWork(0.05);
                pf::RunLoop::main().runReady();
            }
            if (!ok) throw std::runtime_error("the upload failed: " + info);
        }
        const double ns = bench::nanosSince(start);
        lastConnections = line->connections() - connectionsBefore;
        return ns;
    }
};

UploadLine& uploadLine() {
    static UploadLine* u = new UploadLine();
    return *u;
}

void BM_ReplayUploadOverALongLine(benchmark::State& state) {
    auto& u = uploadLine();
    bench::loopInterleavedWithRatio(state, "time_vs_curl", [&] { return u.curlRequests(); }, [&] { return u.uploads(); });
    if (const double ratio = state.counters["time_vs_curl"]; ratio > 0) state.counters["vs_curl"] = 1 / ratio;
    state.counters["connections"] = u.lastConnections;
}
BENCHMARK(BM_ReplayUploadOverALongLine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(5.0));

}  // namespace
