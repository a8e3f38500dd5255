#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerSystemModule(EndpointTable& table) {
    // The sign-ins read it while their token may already have expired: never checked.
    table.push_back({"system/time", Access::Public, Style::Any, Sign::None, [](EndpointCall& call) {
                         call.succeed({{"systemCurrTime", call.ctx.serverTimeMillis()}});
                     }});
}

}  // namespace kvr::sandbox
