#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>
#include <memory>

namespace pf {

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter();
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::addObserver(const void* owner, const std::string& name,
                                                                Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    ObserverId id = nextId_++;
    entries_.push_back({id, owner, name, std::make_shared<Handler>(std::move(handler))});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.id == id; });
}

void NotificationCenter::removeObserver(const void* owner) {
    if (!owner) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    if (!owner) return;
    std::lock_guard<std::mutex> lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::postNotificationName(const std::string& name, std::any object,
                                              std::map<std::string, std::any> userInfo) {
    postNotification(Notification{name, std::move(object), std::move(userInfo)});
}

void NotificationCenter::postNotification(const Notification& notification) {
    std::vector<std::pair<ObserverId, std::shared_ptr<Handler>>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& e : entries_)
            if (e.name == notification.name) targets.emplace_back(e.id, e.handler);
    }
    for (auto& target : targets) {
        const ObserverId id = target.first;
        const auto& handler = target.second;
        // An observer removed by an earlier one in this delivery is not called.
        bool stillThere;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stillThere = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
        }
        if (stillThere && *handler) (*handler)(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::count_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.name == name; });
}

}  // namespace pf
