#include "CoupleBase/Views/VideoRecorder/DirectoryWatcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RunLoop.h"

namespace kvr {

// The thread that waits for the notification queue to turn readable. It tells the main
// run loop once, then waits until the loop has read what was pending (the read callback
// enabled again) before it waits on the queue again.
struct DirectoryWatcher::Waiter {
    int queueFd = -1;
    int stopFd = -1;
    std::mutex mutex;
    std::condition_variable rearmed;
    bool armed = true;
    bool stopping = false;
    std::thread thread;

    void run(std::weak_ptr<DirectoryWatcher> watcher) {
        for (;;) {
            pollfd fds[2] = {{queueFd, POLLIN, 0}, {stopFd, POLLIN, 0}};
            const int n = ::poll(fds, 2, -1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0 || (fds[1].revents & POLLIN)) return;
            if (!(fds[0].revents & POLLIN)) continue;
            std::unique_lock<std::mutex> lock(mutex);
            if (stopping) return;
            armed = false;
            pf::RunLoop::main().post([watcher] {
                if (auto self = watcher.lock()) self->kqueueFired();
            });
            rearmed.wait(lock, [this] { return armed || stopping; });
            if (stopping) return;
        }
    }
    void rearm() {
        std::lock_guard<std::mutex> lock(mutex);
        armed = true;
        rearmed.notify_all();
    }
    void stop() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
            rearmed.notify_all();
        }
        const std::uint64_t one = 1;
        if (stopFd >= 0 && ::write(stopFd, &one, sizeof one) < 0) {
            // The flag alone stops a thread that is not in poll.
        }
        if (thread.joinable()) thread.join();
        if (stopFd >= 0) ::close(stopFd);
        stopFd = -1;
    }
};

std::shared_ptr<DirectoryWatcher> DirectoryWatcher::watchFolderWithPathDelegate(
    const std::string& path, std::weak_ptr<DirectoryWatcherDelegate> delegate) {
    if (path.empty() || delegate.expired() || !pf::RunLoop::isMainThread()) return nullptr;
    if (!pf::FileManager::isDirectoryAtPath(path)) return nullptr;
    std::shared_ptr<DirectoryWatcher> watcher(new DirectoryWatcher());
    watcher->self_ = watcher;
    watcher->delegate_ = std::move(delegate);
    if (!watcher->startMonitoringDirectory(path)) return nullptr;
    return watcher;
}

DirectoryWatcher::~DirectoryWatcher() { invalidate(); }

bool DirectoryWatcher::startMonitoringDirectory(const std::string& path) {
    if (dirFD_ >= 0 || kq_ >= 0 || dirKQRef_) return false;
    kq_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (kq_ < 0) {
        kq_ = -1;
        return false;
    }
    // Entries added, removed or renamed; a write into a file changes no entry.
    dirFD_ = ::inotify_add_watch(kq_, path.c_str(),
                                 IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW);
    auto waiter = std::make_shared<Waiter>();
    waiter->queueFd = kq_;
    waiter->stopFd = ::eventfd(0, EFD_CLOEXEC);
    if (dirFD_ < 0 || waiter->stopFd < 0) {
        if (waiter->stopFd >= 0) ::close(waiter->stopFd);
        ::close(kq_);
        kq_ = dirFD_ = -1;
        return false;
    }
    waiter->thread = std::thread([w = waiter.get(), watcher = self_] { w->run(watcher); });
    dirKQRef_ = std::move(waiter);
    return true;
}

void DirectoryWatcher::kqueueFired() {
    if (kq_ < 0 || !dirKQRef_) return;
    // Everything pending counts as one change, as a cleared kernel event would.
    alignas(inotify_event) char buffer[4096];
    while (::read(kq_, buffer, sizeof buffer) > 0) {
    }
    if (auto delegate = delegate_.lock()) delegate->directoryDidChange(*this);
    if (dirKQRef_) dirKQRef_->rearm();
}

void DirectoryWatcher::invalidate() {
    if (dirKQRef_) {
        dirKQRef_->stop();
        dirKQRef_.reset();
    }
    if (kq_ >= 0) ::close(kq_);  // closing the queue ends the folder's watch with it
    kq_ = -1;
    dirFD_ = -1;
}

}  // namespace kvr
