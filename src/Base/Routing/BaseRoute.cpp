/*
 * Turns a route dictionary into a navigation step. The router calls handleRoute, which picks a
 * factory by the "object" name, builds the route object and runs its action. The constructor
 * copies the known keys into fields, and the action then works from those fields, not from the
 * dictionary. load must have run before a route can reach the handler.
 */
#include "Base/Routing/BaseRoute.h"

#include <cstdio>

#include "Base/Routing/ScreenClassRegistry.h"
#include "Platform/Foundation/DispatchQueue.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"

namespace kvr {

namespace {

std::map<std::string, BaseRoute::Factory>& routeClasses() {
    static std::map<std::string, BaseRoute::Factory> map;
    return map;
}

// The route for the console: its own fields with their values, the caller's keys by name
// only (a caller's value may be private).
std::string describe(const RouteParameters& parameters) {
    std::string out = "{";
    for (const auto& [key, value] : parameters) {
        // The string already holds "{", so a length above 1 means an earlier key was written and a
        // comma is due.
        out += out.size() > 1 ? ", " : "";
        out += key;
        if (key == "object" || key == "functionName") {
            out += ": " + BaseRoute::stringValue(parameters, key);
        } else if (key == "navigationType") {
            out += ": " + std::to_string(BaseRoute::integerValue(parameters, key));
        }
    }
    return out + "}";
}

// Returns true in every case, even when no target is named or found, so the result says nothing
// about whether a screen opened.
bool handleRoute(const RouteParameters& parameters) {
    std::fprintf(stderr, "%s[行号:%d] ==== BaseRoute\n", __func__, __LINE__);
    std::fprintf(stderr, "%s[行号:%d] route params:%s\n", __func__, __LINE__, describe(parameters).c_str());
    const std::string object = BaseRoute::stringValue(parameters, "object");
    if (object.empty()) return true;
    std::unique_ptr<BaseRoute> route;
    auto it = routeClasses().find(object);
    if (it != routeClasses().end() && it->second) route = it->second(parameters);
    // Covers both a name without a route class and a factory that returned null, so `route` is set
    // before it is used.
    if (!route) route = BaseRoute::initWithParameter(parameters);
    route->navigationToViewControllerAction();
    return true;
}

}  // namespace

void BaseRoute::load() {
    static std::once_flag flag;
    pf::once(flag, [] {
        std::fprintf(stderr, "%s[行号:%d] === 注册路由 ===\n", __func__, __LINE__);
        pf::URLRouter::shared().addRouteHandler("/:object", handleRoute);
    });
}

void BaseRoute::registerRouteClass(const std::string& targetName, Factory factory) {
    routeClasses()[targetName] = std::move(factory);
}

void BaseRoute::unregisterRouteClass(const std::string& targetName) { routeClasses().erase(targetName); }

// The fields are read once here; a later setParameters does not refresh them. "target" must be
// stored as exactly std::shared_ptr<ui::ViewController>, since any_cast does not convert a pointer
// to a derived class.
BaseRoute::BaseRoute(const RouteParameters& parameters) : parameters_(parameters) {
    selfViewController_ = objectValue<ui::ViewController>(parameters, "target");
    navigationViewControllerName_ = stringValue(parameters, "object");
    functionName_ = stringValue(parameters, "functionName");
    navigationType_ = static_cast<std::uint64_t>(integerValue(parameters, "navigationType"));
}

std::unique_ptr<BaseRoute> BaseRoute::initWithParameter(const RouteParameters& parameters) {
    return std::make_unique<BaseRoute>(parameters);
}

// The target is made before the type is looked at, so an unknown name stops every type, including
// pop and function. A missing calling screen or navigation controller makes the step do nothing.
void BaseRoute::navigationToViewControllerAction() {
    navigationViewController_ = ScreenClassRegistry::makeInstance(navigationViewControllerName_);
    if (!navigationViewController_) {
        std::fprintf(stderr, "找不到跳转的目标对象（%s）\n", navigationViewControllerName_.c_str());
        return;
    }
    auto nav = selfViewController_ ? selfViewController_->navigationController() : nullptr;
    // Types are compared whole, not as flags: 3 is not push plus present but falls to the default
    // and does nothing.
    switch (navigationType_) {
        case RouteNavigationPush:
            if (nav) nav->pushViewControllerAnimated(navigationViewController_, true);
            break;
        case RouteNavigationPresent:
            if (selfViewController_)
                selfViewController_->presentViewControllerAnimatedCompletion(navigationViewController_, true);
            break;
        case RouteNavigationPop:
            if (nav) nav->popViewControllerAnimated(true);
            break;
        case RouteNavigationFunction:
            invokeCustomFunctionWithName(functionName_);
            break;
        default:
            break;
    }
}

void BaseRoute::registerCustomFunction(const std::string& name, std::function<void()> function) {
    customFunctions_[name] = std::move(function);
}

// Only operations the route object itself has registered are found, so a plain BaseRoute, which
// registers none, just logs the name.
void BaseRoute::invokeCustomFunctionWithName(const std::string& name) {
    if (name.empty()) return;
    auto it = customFunctions_.find(name);
    if (it == customFunctions_.end() || !it->second) {
        std::fprintf(stderr, "%s[行号:%d] warring!!! ===> 没有实现『%s』方法\n", __func__, __LINE__, name.c_str());
        return;
    }
    it->second();
}

std::string BaseRoute::stringValue(const RouteParameters& parameters, const std::string& key) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return "";
    // The pointer form of any_cast gives null on a type mismatch where the reference form would
    // throw. String literals are held in std::any as const char*, hence the second test.
    if (auto s = std::any_cast<std::string>(&it->second)) return *s;
    if (auto c = std::any_cast<const char*>(&it->second)) return *c ? *c : "";
    return "";
}

bool BaseRoute::boolValue(const RouteParameters& parameters, const std::string& key) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return false;
    if (auto b = std::any_cast<bool>(&it->second)) return *b;
    // Other types count as true when their integer reading is not zero: "1" is true, while "true"
    // does not parse and gives false.
    return integerValue(parameters, key) != 0;
}

// any_cast matches the exact type, so each accepted type needs its own test. An enum value matches
// none of them and reads as 0; store it as std::uint64_t.
std::int64_t BaseRoute::integerValue(const RouteParameters& parameters, const std::string& key) {
    auto it = parameters.find(key);
    if (it == parameters.end()) return 0;
    const std::any& v = it->second;
    if (auto p = std::any_cast<std::uint64_t>(&v)) return static_cast<std::int64_t>(*p);
    if (auto p = std::any_cast<std::int64_t>(&v)) return *p;
    if (auto p = std::any_cast<int>(&v)) return *p;
    if (auto p = std::any_cast<unsigned>(&v)) return *p;
    // The fraction is cut off, so 2.9 reads as 2.
    if (auto p = std::any_cast<double>(&v)) return static_cast<std::int64_t>(*p);
    if (auto p = std::any_cast<bool>(&v)) return *p ? 1 : 0;
    if (auto p = std::any_cast<std::string>(&v)) {
        try {
            // stoll reads leading digits and ignores the rest, so "8" and "8x" both give 8. Text
            // without a number, or one out of range, throws and reads as 0.
            return std::stoll(*p);
        } catch (...) {
            return 0;
        }
    }
    return 0;
}

}  // namespace kvr
