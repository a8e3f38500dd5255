#pragma once
// Keeps a late page from replacing a fresher one: each request of a list takes a ticket
// with the list's next generation and the page it asked for; a reply is delivered only
// while its ticket is still the newest of its list.
//
//   auto ticket = generations->begin("stay", params->pageNo());
//   success = generations->latestOnly(ticket, std::move(success));
//   failure = generations->latestOnly(ticket, std::move(failure));

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "BaseDatas/Helper/NetworkHelper.h"

namespace kvr {

class ListRequestGeneration : public std::enable_shared_from_this<ListRequestGeneration> {
public:
    struct Ticket {
        std::string list;
        std::uint64_t generation = 0;
        std::int64_t page = 0;  // the page that was sent
    };

    static std::shared_ptr<ListRequestGeneration> create() { return std::make_shared<ListRequestGeneration>(); }

    // A new request of `list`; every older ticket of that list is stale from now on.
    Ticket begin(const std::string& list, std::int64_t page = 0);
    bool isLatest(const Ticket& ticket) const;

    // Wrappers that deliver only the newest request's reply (nullptr stays nullptr).
    SuccessBlock latestOnly(const Ticket& ticket, SuccessBlock success);
    FailureBlock latestOnly(const Ticket& ticket, FailureBlock failure);

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> newest_;
};

}  // namespace kvr
