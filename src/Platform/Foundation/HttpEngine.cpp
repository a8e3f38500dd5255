// The multi handle that runs every transfer, on its own thread or on the main thread
// while that waits for work.

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Foundation/HttpClientInternal.h"
#include "Platform/Foundation/RunLoop.h"

namespace pf::http_detail {

namespace {

// Spent handles of the transfer thread, reset and used again, so that a transfer does
// not build a handle's buffers and caches anew. Used by the engine's driving thread only.
class HandlePool {
public:
    CURL* take() {
        if (free_.empty()) return nullptr;
        CURL* easy = free_.back();
        free_.pop_back();
        return easy;
    }
    // Takes the handle of a transfer that has left the multi handle.
    void giveBack(HttpTaskState& s) {
        CURL* easy = std::exchange(s.easy, nullptr);
        if (!easy) return;
        curl_easy_reset(easy);
        if (free_.size() < kKept)
            free_.push_back(easy);
        else
            curl_easy_cleanup(easy);
    }

private:
    static constexpr std::size_t kKept = 8;
    std::vector<CURL*> free_;
};

// Set while this thread holds the engine's multi handle (a completion may send again).
thread_local bool tDriving = false;

// The multi handle and who drives it; lives for the process. Connections stay in the
// multi handle's cache for the next transfer to the same server.
//
// Transfers are driven by the transfer thread, or by the main thread while it waits for
// work in its run loop: then it waits on the transfers' sockets itself, and a reply that
// arrives is read and delivered on it with no hand-over between threads. The transfer
// thread stands aside (parked) while the main thread drives. Only the multi handle's
// calls hold multiMutex_; both wait on the sockets outside it.
class Engine {
public:
    static Engine& shared() {
        static Engine* engine = new Engine();
        return *engine;
    }

    void add(std::shared_ptr<HttpTaskState> s) {
        inFlight_.fetch_add(1);
        // Sent from here when the multi handle is free: the request leaves now, not when
        // the driving thread has woken up. Completions wait for the driving thread.
        if (!tDriving && multiMutex_.try_lock()) {
            std::lock_guard<std::mutex> drive(multiMutex_, std::adopt_lock);
            if (!s->cancelled.load() && prepare(*s, handles_.take())) {
                curl_multi_add_handle(multi_, s->easy);
                active_.push_back(std::move(s));
                int running = 0;
                curl_multi_perform(multi_, &running);
            } else {
                handles_.giveBack(*s);
                s->settled = true;
            }
        }
        bool unpark;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (s) pending_.push_back(std::move(s));
            unpark = transferParked_ && !mainDriving_;
            if (unpark) unparkedByMain_ = RunLoop::isMainThread();
        }
        // A parked transfer thread steps as it resumes; a driver that waits on sockets
        // must look again.
        if (unpark)
            parked_.notify_one();
        else
            wake();
    }

    // Wakes whichever thread drives the transfers.
    void wake() {
        // One write until the driver has read it.
        if (wakeFd_ < 0 || wakeSignalled_.exchange(true)) return;
        const std::uint64_t one = 1;
        // A full counter still reads as readable: nothing to do when the write fails.
        [[maybe_unused]] auto written = ::write(wakeFd_, &one, sizeof one);
    }

private:
    Engine() : wakeFd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
        globalInit();
        multi_ = curl_multi_init();
        std::thread([this] { loop(); }).detach();
        if (wakeFd_ >= 0) RunLoop::main().setIdleWaiter(&Engine::waitOnMain);
    }

    static bool waitOnMain(TimeInterval seconds, int loopFd) { return shared().driveFromMain(seconds, loopFd); }

