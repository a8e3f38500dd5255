#pragma once
// Application events by name, delivered synchronously on the posting thread in
// registration order.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pf {

struct Notification {
    std::string name;
    std::any object;
    std::map<std::string, std::any> userInfo;

    // The object as T, or `fallback` when it holds something else.
    template <typename T>
    T objectAs(T fallback = T()) const {
        if (auto p = std::any_cast<T>(&object)) return *p;
        return fallback;
    }
};

class NotificationCenter {
public:
    using ObserverId = std::uint64_t;
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // `owner` groups observers so they can be removed together (usually `this`).
    ObserverId addObserver(const void* owner, const std::string& name, Handler handler);
    ObserverId addObserver(const std::string& name, Handler handler) { return addObserver(nullptr, name, std::move(handler)); }
    // Each of these is harmless when nothing matches.
    void removeObserver(ObserverId id);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void postNotificationName(const std::string& name, std::any object = {},
                              std::map<std::string, std::any> userInfo = {});
    void postNotification(const Notification& notification);

    std::size_t observerCount(const std::string& name);

private:
    struct Entry {
        ObserverId id;
        const void* owner;
        std::string name;
        std::shared_ptr<Handler> handler;
    };
    std::mutex mutex_;
    std::vector<Entry> entries_;
    ObserverId nextId_ = 1;
};

}  // namespace pf
