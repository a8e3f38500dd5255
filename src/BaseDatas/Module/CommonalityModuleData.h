#pragma once
// The reference-data service client ("baseData/") and the server time.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "BaseDatas/Module/BaseModuleData.h"

namespace kvr {

class CommonalityModuleData : public BaseModuleData {
public:
    using TimeBlock = std::function<void(std::int64_t serverTime)>;

    static std::shared_ptr<CommonalityModuleData> sharedCommonalityModuleData() {
        return sharedInstance<CommonalityModuleData>();
    }
    static std::shared_ptr<CommonalityModuleData> create() { return allocInstance<CommonalityModuleData>(); }
    std::string modulePath() const override;

    // "system/time": success receives "systemCurrTime" (1 or more; else "读取数据异常").
    RequestTaskPtr requestSystemTimeSuccessFailure(StartBlock start, TimeBlock success, FailureBlock failure);

protected:
    CommonalityModuleData() = default;
    friend class BaseModuleData;
};

}  // namespace kvr
