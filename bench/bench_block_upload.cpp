// Block upload throughput to the sandbox's large-file service, against a bare libcurl POST
// of the same bytes in blocks of the same size to the same loopback server, in alternated
// rounds; and the kill-and-resume soak: 20 uploads of a 30 MB file, each child process
// killed at random points, every stored file compared byte for byte.
// links: ZNUploadRequest Sandbox
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>

#include "Platform/Foundation/RunLoop.h"
#include "anchor.h"
#include "tests/ZNUploadRequest/KillResumeHarness.h"

namespace {

// Started again as the uploading child of the soak, this program does only that.
const bool kBenchUploadChild = (kvr::uploadtest::runUploadChildIfAsked(), true);

// Sixteen 2 MiB blocks; two in a check run.
const std::int64_t kFileSize = bench::scaled<std::int64_t>(16, 2) * 2097152;

// The process id keeps programs running at the same time apart; the removal clears what an earlier
// process with the same id may have left. The caller deletes the folder.
std::string tempFolder(const char* name) {
    auto path = std::filesystem::temp_directory_path() / (std::string("kvr-bench-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

// Answering the full byte count tells libcurl that the data was taken; a smaller number would
// abort the transfer.
size_t ignoreReply(char*, size_t size, size_t count, void*) { return size * count; }

// The same requests with nothing around them: announce, then each block as one POST.
double curlUpload(CURL* curl, const std::string& base, const std::string& data, std::uint32_t round) {
    // 8 hex digits of the round and 24 fixed ones make 32 characters, plus the terminating null.
    // The id therefore differs from round to round.
    char fid[33];
    std::snprintf(fid, sizeof fid, "%08x%024x", round, 0xabcdefu);
    const std::int64_t block = 2097152;
    // A file that is an exact multiple of the block ends with an empty block: 16 blocks of 2 MiB
    // give a count of 17, the last with length 0. The substr below accepts that, as its start then
    // equals the data's size.
    const std::int64_t count = kFileSize / block + 1;
    std::vector<std::string> urls;
    std::string fcrc = std::to_string(kvr::CCCrc32::crc32WithData(data));
    std::string announce = base + "/rest/v1/large_file/upload_file?fid=" + fid + "&fcrc=" + fcrc +
                           "&fileExt=mp4&fileSize=" + std::to_string(kFileSize) +
                           "&createDate=0&lastModifyDate=0&blockCount=" + std::to_string(count) +
                           "&blockSize=" + std::to_string(block);
    // Checksums and addresses are prepared before the clock starts, so the anchor's time covers
    // the requests alone.
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t len = std::min(block, kFileSize - i * block);
        auto crc = kvr::CCCrc32::crc32WithData(std::string_view(data).substr(std::size_t(i * block), std::size_t(len)));
        urls.push_back(base + "/rest/v1/large_file/upload_block?fid=" + fid + "&index=" + std::to_string(i) +
                       "&range=0-" + std::to_string(len) + "&crc=" + std::to_string(crc));
    }
    struct curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    // An empty value removes the Expect: 100-continue header, which libcurl may add to larger
    // posts and which can hold back the body while it waits for an answer.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ignoreReply);
    auto start = bench::Clock::now();
    curl_easy_setopt(curl, CURLOPT_URL, announce.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, "--Morvenda--\r\n");
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, 14L);
    curl_easy_perform(curl);
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t len = std::min(block, kFileSize - i * block);
        curl_easy_setopt(curl, CURLOPT_URL, urls[std::size_t(i)].c_str());
        // libcurl keeps the pointer without copying, so `data` must stay unchanged until the call
        // returns. The explicit size is needed because the bytes may hold zeros, where a string
        // length would stop.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, data.data() + i * block);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(len));
        curl_easy_perform(curl);
    }
    double ns = bench::nanosSince(start);
    // The list has to outlive the last request. The handle still points at it afterwards, so each
    // call sets a new list before it sends anything.
    curl_slist_free_all(headers);
    return ns;
}

// Starts the upload and turns the main run loop on this thread until the completion block sets
// `done`, or for about 120 seconds. The time returned includes everything the request does after
// uploadWithParameters is called.
double libraryUpload(const std::string& path, bool* ok) {
    auto& loop = pf::RunLoop::main();
    auto request = kvr::ZNUploadRequest::requestWithSourcePath(path);
    request->testEnvironment = true;
    bool done = false;
    auto start = bench::Clock::now();
    request->uploadWithParameters(kvr::uploadtest::businessFields(), nullptr,
                                  [&](const std::optional<kvr::ZNUploadError>& error, const std::optional<std::string>&,
                                      std::int64_t id, const std::string&) {
                                      *ok = !error && id > 0;
                                      done = true;
                                  });
    auto until = bench::Clock::now() + std::chrono::seconds(120);
    while (!done && bench::Clock::now() < until) {
        loop.runReady();
        // `done` is tested again because runReady may just have set it; waiting regardless could
        // add up to 10 ms to the measured time.
        if (!done) loop.waitForWork(0.01);
    }
    return bench::nanosSince(start);
}

void BM_BlockUpload(benchmark::State& state) {
    std::string root = tempFolder("upload");
    pf::AppFolders::setHome(root + "/home");
    auto service = kvr::sandbox::LargeFileService::create(root + "/service");
    if (!service->start()) return state.SkipWithError("no service");
    kvr::uploadtest::useService(*service);
    std::string path = root + "/recording.mp4";
    std::string data = kvr::uploadtest::writeSampleFile(path, kFileSize, 1);
    CURL* curl = curl_easy_init();
    double libraryTotal = 0, anchorTotal = 0;
    std::uint32_t round = 0;
    bool ok = true;
    for (auto _ : state) {
        ++round;
        // A new content each round, so that the service holds none of it.
        data[0] = char(round);
        // Opening for both reading and writing keeps the rest of the file; output mode alone would
        // truncate it to this one byte. The temporary stream closes at the end of the statement,
        // so the byte is written before the upload reads the file.
        std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write(data.data(), 1);
        double anchor = curlUpload(curl, service->baseUrl(), data, round);
        double library = libraryUpload(path, &ok);
        anchorTotal += anchor;
        libraryTotal += library;
        // Only the library's share counts as iteration time; the curl share appears in the
        // counters alone.
        state.SetIterationTime(library * 1e-9);
    }
    curl_easy_cleanup(curl);
    service->stop();
    std::filesystem::remove_all(root);
    if (!ok) state.SkipWithError("an upload failed");
    if (round > 0) {
        // The two ratios are reciprocals: a library total of 1.25 s against 1 s for curl gives
        // 1.25 here and 0.8 below.
        state.counters["vs_curl"] = libraryTotal / anchorTotal;
        state.counters["throughput_vs_curl"] = anchorTotal / libraryTotal;
        state.counters["anchor_us"] = anchorTotal / round * 1e-3;
        state.counters["MB_per_s"] = double(kFileSize) * round / (libraryTotal * 1e-9) / 1e6;
    }
    state.SetBytesProcessed(std::int64_t(round) * kFileSize);
}
BENCHMARK(BM_BlockUpload)->UseManualTime()->Iterations(bench::iterations(20))->Unit(benchmark::kMillisecond);

void BM_KillAndResumeSoak(benchmark::State& state) {
    benchmark::DoNotOptimize(kBenchUploadChild);
    std::string root = tempFolder("soak");
    pf::AppFolders::setHome(root + "/home");
    auto service = kvr::sandbox::LargeFileService::create(root + "/service");
    if (!service->start()) return state.SkipWithError("no service");
    std::string path = root + "/recording.mp4";
    std::string data = kvr::uploadtest::writeSampleFile(path, bench::scaled(30, 4) * 1000 * 1000, 2);
    int identical = 0, rounds = 0, kills = 0;
    std::int64_t duplicates = 0;
    for (auto _ : state) {
        // All rounds run inside a single benchmark iteration: 20 from the registered argument, or
        // one in a check run.
        for (int r = 0; r < bench::scaled(int(state.range(0)), 1); ++r) {
            // The same byte changes in memory and on disk, because `data` is what the stored file
            // is compared with.
            data[0] = char(r);
            std::ofstream(path, std::ios::binary | std::ios::in | std::ios::out).write(data.data(), 1);
            auto result = kvr::uploadtest::killAndResume(*service, path, data, root + "/child-home", 3, 500 + r);
            ++rounds;
            kills += result.kills;
            // A round counts only if the last child exited with 0 and the stored bytes match, so
            // either failure leaves `identical` behind `rounds` and fails the benchmark at the
            // end.
            if (result.finalExit == 0 && result.identical) ++identical;
            // Negative figures are raised to zero so that one round cannot cancel another's
            // duplicates: -5 and 8 add up to 8, not 3.
            duplicates += std::max<std::int64_t>(0, result.duplicateBytes);
        }
    }
    service->stop();
    std::filesystem::remove_all(root);
    state.counters["rounds"] = rounds;
    state.counters["identical"] = identical;
    state.counters["kills"] = kills;
    state.counters["duplicate_bytes"] = double(duplicates);
    if (identical != rounds) state.SkipWithError("a stored file differs from its source");
}
BENCHMARK(BM_KillAndResumeSoak)->Arg(20)->Iterations(bench::iterations(1))->Unit(benchmark::kSecond);

}  // namespace
