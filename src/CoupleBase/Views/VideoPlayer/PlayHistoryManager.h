#pragma once
// The last play position of each video, per signed-in user, in whole seconds.

#include <cstdint>
#include <string>

namespace kvr {

class PlayHistoryManager {
public:
    // 0 when nothing is stored.
    static std::int64_t readDurationWithUrlStr(const std::string& url);
    // Stores positions above 0; 0 or less leaves the stored one.
    static void saveDurationWithUrlStrDuration(const std::string& url, std::int64_t seconds);
    // Forgets the position: a video played to its end opens at its start again.
    static void clearDurationWithUrlStr(const std::string& url);
    static std::string keyWithUrlStr(const std::string& url);
};

}  // namespace kvr
