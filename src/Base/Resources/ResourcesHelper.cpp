/*
 * Makes a view from the first class name in an interface file by looking that name up in a table
 * of factories. Registration and lookup share the table under one mutex.
 */
#include "Base/Resources/ResourcesHelper.h"

#include <fstream>
#include <map>
#include <mutex>

#include "Platform/Foundation/Resources.h"
#include "Platform/Foundation/Text.h"
#include "Platform/UI/View.h"

namespace kvr {

namespace {
// Function-local statics are built on first use, so static initializers elsewhere may register
// classes in any order.
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, ResourcesHelper::Factory>& registry() {
    static std::map<std::string, ResourcesHelper::Factory> r;
    return r;
}
}  // namespace

void ResourcesHelper::registerNibClass(const std::string& className, Factory factory) {
    std::lock_guard lock(registryMutex());
    if (factory)
        registry()[className] = std::move(factory);
    else
        registry().erase(className);
}

std::shared_ptr<ui::View> ResourcesHelper::loadNibWithModuleXibName(const std::string& module,
                                                                    const std::string& xibName) {
    if (module.empty() || xibName.empty()) return nullptr;
    // Resources refuses absolute paths and "..", so the names cannot leave the bundles.
    auto path = pf::Resources::pathForResourceOfType(module + ".bundle/" + xibName, "xib");
    if (!path) return nullptr;
    std::ifstream in(*path);
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find gives npos and the whole line is kept; "FooCell # note" gives
        // "FooCell".
        std::string name = pf::Text::trimWhitespaceAndNewlines(line.substr(0, line.find('#')));
        if (name.empty()) continue;
        // The factory is copied out and called after the lock is released. The mutex is not
        // recursive, so a factory that loads or registers another class would otherwise deadlock.
        Factory factory;
        {
            std::lock_guard lock(registryMutex());
            auto it = registry().find(name);
            if (it != registry().end()) factory = it->second;
        }
        return factory ? factory() : nullptr;
    }
    return nullptr;
}

}  // namespace kvr
