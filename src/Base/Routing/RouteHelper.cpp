/*
 * Builds route dictionaries and sends them to the URL router. The create functions only return a
 * dictionary, while the navigation functions all end in the longest overload, which registers the
 * handler, fills in defaults and routes. The dictionary's values must have the exact types that
 * BaseRoute's typed reads accept.
 */
#include "Base/Routing/RouteHelper.h"

#include "Platform/UI/ViewController.h"

namespace kvr {

RouteParameters RouteHelper::createWithSelfTargetName(const std::shared_ptr<ui::ViewController>& self,
                                                      const std::string& targetName) {
    RouteParameters parameters;
    // A null caller leaves the key out, which BaseRoute reads as no calling screen. The pointer is
    // stored as the base class type that its constructor asks for.
    if (self) parameters["target"] = self;
    parameters["object"] = targetName;
    return parameters;
}

// The type is stored as given; a 0 is not turned into push here, unlike in the navigation
// functions.
RouteParameters RouteHelper::createWithSelfTargetNameNavigationType(const std::shared_ptr<ui::ViewController>& self,
                                                                    const std::string& targetName,
                                                                    std::uint64_t navigationType) {
    auto parameters = createWithSelfTargetName(self, targetName);
    parameters["navigationType"] = navigationType;
    return parameters;
}

void RouteHelper::navigationToVCWithSelfTargetName(const std::shared_ptr<ui::ViewController>& self,
                                                   const std::string& targetName) {
    navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(self, targetName, std::nullopt, {});
}

void RouteHelper::navigationToVCWithSelfTargetNameNavigationType(const std::shared_ptr<ui::ViewController>& self,
                                                                 const std::string& targetName,
                                                                 std::uint64_t navigationType) {
    // The type is set through the parameter block, so it passes the default step below: 0 becomes
    // push, and 2 stays present.
    navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
        self, targetName, std::nullopt,
        [navigationType](RouteParameters& parameters) { parameters["navigationType"] = navigationType; });
}

void RouteHelper::navigationToVCWithSelfTargetNameHandlerParameterBlock(const std::shared_ptr<ui::ViewController>& self,
                                                                        const std::string& targetName,
                                                                        ParameterBlock block) {
    navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(self, targetName, std::nullopt,
                                                                      std::move(block));
}

void RouteHelper::navigationToVCWithSelfTargetNameFunctionName(const std::shared_ptr<ui::ViewController>& self,
                                                               const std::string& targetName,
                                                               const std::optional<std::string>& functionName) {
    navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(self, targetName, functionName, {});
}

// The order decides who wins: the function name sets type 8 first, the caller's block may then
// change any key, and push is filled in last if the type still reads as 0. With a function name
// and a block that sets 2, the route presents.
void RouteHelper::navigationToVCWithSelfTargetNameFunctionNameHandlerParameterBlock(
    const std::shared_ptr<ui::ViewController>& self, const std::string& targetName,
    const std::optional<std::string>& functionName, ParameterBlock block) {
    // Registers the handler before the first route is sent; repeated calls cost nothing more than
    // the once check.
    BaseRoute::load();
    auto parameters = createWithSelfTargetName(self, targetName);
    if (functionName && !functionName->empty()) {
        // The braces store a std::uint64_t and not the enum, which integerValue would read as 0,
        // so the test below would replace it with push. A caller's block has to convert its enum
        // values in the same way.
        parameters["navigationType"] = std::uint64_t{RouteNavigationFunction};
        parameters["functionName"] = *functionName;
    }
    if (block) block(parameters);
    if (BaseRoute::integerValue(parameters, "navigationType") == 0)
        parameters["navigationType"] = std::uint64_t{RouteNavigationPush};
    pf::URLRouter::shared().routeURLWithParameters(targetName, parameters);
}

}  // namespace kvr
