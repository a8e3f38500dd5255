#pragma once
// A loopback server that answers every path with one small PNG and keeps the paths asked
// for, for tests of code that fetches pictures.

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace pf {
class HttpServer;
}

namespace pf::testing {

class PictureServer {
public:
    PictureServer();
    ~PictureServer();
    PictureServer(const PictureServer&) = delete;
    PictureServer& operator=(const PictureServer&) = delete;

    bool start();
    void stop();
    std::string baseUrl() const;

    // Waits for `expected` paths to be asked for, then a little longer so a stray fetch
    // shows too; returns the paths seen and forgets them.
    std::set<std::string> hitsAfter(std::size_t expected);
    // Requests being answered now, and answered so far: what a BackgroundWorkScope watches.
    int requestsInFlight() const { return inFlight_.load(); }
    std::size_t requestsServed() const { return served_.load(); }

private:
    std::size_t hitCount();

    std::shared_ptr<HttpServer> server_;
    std::mutex mutex_;
    std::set<std::string> hits_;
    std::atomic<int> inFlight_{0};
    std::atomic<std::size_t> served_{0};
};

}  // namespace pf::testing
