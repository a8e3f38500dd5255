#include <nlohmann/json.hpp>

#include "SandboxEndpoints.h"

namespace kvr::sandbox {

void registerCourseModule(EndpointTable& table) { (void)table; }

bool seedCourseModule(SandboxContext& ctx, std::string* error) {
    (void)ctx;
    (void)error;
    return true;
}

}  // namespace kvr::sandbox
