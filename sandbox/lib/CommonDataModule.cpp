#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerCommonDataModule(EndpointTable& table) { (void)table; }

bool seedCommonDataModule(SandboxContext& ctx, std::string* error) {
    (void)ctx;
    (void)error;
    return true;
}

}  // namespace kvr::sandbox
