#include "Platform/Services/PushService.h"

#include <algorithm>
#include <mutex>

namespace pf {

namespace {

struct State {
    std::mutex mutex;
    bool started = false;
    std::vector<std::string> aliases;
    std::vector<std::string> tags;
    std::vector<PushCall> calls;
};

State& state() {
    static State s;
    return s;
}

void record(State& s, PushCall call) {
    if (s.calls.size() >= PushService::kMaxRecordedCalls) s.calls.erase(s.calls.begin());
    s.calls.push_back(std::move(call));
}

}  // namespace

void PushService::startWithAppIdAppKeyAppSecret(const std::string&, const std::string&, const std::string&) {
    // The credentials identify the app to the vendor; the stand-in keeps none of them.
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.started = true;
}

bool PushService::isStarted() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.started;
}

void PushService::bindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!alias.empty() && std::find(s.aliases.begin(), s.aliases.end(), alias) == s.aliases.end())
        s.aliases.push_back(alias);
    record(s, {PushCall::Kind::BindAlias, alias, sequenceNum, {}});
}

void PushService::unbindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.aliases.erase(std::remove(s.aliases.begin(), s.aliases.end(), alias), s.aliases.end());
    record(s, {PushCall::Kind::UnbindAlias, alias, sequenceNum, {}});
}

bool PushService::setTags(const std::vector<std::string>& tags) {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    record(s, {PushCall::Kind::SetTags, "", "", tags});
    if (std::any_of(tags.begin(), tags.end(), [](const std::string& t) { return t.empty(); })) return false;
    s.tags = tags;
    return true;
}

std::vector<std::string> PushService::boundAliases() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.aliases;
}

std::vector<std::string> PushService::tags() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.tags;
}

std::vector<PushCall> PushService::recordedCalls() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.calls;
}

void PushService::reset() {
    auto& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.aliases.clear();
    s.tags.clear();
    s.calls.clear();
}

}  // namespace pf
