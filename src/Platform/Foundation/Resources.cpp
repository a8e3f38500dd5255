/*
 * Finds a relative resource path by trying a list of root directories in order; the first root
 * holding a regular file wins.
 */
#include "Platform/Foundation/Resources.h"

#include <filesystem>

#include "Platform/Foundation/BuildPaths.h"
#include "Platform/Foundation/Config.h"

namespace pf {

std::vector<std::string> Resources::roots() {
    std::vector<std::string> out;
    // Read again on every look-up; when set, this directory overrides the built-in ones.
    std::string configured = Config::shared().string("resources.dir");
    if (!configured.empty()) out.push_back(configured);
    out.push_back(BuildPaths::resourceDir());
    out.push_back(std::string(BuildPaths::sourceDir()) + "/resources");
    return out;
}

std::optional<std::string> Resources::pathForResource(const std::string& relative) {
    if (relative.empty()) return std::nullopt;
    // Only paths inside a root: no absolute paths, no way up.
    std::filesystem::path rel(relative);
    // Joining an absolute path to a root would discard the root.
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    for (const auto& root : roots()) {
        std::filesystem::path full = std::filesystem::path(root) / rel;
        // With an error code, an unreadable root counts as a miss instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) return full.string();
    }
    return std::nullopt;
}

std::optional<std::string> Resources::pathForResourceOfType(const std::string& name, const std::string& type) {
    // Otherwise an empty name with type "png" would look up ".png".
    if (name.empty()) return std::nullopt;
    return pathForResource(type.empty() ? name : name + "." + type);
}

}  // namespace pf
