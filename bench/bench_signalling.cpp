// links: Sandbox PlatformSignalling PlatformFoundation kvr::sqlcipher
// A lesson message's round trip through the loopback signalling relay: one client sends
// a peer message of a stroke's size, the other answers it, and the first hears the
// answer on its main queue. 10,000 messages per run after 200 untimed ones; p50 and p99
// in microseconds (the p99 of 1,000 was the 10th worst: a few slow ones swung it).
// BM_SignalRoundTripAnchor: the same round trips through a bare libwebsockets relay
// between two bare libwebsockets clients on loopback (each with its service thread, the
// frames of the sizes the client and the relay put on the wire, nothing parsed), timed
// in the first client's service thread. BM_SignalRoundTrip runs one anchor round trip before each of
// its own and reports vs_lws_p50 and vs_lws_p99 (goal <= 1.5 at both).

#include <benchmark/benchmark.h>
#include <libwebsockets.h>
#include <sys/resource.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <thread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/Foundation/RunLoop.h"
#include "Platform/Signalling/SignalClient.h"
#include "relay_bench.h"
#include "sandbox/lib/SignalRelay.h"
#include "once.h"

namespace {

constexpr const char* kBenchTeacher = "10001_1_610001";
constexpr const char* kBenchStudent = "40001_4_640001";
// Round trips timed per run, each side alike, and those run first untimed: the first
// ones of a run (caches, pages and lazily bound calls still cold) are slow on both sides.
const int kSignalBenchTrips = bench::scaled(10000, 200);
const int kSignalBenchWarmUp = bench::scaled(200, 20);

// About a stroke of 50 points as the lesson sends it.
std::string signalBenchBody() {
    std::string body = R"({"ActionTypeKey":"data_name_action","data":{"pointsArr":[)";
    for (int i = 0; i < 50; ++i) body += std::string(i ? "," : "") + R"({"x":0.123456,"y":-0.234567})";
    body += "]}}";
    return body;
}

// The process's CPU time (all threads) and its threads' context switches so far.
struct SignalBenchCost {
    double cpuMicros = 0;
    double switches = 0;
};
SignalBenchCost signalBenchCost() {
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    return {static_cast<double>(cpu.tv_sec) * 1e6 + static_cast<double>(cpu.tv_nsec) / 1e3,
            static_cast<double>(use.ru_nvcsw + use.ru_nivcsw)};
}
struct SignalBenchTotals {
    double cpuMicros = 0, switches = 0, trips = 0;
    void add(const SignalBenchCost& from, const SignalBenchCost& to) {
        cpuMicros += to.cpuMicros - from.cpuMicros;
        switches += to.switches - from.switches;
        ++trips;
    }
};

// One bare libwebsockets context with its service thread; frames out are queued and
// written when the socket can take them.
struct BareLws {
    lws_context* context = nullptr;
    std::thread thread;
    std::atomic<bool> stopping{false};
    std::function<void(lws*, lws_callback_reasons, void*, size_t)> onEvent;
    std::map<lws*, std::deque<std::string>> out;
    std::string rx;
    std::atomic<int> connectPort{0};
    std::atomic<lws*> made{nullptr};

    // Connects to the port from the service thread, as lws wants.
    void connectFromServiceThread(int port) {
        connectPort = port;
        lws_cancel_service(context);
    }

