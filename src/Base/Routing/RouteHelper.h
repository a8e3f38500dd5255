#pragma once
// Builds route dictionaries and hands them to the router (see BaseRoute.h).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Base/Routing/BaseRoute.h"

namespace kvr {

class RouteHelper {
public:
    using ParameterBlock = std::function<void(RouteParameters& parameters)>;

    RouteHelper() = delete;

    static RouteParameters createWithSelfTargetName(const std::shared_ptr<ui::ViewController>& self,
                                                    const std::string& targetName);
    static RouteParameters createWithSelfTargetNameNavigationType(const std::shared_ptr<ui::ViewController>& self,
                                                                  const std::string& targetName,
                                                                  std::uint64_t navigationType);
    static void navigationToVCWithSelfTargetName(const std::shared_ptr<ui::ViewController>& self,
                                                 const std::string& targetName);
    static void navigationToVCWithSelfTargetNameNavigationType(const std::shared_ptr<ui::ViewController>& self,
                                                               const std::string& targetName,
                                                               std::uint64_t navigationType);
    static void navigationToVCWithSelfTargetNameHandlerParameterBlock(
        const std::shared_ptr<ui::ViewController>& self, const std::string& targetName, ParameterBlock block);
    static void navigationToVCWithSelfTargetNameFunctionName(const std::shared_ptr<ui::ViewController>& self,
                                                             const std::string& targetName,
                                                             const std::optional<std::string>& functionName);
    static void navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        const std::shared_ptr<ui::ViewController>& self, const std::string& targetName,
        const std::optional<std::string>& functionName, ParameterBlock block);
};

}  // namespace kvr
