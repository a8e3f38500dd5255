#pragma once
// The push-notification client: the device is addressed by one alias and a list of
// topic tags. Nothing leaves the device; the calls are recorded so the developer and
// tests can read what would have been sent. Thread-safe.

#include <cstddef>
#include <string>
#include <vector>

namespace pf {

struct PushCall {
    enum class Kind { BindAlias, UnbindAlias, SetTags };
    Kind kind = Kind::BindAlias;
    std::string alias;              // BindAlias, UnbindAlias
    std::string sequenceNum;        // BindAlias, UnbindAlias: labels the service's answer
    std::vector<std::string> tags;  // SetTags
};

class PushService {
public:
    static constexpr std::size_t kMaxRecordedCalls = 1000;

    PushService() = delete;

    static void startWithAppIdAppKeyAppSecret(const std::string& appId, const std::string& appKey,
                                              const std::string& appSecret);
    static bool isStarted();

    static void bindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum);
    static void unbindAliasAndSequenceNum(const std::string& alias, const std::string& sequenceNum);
    // Replaces the device's whole tag list; false for a list the service refuses
    // (an empty tag).
    static bool setTags(const std::vector<std::string>& tags);

    // The aliases bound now, in binding order, and the device's tag list.
    static std::vector<std::string> boundAliases();
    static std::vector<std::string> tags();

    static std::vector<PushCall> recordedCalls();
    // Forgets the calls, the bound aliases and the tags.
    static void reset();
};

}  // namespace pf
