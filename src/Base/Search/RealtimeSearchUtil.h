#pragma once
// Filters a list while the user types. Each search is a snapshot handed, by a
// short-lived thread of its own, to the serial queue "cn.realtimeSearch.queue";
// results come back on that queue, one report per search, in the order started.
//
// Items are JSON values: a text item is matched itself, an object item by the text
// values of the named properties.

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace pf {
class DispatchQueue;
}

namespace kvr {

class RealtimeSearchUtil {
public:
    using ResultBlock = std::function<void(const nlohmann::json& results)>;

    static std::shared_ptr<RealtimeSearchUtil> currentUtil();

    // A null source, a missing text or an empty callback starts nothing: the stored
    // callback, when there is one, receives the given source (nothing for a null one).
    void realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(const nlohmann::json& source,
                                                                              const std::optional<std::string>& searchText,
                                                                              const std::string& selector,
                                                                              ResultBlock resultBlock);
    void realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(
        const nlohmann::json& source, const std::optional<std::string>& searchText,
        const std::vector<std::string>& selectors, ResultBlock resultBlock);
    void realtimeSearch(const std::optional<std::string>& text);
    void realtimeMutiSearch(const std::optional<std::string>& text);
    // Marks the current search thread cancelled; searches already queued still report.
    void realtimeSearchStop();
    static bool realtimeSearchStringFromString(const std::optional<std::string>& searchString,
                                               const std::optional<std::string>& string);

    bool asWholeSearch() const { return asWholeSearch_; }
    void setAsWholeSearch(bool value) { asWholeSearch_ = value; }
    const nlohmann::json& source() const;
    void setSource(const nlohmann::json& source);
    const std::optional<std::string>& selector() const { return selector_; }
    void setSelector(const std::optional<std::string>& selector) { selector_ = selector; }
    const ResultBlock& resultBlock() const { return resultBlock_; }
    void setResultBlock(ResultBlock block) { resultBlock_ = std::move(block); }
    const std::vector<std::string>& selectors() const { return selectors_; }
    void setSelectors(const std::vector<std::string>& selectors) { selectors_ = selectors; }
    // Whether the thread of the last search started has been marked cancelled.
    bool isSearchThreadCancelled() const;
    const std::shared_ptr<pf::DispatchQueue>& searchQueue() const { return searchQueue_; }

    ~RealtimeSearchUtil();
    RealtimeSearchUtil(const RealtimeSearchUtil&) = delete;
    RealtimeSearchUtil& operator=(const RealtimeSearchUtil&) = delete;

private:
    RealtimeSearchUtil();

    bool asWholeSearch_ = true;
    std::shared_ptr<nlohmann::json> source_;
    std::optional<std::string> selector_;
    ResultBlock resultBlock_;
    std::vector<std::string> selectors_;
    std::shared_ptr<pf::DispatchQueue> searchQueue_;

    mutable std::mutex threadMutex_;
    std::shared_ptr<std::atomic<bool>> searchThreadCancelled_;
};

}  // namespace kvr
