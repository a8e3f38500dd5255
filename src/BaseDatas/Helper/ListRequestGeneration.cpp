#include "BaseDatas/Helper/ListRequestGeneration.h"

namespace kvr {

ListRequestGeneration::Ticket ListRequestGeneration::begin(const std::string& list, std::int64_t page) {
    std::lock_guard<std::mutex> lock(mutex_);
    return Ticket{list, ++newest_[list], page};
}

bool ListRequestGeneration::isLatest(const Ticket& ticket) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = newest_.find(ticket.list);
    return it != newest_.end() && it->second == ticket.generation;
}

SuccessBlock ListRequestGeneration::latestOnly(const Ticket& ticket, SuccessBlock success) {
    if (!success) return nullptr;
    std::weak_ptr<ListRequestGeneration> weak = weak_from_this();
    return [weak, ticket, success = std::move(success)](const ResultList& results) {
        auto self = weak.lock();
        if (self && !self->isLatest(ticket)) return;
        success(results);
    };
}

FailureBlock ListRequestGeneration::latestOnly(const Ticket& ticket, FailureBlock failure) {
    if (!failure) return nullptr;
    std::weak_ptr<ListRequestGeneration> weak = weak_from_this();
    return [weak, ticket, failure = std::move(failure)](const std::string& message) {
        auto self = weak.lock();
        if (self && !self->isLatest(ticket)) return;
        failure(message);
    };
}

}  // namespace kvr
