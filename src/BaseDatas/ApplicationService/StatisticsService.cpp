/*
 * Pairs each classroom entry with the later exit and sends both through one request helper.
 * Entering stores the current time under the course id and reports at once with no end time;
 * leaving takes that stored time out, works out the stay in milliseconds on a global queue and
 * reports start, end and stay. The mutex guards the stored times only, and it is released before a
 * request is made.
 */
#include "BaseDatas/ApplicationService/StatisticsService.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "BaseDatas/Model/ClassTimeParam.h"
#include "BaseDatas/Module/ScheduleMoreModuleData.h"
#include "Platform/Foundation/DispatchQueue.h"

namespace kvr {

using nlohmann::json;

namespace {

// Rounds down to whole milliseconds, so 12.3459 s becomes 12345.
std::int64_t millisecondsOf(const pf::Date& date) {
    return static_cast<std::int64_t>(std::floor(date.timeIntervalSince1970 * 1000.0));
}

// The statistics call: success with the reply data's "result".
void sendClassTime(const std::string& courseId, const pf::Date& start, const std::optional<pf::Date>& end,
                   std::int32_t classTime, std::function<void(const json&)> success,
                   std::function<void(const std::string&)> failure) {
    auto param = ClassTimeParam::create();
    param->setCourseId(courseId);
    param->setStartTime(start);
    param->setEndTime(end);
    param->setClassTime(classTime);
    ScheduleMoreModuleData::sharedScheduleMoreModuleData()->requestSaveClassTime(
        param, nullptr,
        [success](const json& result) {
            // The callback may be empty, and calling an empty std::function would throw.
            if (success) success(result);
        },
        [failure](const std::string& message) {
            if (failure) failure(message);
        });
}

}  // namespace

std::shared_ptr<StatisticsService> StatisticsService::sharedStatisticsService() {
    static std::mutex lock;
    static std::shared_ptr<StatisticsService> shared;
    std::lock_guard<std::mutex> guard(lock);
    if (!shared) shared.reset(new StatisticsService());
    return shared;
}

// Leaving does not clear this value, unlike the per-course entry below, which is gone after the
// leave.
std::optional<pf::Date> StatisticsService::enterClassTime() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return enterClassTime_;
}

std::optional<pf::Date> StatisticsService::enterClassTimeForCourseId(const std::string& courseId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(courseId);
    if (it == entries_.end()) return std::nullopt;
    return it->second;
}

void StatisticsService::enterClassroomSuccessWithCourseIdSuccessFailure(
    const std::string& courseId, std::function<void(const json& result)> success,
    std::function<void(const std::string& message)> failure) {
    const pf::Date now = pf::Date::now();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        enterClassTime_ = now;
        // Entering the same course again replaces its earlier time, so the stay counts from the
        // latest entry.
        entries_[courseId] = now;
    }
    sendClassTime(
        courseId, now, std::nullopt, 0,
        [success](const json& result) {
            if (success) success(result);
            std::fprintf(stderr, "%s[行号:%d] 进入教室统计\n", __func__, __LINE__);
        },
        [failure](const std::string& message) {
            if (failure) failure(message);
            std::fprintf(stderr, "%s[行号:%d] 进入教室统计失败\n", __func__, __LINE__);
        });
}

void StatisticsService::leaveClassroomWithCourseId(const std::string& courseId, std::function<void(bool sent)> done) {
    // Posts the answer to the main queue on every path, including the one without an entry, so the
    // caller never gets it from inside its own call.
    auto finish = [done](bool sent) {
        if (done) pf::DispatchQueue::main()->async([done, sent] { done(sent); });
    };
    std::optional<pf::Date> start;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The stay belongs to this lesson's own entry; one report per entry.
        if (auto it = entries_.find(courseId); it != entries_.end()) {
            start = it->second;
            // Removed under the same lock as the lookup, so of two simultaneous leaves just one
            // finds the entry. It stays removed if the request later fails.
            entries_.erase(it);
        }
    }
    if (!start) {
        std::fprintf(stderr, "%s[行号:%d] 离开教室统计: no entry of the lesson\n", __func__, __LINE__);
        finish(false);
        return;
    }
    // Taken before the hand-over to the queue, so waiting there does not lengthen the stay.
    const pf::Date end = pf::Date::now();
    pf::DispatchQueue::global()->async([courseId, start = *start, end, finish] {
        std::int64_t stay = millisecondsOf(end) - millisecondsOf(start);
        // The times are wall-clock times, so a clock set back during the lesson can put the end
        // before the start; the stay is then 0.
        if (stay < 0) stay = 0;
        // The parameter is 32 bits wide: beyond 2147483647 ms, about 24.8 days, the cast would not
        // keep the value.
        if (stay > std::numeric_limits<std::int32_t>::max()) stay = std::numeric_limits<std::int32_t>::max();
        sendClassTime(
            courseId, start, end, static_cast<std::int32_t>(stay),
            [finish](const json&) {
                std::fprintf(stderr, "%s[行号:%d] 离开教室统计\n", __func__, __LINE__);
                finish(true);
            },
            [finish](const std::string&) {
                std::fprintf(stderr, "%s[行号:%d] 离开教室统计失败\n", __func__, __LINE__);
                finish(false);
            });
    });
}

}  // namespace kvr
