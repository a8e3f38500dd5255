#pragma once
// The order table that "order/" and "pay/" share (OrderModule.cpp owns it).
//
// Order types: 1 paid, 2 waiting for payment, 3 cancelled; kind "course" or "recharge".

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "SandboxSampleLessons.h"

namespace kvr::sandbox {

struct SandboxContext;

// Creates "sandbox_order" unless it exists (either module may be seeded first).
bool createOrderTable(SandboxContext& ctx, std::string* error);
// The sample package of an id, or nullptr.
const SamplePackage* samplePackageOf(const std::string& sketchId);
// "3980.00".
std::string priceText(double value);

}  // namespace kvr::sandbox
