#pragma once
// A screen opens another by the target's class name. The route dictionary ("target" the
// calling screen, "object" the target's name, "navigationType", "functionName" and the
// caller's own keys) goes through the URL router's single pattern "/:object" to one handler,
// which makes the target's route class ("RouterFor" + name) when one is registered, else a
// BaseRoute, and lets it navigate.
//
// Route classes, targets and named operations are registered by code only: a name in a
// route picks one of them or nothing.

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Foundation/URLRouter.h"

namespace ui {
class ViewController;
}

namespace kvr {

using RouteParameters = pf::URLRouter::Parameters;

// Navigation types of a route.
enum RouteNavigationType : std::uint64_t {
    RouteNavigationPush = 1,
    RouteNavigationPresent = 2,
    RouteNavigationPop = 4,
    RouteNavigationFunction = 8,
};

class BaseRoute {
public:
    using Factory = std::function<std::unique_ptr<BaseRoute>(const RouteParameters& parameters)>;

    virtual ~BaseRoute() = default;

    // Registers the pattern "/:object" with the route handler; runs once per process.
    static void load();
    // A route class for the target `targetName` (the class is "RouterFor" + targetName).
    static void registerRouteClass(const std::string& targetName, Factory factory);
    static void unregisterRouteClass(const std::string& targetName);

    static std::unique_ptr<BaseRoute> initWithParameter(const RouteParameters& parameters);
    virtual void navigationToViewControllerAction();
    void invokeCustomFunctionWithName(const std::string& name);

    const RouteParameters& parameters() const { return parameters_; }
    void setParameters(RouteParameters parameters) { parameters_ = std::move(parameters); }
    const std::shared_ptr<ui::ViewController>& selfViewController() const { return selfViewController_; }
    void setSelfViewController(std::shared_ptr<ui::ViewController> vc) { selfViewController_ = std::move(vc); }
    const std::string& navigationViewControllerName() const { return navigationViewControllerName_; }
    void setNavigationViewControllerName(const std::string& name) { navigationViewControllerName_ = name; }
    const std::string& functionName() const { return functionName_; }
    void setFunctionName(const std::string& name) { functionName_ = name; }
    std::uint64_t navigationType() const { return navigationType_; }
    void setNavigationType(std::uint64_t type) { navigationType_ = type; }
    const std::shared_ptr<ui::ViewController>& navigationViewController() const { return navigationViewController_; }
    void setNavigationViewController(std::shared_ptr<ui::ViewController> vc) {
        navigationViewController_ = std::move(vc);
    }

    // Typed reads of the route dictionary: missing or of another type reads as "", false, 0.
    static std::string stringValue(const RouteParameters& parameters, const std::string& key);
    static bool boolValue(const RouteParameters& parameters, const std::string& key);
    static std::int64_t integerValue(const RouteParameters& parameters, const std::string& key);
    template <class T>
    static std::shared_ptr<T> objectValue(const RouteParameters& parameters, const std::string& key) {
        auto it = parameters.find(key);
        if (it == parameters.end()) return nullptr;
        if (auto p = std::any_cast<std::shared_ptr<T>>(&it->second)) return *p;
        return nullptr;
    }

    explicit BaseRoute(const RouteParameters& parameters);

protected:
    // The route class's own operations that navigation type 8 may call by name.
    void registerCustomFunction(const std::string& name, std::function<void()> function);

private:
    RouteParameters parameters_;
    std::shared_ptr<ui::ViewController> selfViewController_;
    std::string navigationViewControllerName_;
    std::string functionName_;
    std::uint64_t navigationType_ = 0;
    std::shared_ptr<ui::ViewController> navigationViewController_;
    std::map<std::string, std::function<void()>> customFunctions_;
};

}  // namespace kvr
