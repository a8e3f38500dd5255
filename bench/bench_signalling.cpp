// links: Sandbox PlatformSignalling PlatformFoundation kvr::sqlcipher
// A lesson message's round trip through the loopback signalling relay: one client sends
// a peer message of a stroke's size, the other answers it, and the first hears the
// answer on its main queue. 1,000 messages per run; p50 and p99 in microseconds.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "relay_bench.h"
#include "sandbox/lib/SignalRelay.h"

namespace {

constexpr const char* kBenchTeacher = "10001_1_610001";
constexpr const char* kBenchStudent = "40001_4_640001";

void BM_SignalRoundTrip(benchmark::State& state) {
    pf::RunLoop::main().bindToCurrentThread();
    const std::string store =
        bench::relayKeyTable("signal", {{"key-teacher", kBenchTeacher}, {"key-student", kBenchStudent}});
    kvr::sandbox::SignalRelayOptions options;
    options.keyDatabase = store;
    auto relay = kvr::sandbox::SignalRelay::create(options);
    if (!relay->start(0)) {
        state.SkipWithError("relay did not start");
        return;
    }
    pf::SignalClientOptions clientOptions;
    clientOptions.relayUrl = relay->url();
    auto teacher = pf::makeWebSocketSignalClient(clientOptions);
    auto student = pf::makeWebSocketSignalClient(clientOptions);

    int logins = 0;
    int answers = 0;
    pf::SignalEvents teacherEvents;
    teacherEvents.onLoginSuccess = [&](std::uint32_t, int) { ++logins; };
    teacherEvents.onMessageInstantReceive = [&](const std::string&, std::uint32_t, const std::string&) { ++answers; };
    teacher->setEvents(teacherEvents);
    pf::SignalEvents studentEvents;
    studentEvents.onLoginSuccess = [&](std::uint32_t, int) { ++logins; };
    studentEvents.onMessageInstantReceive = [&](const std::string& from, std::uint32_t, const std::string& text) {
        student->messageInstantSend(from, text, pf::SignalClient::newMessageId());
    };
    student->setEvents(studentEvents);
    teacher->login("", kBenchTeacher, "key-teacher", 0, "");
    student->login("", kBenchStudent, "key-student", 0, "");
    if (!bench::pumpMainUntil([&] { return logins == 2; })) {
        state.SkipWithError("login failed");
        return;
    }

    // About a stroke of 50 points as the lesson sends it.
    std::string body = R"({"ActionTypeKey":"data_name_action","data":{"pointsArr":[)";
    for (int i = 0; i < 50; ++i) body += std::string(i ? "," : "") + R"({"x":0.123456,"y":-0.234567})";
    body += "]}}";

    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        for (int i = 0; i < 1000; ++i) {
            const int before = answers;
            auto start = std::chrono::steady_clock::now();
            teacher->messageInstantSend(kBenchStudent, body, pf::SignalClient::newMessageId());
            if (!bench::pumpMainUntil([&] { return answers > before; })) {
                state.SkipWithError("a message was lost");
                return;
            }
            micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }
    bench::reportPercentiles(state, micros);
    teacher.reset();
    student.reset();
    relay->stop();
    std::filesystem::remove(store);
}
BENCHMARK(BM_SignalRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