    void loop() {
        std::vector<pollfd> fds;
        for (;;) {
            {
                // Parked while the main thread drives, and while nothing is in flight.
                std::unique_lock<std::mutex> lock(mutex_);
                transferParked_ = true;
                parked_.wait(lock, [this] { return !mainDriving_ && inFlight_.load() > 0; });
                // Sent from the main thread, which mostly goes on to wait for it: a moment
                // for it to take the transfers over, so that two threads do not wait on
                // the same sockets. Its request has mostly left already. The main thread
                // may also have driven it to its end meanwhile: a thread that went on to
                // drive nothing would sit on the kept connections and contend with the
                // main thread for the next requests. Once the moment is over, the
                // transfers left are driven here.
                if (std::exchange(unparkedByMain_, false)) {
                    parked_.wait_for(lock, std::chrono::milliseconds(1), [this] { return mainDriving_; });
                    if (mainDriving_ || inFlight_.load() == 0) {
                        unparkedByMain_ = false;
                        continue;
                    }
                }
                transferParked_ = false;
            }
            int timeoutMs = 0;
            {
                std::lock_guard<std::mutex> drive(multiMutex_);
                tDriving = true;
                step();
                tDriving = false;
                collect(fds, timeoutMs);
            }
            waitOn(fds, -1, timeoutMs);
        }
    }

