#include "BaseDatas/Module/CommonalityModuleData.h"

#include <nlohmann/json.hpp>

#include "BaseDatas/Helper/DataConfig.h"
#include "RVUtils/NSCategory/NSDictionaryCategory.h"

namespace kvr {

std::string CommonalityModuleData::modulePath() const { return DataConfig::GET_COMMON_MODUL_PATH(); }

RequestTaskPtr CommonalityModuleData::requestSystemTimeSuccessFailure(StartBlock start, TimeBlock success,
                                                                      FailureBlock failure) {
    auto handle = [](const nlohmann::json& bizData) -> ResultList {
        std::int64_t time = NSDictionaryCategory::getLongLongValueWithKey(bizData, "systemCurrTime");
        if (time < 1) return {false};
        return {true, time};
    };
    SuccessBlock onSuccess;
    if (success)
        onSuccess = [success = std::move(success)](const ResultList& results) {
            std::int64_t time = 0;
            if (!results.empty())
                if (auto p = std::any_cast<std::int64_t>(&results[0])) time = *p;
            success(time);
        };
    return request(DataConfig::GET_SYSTEM_TIME_PATH(), nlohmann::json(), handle, start, std::move(onSuccess),
                   std::move(failure));
}

}  // namespace kvr
