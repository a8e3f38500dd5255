/*
 * Filters a JSON array by case-insensitive substring on a serial queue. The entry points store
 * source, selectors and callback in the instance, then realtimeSearch copies that state into a
 * job, so later setter calls cannot change a search already queued. The job filters the list and
 * calls the callback on the queue, not on the caller's thread. The mutex covers just the
 * cancellation flag, not the stored search state.
 */
#include "Base/Search/RealtimeSearchUtil.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/Foundation/Text.h"

namespace kvr {

namespace {

// What a queued search works on; it never reads the instance again.
struct SearchJob {
    // setSource swaps in a new object instead of editing the old one, so a queued job keeps
    // reading the list it started with.
    std::shared_ptr<const nlohmann::json> source;
    std::optional<std::string> selector;
    std::vector<std::string> selectors;
    RealtimeSearchUtil::ResultBlock resultBlock;
    std::optional<std::string> text;
};

// Gives nothing for a non-object item, a missing property or a non-string value, so such items
// fail to match instead of throwing.
std::optional<std::string> textProperty(const nlohmann::json& item, const std::string& name) {
    if (!item.is_object()) return std::nullopt;
    auto it = item.find(name);
    if (it == item.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

void runJob(const SearchJob& job) {
    const nlohmann::json& source = *job.source;
    // An absent or empty text means no filter: the source goes back whole, duplicates included,
    // even when it is not an array.
    if (!job.text || job.text->empty()) {
        if (job.resultBlock) job.resultBlock(source);
        return;
    }
    const std::string needle = pf::Text::lowercase(*job.text);
    nlohmann::json results = nlohmann::json::array();
    if (source.is_array()) {
        for (const auto& item : source) {
            std::vector<std::string> candidates;
            // The single selector takes precedence over the list. While it is set, plain string
            // items yield no candidate and drop out.
            if (job.selector) {
                if (auto v = textProperty(item, *job.selector)) candidates.push_back(*v);
            } else if (item.is_string()) {
                candidates.push_back(item.get<std::string>());
            } else if (!job.selectors.empty()) {
                for (const auto& name : job.selectors) {
                    if (auto v = textProperty(item, name)) candidates.push_back(*v);
                }
            }
            bool match = false;
            for (const auto& c : candidates) {
                // UTF-8 byte search is code-unit search: no sequence starts inside another.
                if (pf::Text::lowercase(c).find(needle) != std::string::npos) {
                    match = true;
                    break;
                }
            }
            if (!match) continue;
            // Equal items are reported once, compared by whole value: searching "an" in ["Anna",
            // "Bob", "Anna"] gives ["Anna"].
            bool seen = false;
            for (const auto& r : results) {
                if (r == item) {
                    seen = true;
                    break;
                }
            }
            if (!seen) results.push_back(item);
        }
    }
    // A source that is not an array still gets its report, an empty array.
    if (job.resultBlock) job.resultBlock(results);
}

}  // namespace

RealtimeSearchUtil::RealtimeSearchUtil()
    : source_(std::make_shared<nlohmann::json>()), searchQueue_(pf::DispatchQueue::serial("cn.realtimeSearch.queue")) {}

RealtimeSearchUtil::~RealtimeSearchUtil() = default;

std::shared_ptr<RealtimeSearchUtil> RealtimeSearchUtil::currentUtil() {
    static std::once_flag flag;
    static std::shared_ptr<RealtimeSearchUtil>* shared = nullptr;
    // The holder is never deleted, so it does not release the instance during static destruction
    // at exit.
    pf::once(flag, [] { shared = new std::shared_ptr<RealtimeSearchUtil>(new RealtimeSearchUtil()); });
    return *shared;
}

const nlohmann::json& RealtimeSearchUtil::source() const { return *source_; }

void RealtimeSearchUtil::setSource(const nlohmann::json& source) { source_ = std::make_shared<nlohmann::json>(source); }

void RealtimeSearchUtil::realtimeSearchWithSourceSearchTextCollationStringSelectorResultBlock(
    const nlohmann::json& source, const std::optional<std::string>& searchText, const std::string& selector,
    ResultBlock resultBlock) {
    // This path stores nothing, so the previous source, selector and callback remain in place for
    // later searches.
    if (source.is_null() || !searchText || !resultBlock) {
        if (resultBlock_ && !source.is_null()) resultBlock_(source);
        return;
    }
    setSource(source);
    selector_ = selector;
    resultBlock_ = std::move(resultBlock);
    realtimeSearch(searchText);
}

void RealtimeSearchUtil::realtimeSearchWithSourceSearchTextCollationStringSelectorsArrayResultBlock(
    const nlohmann::json& source, const std::optional<std::string>& searchText,
    const std::vector<std::string>& selectors, ResultBlock resultBlock) {
    if (source.is_null() || !searchText || !resultBlock) {
        if (resultBlock_ && !source.is_null()) resultBlock_(source);
        return;
    }
    setSource(source);
    // runJob prefers selector_, so a value left from an earlier single-selector search would hide
    // the list.
    selector_.reset();
    selectors_ = selectors;
    resultBlock_ = std::move(resultBlock);
    realtimeSearch(searchText);
}

void RealtimeSearchUtil::realtimeSearch(const std::optional<std::string>& text) {
    auto job = std::make_shared<SearchJob>(SearchJob{source_, selector_, selectors_, resultBlock_, text});
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (searchThreadCancelled_) searchThreadCancelled_->store(true);
    searchThreadCancelled_ = std::make_shared<std::atomic<bool>>(false);
    // The serial queue runs the jobs in the order the searches were started.
    searchQueue_->async([job] { runJob(*job); });
}

void RealtimeSearchUtil::realtimeMutiSearch(const std::optional<std::string>& text) {
    if (selectors_.empty()) {
        realtimeSearch(text);
        return;
    }
    // Queues one job for each name, so two selectors give two separate reports, not one merged
    // list.
    for (const auto& name : selectors_) {
        selector_ = name;
        realtimeSearch(text);
    }
}

void RealtimeSearchUtil::realtimeSearchStop() {
    std::lock_guard<std::mutex> lock(threadMutex_);
    if (searchThreadCancelled_) searchThreadCancelled_->store(true);
}

bool RealtimeSearchUtil::isSearchThreadCancelled() const {
    std::lock_guard<std::mutex> lock(threadMutex_);
    return searchThreadCancelled_ && searchThreadCancelled_->load();
}

bool RealtimeSearchUtil::realtimeSearchStringFromString(const std::optional<std::string>& searchString,
                                                        const std::optional<std::string>& string) {
    if (!searchString || !string) return false;
    if (string->empty() && !searchString->empty()) return false;
    // An empty search text matches any string that is present, even an empty one; the test above
    // has already refused an empty string for a non-empty text.
    if (searchString->empty()) return true;
    return pf::Text::lowercase(*string).find(pf::Text::lowercase(*searchString)) != std::string::npos;
}

}  // namespace kvr
