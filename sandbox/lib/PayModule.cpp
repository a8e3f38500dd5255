#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerPayModule(EndpointTable& table) { (void)table; }

bool seedPayModule(SandboxContext& ctx, std::string* error) {
    (void)ctx;
    (void)error;
    return true;
}

}  // namespace kvr::sandbox
