/*
 * Keeps exception reports in memory as pairs of name and reason, in one process-wide state that
 * each method locks while it works. Reports are recorded only between startWithAppId and reset,
 * which also empties the list.
 */
#include "Platform/Services/CrashReportService.h"

#include <mutex>

namespace pf {

namespace {

struct CrashReportState {
    std::mutex mutex;
    bool started = false;
    std::vector<std::pair<std::string, std::string>> reports;
};

CrashReportState& crashReportState() {
    static CrashReportState s;
    return s;
}

}  // namespace

void CrashReportService::startWithAppId(const std::string&) {
    auto& s = crashReportState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.started = true;
}

bool CrashReportService::isStarted() {
    auto& s = crashReportState();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.started;
}

void CrashReportService::reportExceptionWithNameReason(const std::string& name, const std::string& reason) {
    auto& s = crashReportState();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.started) return;
    // The oldest report sits at the front, so at the limit of 200 the 201st pushes out the first.
    if (s.reports.size() >= kMaxRecordedReports) s.reports.erase(s.reports.begin());
    s.reports.emplace_back(name, reason);
}

std::vector<std::pair<std::string, std::string>> CrashReportService::recordedReports() {
    auto& s = crashReportState();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The copy is made under the lock, so callers can walk it while new reports arrive.
    return s.reports;
}

void CrashReportService::reset() {
    auto& s = crashReportState();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.started = false;
    s.reports.clear();
}

}  // namespace pf
