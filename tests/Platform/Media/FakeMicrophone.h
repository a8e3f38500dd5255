#pragma once
// A capture device for tests: counts its starts and stops, can refuse to start, and while
// running (with `feeding`) delivers a 440 Hz sine of the set amplitude every 10 ms from a
// thread of its own, as a sound card's thread would; with `burstSeconds`, that much at
// once every so often, as a sound server that keeps its source's sound does.

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Media/AudioCapture.h"

namespace mictest {

// `count` samples of a 440 Hz sine at `amplitude` of full scale, from sample `from` on.
inline std::vector<std::int16_t> sine(std::size_t count, double amplitude, std::size_t from = 0) {
    std::vector<std::int16_t> out(count);
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::lround(
            amplitude * 32767 * std::sin(2 * std::numbers::pi * 440 * static_cast<double>(from + i) / pf::AudioCapture::kSampleRate)));
    return out;
}

class FakeMicrophone : public pf::AudioCaptureDevice {
public:
    explicit FakeMicrophone(bool feeding = false, double burstSeconds = 0)
        : feeding_(feeding), burstSeconds_(burstSeconds) {}
    ~FakeMicrophone() override { stop(); }
    std::string name() const override { return "fake microphone"; }
    bool start(std::string* error) override {
        ++starts;
        if (refuse) {
            if (error) *error = "refused";
            return false;
        }
        started_ = true;
        if (feeding_) {
            running_ = true;
            thread_ = std::thread([this] {
                std::size_t at = 0;
                const int blocks = burstSeconds_ > 0 ? static_cast<int>(burstSeconds_ * 100) : 1;
                auto next = std::chrono::steady_clock::now();
                while (running_) {
                    next += std::chrono::milliseconds(10 * blocks);
                    std::this_thread::sleep_until(next);
                    for (int i = 0; i < blocks && running_; ++i) {
                        auto chunk = sine(480, amplitude.load(), at);
                        at += chunk.size();
                        pf::AudioCapture::deliver(chunk.data(), chunk.size());
                    }
                }
            });
        }
        return true;
    }
    void stop() override {
        if (!started_) return;
        started_ = false;
        running_ = false;
        if (thread_.joinable()) thread_.join();
        ++stops;
    }

    std::atomic<int> starts{0}, stops{0};
    std::atomic<double> amplitude{0.5};
    bool refuse = false;

private:
    bool feeding_, started_ = false;
    double burstSeconds_;
    std::atomic<bool> running_{false};
    std::thread thread_;
};

// A device (fake or real) is the process's for one scope, as the window shell makes it.
struct SharedMicrophone {
    explicit SharedMicrophone(std::shared_ptr<pf::AudioCaptureDevice> device) {
        pf::AudioCapture::setSharedDevice(std::move(device));
    }
    ~SharedMicrophone() { pf::AudioCapture::setSharedDevice(nullptr); }
    SharedMicrophone(const SharedMicrophone&) = delete;
    SharedMicrophone& operator=(const SharedMicrophone&) = delete;
};

}  // namespace mictest