    // The main thread's wait for work (a RunLoop idle waiter): drives the transfers until
    // the run loop is woken or `seconds` pass. False when no transfer is in flight.
    bool driveFromMain(TimeInterval seconds, int loopFd) {
        if (inFlight_.load() == 0) return false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mainDriving_ = true;
        }
        static thread_local std::vector<pollfd> fds;
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                             std::chrono::duration<double>(std::max(0.0, seconds)));
        bool loopWoken = false;
        for (;;) {
            int timeoutMs = 0;
            bool ended = false;
            std::unique_lock<std::mutex> drive(multiMutex_, std::try_to_lock);
            const bool stepped = drive.owns_lock();
            if (stepped) {
                tDriving = true;
                ended = step() > 0;
                tDriving = false;
                collect(fds, timeoutMs);
                drive.unlock();
            } else {
                // The transfer thread is in a round (short), or in a completion that waits
                // on the main queue: look at the loop's wake-up, then try again soon.
                fds.clear();
                timeoutMs = 0;
            }
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
            // A transfer that ended ends the wait (its completion may have run right here, or
            // be queued on the main queue) without another poll.
            if (loopWoken || ended || left.count() <= 0 || RunLoop::main().hasReadyWork()) break;
            timeoutMs = static_cast<int>(std::min<long long>(timeoutMs, left.count()));
            // What arrived with the loop's wake-up is read in the next round before leaving.
            loopWoken = waitOn(fds, loopFd, timeoutMs, stepped);
            if (!stepped && !loopWoken) std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
        bool unpark;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            mainDriving_ = false;
            unpark = transferParked_ && inFlight_.load() > 0;
        }
        if (unpark)
            parked_.notify_one();
        else if (inFlight_.load() > 0)
            wake();  // the transfer thread may wait on sockets this thread has since changed
        return true;
    }

    // One round under multiMutex_: new transfers in, cancelled and silent ones out, the
    // sockets served, finished transfers delivered. Returns how many were delivered.
    int step() {
        delivered_ = 0;
        drainWake();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            incoming_.swap(pending_);
        }
        for (auto& s : incoming_) {
            if (s->settled) {
                if (s->cancelled.load()) finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                done(s);
                continue;
            }
            if (s->cancelled.load()) {
                finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                done(s);
                continue;
            }
            if (!prepare(*s, handles_.take())) {
                handles_.giveBack(*s);
                done(s);
                continue;
            }
            curl_multi_add_handle(multi_, s->easy);
            active_.push_back(s);
        }
        incoming_.clear();
        // Cancelled and silent transfers leave at once rather than at their next
        // progress call.
        for (auto it = active_.begin(); it != active_.end();) {
            if ((*it)->cancelled.load() || idleTooLong(**it)) {
                auto s = *it;
                it = active_.erase(it);
                curl_multi_remove_handle(multi_, s->easy);
                finishResponse(*s, CURLE_ABORTED_BY_CALLBACK);
                handles_.giveBack(*s);
                done(s);
            } else {
                ++it;
            }
        }

        int running = 0;
        curl_multi_perform(multi_, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(active_.begin(), active_.end(), [&](const auto& s) { return s->easy == easy; });
            if (it == active_.end()) continue;
            auto s = *it;
            curl_multi_remove_handle(multi_, easy);
            if (code != CURLE_OK && readyToResendFresh(*s, code)) {
                curl_multi_add_handle(multi_, easy);
                continue;
            }
            active_.erase(it);
            finishResponse(*s, code);
            handles_.giveBack(*s);
            done(s);
        }
        return delivered_;
    }

    void done(const std::shared_ptr<HttpTaskState>& s) {
        deliver(s);
        inFlight_.fetch_sub(1);
        ++delivered_;
    }

    void drainWake() {
        if (wakeFd_ < 0) return;
        // Read even when no write is known: one may land just after the flag was cleared.
        wakeSignalled_.store(false);
        std::uint64_t count;
        [[maybe_unused]] auto got = ::read(wakeFd_, &count, sizeof count);
    }

    // Under multiMutex_: the sockets the transfers wait on, and for how long at most.
    void collect(std::vector<pollfd>& fds, int& timeoutMs) const {
        fds.clear();
        fd_set readable, writable, failed;
        FD_ZERO(&readable);
        FD_ZERO(&writable);
        FD_ZERO(&failed);
        int maxFd = -1;
        curl_multi_fdset(multi_, &readable, &writable, &failed, &maxFd);
        for (int fd = 0; fd <= maxFd; ++fd) {
            short events = 0;
            if (FD_ISSET(fd, &readable)) events |= POLLIN;
            if (FD_ISSET(fd, &writable)) events |= POLLOUT;
            if (FD_ISSET(fd, &failed)) events |= POLLPRI;
            if (events) fds.push_back(pollfd{fd, events, 0});
        }
        long curlMs = -1;
        curl_multi_timeout(multi_, &curlMs);
        int wait = pollMilliseconds();
        if (curlMs >= 0) wait = static_cast<int>(std::min<long>(wait, curlMs));
        // A transfer that shows no socket (a name being resolved, a socket past the
        // select range) is looked at again soon.
        if (maxFd < 0 && !active_.empty()) wait = std::min(wait, 10);
        if (wakeFd_ < 0) wait = std::min(wait, 10);
        timeoutMs = wait;
    }

    // Waits on the sockets, the engine's wake-up (unless `withWake` is false: it may stay
    // set until the next round) and (>= 0) the run loop's; true when the run loop's fired.
    bool waitOn(std::vector<pollfd>& fds, int loopFd, int timeoutMs, bool withWake = true) const {
        if (withWake && wakeFd_ >= 0) fds.push_back(pollfd{wakeFd_, POLLIN, 0});
        if (loopFd >= 0) fds.push_back(pollfd{loopFd, POLLIN, 0});
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        return ready > 0 && loopFd >= 0 && (fds.back().revents & POLLIN);
    }

    // Until the nearest idle deadline, at most a second.
    int pollMilliseconds() const {
        auto wait = std::chrono::milliseconds(1000);
        const auto now = std::chrono::steady_clock::now();
        for (const auto& s : active_) {
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(s->lastActivity + idleLimit(*s) - now);
            wait = std::min(wait, std::max(left + std::chrono::milliseconds(1), std::chrono::milliseconds(1)));
        }
        return static_cast<int>(wait.count());
    }

    std::mutex mutex_;                          // pending_, mainDriving_, transferParked_
    std::condition_variable parked_;            // the transfer thread, while it has nothing to drive
    bool mainDriving_ = false;
    bool transferParked_ = false;
    bool unparkedByMain_ = false;
    std::deque<std::shared_ptr<HttpTaskState>> pending_;
    std::atomic<int> inFlight_{0};              // sent and not yet delivered
    const int wakeFd_;                          // eventfd: new transfers, cancels, a change of driver
    std::atomic<bool> wakeSignalled_{false};    // wakeFd_ written and not read yet

    std::mutex multiMutex_;                     // the right to call the multi handle
    CURLM* multi_ = nullptr;
    std::deque<std::shared_ptr<HttpTaskState>> incoming_;  // under multiMutex_
    std::list<std::shared_ptr<HttpTaskState>> active_;     // under multiMutex_
    HandlePool handles_;                           // under multiMutex_
    int delivered_ = 0;                            // under multiMutex_: by the running step
};

}  // namespace

void engineAdd(std::shared_ptr<HttpTaskState> s) { Engine::shared().add(std::move(s)); }
void engineWake() { Engine::shared().wake(); }
bool drivingTransfers() { return tDriving; }

}  // namespace pf::http_detail
