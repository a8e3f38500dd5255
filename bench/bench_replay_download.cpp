// links: CoupleBase TAVDatas BaseDatas Base RVUtils Sandbox PlatformFoundation kvr::curl
// Downloading a lesson's replay files from the sandbox's cloud storage through the
// replay-file download manager (size question, GET into a temporary file, the
// rename, main-queue callbacks) beside plain libcurl GETs of the same files from the
// same loopback server into files, the two timed in turn in the same program. The
// counter "vs_curl" is the manager's throughput over the plain GETs': the median time of
// the plain GETs over the median time of a lesson (goal: at least 0.9).

#include <benchmark/benchmark.h>

#include <curl/curl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "../sandbox/lib/SandboxServer.h"
#include "Base/Playback/PlaybackManagerBase.h"
#include "BaseDatas/Model/PlaybackFileModel.h"
#include "CoupleBase/Views/FileUpload/KVRVideoDownloadManager.h"
#include "Platform/Foundation/AppFolders.h"
#include "Platform/Foundation/Config.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"
#include "anchor.h"
#include "scratch.h"

namespace {

constexpr const char* kLesson = "BENCH1";

size_t toFile(char* data, size_t size, size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

struct Lesson {
    std::shared_ptr<kvr::sandbox::SandboxServer> sandbox;
    std::vector<std::shared_ptr<kvr::PlaybackFileModel>> files;
    std::string folder, plainFolder;
    CURL* curl = nullptr;

    Lesson() {
        pf::RunLoop::main().bindToCurrentThread();
        auto home = std::filesystem::path(bench::scratchFolder("kvr-bench-replay"));
        pf::AppFolders::setHome(home.string());
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // The replay files come from the loopback sandbox, over http.
        pf::Config::shared().mergeText(R"({"media": {"hosts": ["127.0.0.1"], "hostsOverHttp": true}})");
        kvr::sandbox::SandboxOptions options;
        options.dataDirectory = (home / "sandbox").string();
        options.configText = R"({"cloudStorage":{"accessKey":"AKLTbench","secretKey":"bench-secret-0123456789"}})";
        sandbox = kvr::sandbox::SandboxServer::create(options);
        std::string error;
        if (!sandbox->start(0, &error)) throw std::runtime_error("sandbox: " + error);
        // A lesson's files: the audio, the board bodies and indexes, chat and version.
        const std::vector<std::pair<std::string, std::size_t>> sizes = {
            {"voice.aac", 12u << 20}, {"doodle_body_0", 3u << 20}, {"doodle_body_1", 2u << 20},
            {"doodle_index", 256u << 10}, {"im_body", 512u << 10},   {"im_index", 64u << 10},
            {"ver", 4}};
        for (const auto& [name, size] : sizes) {
            std::string bytes(size, '\0');
            for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 131 + i / 4093);
            const std::string key = std::string("PlaybackData/") + kLesson + "/" + name;
            if (!sandbox->storeObject(key, bytes)) throw std::runtime_error("cannot store " + key);
            auto record = kvr::PlaybackFileModel::create();
            record->setCourseId(std::string(kLesson));
            record->setFileName(name);
            record->setUrl(sandbox->baseUrl() + "/kvr2/" + key);
            record->setSize(static_cast<std::int64_t>(size));
            files.push_back(record);
        }
        folder = kvr::PlaybackManagerBase::initPathWithCourseId(kLesson)->playbackFolderPath();
        plainFolder = (home / "plain").string();
        std::filesystem::create_directories(plainFolder);
        curl = curl_easy_init();
    }
    ~Lesson() {
        curl_easy_cleanup(curl);
        sandbox->stop();
    }

    // The same files with one reused curl handle, each written to a new file (the last
    // round's are removed first, untimed, as the manager's folder is).
    double plainGets() {
        for (const auto& f : files) std::filesystem::remove(plainFolder + "/" + *f->fileName());
        const auto start = bench::Clock::now();
        for (const auto& f : files) {
            std::FILE* out = std::fopen((plainFolder + "/" + *f->fileName()).c_str(), "wb");
            curl_easy_setopt(curl, CURLOPT_URL, f->url()->c_str());
            curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, toFile);
            curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
            curl_easy_perform(curl);
            std::fclose(out);
        }
        return bench::nanosSince(start);
    }

    // One whole lesson through the manager, from an empty folder to its completion.
    double managed() {
        std::filesystem::remove_all(folder);
        bool done = false, ok = false;
        std::string message;
        auto start = bench::Clock::now();
        kvr::KVRVideoDownloadManager::shareVideoDownloadManager()->fastDownLoadBeginBlockOnDownloadProgressCompletion(
            files, nullptr, nullptr, [&](bool success, const std::string& text) {
                done = true;
                ok = success;
                message = text;
            });
        while (!done) {
            pf::RunLoop::main().waitForWork(0.05);
            pf::RunLoop::main().runReady();
        }
        const double ns = bench::nanosSince(start);
        if (!ok) throw std::runtime_error("the lesson did not download: " + message);
        return ns;
    }
};

Lesson& lesson() {
    static Lesson* l = new Lesson();
    return *l;
}

void BM_ReplayLessonDownload(benchmark::State& state) {
    auto& l = lesson();
    bench::loopInterleavedWithRatio(state, "time_vs_curl", [&] { return l.plainGets(); }, [&] { return l.managed(); });
    if (const double ratio = state.counters["time_vs_curl"]; ratio > 0) state.counters["vs_curl"] = 1 / ratio;
    state.SetBytesProcessed(state.iterations() * (18 << 20));
}
BENCHMARK(BM_ReplayLessonDownload)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(bench::minTime(3.0));

}  // namespace
