#pragma once
// The application's own resources: generated pictures (built into the build folder)
// and the text resources kept with the sources. A relative path is looked up in each
// root in turn.

#include <optional>
#include <string>
#include <vector>

namespace pf {

struct Resources {
    // Roots in lookup order: the "resources.dir" setting, the generated folder, the
    // source resources folder.
    static std::vector<std::string> roots();
    // The full path of the first root holding `relative`, or none.
    static std::optional<std::string> pathForResource(const std::string& relative);
    // Same, for "name" plus "." plus `type` (like a bundle's pathForResource:ofType:).
    static std::optional<std::string> pathForResourceOfType(const std::string& name, const std::string& type);
};

}  // namespace pf
