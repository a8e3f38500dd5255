#pragma once
// Interface files of a module's resource bundle. An interface file is a text file
// "<module>.bundle/<name>.xib" among the app's resources listing its top-level objects
// by class name, one a line ("#" starts a comment). Classes that can stand in an
// interface file register how they are made.

#include <functional>
#include <memory>
#include <string>

namespace ui {
class View;
}

namespace kvr {

class ResourcesHelper {
public:
    using Factory = std::function<std::shared_ptr<ui::View>()>;

    // The first top-level object of the file; nullptr when the file is missing, lists
    // nothing, or its first class is not registered.
    static std::shared_ptr<ui::View> loadNibWithModuleXibName(const std::string& module, const std::string& xibName);
    // An empty factory removes the class.
    static void registerNibClass(const std::string& className, Factory factory);
};

}  // namespace kvr
