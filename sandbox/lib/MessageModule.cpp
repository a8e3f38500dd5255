#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerMessageModule(EndpointTable& table) { (void)table; }

bool seedMessageModule(SandboxContext& ctx, std::string* error) {
    (void)ctx;
    (void)error;
    return true;
}

}  // namespace kvr::sandbox
