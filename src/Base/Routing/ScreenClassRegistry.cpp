#include "Base/Routing/ScreenClassRegistry.h"

#include <map>

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/SplitViewController.h"
#include "Platform/UI/TabBarController.h"

namespace kvr {

namespace {

struct Entry {
    std::string parent;
    ScreenClassRegistry::Factory factory;
};

std::map<std::string, Entry>& entries() {
    // The system's own bases and the platform classes they derive from.
    static std::map<std::string, Entry> map = {
        {"UIViewController", {"", {}}},
        {"UINavigationController", {"UIViewController", {}}},
        {"UITabBarController", {"UIViewController", {}}},
        {"UISplitViewController", {"UIViewController", {}}},
        {"BaseViewController", {"UIViewController", {}}},
        {"BaseLogicViewController", {"BaseViewController", {}}},
        {"BaseTableViewLogicViewController", {"BaseLogicViewController", {}}},
        {"BaseTableViewController", {"BaseViewController", {}}},
        {"BaseWebViewController", {"BaseViewController", {}}},
        {"WebViewJsBridgeViewController", {"BaseViewController", {}}},
        {"BaseContainerViewController", {"BaseViewController", {}}},
        {"BaseNavigationController", {"UINavigationController", {}}},
        {"BaseTabBarViewController", {"UITabBarController", {}}},
        {"BaseSplitViewController", {"UISplitViewController", {}}},
    };
    return map;
}

}  // namespace

void ScreenClassRegistry::registerClass(const std::string& name, const std::string& parent, Factory factory) {
    if (name.empty()) return;
    entries()[name] = Entry{parent, std::move(factory)};
}

void ScreenClassRegistry::unregisterClass(const std::string& name) { entries().erase(name); }

bool ScreenClassRegistry::classExists(const std::string& name) { return entries().count(name) != 0; }

std::shared_ptr<ui::ViewController> ScreenClassRegistry::makeInstance(const std::string& name) {
    auto it = entries().find(name);
    if (it == entries().end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

std::string ScreenClassRegistry::classNameOf(const ui::ViewController& controller) {
    if (auto named = dynamic_cast<const NamedClass*>(&controller)) return named->className();
    if (dynamic_cast<const ui::NavigationController*>(&controller)) return "UINavigationController";
    if (dynamic_cast<const ui::TabBarController*>(&controller)) return "UITabBarController";
    if (dynamic_cast<const ui::SplitViewController*>(&controller)) return "UISplitViewController";
    return "UIViewController";
}

bool ScreenClassRegistry::isKindOfClass(const ui::ViewController& controller, const std::string& name) {
    if (name.empty()) return false;
    std::string current = classNameOf(controller);
    // A chain longer than the registry means a loop in the registrations.
    for (std::size_t guard = 0; !current.empty() && guard <= entries().size(); ++guard) {
        if (current == name) return true;
        auto it = entries().find(current);
        if (it == entries().end()) return false;
        current = it->second.parent;
    }
    return false;
}

}  // namespace kvr