    static int callback(lws* wsi, lws_callback_reasons reason, void*, void* in, size_t len) {
        auto* self = static_cast<BareLws*>(lws_context_user(lws_get_context(wsi)));
        if (!self) return 0;
        if (reason == LWS_CALLBACK_SERVER_WRITEABLE || reason == LWS_CALLBACK_CLIENT_WRITEABLE) {
            auto& queue = self->out[wsi];
            if (!queue.empty()) {
                std::vector<unsigned char> buffer(LWS_PRE + queue.front().size());
                std::memcpy(buffer.data() + LWS_PRE, queue.front().data(), queue.front().size());
                lws_write(wsi, buffer.data() + LWS_PRE, queue.front().size(), LWS_WRITE_TEXT);
                queue.pop_front();
            }
            if (!queue.empty()) lws_callback_on_writable(wsi);
            return 0;
        }
        if (reason == LWS_CALLBACK_EVENT_WAIT_CANCELLED) {
            if (const int port = self->connectPort.exchange(0)) self->made = self->connect(port);
        }
        if (reason == LWS_CALLBACK_CLOSED || reason == LWS_CALLBACK_CLIENT_CLOSED) self->out.erase(wsi);
        if (self->onEvent) self->onEvent(wsi, reason, in, len);
        return 0;
    }
    void send(lws* wsi, std::string text) {
        out[wsi].push_back(std::move(text));
        lws_callback_on_writable(wsi);
    }
    // The whole frame once its last fragment came, else nothing.
    bool whole(lws* wsi, void* in, size_t len, std::string& frame) {
        rx.append(static_cast<const char*>(in), len);
        if (!lws_is_final_fragment(wsi) || lws_remaining_packet_payload(wsi) != 0) return false;
        frame.swap(rx);
        rx.clear();
        return true;
    }
    bool start(int port) {
        static const lws_protocols protocols[] = {
            {"bench-relay", &BareLws::callback, 0, 64 * 1024, 0, nullptr, 0},
            {nullptr, nullptr, 0, 0, 0, nullptr, 0},
        };
        lws_set_log_level(LLL_ERR, nullptr);
        lws_context_creation_info info;
        std::memset(&info, 0, sizeof info);
        info.port = port;
        if (port != CONTEXT_PORT_NO_LISTEN) info.iface = "127.0.0.1";
        info.protocols = protocols;
        info.user = this;
        info.options = LWS_SERVER_OPTION_DISABLE_IPV6;
        context = lws_create_context(&info);
        if (!context) return false;
        thread = std::thread([this] {
            while (!stopping) lws_service(context, 0);
        });
        return true;
    }
    int listenPort() const {
        lws_vhost* vhost = lws_get_vhost_by_name(context, "default");
        return vhost ? lws_get_vhost_listen_port(vhost) : 0;
    }
    lws* connect(int port) {
        lws_client_connect_info info;
        std::memset(&info, 0, sizeof info);
        info.context = context;
        info.address = "127.0.0.1";
        info.port = port;
        info.path = "/";
        info.host = "127.0.0.1";
        info.origin = "127.0.0.1";
        info.protocol = "bench-relay";
        return lws_client_connect_via_info(&info);
    }
    ~BareLws() {
        if (!context) return;
        stopping = true;
        lws_cancel_service(context);
        if (thread.joinable()) thread.join();
        lws_context_destroy(context);
    }
};

// The bare relay and its two clients: the first sends the teacher's frame, the relay hands
// the student a frame of the size the sandbox relay delivers, the student answers with its
// own, and the first client hears the answer: four wake-ups of service threads.
class BareRoundTrip {
public:
    bool start(const std::string& body) {
        // The message frames as the client and the relay write them: the fields on the
        // first line, the text after it.
        teacherFrame_ = R"({"msgId":"m1","op":"peerMsg","to":")" + std::string(kBenchStudent) + "\"}\n" + body;
        studentFrame_ = R"({"msgId":"m2","op":"peerMsg","to":")" + std::string(kBenchTeacher) + "\"}\n" + body;
        const std::string delivered =
            R"({"ev":"peerMsg","from":")" + std::string(kBenchTeacher) + R"(","uid":1000})" + "\n" + body;
        relay_.onEvent = [this, delivered](lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
            if (reason == LWS_CALLBACK_ESTABLISHED && peers_.size() < 2) {
                peers_.push_back(wsi);
                ++relayPeers_;
            }
            if (reason != LWS_CALLBACK_RECEIVE || peers_.size() != 2) return;
            std::string frame;
            if (!relay_.whole(wsi, in, len, frame)) return;
            relay_.send(wsi == peers_[0] ? peers_[1] : peers_[0], delivered);
        };
        student_.onEvent = [this](lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
            if (reason == LWS_CALLBACK_CLIENT_ESTABLISHED) ++connected_;
            std::string frame;
            if (reason == LWS_CALLBACK_CLIENT_RECEIVE && student_.whole(wsi, in, len, frame)) {
                student_.send(wsi, studentFrame_);
            }
        };
        teacher_.onEvent = [this](lws* wsi, lws_callback_reasons reason, void* in, size_t len) {
            if (reason == LWS_CALLBACK_CLIENT_ESTABLISHED) ++connected_;
            std::string frame;
            if (reason == LWS_CALLBACK_CLIENT_RECEIVE && teacher_.whole(wsi, in, len, frame)) {
                micros_ = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - sentAt_).count();
                done_ = 1;
                done_.notify_all();
            }
            if (reason == LWS_CALLBACK_EVENT_WAIT_CANCELLED && go_.exchange(false) && teacherWsi_) {
                sentAt_ = std::chrono::steady_clock::now();
                teacher_.send(teacherWsi_, teacherFrame_);
            }
        };
        if (!relay_.start(0) || !student_.start(CONTEXT_PORT_NO_LISTEN) || !teacher_.start(CONTEXT_PORT_NO_LISTEN))
            return false;
        const int port = relay_.listenPort();
        // Connected from the clients' own threads, as lws wants.
        student_.connectFromServiceThread(port);
        teacher_.connectFromServiceThread(port);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while ((connected_ < 2 || relayPeers_ < 2) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        teacherWsi_ = teacher_.made.load();
        return connected_ == 2 && relayPeers_ == 2 && teacherWsi_;
    }
    // One round trip's microseconds, or a negative number when the answer did not come.
    double roundTrip() {
        done_ = 0;
        go_ = true;
        lws_cancel_service(teacher_.context);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done_.load()) {
            if (std::chrono::steady_clock::now() > until) return -1;
            done_.wait(0);
        }
        return micros_;
    }

