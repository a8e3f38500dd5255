#pragma once
// Tells the app server when a user entered and left a live lesson and how long the
// stay was ("course/" + "classStatistics").

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "Platform/Foundation/Date.h"

namespace kvr {

class StatisticsService {
public:
    static std::shared_ptr<StatisticsService> sharedStatisticsService();

    // Remembers now as the lesson's entry time and reports the entry ("endTime" and
    // "classTime" 0). Callbacks run on the main queue.
    void enterClassroomSuccessWithCourseIdSuccessFailure(const std::string& courseId,
                                                         std::function<void(const nlohmann::json& result)> success,
                                                         std::function<void(const std::string& message)> failure);
    // Reports the stay since the lesson's entry, on a global queue; `done` (optional)
    // runs on the main queue with whether the server took it. Without an entry of this
    // lesson nothing is sent and `done` gets false.
    void leaveClassroomWithCourseId(const std::string& courseId, std::function<void(bool sent)> done = nullptr);

    // The entry time of the last entry report, and that of one lesson.
    std::optional<pf::Date> enterClassTime() const;
    std::optional<pf::Date> enterClassTimeForCourseId(const std::string& courseId) const;

    StatisticsService(const StatisticsService&) = delete;
    StatisticsService& operator=(const StatisticsService&) = delete;

private:
    StatisticsService() = default;

    mutable std::mutex mutex_;
    std::optional<pf::Date> enterClassTime_;
    std::map<std::string, pf::Date> entries_;
};

}  // namespace kvr
