#pragma once
// Tells a delegate when the entries of one folder change (a file added, removed or
// renamed), from the kernel's file notifications (inotify). A thread of the watcher waits
// on the notification queue; the news is delivered on the main run loop, the run loop of
// the thread that starts a watch (the only thread here with one).

#include <memory>
#include <string>

namespace kvr {

class DirectoryWatcher;

class DirectoryWatcherDelegate {
public:
    virtual ~DirectoryWatcherDelegate() = default;
    virtual void directoryDidChange(DirectoryWatcher& watcher) = 0;
};

class DirectoryWatcher {
public:
    // A watcher already watching the folder; nullptr for an empty path, a missing folder,
    // no delegate, a call off the main thread, or a watch that cannot start.
    static std::shared_ptr<DirectoryWatcher> watchFolderWithPathDelegate(const std::string& path,
                                                                         std::weak_ptr<DirectoryWatcherDelegate> delegate);
    ~DirectoryWatcher();
    DirectoryWatcher(const DirectoryWatcher&) = delete;
    DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;

    // Ends the watch: no news after it, both descriptors closed. Safe to call twice.
    void invalidate();

    std::weak_ptr<DirectoryWatcherDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<DirectoryWatcherDelegate> delegate) { delegate_ = std::move(delegate); }
    // The folder's watch and the notification queue; -1 when idle.
    int dirFD() const { return dirFD_; }
    int kq() const { return kq_; }

    struct Waiter;

private:
    DirectoryWatcher() = default;
    bool startMonitoringDirectory(const std::string& path);
    void kqueueFired();

    std::weak_ptr<DirectoryWatcherDelegate> delegate_;
    int dirFD_ = -1;
    int kq_ = -1;
    std::shared_ptr<Waiter> dirKQRef_;
    std::weak_ptr<DirectoryWatcher> self_;
};

}  // namespace kvr