private:
    BareLws relay_, student_, teacher_;
    std::vector<lws*> peers_;  // the relay's thread only
    std::atomic<int> relayPeers_{0}, connected_{0};
    lws* teacherWsi_ = nullptr;
    std::string teacherFrame_, studentFrame_;
    std::atomic<bool> go_{false};
    std::atomic<int> done_{0};
    std::chrono::steady_clock::time_point sentAt_;
    double micros_ = 0;
};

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

    const std::string body = signalBenchBody();
    BareRoundTrip bare;
    if (!bare.start(body)) {
        state.SkipWithError("the bare relay did not connect");
        return;
    }

    std::vector<double> micros, anchors;
    SignalBenchTotals cost, anchorCost;
    for (auto _ : state) {
        micros.clear();
        anchors.clear();
        micros.reserve(kSignalBenchTrips);
        anchors.reserve(kSignalBenchTrips);
        for (int i = -kSignalBenchWarmUp; i < kSignalBenchTrips; ++i) {
            const bool timed = i >= 0;
            const SignalBenchCost a0 = signalBenchCost();
            const double anchor = bare.roundTrip();
            if (anchor < 0) {
                state.SkipWithError("a bare message was lost");
                return;
            }
            const SignalBenchCost a1 = signalBenchCost();
            if (timed) {
                anchors.push_back(anchor);
                anchorCost.add(a0, a1);
            }
            const int before = answers;
            auto start = std::chrono::steady_clock::now();
            teacher->messageInstantSend(kBenchStudent, body, pf::SignalClient::newMessageId());
            if (!bench::pumpMainUntil([&] { return answers > before; })) {
                state.SkipWithError("a message was lost");
                return;
            }
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            // What came after the answer (the relay's "sent" for it) is handled now, as an
            // idle run loop would, not inside the next timing: counted in the CPU time.
            pf::RunLoop::main().waitForWork(0);
            pf::RunLoop::main().runReady();
            if (timed) {
                micros.push_back(us);
                cost.add(a1, signalBenchCost());
            }
        }
    }
    bench::reportPercentiles(state, micros);
    // Less swayed by the machine's load than the times: CPU time of all threads (the
    // relay's included) and thread switches, per round trip.
    if (cost.trips > 0 && anchorCost.trips > 0) {
        state.counters["cpu_us"] = cost.cpuMicros / cost.trips;
        state.counters["anchor_cpu_us"] = anchorCost.cpuMicros / anchorCost.trips;
        state.counters["switches"] = cost.switches / cost.trips;
        state.counters["anchor_switches"] = anchorCost.switches / anchorCost.trips;
    }
    std::vector<double> sortedAnchors = anchors;
    std::sort(sortedAnchors.begin(), sortedAnchors.end());
    if (!sortedAnchors.empty()) {
        const double a50 = sortedAnchors[sortedAnchors.size() / 2], a99 = sortedAnchors[sortedAnchors.size() * 99 / 100];
        state.counters["anchor_p50_us"] = a50;
        state.counters["anchor_p99_us"] = a99;
        if (a50 > 0) state.counters["vs_lws_p50"] = state.counters["p50_us"] / a50;
        if (a99 > 0) state.counters["vs_lws_p99"] = state.counters["p99_us"] / a99;
    }
    teacher.reset();
    student.reset();
    relay->stop();
    std::filesystem::remove(store);
}
BENCHMARK(BM_SignalRoundTrip)->Iterations(bench::iterations(1))->Unit(benchmark::kMillisecond);

void BM_SignalRoundTripAnchor(benchmark::State& state) {
    BareRoundTrip bare;
    if (!bare.start(signalBenchBody())) {
        state.SkipWithError("the bare relay did not connect");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        micros.clear();
        micros.reserve(kSignalBenchTrips);
        for (int i = -kSignalBenchWarmUp; i < kSignalBenchTrips; ++i) {
            const double us = bare.roundTrip();
            if (us < 0) {
                state.SkipWithError("a bare message was lost");
                return;
            }
            if (i >= 0) micros.push_back(us);
        }
    }
    bench::reportPercentiles(state, micros);
}
BENCHMARK(BM_SignalRoundTripAnchor)->Iterations(bench::iterations(1))->Unit(benchmark::kMillisecond);

}  // namespace
