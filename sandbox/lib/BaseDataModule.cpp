#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerBaseDataModule(EndpointTable& table) { (void)table; }

bool seedBaseDataModule(SandboxContext& ctx, std::string* error) {
    (void)ctx;
    (void)error;
    return true;
}

}  // namespace kvr::sandbox
