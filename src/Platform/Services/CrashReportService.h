#pragma once
// The crash-reporting client: custom exceptions with a name and a reason. Nothing leaves
// the device; the newest reports are kept so tests and the developer can read them.
// Thread-safe.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace pf {

class CrashReportService {
public:
    static constexpr std::size_t kMaxRecordedReports = 200;

    CrashReportService() = delete;

    static void startWithAppId(const std::string& appId);
    static bool isStarted();
    // Dropped before start, as the vendor's client would.
    static void reportExceptionWithNameReason(const std::string& name, const std::string& reason);
    static std::vector<std::pair<std::string, std::string>> recordedReports();
    static void reset();
};

}  // namespace pf
