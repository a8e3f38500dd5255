#pragma once
// Client of the report server: registers the device once and keeps the device id it
// hands out, and pushes batches of operational log rows.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class KVRLogModel;

class SysReportModuleData : public BaseModuleData {
public:
    static std::shared_ptr<SysReportModuleData> sharedSysReportModuleData() {
        return sharedInstance<SysReportModuleData>();
    }
    static std::shared_ptr<SysReportModuleData> create() { return allocInstance<SysReportModuleData>(); }

    std::string modulePath() const override;
    // User-defaults key of the device id: "guid_1" for the production servers, "guid_0"
    // for the test servers.
    static std::string guidKeyFor(bool production);

    // Registration ("report/" + "init"); a reply's "guid" is stored and flushed.
    void requestSysGUIDStartSuccessFailure(StartBlock start, ReportSuccessBlock success, FailureBlock failure);
    // Registers (without callbacks) when no device id is known.
    void requestGUIDIfNotExist();
    // The device id held in memory, read from user defaults while empty; "" when the
    // device never registered.
    std::string getLocalGUID();
    // One batch ("report/" + "push"). No rows: nothing at all. An empty device id: only
    // the start callback.
    void pushReportContentServerUDIDStartSuccessFailure(const std::vector<std::shared_ptr<KVRLogModel>>& rows,
                                                        const std::string& serverUDID, StartBlock start,
                                                        ReportSuccessBlock success, FailureBlock failure);

    // Forgets the id held in memory (a new process, for tests).
    void resetCachedGUID();

protected:
    SysReportModuleData() = default;
    friend class BaseModuleData;

private:
    std::mutex mutex_;
    std::string guid_;
};

}  // namespace kvr
